// Paths named by the data file, kept inside their folder (see safepath.h).
#include "safepath.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace qm {

QString pathInsideFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return QString();
    // The name as it stands: blanks are part of a file name, and trimming them named a neighbour.
    if (name.trimmed().isEmpty())
        return QString();
    QString rel = name;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (rel.isEmpty() || rel.startsWith(QLatin1Char('/')) || drive.match(rel).hasMatch())
        return QString();
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")))
        return QString();
    const QString base = QDir(folder).absolutePath();
    const QString full = QDir(base).absoluteFilePath(parts.join(QLatin1Char('/')));
    // A link inside the folder may still lead elsewhere: compare the resolved places too.
    const QString realBase = QFileInfo(base).canonicalFilePath();
    const QString realFull = QFileInfo(full).canonicalFilePath();
    if (!realFull.isEmpty() && !realBase.isEmpty() && !realFull.startsWith(realBase + QLatin1Char('/')))
        return QString();
    return full;
}

namespace {

// One of the data file's own folders, "" without a data folder.
QString dataSubfolder(const QString& dataFolder, const QString& name)
{
    if (dataFolder.isEmpty())
        return QString();
    QString folder = dataFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + name;
}

} // namespace

QString imagesFolderOf(const QString& dataFolder)
{
    return dataSubfolder(dataFolder, QStringLiteral("Images"));
}

QString documentsFolderOf(const QString& dataFolder)
{
    return dataSubfolder(dataFolder, QStringLiteral("Documents"));
}

QString picturePath(const QString& imagesFolder, const QString& storedPath)
{
    // Blanks are part of a name (as pathInsideFolder keeps them).
    if (storedPath.trimmed().isEmpty())
        return QString();
    QString stored = storedPath;
    stored.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (stored.startsWith(QLatin1Char('/')) || drive.match(stored).hasMatch()) {
        const QString name = stored.section(QLatin1Char('/'), -1);
        if (name == QStringLiteral("..") || name == QStringLiteral("."))
            return QString();
        return pathInsideFolder(imagesFolder, name);
    }
    return pathInsideFolder(imagesFolder, stored);
}

} // namespace qm
