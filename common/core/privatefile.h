// The user's private folder: files that carry personal details (a name, a telephone number, every loan) are
// written here, readable by the user alone. The folder lies beside the user's settings store (QM_REGISTRY_DIR
// moves it) and is kept at mode 0700; its files are written at mode 0600.
#pragma once
#include <QByteArray>
#include <QString>

namespace qm {

// The folder's path, made (0700) when missing and tightened to 0700 when others could read it. Empty when it
// could not be made.
QString UserPrivateFolder();

// Writes `data` to the file at `path` (normally in the private folder), replacing an earlier file in one step
// (a reader never sees half a file), mode 0600. False, with the reason in `error`, when it could not be written;
// an earlier file is then left as it was.
bool WriteUserOnlyFile(const QString& path, const QByteArray& data, QString* error = nullptr);

} // namespace qm
