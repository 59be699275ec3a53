// Word-processor packages for the letter tests, written and read here with libzip and QDomDocument, so that
// what the merge wrote is read back by other code than its own.
#pragma once
#include <QByteArray>
#include <QDomDocument>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <algorithm>

#include <zip.h>

namespace qm::letters::test {

// One zip entry as the tests handle it. writeWordPackage and writeOdfPackage build lists of these
// around a caller's body XML and hand them to writePackage. readPackage turns a finished package
// back into the same form, and partOf picks one entry's bytes from it for the bookmark and
// paragraph readers to parse. List order is the order in the archive in both directions.
struct Entry {
    QString name;
    QByteArray data;
    bool stored = false; // no compression
};

// Writes a zip package with the entries in order.
inline bool writePackage(const QString& path, const QList<Entry>& entries)
{
    // ZIP_EXCL makes zip_open fail on an existing file, so an earlier package at this path has to
    // go first.
    QFile::remove(path);
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!z)
        return false;
    // libzip does not copy the buffers and reads them only in zip_close, so they must live until
    // then. Holding a QByteArray here keeps its bytes alive; when the list grows, the handles move
    // but the bytes they point to stay put.
    QList<QByteArray> kept;
    for (const Entry& e : entries) {
        kept.append(e.data);
        // The last argument, 0, tells libzip not to free the buffer, which belongs to the
        // QByteArray.
        zip_source_t* src = zip_source_buffer(z, kept.last().constData(), zip_uint64_t(kept.last().size()), 0);
        const zip_int64_t index = zip_file_add(z, e.name.toUtf8().constData(), src, 0);
        if (index < 0) {
            // A source passes to the archive only when zip_file_add succeeds, so after a failure
            // it is still ours to free. zip_discard then drops the archive without writing a file.
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
        zip_set_file_compression(z, zip_uint64_t(index), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // The entries are compressed and written here, not in the loop, so only this result tells
    // whether the package reached the disk.
    return zip_close(z) == 0;
}

// Every entry of a package, in order (empty when it cannot be read).
inline QList<Entry> readPackage(const QString& path)
{
    QList<Entry> entries;
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!z)
        return entries;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        Entry e;
        e.name = QString::fromUtf8(st.name);
        // Keeps how the entry was stored, so a test can tell a stored entry from a compressed one
        // as well as compare its bytes.
        e.stored = st.comp_method == ZIP_CM_STORE;
        // st.size is the uncompressed size, so zip_fread can fill the array in place.
        e.data.resize(qsizetype(st.size));
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (f) {
            zip_fread(f, e.data.data(), st.size);
            zip_fclose(f);
        }
        entries.append(e);
    }
    zip_close(z);
    return entries;
}

// The bytes of the first entry with this exact name. The whole package is read on each call. An
// empty result can mean an unreadable package, a missing entry or an entry without content.
inline QByteArray partOf(const QString& path, const QString& name)
{
    for (const Entry& e : readPackage(path))
        if (e.name == name)
            return e.data;
    return QByteArray();
}

// The readers look elements up by this namespace, not by the "w" prefix, so a package that binds
// another prefix to it reads the same.
const char* const kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// A .docx / .dotx whose document holds `body` (inside w:body, prefix "w").
inline bool writeWordPackage(const QString& path, const QString& body, bool asTemplate = false)
{
    // The word lands in the main part's content type, "...wordprocessingml.template.main+xml" or
    // "...document.main+xml". Nothing else in the package depends on asTemplate.
    const QString type = asTemplate ? QStringLiteral("template") : QStringLiteral("document");
    const QByteArray types =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Types "
                       "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"xml\" "
                       "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
                       "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.%1.main+xml\"/></Types>")
            .arg(type)
            .toUtf8();
    // Both values go in with one arg call, so a "%1" inside the body is left as it is. The body is
    // inserted as raw XML: the caller escapes its text and keeps it well formed.
    const QByteArray document = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\"%1\" "
                                               "xmlns:mc=\"urn:mc\" mc:Ignorable=\"w14\"><w:body>%2</w:body></w:document>")
                                    .arg(QLatin1String(kW), body)
                                    .toUtf8();
    return writePackage(path, {{QStringLiteral("[Content_Types].xml"), types},
                               {QStringLiteral("_rels/.rels"), QByteArrayLiteral("<Relationships/>")},
                               {QStringLiteral("word/document.xml"), document},
                               {QStringLiteral("word/media/picture.png"), QByteArray(300, 'p'), true}});
}

