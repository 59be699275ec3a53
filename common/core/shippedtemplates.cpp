// The templates that come with the program (see shippedtemplates.h).
#include "shippedtemplates.h"

#include "qmglobal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qm {

QString ShippedTemplatesFolder()
{
    return QDir(programFolder()).absoluteFilePath(QStringLiteral("Data/Templates")) + QLatin1Char('/');
}

QStringList ShippedTemplateNames()
{
    return QDir(ShippedTemplatesFolder()).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
}

QString TemplateFile(const QString& folder, const QString& name)
{
    const QString own = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
    // A name with a folder part is never looked up among the shipped templates.
    if (QFileInfo(own).exists() || QFileInfo(name).fileName() != name)
        return own;
    const QString shipped = ShippedTemplatesFolder() + name;
    return QFileInfo(shipped).isFile() ? shipped : own;
}

bool IsShippedTemplate(const QString& path)
{
    const QFileInfo info(path);
    // Canonical paths resolve links, so another route to the folder is recognised too. The file
    // test comes first because missing paths have empty canonical paths, which would compare
    // equal.
    return info.isFile() && info.canonicalPath() == QDir(ShippedTemplatesFolder()).canonicalPath();
}

int CopyShippedTemplates(const QString& folder)
{
    const QDir target(folder);
    if (!target.exists() && !QDir().mkpath(folder))
        return 0;
    int copied = 0;
    for (const QString& name : ShippedTemplateNames()) {
        // exists() follows links and is false for a broken one, so the link itself is tested as
        // well.
        const QString to = target.absoluteFilePath(name);
        // QFile::copy never writes over an existing file.
        if (QFileInfo(to).exists() || QFileInfo(to).isSymLink())
            continue;
        if (QFile::copy(ShippedTemplatesFolder() + name, to)) {
            // QFile::copy carries over the source's permissions; a read-only shipped file would
            // otherwise give a copy its owner cannot edit.
            QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            ++copied;
        }
    }
    return copied;
}

} // namespace qm
