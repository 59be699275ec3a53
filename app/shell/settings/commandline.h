// The main program's command line: blanks separate arguments, and a part in double quotes stays together so a
// path with blanks arrives as one argument.
#pragma once
#include <QString>
#include <QStringList>

// Replaces `args` with the arguments of the process's command line. The list always has at least one
// element; one empty element means no arguments.
void SplitCommandLine(QStringList& args);
// The same over a given command-line text (the arguments part, without the program's own path).
void SplitCommandLine(QStringList& args, const QString& commandLine);
// Adds `text` as the next argument (an empty first element is filled in place); a text enclosed in double
// quotes loses them.
void AppendArgument(QStringList& args, const QString& text);
// Non-overlapping occurrences of `search` in `text`, left to right, case-sensitive.
int CountOccurrences(const QString& text, const QString& search);

namespace qm::shell {
// The arguments part of the process's command line as one text. The system hands the program its arguments
// already split, so they are joined again with blanks; an argument holding a blank is put in double quotes.
QString commandLineText();
// Tests and the start-up of a library host set the arguments explicitly (argv without the program's path).
void setCommandLineArguments(const QStringList& arguments);
} // namespace qm::shell
