// The file password of the program's open data file (gDBAccess); the routines that take the data-access object
// of a file in question live in common/db (filepasswordprompt.h).
#pragma once
#include <QString>

#include "filepasswordprompt.h"

QString ReadFilePassword();
long WriteFilePassword(const QString& NewPassword);
