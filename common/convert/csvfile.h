// Comma-separated files as the exports write them: every field enclosed in double quotes with a quote inside
// doubled, lines in UTF-8 ended by CR LF. A name that a spreadsheet would run as a formula (it starts with
// "=", "+", "-" or "@", also after leading blanks or line ends, or it starts with a tab or carriage return) is
// written with a leading apostrophe, so the spreadsheet shows it as text; amounts, dates and other figures
// are written as they are.
//
// The file is written through QSaveFile into a new file beside the old one: it replaces what stood under its
// name only when Commit succeeds, so a failed or killed export never leaves a half-written file in place of
// an earlier one. It never writes into the earlier file itself: in a folder that takes no new file, Open
// fails and says so.
//
//   qm::CsvFile csv(fileName);
//   if (!csv.Open() || !csv.WriteFields({qm::CsvField(name), qm::CsvAmount(total)}) || !csv.Commit())
//       tell the user csv.ErrorString();
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class QSaveFile;
class QWidget;

namespace qm {

// The error number of an export whose line could not be written (a path or file access error).
inline constexpr int kCsvWriteFailed = 75;

// Whether a field gets the formula guard: names and other texts do; figures (amounts, dates, flags) do not.
enum class CsvGuard { Formula, None };

// Whether a spreadsheet could take the text for a formula (see above).
bool LooksLikeFormula(const QString& value);
// One quoted field.
QString CsvField(const QString& value, CsvGuard guard = CsvGuard::Formula);
// An amount rounded to 2 decimals (halves to even) in its shortest plain form (12.5, 100, -3.25), quoted.
QString CsvAmount(double amount);

// The save dialog of the CSV exports ("Select Path and Enter Filename", CSV files, a question before an existing
// file is replaced); a name without an extension gets ".csv". Empty when the user cancels.
QString AskCsvExportFile(QWidget* parent);
// Tells the user an export failed: "Error", "There was a problem creating the new file. The error returned
// was: " and the reason.
void ShowCsvExportFailure(const QString& reason);

class CsvFile {
public:
    explicit CsvFile(const QString& fileName);
    ~CsvFile();
    CsvFile(const CsvFile&) = delete;
    CsvFile& operator=(const CsvFile&) = delete;

    // Starts the file (an existing one is replaced at Commit). False, with ErrorString, when it cannot be made.
    bool Open();
    // Writes the line and CR LF. False once any write has failed; nothing is written after a failure.
    bool WriteLine(const QString& line);
    // Writes the fields joined by commas.
    bool WriteFields(const QStringList& fields);
    // Puts the file in place. False when a write failed or the file cannot be saved; the earlier file (if any)
    // is then left as it was.
    bool Commit();
    // Drops what was written; the earlier file stays.
    void Cancel();
    bool Failed() const { return m_failed; }
    // Why the last step failed.
    QString ErrorString() const { return m_error; }
    QString FileName() const { return m_fileName; }

private:
    bool fail(const QString& error);

    QString m_fileName;
    std::unique_ptr<QSaveFile> m_file;
    bool m_failed = false;
    QString m_error;
};

} // namespace qm