const char* const kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

// An .odt / .ott whose text holds `body` (inside office:text, prefix "text").
inline bool writeOdfPackage(const QString& path, const QString& body, bool asTemplate = false)
{
    // The same type goes into the mimetype entry and the manifest's root entry, which have to
    // agree.
    const QString type = asTemplate ? QStringLiteral("application/vnd.oasis.opendocument.text-template")
                                    : QStringLiteral("application/vnd.oasis.opendocument.text");
    const QByteArray content =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
                       "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" xmlns:text=\"%1\" office:version=\"1.2\">"
                       "<office:body><office:text>%2</office:text></office:body></office:document-content>")
            .arg(QLatin1String(kText), body)
            .toUtf8();
    const QByteArray manifest =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
                       "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\"><manifest:file-entry "
                       "manifest:full-path=\"/\" manifest:media-type=\"%1\"/><manifest:file-entry manifest:full-path=\"content.xml\" "
                       "manifest:media-type=\"text/xml\"/></manifest:manifest>")
            .arg(type)
            .toUtf8();
    // OpenDocument wants mimetype as the first entry and uncompressed, so that the type can be
    // read at a fixed place in the file. Keep it at the head of the list and stored.
    return writePackage(path, {{QStringLiteral("mimetype"), type.toLatin1(), true},
                               {QStringLiteral("content.xml"), content},
                               {QStringLiteral("META-INF/manifest.xml"), manifest}});
}

// The text of the run that follows a bookmark's end in a merged package ("" when none follows it).
inline QString wordBookmarkText(const QString& path, const QString& bookmark)
{
    QDomDocument doc;
    // The true turns on namespace processing, without which the NS lookups and localName below
    // find nothing.
    doc.setContent(partOf(path, QStringLiteral("word/document.xml")), true);
    // A bookmarkEnd carries only an id, so the name is first resolved to an id through its
    // bookmarkStart.
    QString id;
    const QDomNodeList starts = doc.elementsByTagNameNS(QLatin1String(kW), QStringLiteral("bookmarkStart"));
    for (int i = 0; i < starts.size(); ++i)
        if (starts.at(i).toElement().attributeNS(QLatin1String(kW), QStringLiteral("name")) == bookmark)
            id = starts.at(i).toElement().attributeNS(QLatin1String(kW), QStringLiteral("id"));
    const QDomNodeList ends = doc.elementsByTagNameNS(QLatin1String(kW), QStringLiteral("bookmarkEnd"));
    for (int i = 0; i < ends.size(); ++i) {
        const QDomElement end = ends.at(i).toElement();
        // With an unknown bookmark the id stays empty, and an end without an id attribute would
        // then compare equal; the isEmpty test rules that out.
        if (id.isEmpty() || end.attributeNS(QLatin1String(kW), QStringLiteral("id")) != id)
            continue;
        // Only the element directly after the end counts. If that is not a run, the answer is
        // empty even when a run comes later.
        const QDomElement run = end.nextSiblingElement();
        if (run.isNull() || run.localName() != QLatin1String("r"))
            return QString();
        QString text;
        // Takes the run's direct children in order and passes over others such as its properties:
        // t "Dear", br, t "Sir" gives "Dear\nSir".
        for (QDomElement c = run.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            if (c.localName() == QLatin1String("t"))
                text += c.text();
            else if (c.localName() == QLatin1String("br"))
                text += QLatin1Char('\n');
            else if (c.localName() == QLatin1String("tab"))
                text += QLatin1Char('\t');
        }
        return text;
    }
    return QString();
}

// The text of the span directly after a bookmark, or "" when the bookmark is missing or something
// else follows it. OpenDocument repeats the name on the end mark, so no id has to be resolved as
// in wordBookmarkText.
inline QString odfBookmarkText(const QString& path, const QString& bookmark)
{
    QDomDocument doc;
    doc.setContent(partOf(path, QStringLiteral("content.xml")), true);
    // A bookmark is either a single point or a start and end pair. Points are searched first, and
    // for a pair the text is taken after its end.
    for (const char* kind : {"bookmark", "bookmark-end"}) {
        const QDomNodeList marks = doc.elementsByTagNameNS(QLatin1String(kText), QLatin1String(kind));
        for (int i = 0; i < marks.size(); ++i) {
            const QDomElement mark = marks.at(i).toElement();
            if (mark.attributeNS(QLatin1String(kText), QStringLiteral("name")) != bookmark)
                continue;
            const QDomElement span = mark.nextSiblingElement();
            if (span.isNull() || span.localName() != QLatin1String("span"))
                return QString();
            QString text;
            // Walks nodes rather than elements, because a span holds its characters directly,
            // between the elements for spaces, breaks and tabs.
            for (QDomNode n = span.firstChild(); !n.isNull(); n = n.nextSibling()) {
                if (n.isText())
                    text += n.toText().data();
                else if (n.localName() == QLatin1String("s"))
                    text += QLatin1Char(' ');
                else if (n.localName() == QLatin1String("line-break"))
                    text += QLatin1Char('\n');
                else if (n.localName() == QLatin1String("tab"))
                    text += QLatin1Char('\t');
            }
            return text;
        }
    }
    return QString();
}

