// Text-file reading shared by every import and by the program-folder files.
#include "textfile.h"

#include <QFile>
#include <QStringDecoder>

namespace qm {

// The choice of encoding is made once for the whole buffer: one invalid byte anywhere sends all of
// it to Latin-1. decodeLine and decodeLines choose line by line instead, so the two routes can
// give different text for a file of mixed encodings.
QString decodeText(const QByteArray& bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    // Stateless makes a sequence cut off at the end of the data an error instead of a state kept
    // for a later call. The bytes 41 C3 therefore fail as UTF-8 and come back as the two Latin-1
    // characters "AÃ".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts only when its result is turned into a QString, as happens here; hasError()
    // means something only after that.
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(data);
}

// Each end of line closes the piece that began at `start`, so "a\r\n\nb" gives "a", "" and "b",
// and an empty text gives an empty list.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

// When the file cannot be opened, `lines` keeps what the caller had in it; otherwise its old
// contents are replaced, not added to.
bool readTextLines(const QString& path, QStringList& lines, QString* errorText)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = f.errorString();
        return false;
    }
    lines = splitLines(decodeText(f.readAll()));
    return true;
}

} // namespace qm

#include <QFileInfo>
#include <QIODevice>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

QString decodeLine(const QByteArray& bytes)
{
    // Plain ASCII reads alike in both encodings: no decoder needed.
    bool ascii = true;
    for (const char c : bytes)
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

// Splits the bytes before decoding, so each line picks its own encoding. This cannot cut a
// character in two: every byte of a multi-byte UTF-8 sequence is 0x80 or above, so a CR or LF byte
// is a real line end.
QStringList decodeLines(const QByteArray& bytes)
{
    QStringList lines;
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = start; i < n; ++i) {
        const char c = bytes.at(i);
        if (c == '\r' || c == '\n') {
            lines.append(decodeLine(bytes.mid(start, i - start)));
            if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(decodeLine(bytes.mid(start)));
    return lines;
}

// Codes below 0x20 and 0x7F become two upper-case hex digits, so a line feed shows as \x0A. A
// backslash already in the text passes unchanged, so the result is for reading and cannot be
// turned back reliably.
QString visibleText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QLatin1String("\\x") + QString::number(c.unicode(), 16).rightJustified(2, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

// The device is held by reference and must outlive the reader. A sequential device has no known
// size, so its total is 0 and percent() stays at 0.
TextLineReader::TextLineReader(QIODevice& device, qint64 maxLineBytes)
    : m_device(device), m_max(maxLineBytes), m_total(device.isSequential() ? 0 : device.size())
{
}

// Drops the bytes before m_pos, then appends up to 256 KiB. The remaining bytes move to the front
// of the buffer, so an index taken before the call is stale afterwards; only its distance from
// m_pos still holds. An empty read sets m_eof for good.
bool TextLineReader::fill()
{
    if (m_eof)
        return false;
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const QByteArray chunk = m_device.read(256 * 1024);
    if (chunk.isEmpty()) {
        m_eof = true;
        return false;
    }
    m_consumed += chunk.size();
    m_buffer += chunk;
    return true;
}

bool TextLineReader::nextRaw(QByteArray& line)
{
    line.clear();
    bool tooLong = false;
    for (;;) {
        qsizetype end = -1;
        for (qsizetype i = m_pos; i < m_buffer.size(); ++i) {
            const char c = m_buffer.at(i);
            if (c == '\r' || c == '\n') {
                end = i;
                break;
            }
        }
        if (end < 0) {
            // No end of line in the buffer: keep what the line may hold and read on.
            if (!tooLong && m_buffer.size() - m_pos > m_max) {
                // One byte over the limit is kept as the sign of an overlong line: with a limit of
                // 10, 15 bytes without an end leave 11 here.
                line = m_buffer.mid(m_pos, m_max + 1);
                tooLong = true;
            }
            // The rest of an overlong line is marked as used, so the next fill() discards it and
            // the buffer does not grow with the line.
            if (tooLong)
                m_pos = m_buffer.size();
            if (!fill()) {
                if (!tooLong)
                    line = m_buffer.mid(m_pos);
                m_buffer.clear();
                m_pos = 0;
                // Nothing left after the last line end means the end of the device, so a closing
                // line break yields no extra empty line.
                if (line.isEmpty() && !tooLong)
                    return false;
                break;
            }
            continue;
        }
        // A CR at the end of the buffer may be followed by the LF of a CR LF in the next chunk.
        if (m_buffer.at(end) == '\r' && end + 1 == m_buffer.size() && !m_eof) {
            // fill() may shift the buffer, so the CR is remembered by its distance from m_pos. If
            // nothing more comes, the CR alone ends the line.
            const qsizetype offset = end - m_pos;
            fill();
            end = m_pos + offset;
        }
        if (!tooLong)
            line = m_buffer.mid(m_pos, qMin<qsizetype>(end - m_pos, m_max + 1));
        qsizetype next = end + 1;
        if (m_buffer.at(end) == '\r' && next < m_buffer.size() && m_buffer.at(next) == '\n')
            ++next;
        m_pos = next;
        break;
    }
    if (m_first) {
        m_first = false;
        if (line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
    }
    ++m_lineNumber;
    return true;
}

bool TextLineReader::next(QString& line)
{
    QByteArray raw;
    if (!nextRaw(raw))
        return false;
    line = decodeLine(raw);
    return true;
}

int TextLineReader::percent() const
{
    if (m_total <= 0)
        return 0;
    // Bytes read but not yet handed out do not count: with 262144 of 1000000 read and 62144 still
    // waiting, 200000 are done, which gives 20.
    const qint64 done = m_consumed - (m_buffer.size() - m_pos);
    return int(qBound(qint64(0), done * 100 / m_total, qint64(100)));
}

long importFileProblem(const QString& path, QString* text)
{
    // A path ending in a slash has no file name, so the message quotes the whole path.
    const QString name = QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName();
    auto problem = [&](long number, const QString& why) {
        if (text)
            *text = QStringLiteral("The file \"%1\" cannot be opened: %2.").arg(visibleText(name), why);
        return number;
    };
    struct stat st {};
    // stat() looks at the path without opening it, so folders, pipes and devices are turned away
    // before open() could act on them.
    const QByteArray native = QFile::encodeName(path);
    if (path.isEmpty() || ::stat(native.constData(), &st) != 0) {
        if (errno == EACCES)
            return problem(75, QStringLiteral("permission denied"));
        return problem(53, QStringLiteral("it does not exist"));
    }
    if (S_ISDIR(st.st_mode))
        return problem(75, QStringLiteral("it is a folder, not a file"));
    if (S_ISFIFO(st.st_mode))
        return problem(75, QStringLiteral("it is a pipe (FIFO), not a file"));
    if (!S_ISREG(st.st_mode))
        return problem(75, QStringLiteral("it is a device, not a file"));
    // stat() does not show whether the file may be read, so it is opened once and closed again.
    // O_NONBLOCK keeps the open from waiting for a writer should the path have become a pipe since
    // the check.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // errno is saved first because later calls may change it.
        const int err = errno;
        return problem(75, err == EACCES ? QStringLiteral("permission denied")
                                         : QString::fromLocal8Bit(std::strerror(err)).toLower());
    }
    ::close(fd);
    return 0;
}

} // namespace qm
