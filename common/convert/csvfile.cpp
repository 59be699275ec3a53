// Comma-separated files (see csvfile.h).
#include "csvfile.h"

#include "conversions.h"
#include "numbertext.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace qm {

namespace {

bool isFormulaStart(QChar c)
{
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@');
}

} // namespace

bool LooksLikeFormula(const QString& value)
{
    // Spreadsheets skip leading blanks, tabs and line ends before they look for a formula, and some start one
    // on a tab or carriage return of its own.
    for (const QChar c : value) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r'))
            return true;
        if (c == QLatin1Char(' ') || c == QLatin1Char('\n'))
            continue;
        return isFormulaStart(c);
    }
    return false;
}

QString CsvField(const QString& value, CsvGuard guard)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    if (guard == CsvGuard::Formula && LooksLikeFormula(quoted))
        quoted.prepend(QLatin1Char('\''));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvAmount(double amount)
{
    return CsvField(PlainNumberText(roundHalfEven(amount, 2)), CsvGuard::None);
}

QString AskCsvExportFile(QWidget* parent)
{
    QString fileName = qm::DialogSeam::saveFileName(parent, QStringLiteral("Select Path and Enter Filename"), QString(),
                                                    QStringLiteral("Comma Separated Value Files (*.csv)"), true);
    if (!fileName.isEmpty() && QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".csv");
    return fileName;
}

void ShowCsvExportFailure(const QString& reason)
{
    qm::MessageOK(QStringLiteral("Error"), QStringLiteral("There was a problem creating the new file. The error returned was: ") + reason);
}

CsvFile::CsvFile(const QString& fileName) : m_fileName(fileName) {}

CsvFile::~CsvFile()
{
    Cancel();
}

bool CsvFile::fail(const QString& error)
{
    m_failed = true;
    m_error = error.isEmpty() ? QStringLiteral("The file could not be written") : error;
    if (m_file)
        m_file->cancelWriting();
    return false;
}

bool CsvFile::Open()
{
    m_failed = false;
    m_error.clear();
    const QFileInfo target(m_fileName);
    if (target.isDir())
        return fail(QStringLiteral("%1 is a folder").arg(target.fileName()));
    // The new file is written beside the old one and takes its place only when whole. It is never written
    // into the earlier file itself (a failure or a kill half way would leave that one cut short), so a folder
    // that takes no new file refuses the export.
    m_file = std::make_unique<QSaveFile>(m_fileName);
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString folderName = QDir::toNativeSeparators(target.absolutePath());
        const QString reason = m_file->errorString();
        // Checked as the file system checks this process (its effective ids), not as QFileInfo does.
        if (::faccessat(AT_FDCWD, QFile::encodeName(target.absolutePath()).constData(), W_OK | X_OK, AT_EACCESS) != 0)
            return fail(QStringLiteral("%1 cannot be written: the folder %2 does not let a new file be made in it (%3)%4")
                            .arg(target.fileName(), folderName, reason,
                                 target.exists() ? QStringLiteral("; the earlier file is left as it was") : QString()));
        return fail(QStringLiteral("%1 cannot be written (%2)").arg(target.fileName(), reason));
    }
    return true;
}

bool CsvFile::WriteLine(const QString& line)
{
    if (m_failed)
        return false;
    if (!m_file || !m_file->isOpen())
        return fail(QStringLiteral("The file is not open"));
    const QByteArray bytes = (line + QStringLiteral("\r\n")).toUtf8();
    if (m_file->write(bytes) != bytes.size())
        return fail(m_file->errorString());
    return true;
}

bool CsvFile::WriteFields(const QStringList& fields)
{
    return WriteLine(fields.join(QLatin1Char(',')));
}

bool CsvFile::Commit()
{
    if (m_failed)
        return false;
    if (!m_file || !m_file->isOpen())
        return fail(QStringLiteral("The file is not open"));
    if (!m_file->commit()) {
        const QString error = m_file->errorString();
        m_file.reset();
        return fail(error);
    }
    m_file.reset();
    return true;
}

void CsvFile::Cancel()
{
    if (m_file && m_file->isOpen())
        m_file->cancelWriting();
    m_file.reset();
}

} // namespace qm
