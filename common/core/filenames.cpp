// Free and plain file names (see filenames.h).
#include "filenames.h"

#include <QDir>
#include <QFileInfo>

namespace qm {

QString FreeFileName(const QString& folder, const QString& name)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QString first = dir.filePath(name);
    if (!QFileInfo::exists(first) && !QFileInfo(first).isSymLink())
        return first;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot (".profile") names no extension.
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

QString PlainFileNamePart(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            continue;
        plain.append(c);
    }
    return plain.trimmed();
}

} // namespace qm
