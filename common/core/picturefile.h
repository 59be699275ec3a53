// Reading a picture file the user named (or a file names): every picture the program shows from a file goes
// through ReadPictureFile, so that no file can hang the window (a named pipe, a device) or take all memory
// (a picture whose header claims an enormous size).
#pragma once
#include <QImage>
#include <QString>

namespace qm {

// The most pixels a picture may have to be shown: 64 megapixels (256 MB as 32-bit pixels), more than any
// camera's picture short of a stitched panorama.
inline constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;

struct PictureFile {
    enum class Status {
        Read,       // image holds the picture
        NotFound,   // no such file
        NotAFile,   // a folder, a named pipe, a device or a socket: never opened for reading
        TooLarge,   // the picture has more pixels than allowed
        Unreadable, // the file could not be opened or holds no picture the program reads
    };
    Status status = Status::Unreadable;
    QImage image;
    QSize size; // the picture's size as its header gives it, when known

    bool ok() const { return status == Status::Read; }
    // Why the picture is not shown, as a user reads it ("The picture is too large to show (...)"); empty when
    // it was read.
    QString problem() const;
};

// Reads the picture at `path` (a regular file only; a link to one is followed). A picture larger than
// `maxPixels` is not decoded at all.
PictureFile ReadPictureFile(const QString& path, qint64 maxPixels = kMaxPicturePixels);

} // namespace qm
