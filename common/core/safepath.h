// Files that the data file names (pictures, documents, templates, backups) are opened or deleted only
// inside the data file's own folders: never by an absolute path, and never above the folder through "..".
#pragma once
#include <QString>

namespace qm {

// The full path of `name` inside `folder`, or an empty text when `name` is empty, absolute (also a Windows
// drive or UNC path) or climbs out of the folder ("..", or a link that leads outside). Backslashes in `name`
// count as separators, as older data files wrote them.
QString pathInsideFolder(const QString& folder, const QString& name);

} // namespace qm
