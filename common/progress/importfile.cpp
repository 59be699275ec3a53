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
    QString problem;
    if (const long number = importFileProblem(path, &problem)) {
        out.status = ImportFileStatus::CannotOpen;
        out.errorNumber = number;
        out.errorText = problem;
        return out;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out.status = ImportFileStatus::CannotOpen;
        out.errorNumber = 75;
        out.errorText = QStringLiteral("The file \"%1\" cannot be opened: %2.").arg(visibleText(name), f.errorString());
        return out;
    }
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty()) {
        out.status = ImportFileStatus::Empty;
        out.errorNumber = 62;
        out.errorText = QStringLiteral("The file \"%1\" is empty.").arg(visibleText(name));
        return out;
    }
    if (bytes.contains('\0')) {
        out.status = ImportFileStatus::Binary;
        out.errorNumber = 321;
        out.errorText = binaryFileText(name);
        return out;
    }
    out.lines = decodeLines(bytes);
    return out;
}

QString binaryFileText(const QString& fileName)
{
    return QStringLiteral("The file \"%1\" is not a text file (it may be a program file, a picture or text saved as "
                          "UTF-16).")
        .arg(visibleText(fileName));
}

} // namespace qm
