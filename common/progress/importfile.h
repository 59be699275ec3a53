// Opening outside files for the imports (bank files, inventory lists, contact cards): one place for the checks
// every import makes before it reads a line. Each line is read as UTF-8 with a Latin-1 fallback; lines end at
// CR, LF or CR LF. Large files are read line by line with TextLineReader (textfile.h) instead.
#pragma once
#include <QString>
#include <QStringList>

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

} // namespace qm
