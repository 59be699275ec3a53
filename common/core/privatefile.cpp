// The user's private folder (see privatefile.h).
#include "privatefile.h"

#include "registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace qm {

// Provides a folder open to its owner alone, beside the user's registry file, and writes
// owner-only files by way of a temporary one. Failure shows as an empty path or as false.
QString UserPrivateFolder()
{
    const QString folder = QFileInfo(RegistryStore::instance().userFile()).absolutePath() + QStringLiteral("/private");
    const QByteArray native = QFile::encodeName(folder);
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        // A failed mkdir is accepted if a folder now exists, as when another process made it
        // first.
        if (::mkdir(native.constData(), S_IRWXU) != 0 && !QFileInfo(folder).isDir())
            return QString();
    }
    struct stat st {};
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QString();
    // An existing folder with mode 0755 is narrowed to 0700.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(native.constData(), S_IRWXU) != 0)
        return QString();
    return folder;
}

bool WriteUserOnlyFile(const QString& path, const QByteArray& data, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // The temporary file is the user's alone before any byte goes in.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(data) != data.size())
        return fail(file.errorString());
    // Until commit renames the temporary file, an earlier file at the path keeps its content.
    if (!file.commit())
        return fail(file.errorString());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace qm
