// Opening outside files for the imports (see importfile.h).
#include "importfile.h"

#include <QFile>
#include <QFileInfo>

#include "textfile.h"

namespace qm {

ImportFile readImportFile(const QString& path)
{
    ImportFile out;
    const QString name = QFileInfo(path).fileName();
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        out.status = ImportFileStatus::CannotOpen;
        out.errorNumber = QFileInfo::exists(path) ? 75 : 53;
        out.errorText = QStringLiteral("The file \"%1\" cannot be opened: %2").arg(name, f.errorString());
        return out;
    }
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty()) {
        out.status = ImportFileStatus::Empty;
        out.errorNumber = 62;
        out.errorText = QStringLiteral("The file \"%1\" is empty.").arg(name);
        return out;
    }
    if (bytes.contains('\0')) {
        out.status = ImportFileStatus::Binary;
        out.errorNumber = 321;
        out.errorText = QStringLiteral("The file \"%1\" is not a text file (it may be a program file, a picture or "
                                       "text saved as UTF-16).")
                            .arg(name);
        return out;
    }
    out.lines = splitLines(decodeText(bytes));
    return out;
}

} // namespace qm
