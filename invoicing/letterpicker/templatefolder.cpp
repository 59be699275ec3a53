// The letter templates' folder (see templatefolder.h).
#include "templatefolder.h"

#include "qmglobal.h"
#include "shippedtemplates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qm::letters {

// An empty text stays empty because it stands for the working folder; adding "/" to it would name
// the root of the file system instead. "letters" becomes "letters/", and "letters/" comes back
// unchanged, so the function may be applied repeatedly.
QString NormalisedFolder(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QStringList TemplatePatterns(const QString& filterExt)
{
    if (filterExt.isEmpty() || filterExt.compare(QLatin1String("dot"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("*.dotx"), QStringLiteral("*.docx"), QStringLiteral("*.ott"), QStringLiteral("*.odt")};
    return {QStringLiteral("*.") + filterExt};
}

QString AddFileFilter(const QString& filterExt)
{
    // The patterns are parted by spaces inside brackets, the form Qt's file boxes read: "dot"
    // gives "(*.dotx *.docx *.ott *.odt)", "rtf" gives "(*.rtf)".
    return kProductName + QStringLiteral(" Files (") + TemplatePatterns(filterExt).join(QLatin1Char(' ')) + QLatin1Char(')');
}

QStringList ListTemplates(const QString& folder, const QString& filterExt)
{
    const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
    // Without QDir::CaseSensitive the patterns match without letter case; hidden files are left out.
    const auto filters = QDir::Files | QDir::NoSymLinks;
    // A folder that does not exist counts as empty, so the program's own templates are still
    // offered.
    QStringList entries = dir.exists() ? dir.entryList(TemplatePatterns(filterExt), filters) : QStringList();
    // The program's own templates are offered too, where the folder has none of that name.
    for (const QString& shipped : QDir(qm::ShippedTemplatesFolder()).entryList(TemplatePatterns(filterExt), filters))
        if (!entries.contains(shipped))
            entries << shipped;
    // Sorted again because the shipped names were appended behind the folder's own.
    entries.sort(Qt::CaseInsensitive);
    return entries;
}

QString TemplatePath(const QString& folder, const QString& entry)
{
    return qm::TemplateFile(NormalisedFolder(folder), entry);
}

QString AddedTemplatePath(const QString& folder, const QString& source)
{
    // The working folder is written out here, so an empty folder gives a full path and not a bare
    // file name.
    const QString base = folder.isEmpty() ? QDir::currentPath() + QLatin1Char('/') : NormalisedFolder(folder);
    return base + QFileInfo(source).fileName();
}

FolderChange AddTemplate(const QString& folder, const QString& source)
{
    const QFileInfo from(source);
    if (!from.isFile())
        return {false, QStringLiteral("The file \"%1\" was not found.").arg(QDir::toNativeSeparators(source))};
    const QString target = AddedTemplatePath(folder, source);
    const QFileInfo to(target);
    // The canonical paths also match when the two texts differ but lead to the same file. exists()
    // comes first because the canonical path of a missing file is empty.
    if (to.exists() && to.canonicalFilePath() == from.canonicalFilePath())
        return {true, QString()};
    if (!QDir().mkpath(to.absolutePath()))
        return {false, QStringLiteral("The folder \"%1\" could not be made.").arg(QDir::toNativeSeparators(to.absolutePath()))};
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return {false, in.errorString()};
    // The bytes go to a temporary file until commit(). Each early return below drops that file and
    // leaves the template of this name untouched.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return {false, out.errorString()};
    while (!in.atEnd()) {
        // Reads at most 65536 bytes at a time, so a large file is never held whole in memory.
        const QByteArray chunk = in.read(1 << 16);
        // An empty chunk before the end means that reading failed; without this test the loop
        // would go round for ever.
        if (chunk.isEmpty())
            return {false, in.errorString()};
        if (out.write(chunk) != chunk.size())
            return {false, out.errorString()};
    }
    if (!out.commit())
        return {false, out.errorString()};
    return {true, QString()};
}

FolderChange DeleteTemplate(const QString& folder, const QString& entry)
{
    // Entries are plain names of the folder's own files.
    if (entry.isEmpty() || QFileInfo(entry).fileName() != entry || entry == QLatin1String("..") || entry == QLatin1String("."))
        return {false, QStringLiteral("\"%1\" is not a template of this folder.").arg(entry)};
    QFile file(NormalisedFolder(folder.isEmpty() ? QDir::currentPath() : folder) + entry);
    // Tested only when the folder has no file of that name. Where it does, the folder's copy is
    // deleted, and ListTemplates then offers the shipped template of the same name again.
    if (!file.exists() && QFileInfo::exists(qm::ShippedTemplatesFolder() + entry))
        return {false, QStringLiteral("\"%1\" comes with the program and is offered for every data file: it cannot be deleted.")
                           .arg(entry)};
    if (!file.remove())
        return {false, file.errorString()};
    return {true, QString()};
}

} // namespace qm::letters
