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

} // namespace qm
