// Reading outside text files: UTF-8 with a Latin-1 fallback, lines ending at CR, LF or CR LF.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qm {

// Decodes bytes as UTF-8 (a leading byte-order mark dropped), or as Latin-1 when they are not valid UTF-8.
QString decodeText(const QByteArray& bytes);
// Splits at CR LF, CR or LF. A final line without an end is kept; a trailing end gives no empty last line.
QStringList splitLines(const QString& text);
// Reads a whole file; false (and an error text) when it cannot be read.
bool readTextLines(const QString& path, QStringList& lines, QString* errorText = nullptr);

} // namespace qm

class QIODevice;

namespace qm {

// One line of an outside file as text: UTF-8 where the line is valid UTF-8, else Latin-1, so that one stray
// byte garbles only its own line.
QString decodeLine(const QByteArray& bytes);
// decodeLine over every line of `bytes` (a leading byte-order mark dropped).
QStringList decodeLines(const QByteArray& bytes);
// The text with its control characters shown (a tab as "\t", others as "\xNN"), for quoting a value of a
// file in a message.
QString visibleText(const QString& text);

// Reads a device line by line without holding the whole file: lines end at CR, LF or CR LF; a leading
// byte-order mark is dropped. A line longer than `maxLineBytes` is kept to that length plus one byte, so the
// caller can tell it was too long.
class TextLineReader {
public:
    explicit TextLineReader(QIODevice& device, qint64 maxLineBytes = 64 * 1024 * 1024);
    // The next line's bytes; false at the end of the device.
    bool nextRaw(QByteArray& line);
    // The next line decoded with decodeLine.
    bool next(QString& line);
    // How far the reading has come, 0 to 100.
    int percent() const;
    int lineNumber() const { return m_lineNumber; }

private:
    bool fill();

    QIODevice& m_device;
    qint64 m_max;
    qint64 m_total;
    qint64 m_consumed = 0;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_eof = false;
    bool m_first = true;
    int m_lineNumber = 0;
};

// Why a file to be imported cannot be read, before any of it is: 0 when it can be opened, else the error
// number (53 missing, 75 a folder, a device or a file that cannot be opened) with `text` a sentence naming it.
long importFileProblem(const QString& path, QString* text);

} // namespace qm
