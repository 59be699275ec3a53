// The file password of a data file (see filepasswordprompt.h).
#include "filepasswordprompt.h"

#include "clsadoaccess.h"
#include "errorlog.h"
#include "frmlogin.h"
#include "passwordhash.h"

#include <QLineEdit>

// Reads, writes and asks for the password kept in the UIP column of the System table, using the
// data-access object it is given. PromptForFilePassword ties the parts together: it reads the
// stored value, lets the dialog compare the typed text with it, and rewrites a plain value as a
// hash. Read errors are raised, while write errors come back as a nonzero result.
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
    // The hash is empty both for an empty password and after a failed hashing. Only the first may
    // be stored, because an empty UIP means that the file has no password.
    const QString stored = qm::hashFilePassword(NewPassword);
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
    // Mode and stored value must both be set before Display, which skips the window when mode 1
    // has no password.
    login.setPwd(stored);
    login.Display();
    if (!login.OK())
        return false;
    // The dialog object still holds the accepted text here. If storing the hash fails, that is
    // only logged and the file still opens.
    if (!qm::isHashedFilePassword(stored)) {
        // A password an older file kept in plain text: keep it from now on only as its hash.
        if (WriteFilePassword(db, login.txtPassword()->text()) != 0)
            LogError(0, QStringLiteral("The file password of an older data file could not be stored protected."));
    }
    return true;
}