// The text of each paragraph of a document as a word processor shows it (.docx: w:p with its w:t, w:br as a
// line break, w:tab; .odt: text:p and text:h with text:s, text:line-break, text:tab), and whether it holds a
// field that a word processor fills when it opens the document (a date field among them).
struct DocumentText {
    // One string for each outermost paragraph, empty paragraphs included.
    QStringList paragraphs;
    bool hasFields = false;
};
// Two recursive lambdas share the work: paragraphs finds the paragraph elements, and walk gathers
// the text of each one and notes fields on the way. A part that is missing or cannot be parsed
// gives no paragraphs and no fields.
inline DocumentText documentText(const QString& path)
{
    DocumentText out;
    // Only a path ending in ".docx" is read as Word; any other, ".dotx" included, is looked up as
    // OpenDocument.
    const bool word = path.endsWith(QLatin1String(".docx"));
    QDomDocument doc;
    doc.setContent(partOf(path, word ? QStringLiteral("word/document.xml") : QStringLiteral("content.xml")), true);
    const QString ns = QLatin1String(word ? kW : kText);
    // A lambda cannot name itself, so it receives itself as self. The explicit void is needed
    // because a recursive call cannot wait for a deduced return type.
    auto walk = [&](auto&& self, const QDomNode& node, QString& text) -> void {
        for (QDomNode n = node.firstChild(); !n.isNull(); n = n.nextSibling()) {
            if (n.isText()) {
                // Word keeps text in w:t only; OpenDocument anywhere in the paragraph.
                if (!word || n.parentNode().localName() == QLatin1String("t"))
                    text += n.toText().data();
                continue;
            }
            const QString name = n.localName();
            // One list serves both formats, as ns is already the namespace of the one being read.
            // A field only sets the flag; the walk still goes into it, so the text it shows is
            // kept.
            if (n.namespaceURI() == ns && (name == QLatin1String("fldSimple") || name == QLatin1String("instrText") ||
                                          name == QLatin1String("date") || name == QLatin1String("time")))
                out.hasFields = true;
            // Breaks, tabs and spaces become characters, and any other element is entered for the
            // text inside it. For text:s the attribute c is the number of spaces: c="3" gives
            // three, and a missing or unreadable count gives one.
            if (name == QLatin1String("br") || name == QLatin1String("line-break"))
                text += QLatin1Char('\n');
            else if (name == QLatin1String("tab"))
                text += QLatin1Char('\t');
            else if (!word && name == QLatin1String("s"))
                text += QString(std::max(1, n.toElement().attributeNS(ns, QStringLiteral("c"), QStringLiteral("1")).toInt()), QLatin1Char(' '));
            else
                self(self, n, text);
        }
    };
    // OpenDocument has an element of its own for headings, while a Word heading is an ordinary w:p
    // with a style.
    const QStringList kinds = word ? QStringList{QStringLiteral("p")} : QStringList{QStringLiteral("p"), QStringLiteral("h")};
    // Paragraphs in document order: walk the body and take each paragraph element as it comes.
    auto paragraphs = [&](auto&& self, const QDomNode& node) -> void {
        for (QDomNode n = node.firstChild(); !n.isNull(); n = n.nextSibling()) {
            if (n.namespaceURI() == ns && kinds.contains(n.localName())) {
                QString text;
                // Once a paragraph is found, walk takes everything below it, so a paragraph nested
                // inside, as in a text box, adds its text to the outer one and gets no entry of
                // its own.
                walk(walk, n, text);
                out.paragraphs << text;
            } else {
                // Goes down through containers such as the body, tables and sections, which keeps
                // the paragraphs in document order.
                self(self, n);
            }
        }
    };
    paragraphs(paragraphs, doc.documentElement());
    return out;
}

} // namespace qm::letters::test
