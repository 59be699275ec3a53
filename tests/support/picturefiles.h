// Bad picture files for the tests of picture displays: a named pipe that hangs whoever opens it for reading
// (with a guard that frees such a reader after a while, so a regression fails instead of hanging the run),
// and a JPEG whose header claims far more pixels than any display takes.
#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace qm::test {

// A named pipe at `path` for the life of the object. A reader that opened it (which it never should) is
// released from `releaseAfterMs` on by a writer that opens and closes the pipe, as often as it comes back.
class NamedPipe {
public:
    explicit NamedPipe(const QString& path, int releaseAfterMs = 3000)
        : m_path(path)
    {
        m_made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        m_guard = std::thread([this, releaseAfterMs] {
            for (int waited = 0; !m_stop; waited += 20) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (waited < releaseAfterMs)
                    continue;
                // Without a reader this open fails at once (ENXIO); with one it lets the reader see the end.
                const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_readerWasBlocked = true;
                    ::close(fd);
                }
            }
        });
    }
    ~NamedPipe()
    {
        m_stop = true;
        m_guard.join();
        ::unlink(QFile::encodeName(m_path).constData());
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool made() const { return m_made; }
    // True when someone had the pipe open for reading when the guard came.
    bool readerWasBlocked() const { return m_readerWasBlocked; }

private:
    QString m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_readerWasBlocked{false};
    std::thread m_guard;
};

// A valid little JPEG whose frame header says it is `width` x `height` pixels (at most 65,535 each).
inline QByteArray JpegClaimingSize(int width, int height)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    // The start-of-frame segment: FF C0, length (2), precision (1), height (2), width (2).
    for (qsizetype i = 0; i + 8 < bytes.size(); ++i) {
        if (uchar(bytes[i]) == 0xFF && (uchar(bytes[i + 1]) == 0xC0 || uchar(bytes[i + 1]) == 0xC2)) {
            bytes[i + 5] = char(height >> 8);
            bytes[i + 6] = char(height & 0xFF);
            bytes[i + 7] = char(width >> 8);
            bytes[i + 8] = char(width & 0xFF);
            break;
        }
    }
    return bytes;
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace qm::test
