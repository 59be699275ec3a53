// The main program's command line (see commandline.h).
#include "settings/commandline.h"

#include <QCoreApplication>

namespace qm::shell {

namespace {
// Joins the process's arguments into one text and cuts such a text back into a list.
// SplitCommandLine(args) takes the text from commandLineText and passes it to the two-argument
// form, which adds each piece through AppendArgument. A list given to setCommandLineArguments
// replaces the system's arguments from then on.
QStringList& explicitArguments()
{
    static QStringList arguments;
    return arguments;
}
bool& hasExplicitArguments()
{
    // Kept apart from the list so that an explicitly set empty list still counts as set.
    static bool set = false;
    return set;
}
} // namespace

void setCommandLineArguments(const QStringList& arguments)
{
    explicitArguments() = arguments;
    hasExplicitArguments() = true;
}

QString commandLineText()
{
    QStringList arguments;
    if (hasExplicitArguments()) {
        arguments = explicitArguments();
    } else if (QCoreApplication::instance()) {
        arguments = QCoreApplication::arguments();
        if (!arguments.isEmpty())
            arguments.removeFirst();
    }
    QStringList parts;
    for (const QString& a : arguments) {
        // An argument that already holds a quote is left alone, since another pair around it would
        // shift where the quoted parts begin and end.
        if (a.contains(QLatin1Char(' ')) && !a.contains(QLatin1Char('"')))
            parts.append(QLatin1Char('"') + a + QLatin1Char('"'));
        else
            parts.append(a);
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace qm::shell

int CountOccurrences(const QString& text, const QString& search)
{
    // An empty text would match without moving `from` on, and the loop would not end.
    if (search.isEmpty())
        return 0;
    int count = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(search, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        ++count;
        from = at + search.size();
    }
    return count;
}

void AppendArgument(QStringList& args, const QString& text)
{
    if (args.isEmpty())
        args.append(QString());
    // An empty first element means nothing is stored yet, so the text goes there instead of into a
    // new element.
    if (!args.first().isEmpty())
        args.append(QString());
    QString stored = text;
    if (stored.size() >= 2 && stored.startsWith(QLatin1Char('"')) && stored.endsWith(QLatin1Char('"')))
        stored = stored.mid(1, stored.size() - 2);
    args.last() = stored;
}

void SplitCommandLine(QStringList& args, const QString& commandLine)
{
    args = QStringList{QString()};
    const QString quote = QStringLiteral("\"");
    // An odd number of quotes leaves one unclosed: nothing is split, and the result is the single
    // empty element.
    if (CountOccurrences(commandLine, quote) % 2 != 0)
        return;
    // Positions are 0-based here; `start` is the first character of the next piece.
    qsizetype start = 0;
    // With `/o "my file" x`, the piece from 3 to the blank at 6 holds one quote, so `end` moves to
    // 12, just past the closing quote at 11. The next piece starts at 13, giving /o, my file and
    // x.
    while (true) {
        qsizetype end = commandLine.indexOf(QLatin1Char(' '), start);
        if (end < 0)
            break;
        if (CountOccurrences(commandLine.mid(start, end - start), quote) % 2 != 0) {
            // The piece opened a quoted part: it runs to just past the closing quote, and the character
            // after that quote is skipped like a separator.
            const qsizetype close = commandLine.indexOf(QLatin1Char('"'), end);
            end = close < 0 ? commandLine.size() : close + 1;
        }
        AppendArgument(args, commandLine.mid(start, end - start));
        start = end + 1;
    }
    if (start < commandLine.size())
        AppendArgument(args, commandLine.mid(start));
}

void SplitCommandLine(QStringList& args)
{
    SplitCommandLine(args, qm::shell::commandLineText());
}
