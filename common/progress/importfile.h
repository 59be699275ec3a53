// Opening outside files for the imports (bank files, inventory lists, contact cards): one place for the checks
// every import makes before it reads a line. The text is read as UTF-8 with a Latin-1 fallback and cut into
// lines at CR, LF or CR LF.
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

// Reads `path`. A file holding NUL bytes is binary (or text in UTF-16), which no line reader takes.
ImportFile readImportFile(const QString& path);

} // namespace qm
