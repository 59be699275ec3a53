// The file password of a data file (see filepassword.h).
#include "files/filepassword.h"

#include "files/frmlogin.h"
#include "files/passwordhash.h"
#include "settings/appstate.h"

#include "clsadoaccess.h"
#include "errorlog.h"

#include <QLineEdit>

namespace {

clsADOAccess& openFile()
{
    if (!gDBAccess)
        qm::RaiseError(91, QStringLiteral("No data file is open."), QStringLiteral("ReadFilePassword"));
    return *gDBAccess;
}

} // namespace

QString ReadFilePassword(clsADOAccess& db)
{
    const int status = db.RunCommand(QStringLiteral("SELECT UIP FROM System"));
    if (status == clsADOAccess::NoConnection)
        qm::RaiseError(3044, QStringLiteral("The data file could not be opened."), QStringLiteral("ReadFilePassword"));
    if (status != clsADOAccess::Done)
        qm::RaiseError(3078, QStringLiteral("The data file has no System table."), QStringLiteral("ReadFilePassword"));
    clsRecordset* rs = db.RecordSet();
    if (!rs->isOpen() || rs->Eof())
        qm::RaiseError(3021, QStringLiteral("The data file has no System row."), QStringLiteral("ReadFilePassword"));
    const QVariant value = rs->Fields(QStringLiteral("UIP"));
    return value.isNull() ? QString() : value.toString();
}

long WriteFilePassword(clsADOAccess& db, const QString& NewPassword)
{
    const QString stored = qm::shell::hashFilePassword(NewPassword);
    if (!NewPassword.isEmpty() && stored.isEmpty())
        return 1;
    try {
        return db.UpdateField({QStringLiteral("UIP")}, {stored}, QStringLiteral("System"), QStringLiteral("SELECT UIP FROM System"));
    } catch (const qm::QmError& e) {
        LogError(e.number(), QStringLiteral("The file password could not be stored: ") + e.description());
        return 1;
    }
}

bool PromptForFilePassword(clsADOAccess& db)
{
    const QString stored = ReadFilePassword(db);
    if (stored.isEmpty())
        return true;
    frmLogin login;
    login.SetMode(1);
    login.setPwd(stored);
    login.Display();
    if (!login.OK())
        return false;
    if (!qm::shell::isHashedFilePassword(stored)) {
        // A password an older file kept in plain text: keep it from now on only as its hash.
        if (WriteFilePassword(db, login.txtPassword()->text()) != 0)
            LogError(0, QStringLiteral("The file password of an older data file could not be stored protected."));
    }
    return true;
}

QString ReadFilePassword()
{
    return ReadFilePassword(openFile());
}

long WriteFilePassword(const QString& NewPassword)
{
    if (!gDBAccess)
        return 1;
    return WriteFilePassword(*gDBAccess, NewPassword);
}
