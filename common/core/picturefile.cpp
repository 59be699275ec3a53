// Reading picture files (see picturefile.h).
#include "picturefile.h"

#include <QFile>
#include <QImageReader>
#include <QLocale>

#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

QString PictureFile::problem() const
{
    switch (status) {
    case Status::Read:
        return QString();
    case Status::NotFound:
        return QStringLiteral("The picture file could not be found.");
    case Status::NotAFile:
        return QStringLiteral("The picture's name does not lead to an ordinary file, so it was not opened.");
    case Status::TooLarge:
        return QStringLiteral("The picture is too large to show (%1 x %2 pixels).")
            .arg(QLocale().toString(size.width()), QLocale().toString(size.height()));
    case Status::Unreadable:
        break;
    }
    return QStringLiteral("The file could not be read as a picture.");
}

PictureFile ReadPictureFile(const QString& path, qint64 maxPixels)
{
    PictureFile result;
    if (path.isEmpty()) {
        result.status = PictureFile::Status::NotFound;
        return result;
    }
    // Opened without waiting (a named pipe would otherwise block until a writer comes), then checked on the
    // open file itself, so nothing can be swapped in between the check and the read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.status = errno == ENOENT || errno == ENOTDIR ? PictureFile::Status::NotFound : PictureFile::Status::Unreadable;
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.status = PictureFile::Status::NotAFile;
        return result;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return result;
    }
    // Qt's readers refuse pictures beyond their own allocation limit: it is raised to what is allowed here.
    const qint64 neededMb = (maxPixels * 4 + 1024 * 1024 - 1) / (1024 * 1024);
    if (neededMb > QImageReader::allocationLimit() && neededMb <= std::numeric_limits<int>::max())
        QImageReader::setAllocationLimit(int(neededMb));
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    result.size = reader.size();
    if (result.size.isValid() && qint64(result.size.width()) * result.size.height() > maxPixels) {
        result.status = PictureFile::Status::TooLarge;
        return result;
    }
    result.image = reader.read();
    if (!result.image.isNull()) {
        result.status = PictureFile::Status::Read;
        result.size = result.image.size();
    }
    return result;
}

} // namespace qm
