// Comma-separated files (see csvfile.h).
#include "csvfile.h"

#include "conversions.h"
#include "numbertext.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"

#include <QFileInfo>
#include <QSaveFile>

namespace qm {

QString CsvField(const QString& value, CsvGuard guard)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    if (guard == CsvGuard::Formula && !quoted.isEmpty()) {
        const QChar first = quoted.at(0);
        if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') || first == QLatin1Char('@'))
            quoted.prepend(QLatin1Char('\''));
    }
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
    m_file = std::make_unique<QSaveFile>(m_fileName);
    // Without this a file in a folder the user may not rename in would not be written at all.
    m_file->setDirectWriteFallback(true);
    if (QFileInfo(m_fileName).isDir())
        return fail(QStringLiteral("%1 is a folder").arg(QFileInfo(m_fileName).fileName()));
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(m_file->errorString());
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
