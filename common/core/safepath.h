// Files that the data file names (pictures, documents, templates, backups) are opened or deleted only
// inside the data file's own folders: never by an absolute path, and never above the folder through "..".
#pragma once
#include <QString>

namespace qm {

// The full path of `name` inside `folder`, or an empty text when `name` is empty, absolute (also a Windows
// drive or UNC path) or climbs out of the folder ("..", or a link that leads outside). Backslashes in `name`
// count as separators, as older data files wrote them.
QString pathInsideFolder(const QString& folder, const QString& name);

// The pictures' folder "Images" of the data file in `dataFolder` (the data-access object's FilePath).
QString imagesFolderOf(const QString& dataFolder);
// The written documents' folder "Documents" of the data file in `dataFolder` (letters, saved forms); empty
// without a folder.
QString documentsFolderOf(const QString& dataFolder);

// The one reading of a picture row's `ImageItemPath` (every reader and every deletion of picture files
// uses it): a name is taken inside `imagesFolder` as pathInsideFolder takes it; a full path that older
// files stored ("C:\...\images\~QM1A.TMP", "/home/x/images/~QM1A.TMP") is read by its file name
// inside `imagesFolder`, so pictures follow a data file that moved. Empty when nothing safe is named.
QString picturePath(const QString& imagesFolder, const QString& storedPath);

} // namespace qm
