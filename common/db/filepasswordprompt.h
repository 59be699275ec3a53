// The file password of a data file: the UIP column of its one-row System table, and the prompt that guards the
// opening of a file that has one. Each routine works on the data-access object of the file in question, so a
// file being opened is checked before it replaces the open one.
#pragma once
#include <QString>

class clsADOAccess;

// The stored file password of `db` (a protected form, a plain value from an older file, or empty). A missing
// row or table, or a file that cannot be read, raises qm::QmError.
QString ReadFilePassword(clsADOAccess& db);
// Stores `NewPassword` in its protected form (the empty text removes the password). 0 when stored.
long WriteFilePassword(clsADOAccess& db, const QString& NewPassword);
// Asks for the file password of `db` when it has one. True to go on (no password, or the right one given);
// false when the user cancelled. A plain password from an older file is stored protected once it has been
// entered right. Errors reading the password raise qm::QmError to the caller.
bool PromptForFilePassword(clsADOAccess& db);
