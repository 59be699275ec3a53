// Filling the bookmarks of a word-processor document's text part, without a word processor: the part's XML
// is copied token by token (every space, comment and namespace declaration as it was) and, after the end of
// each bookmark whose name has a text, one run with that text is written. A DOM round trip is not used: it
// would drop the runs that hold nothing but a space, joining the words around them.
//
//  - Office Open XML (word/document.xml of .docx / .dotx): a bookmark is w:bookmarkStart (w:name, w:id)
//    ended by the w:bookmarkEnd of the same w:id; the run (w:r with the formatting of the run before it in
//    the paragraph, w:t, w:br for line breaks, w:tab for tabs) follows the w:bookmarkEnd. A bookmark that
//    ends between paragraphs gets its run at the start of the next paragraph.
//  - OpenDocument (content.xml of .odt / .ott): a bookmark is text:bookmark, or text:bookmark-start ended by
//    the text:bookmark-end of the same text:name; the run (text:span, with text:s, text:tab and
//    text:line-break where the text has repeated spaces, tabs and line breaks) follows it.
// Texts are escaped as XML; characters XML cannot carry (control characters) are left out.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace qm::wordmerge {

// The text for a bookmark name, or nothing to leave the bookmark as it is.
using BookmarkText = std::function<std::optional<QString>(const QString& name)>;

// The outcome of a rewrite: the new part, or why the part could not be read.
struct PartRewrite {
    bool ok = false;
    QByteArray xml;
    QString error;
    QStringList filled; // the bookmarks that got a text, in document order
};

PartRewrite FillWordBookmarks(const QByteArray& documentXml, const BookmarkText& textFor);
PartRewrite FillOdfBookmarks(const QByteArray& contentXml, const BookmarkText& textFor);

// A copy of `xml` in which every attribute value equal to `from` reads `to` (the main part's content type of a
// template made a document's).
PartRewrite ReplaceAttributeValue(const QByteArray& xml, const QString& from, const QString& to);

} // namespace qm::wordmerge
