// Error log lines, the current error record and the one exception type.
#include "errorlog.h"

#include <new>
#include "clock.h"
#include "dialogseam.h"
#include "qmglobal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <cerrno>
#include <dlfcn.h>

// Keeps one process-wide error record, throws errors that also fill it, and appends tab-separated
// lines to "errorlog.txt". Raising or converting an exception writes the record first, and a later
// log call copies it into the line beside the caller's text. The folder is chosen per call from an
// address inside the calling module, unless an override is set. If writing fails, the record is
// overwritten with the file error and the user sees a message instead. The record and the override
// are plain statics with no lock.
CurrentErrorRecord& CurrentError()
{
    static CurrentErrorRecord record;
    return record;
}

void SetCurrentError(long number, const QString& description, const QString& source, long systemError)
{
    CurrentErrorRecord& r = CurrentError();
    r.number = number;
    r.description = description;
    r.source = source;
    // A negative argument means "take errno"; an explicit 0 is stored as 0, so callers can state
    // that no system error applies.
    r.lastSystemError = systemError >= 0 ? systemError : errno;
}

void ClearCurrentError()
{
    CurrentError() = CurrentErrorRecord{};
}

namespace qm {

QmError::QmError(long number, QString description, QString source)
    : m_number(number), m_description(std::move(description)), m_source(std::move(source))
{
    // Built from the members because the parameters have been moved from. The last two texts go in
    // through one arg call, so a "%3" inside the description is not replaced by the source.
    m_what = QStringLiteral("%1 (%2) in %3").arg(m_number).arg(m_description, m_source).toUtf8();
}

void RaiseError(long number, const QString& description, const QString& source)
{
    // The record is filled before the throw, so a handler that only calls LogError still logs
    // these details.
    SetCurrentError(number, description, source);
    throw QmError(number, description, source);
}

namespace {
QString& logFolderOverride()
{
    static QString folder;
    return folder;
}

QString canonicalExecutable()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// Where the logs go when a deliverable's own folder cannot be written.
QString stateFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/quillmoor");
}
} // namespace

void SetErrorLogFolderOverride(const QString& folder)
{
    logFolderOverride() = folder;
}

QString ErrorLogFolderFor(const void* anchor)
{
    // The override wins before any module lookup, and its folder is neither created nor tested for
    // writing here.
    if (!logFolderOverride().isEmpty())
        return logFolderOverride();
    QString folder;
    Dl_info info{};
    // dladdr finds the loaded file that contains the anchor's address; a null or unknown anchor
    // leaves the folder empty for the fallbacks below.
    if (anchor && dladdr(anchor, &info) && info.dli_fname && *info.dli_fname) {
        const QString file = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
        // For the main program the folder stays empty on purpose, and the next step takes it from
        // /proc/self/exe.
        if (!file.isEmpty() && file != canonicalExecutable())
            folder = QFileInfo(file).absolutePath();
    }
    if (folder.isEmpty())
        folder = QFileInfo(canonicalExecutable()).absolutePath();
    if (folder.isEmpty())
        folder = programFolder();
    // For a program installed in a read-only folder, the log moves to the user's state folder,
    // which is created on demand.
    if (!QFileInfo(folder).isWritable()) {
        const QString fallback = stateFolder();
        QDir().mkpath(fallback);
        return fallback;
    }
    return folder;
}

QmError ErrorFromException(const std::exception& e, const QString& source)
{
    long number = 51;
    QString text;
    // The cast also matches classes derived from std::bad_alloc, such as
    // std::bad_array_new_length.
    if (dynamic_cast<const std::bad_alloc*>(&e)) {
        number = 7;
        text = QStringLiteral("Out of memory.");
    } else {
        text = QStringLiteral("Internal error: ") + QString::fromLocal8Bit(e.what());
    }
    // The explicit 0 keeps a leftover errno out of the record. The error is returned, not thrown,
    // so the caller decides.
    SetCurrentError(number, text, source, 0);
    return QmError(number, text, source);
}

QString GeneralDateTime(const QDateTime& when)
{
    const QLocale locale;
    // Only the date follows the locale; the time is always 24-hour with seconds.
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') + when.time().toString(QStringLiteral("HH:mm:ss"));
}

namespace {

// A field of a log line as plain text on one line: texts often quote what came from outside (a file's line, a
// server's reply), whose tabs, line ends or terminal escapes would otherwise split the line, forge another
// one or drive the terminal of whoever reads the log.
QString oneLineField(const QString& text)
{
    QString out;
    // This is only a starting size, since an escape is longer than its character: ESC (0x1B)
    // becomes the four characters \x1B.
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\t')
            out += QStringLiteral("\\t");
        else if (u == '\r')
            out += QStringLiteral("\\r");
        else if (u == '\n')
            out += QStringLiteral("\\n");
        else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            out += QStringLiteral("\\x") + QString::number(uint(u), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else if (u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u") + QString::number(uint(u), 16);
        else
            out += c;
    }
    return out;
}

} // namespace

long LogErrorFrom(const void* anchor, long code, const QString& text)
{
    // Read the current error first: nothing below may replace it before it is written.
    const CurrentErrorRecord current = CurrentError();
    QString line = GeneralDateTime(Clock::now());
    line += QLatin1Char('\t');
    // The code only picks the word: 612 gives "Error", 613 gives "Warning". The number written
    // further on is the current error's.
    line += code < 613 ? QStringLiteral("Error") : QStringLiteral("Warning");
    line += QLatin1Char('\t') + oneLineField(text) + QLatin1Char('\t');
    line += QString::number(current.number) + QLatin1Char('\t') + oneLineField(current.description) + QLatin1Char('\t') +
            oneLineField(current.source) + QLatin1Char('\t') + QString::number(current.lastSystemError);

    const QString path = ErrorLogFolderFor(anchor) + QStringLiteral("/errorlog.txt");
    QFile file(path);
    bool written = false;
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        const QByteArray bytes = line.toUtf8() + "\r\n";
        written = file.write(bytes) == bytes.size();
        // flush stands first so that it runs even after a short write; buffered bytes may fail
        // only here, for instance on a full disk.
        written = file.flush() && written;
        file.close();
    }
    if (written)
        return 1;

    // Qt's file error is shifted by 70, so OpenError (5) gives 75, the number also used when Qt
    // reports no error.
    SetCurrentError(file.error() == QFileDevice::NoError ? 75 : 70 + static_cast<long>(file.error()), file.errorString(),
                    QStringLiteral("LogError"));
    DialogSeam::message(nullptr, QStringLiteral("Problem dealing with an error"),
                        QStringLiteral("There was an error but ") + kProductName +
                            QStringLiteral(" could not write to the error log in the installation directory. Check you have sufficient write "
                                           "privileges.\r\nThe original error was: ") +
                            QString::number(code) + QLatin1Char(' ') + text);
    return CurrentError().number;
}

} // namespace qm
