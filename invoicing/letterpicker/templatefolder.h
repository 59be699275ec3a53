// The letter templates' folder as the letter selector manages it, without widgets: which files are templates,
// listing them, copying a file in and deleting one. The templates are simply the matching files of the folder;
// nothing is kept in the data file or the settings.
#pragma once
#include <QString>
#include <QStringList>

namespace qm::letters {

// The folder text as the selector keeps it: empty (the process's working folder), or ending with "/".
QString NormalisedFolder(const QString& folder);

// The name patterns of FilterExt (the extension without its point): "dot" (also an empty text) stands for the
// templates and documents the merge fills, "*.dotx", "*.docx", "*.ott" and "*.odt"; any other text for
// "*.<FilterExt>". Letter case does not count when files are matched.
QStringList TemplatePatterns(const QString& filterExt);

// The file-open box's filter of "Add": "Quillmoor Files (<patterns>)".
QString AddFileFilter(const QString& filterExt);

// The names (without folder) of the visible regular files of `folder` that match FilterExt, with the program's
// own templates of that kind whose names the folder has no file of (qm::ShippedTemplatesFolder), by name
// without letter case.
QStringList ListTemplates(const QString& folder, const QString& filterExt);

// The full path of the list entry `entry` of `folder`: the folder's own file, else the program's template of
// that name (qm::TemplateFile).
QString TemplatePath(const QString& folder, const QString& entry);

// What a change to the folder came to: done, or why not (the reason is shown to the user).
struct FolderChange {
    bool done = false;
    QString reason;
};

// The path under which "Add" copies `source` (the folder and the source's own file name).
QString AddedTemplatePath(const QString& folder, const QString& source);

// Copies `source` into the folder under its own name, making the folder when it is missing. A template of
// that name is replaced whole (the copy is written beside it and then put in its place, so a failed copy
// leaves the old one). A source that already is that template is left as it is.
FolderChange AddTemplate(const QString& folder, const QString& source);

// Deletes the template `entry` of the folder (a template of the program's own is never deleted).
FolderChange DeleteTemplate(const QString& folder, const QString& entry);

} // namespace qm::letters
