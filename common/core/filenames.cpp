// Free and plain file names (see filenames.h).
#include "filenames.h"

#include <QDir>
#include <QFileInfo>

namespace qm {

QString CutToBytes(const QString& text, int maxBytes)
{
    if (text.toUtf8().size() <= maxBytes)
        return text;
    QString cut;
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        const int size = int(character.toUtf8().size());
        if (bytes + size > maxBytes)
            break;
        cut += character;
        bytes += size;
        if (pair)
            ++i;
    }
    while (!cut.isEmpty() && (cut.back().isSpace() || cut.back() == QLatin1Char('.')))
        cut.chop(1);
    return cut;
}

QString FreeFileName(const QString& folder, const QString& name)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot (".profile") names no extension.
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    // The base gives way to the number and the extension when the whole would be too long.
    auto fitted = [&](const QString& number) {
        const int room = kMaxFileNameBytes - int(number.toUtf8().size()) - int(extension.toUtf8().size());
        return CutToBytes(base, room) + number + extension;
    };
    const QString first = dir.filePath(fitted(QString()));
    if (!QFileInfo::exists(first) && !QFileInfo(first).isSymLink())
        return first;
    for (int n = 2;; ++n) {
        const QString candidate = dir.filePath(fitted(QStringLiteral(" (%1)").arg(n)));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

QString PlainFileNamePart(const QString& text)
{
    // Format characters (the right-to-left override, zero-width marks) go with the control characters: they
    // make a name read otherwise than it is (after U+202E the rest shows backwards: "Rent\u202Excod.exe" shows
    // as "Rentexe.docx"). Read by code point, so that those beyond the 16-bit range go too.
    QString plain;
    plain.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (c == U'/' || category == QChar::Other_Control || category == QChar::Other_Format || c == 0x2028 || c == 0x2029)
            continue;
        plain.append(QString::fromUcs4(&c, 1));
    }
    return plain.trimmed();
}

} // namespace qm
