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
