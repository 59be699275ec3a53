// Opening outside files for the imports (bank files, inventory lists, contact cards): one place for the checks
// every import makes before it reads a line. Each line is read as UTF-8 with a Latin-1 fallback; lines end at
// CR, LF or CR LF. Large files are read line by line with TextLineReader (textfile.h) instead.
#pragma once
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace qm {

enum class ImportFileStatus { Ok, CannotOpen, Empty, Binary };

struct ImportFile {
    ImportFileStatus status = ImportFileStatus::Ok;
    QStringList lines;
    long errorNumber = 0;   // 53 file not found, 75 path/file access, 62 input past end, 321 invalid format
    QString errorText;      // a sentence for the user, naming the file
};

// Reads `path`. A file holding NUL bytes is binary (or text in UTF-16), which no line reader takes. Each line
// is decoded on its own (UTF-8 where valid, else Latin-1).
ImportFile readImportFile(const QString& path);
// The sentence for a file that holds NUL bytes.
QString binaryFileText(const QString& fileName);

class TextLineReader;

// Reads an import file line by line (only one chunk of it in memory at a time), with the checks of
// readImportFile: a file that cannot be opened or is empty is refused at once; a NUL byte ends the reading
// with status Binary.
class ImportLineReader {
public:
    // Lines longer than `maxLineBytes` are handed on cut to that size plus one byte, so the caller's own
    // length check refuses them.
    explicit ImportLineReader(const QString& path, qint64 maxLineBytes = 16 * 1024 * 1024);
    ~ImportLineReader();
    ImportFileStatus status() const { return m_status; }
    long errorNumber() const { return m_errorNumber; }
    QString errorText() const { return m_errorText; }
    // The next line, decoded on its own; false at the end of the file or at a binary line.
    bool next(QString& line);
    // How far the reading has come, 0 to 100.
    int percent() const;

private:
    QFile m_file;
    std::unique_ptr<TextLineReader> m_reader;
    QString m_name;
    ImportFileStatus m_status = ImportFileStatus::Ok;
    long m_errorNumber = 0;
    QString m_errorText;
};

// A source of lines for the readers of import files: false when there are no more.
using LineSource = std::function<bool(QString& line)>;
// The lines of a list, one after another.
LineSource linesOf(const QStringList& lines);

} // namespace qm
