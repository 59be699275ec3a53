// The file password of a data file (see filepassword.h).
#include "files/filepassword.h"

#include "settings/appstate.h"

#include "clsadoaccess.h"
#include "errorlog.h"

namespace {

// Runs the file-password routines on gDBAccess; with no file open, reading raises error 91 while
// writing returns 1.
clsADOAccess& openFile()
{
    if (!gDBAccess)
        qm::RaiseError(91, QStringLiteral("No data file is open."), QStringLiteral("ReadFilePassword"));
    return *gDBAccess;
}

} // namespace

QString ReadFilePassword()
{
    return ReadFilePassword(openFile());
}

long WriteFilePassword(const QString& NewPassword)
{
    // A non-zero answer means nothing was stored.
    if (!gDBAccess)
        return 1;
    return WriteFilePassword(*gDBAccess, NewPassword);
}
