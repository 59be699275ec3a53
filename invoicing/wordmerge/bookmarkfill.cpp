// Bookmark filling of a document's text part (see bookmarkfill.h).
#include "bookmarkfill.h"

#include "convert/xmltext.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace qm::wordmerge {

namespace {

// These are compared with the root element's xmlns declarations to learn which prefix the part
// uses; element names are afterwards matched as prefix and local name.
const QString kWordNamespace = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kOdfTextNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

// One token of a recorded piece of XML (the formatting of a run, replayed into a new run).
struct Token {
    // For Start, name is the element's qualified name; for Text it holds the text itself; for End
    // it is empty, since the writer knows which element is open.
    enum Kind { Start, End, Text } kind;
    QString name;
    QXmlStreamAttributes attributes;
};

// The text without the characters XML 1.0 cannot carry; line ends made "\n".
QString xmlSafe(const QString& text)
{
    QString lines = text;
    // The pair must go first: "a\r\nb" becomes "a\nb". Were the lone "\r" replaced first, the same
    // text would get two line breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return qm::XmlCarriableText(lines);
}

// Copies a part token by token; subclasses add their runs through the hooks, which see the element's name and
// attributes: the start hooks with the element already on the stack, the end hooks with it taken off.
class PartCopier {
public:
    PartCopier(const QByteArray& xml, const QString& nameSpace)
        : m_reader(xml)
        , m_writer(&m_out)
        , m_namespace(nameSpace)
    {
        // With namespace processing off, xmlns declarations arrive as ordinary attributes and are
        // copied like the rest, and names keep their prefixes. That is why findPrefix and q() work
        // out the prefix themselves.
        m_reader.setNamespaceProcessing(false);
    }
    virtual ~PartCopier() = default;

    // Drives the whole copy and calls the hooks at fixed points around each element. On a reading
    // error the result carries the message and no XML, though part of the output has already been
    // built. The fillers keep state between tokens, so one object serves one run.
    PartRewrite run()
    {
        PartRewrite result;
        while (!m_reader.atEnd()) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::StartDocument:
                if (m_reader.isStandaloneDocument())
                    m_writer.writeStartDocument(m_reader.documentVersion().toString(), true);
                else
                    m_writer.writeStartDocument(m_reader.documentVersion().toString());
                break;
            case QXmlStreamReader::DTD: m_writer.writeDTD(m_reader.text().toString()); break;
            case QXmlStreamReader::StartElement: {
                const QString name = m_reader.qualifiedName().toString();
                QXmlStreamAttributes attributes = m_reader.attributes();
                if (m_stack.isEmpty())
                    findPrefix(attributes);
                // At this point the stack still ends with the parent, and what the hook writes
                // lands before the new element.
                beforeStart(name);
                // Runs before the element is written and stacked, so the output and the later
                // hooks both see the changed values.
                mapAttributes(attributes);
                writeStart(name, attributes);
                m_stack.append({name, attributes});
                afterStart(name, attributes);
                break;
            }
            case QXmlStreamReader::EndElement: {
                // A copy, because the stack entry is removed before afterEnd needs its name and
                // attributes.
                const Element element = m_stack.isEmpty() ? Element() : m_stack.last();
                // The element is still open here, so this is the last chance to write something
                // inside it; what afterEnd writes follows its end tag.
                beforeEnd(element.name);
                writeEnd();
                if (!m_stack.isEmpty())
                    m_stack.removeLast();
                afterEnd(element.name, element.attributes);
                break;
            }
            case QXmlStreamReader::Characters:
                if (m_reader.isCDATA())
                    m_writer.writeCDATA(m_reader.text().toString());
                else
                    writeText(m_reader.text().toString());
                break;
            case QXmlStreamReader::Comment: m_writer.writeComment(m_reader.text().toString()); break;
            case QXmlStreamReader::ProcessingInstruction:
                m_writer.writeProcessingInstruction(m_reader.processingInstructionTarget().toString(),
                                                    m_reader.processingInstructionData().toString());
                break;
            case QXmlStreamReader::EntityReference: m_writer.writeEntityReference(m_reader.name().toString()); break;
            default: break;
            }
        }
        // The loop also ends on malformed XML, since atEnd() is true after an error. Only this
        // test tells that from a part read to its end.
        if (m_reader.hasError()) {
            result.error = QStringLiteral("%1 (line %2, column %3)")
                               .arg(m_reader.errorString())
                               .arg(m_reader.lineNumber())
                               .arg(m_reader.columnNumber());
            return result;
        }
        m_writer.writeEndDocument();
        result.ok = true;
        result.xml = m_out;
        result.filled = m_filled;
        return result;
    }

protected:
    virtual void beforeStart(const QString&) {}
    virtual void afterStart(const QString&, const QXmlStreamAttributes&) {}
    virtual void beforeEnd(const QString&) {}
    virtual void afterEnd(const QString&, const QXmlStreamAttributes&) {}
    virtual void mapAttributes(QXmlStreamAttributes&) {}

    // The qualified name of `local` in the part's namespace.
    QString q(const char* local) const
    {
        // With the prefix "w", q("p") is "w:p"; where the part's namespace is the default one it
        // is plain "p".
        return m_prefix.isEmpty() ? QLatin1String(local) : m_prefix + QLatin1Char(':') + QLatin1String(local);
    }
    QString attribute(const QXmlStreamAttributes& attributes, const char* local) const
    {
        return attributes.value(q(local)).toString();
    }
    bool inside(const QString& name) const
    {
        for (const Element& e : m_stack)
            if (e.name == name)
                return true;
        return false;
    }
    // The innermost open element, and the one that holds it.
    QString current() const { return m_stack.isEmpty() ? QString() : m_stack.last().name; }
    QString holderOfCurrent() const { return m_stack.size() < 2 ? QString() : m_stack.at(m_stack.size() - 2).name; }
    int depth() const { return int(m_stack.size()); }

    void writeStart(const QString& name, const QXmlStreamAttributes& attributes = {})
    {
        m_writer.writeStartElement(name);
        for (const QXmlStreamAttribute& a : attributes)
            m_writer.writeAttribute(a.qualifiedName().toString(), a.value().toString());
        // Recording sits in the write helpers, so whatever is copied while m_recording is set,
        // nested elements included, is collected without further code.
        if (m_recording)
            m_recording->append({Token::Start, name, attributes});
    }
    void writeEnd()
    {
        m_writer.writeEndElement();
        if (m_recording)
            m_recording->append({Token::End, QString(), {}});
    }
    void writeEmpty(const QString& name)
    {
        writeStart(name);
        writeEnd();
    }
    void writeText(const QString& text)
    {
        m_writer.writeCharacters(text);
        if (m_recording)
            m_recording->append({Token::Text, text, {}});
    }
    // Writes through the same helpers, so a recording still switched on would take in the replayed
    // tokens too; place() switches it off beforehand.
    void replay(const QList<Token>& tokens)
    {
        for (const Token& t : tokens) {
            switch (t.kind) {
            case Token::Start: writeStart(t.name, t.attributes); break;
            case Token::End: writeEnd(); break;
            case Token::Text: writeText(t.name); break;
            }
        }
    }

    // Null when nothing is being recorded. It points to a list owned by the subclass.
    QList<Token>* m_recording = nullptr;
    QStringList m_filled;

private:
    struct Element {
        QString name;
        QXmlStreamAttributes attributes;
    };

    // The prefix the root element declares for the part's namespace ("w", "text"); empty for a default one.
    void findPrefix(const QXmlStreamAttributes& attributes)
    {
        for (const QXmlStreamAttribute& a : attributes) {
            const QString name = a.qualifiedName().toString();
            if (a.value() != m_namespace)
                continue;
            if (name == QLatin1String("xmlns")) {
                m_prefix.clear();
                return;
            }
            if (name.startsWith(QLatin1String("xmlns:"))) {
                // 6 is the length of "xmlns:", so "xmlns:w" leaves "w".
                m_prefix = name.mid(6);
                return;
            }
        }
    }

    QXmlStreamReader m_reader;
    // Must stay declared before m_writer, which is constructed on its address.
    QByteArray m_out;
    QXmlStreamWriter m_writer;
    QString m_namespace;
    QString m_prefix;
    // The open elements, root first. Its size is the depth by which the fillers know when an
    // element has closed.
    QList<Element> m_stack;
};

// A bookmark whose text waits for its place.
struct PendingRun {
    QString name;
    QString text;
};

// What the two fillers share: the bookmarks opened and not yet ended, runs waiting for the next paragraph and
// runs waiting for the element they ended in to close.
class BookmarkFiller : public PartCopier {
public:
    BookmarkFiller(const QByteArray& xml, const QString& nameSpace, const BookmarkText& textFor)
        : PartCopier(xml, nameSpace)
        , m_textFor(textFor)
    {
    }

protected:
    // A bookmark begins: its run is written when it ends, when it has a text.
    void open(const QString& key, const QString& name)
    {
        // No text, and a text with nothing left after cleaning, both leave the bookmark
        // unregistered. close() then finds nothing, no run is written and the name does not appear
        // in filled.
        const std::optional<QString> text = m_textFor(name);
        if (!text)
            return;
        const QString safe = xmlSafe(*text);
        if (!safe.isEmpty())
            m_open.insert(key, {name, safe});
    }
    // A bookmark ends: its run follows here, after the element around it, or at the next paragraph.
    void close(const QString& key)
    {
        // Not found means that the bookmark has no text or that its start was not seen; either way
        // the part is copied as it is.
        const auto it = m_open.find(key);
        if (it == m_open.end())
            return;
        const PendingRun run = it.value();
        // Taken out at once, so a second end with the same key cannot write the text again.
        m_open.erase(it);
        if (!inParagraph()) {
            m_forNextParagraph.append(run);
            return;
        }
        // The bookmark's own end element is already off the stack, so current() is the element
        // around it.
        if (canHoldRun(current())) {
            place(run);
            return;
        }
        // Example: a bookmark ends in a w:del at depth 4. 4 is stored, and when the w:del closes
        // the depth is 3, so the run is written behind it, within the paragraph.
        m_afterElement.append({depth(), run});
    }
    // Called after each end: runs waiting for that element to close.
    void placeWaitingAfter()
    {
        // Looking at the last entry is enough. Deeper entries are placed as soon as their element
        // closes, so the stored depths never fall along the list.
        while (!m_afterElement.isEmpty() && m_afterElement.last().first > depth()) {
            const PendingRun run = m_afterElement.last().second;
            m_afterElement.removeLast();
            place(run);
        }
    }
    bool waitsForParagraph() const { return !m_forNextParagraph.isEmpty(); }
    void placeWaitingForParagraph()
    {
        // The list is copied and emptied first, so the waiting runs are used up by this one
        // paragraph.
        const QList<PendingRun> runs = m_forNextParagraph;
        m_forNextParagraph.clear();
        for (const PendingRun& run : runs)
            place(run);
    }
    void place(const PendingRun& run)
    {
        // Recording pauses while the run is written, so that inserted text cannot become part of a
        // captured formatting. The run goes straight to the writer and passes none of the hooks.
        QList<Token>* recording = m_recording;
        m_recording = nullptr;
        writeRun(run.text);
        m_recording = recording;
        m_filled << run.name;
    }

    virtual bool inParagraph() const = 0;
    virtual bool canHoldRun(const QString& element) const = 0;
    virtual void writeRun(const QString& text) = 0;

private:
    BookmarkText m_textFor;
    // Keyed by what start and end have in common: w:id in Office Open XML, text:name in
    // OpenDocument.
    QHash<QString, PendingRun> m_open;
    QList<PendingRun> m_forNextParagraph;
    // The depth of the element that must close first, with the run to write after it.
    QList<QPair<int, PendingRun>> m_afterElement;
};

// Office Open XML: w:bookmarkStart (w:id, w:name) ... w:bookmarkEnd (w:id).
class WordFiller : public BookmarkFiller {
public:
    WordFiller(const QByteArray& xml, const BookmarkText& textFor)
        : BookmarkFiller(xml, kWordNamespace, textFor)
    {
    }

protected:
    void beforeStart(const QString& name) override
    {
        // A run waiting for the next paragraph goes before its first content, after its properties.
        if (m_awaitingParagraph && current() == q("p") && name != q("pPr")) {
            // Reached at the first child that is not w:pPr. In a paragraph of w:pPr and w:r the
            // run goes between the two, as w:pPr has to stay the first child.
            m_awaitingParagraph = false;
            placeWaitingForParagraph();
        }
    }
    void afterStart(const QString& name, const QXmlStreamAttributes& attributes) override
    {
        if (name == q("p")) {
            // Formatting does not carry over from one paragraph to the next: a run placed before
            // the paragraph's first formatted run has no w:rPr.
            m_lastRunProperties.clear();
            m_awaitingParagraph = waitsForParagraph();
        } else if (name == q("bookmarkStart")) {
            // The end element refers to its start by w:id, so the name has to be looked up and
            // kept here.
            open(attribute(attributes, "id"), attribute(attributes, "name"));
        } else if (name == q("rPr") && holderOfCurrent() == q("r") && !m_recording) {
            // The formatting of the paragraph's latest run, for a run written after it.
            m_capture = {{Token::Start, name, attributes}};
            // The start tag was written before this hook ran, so it is put into the capture by
            // hand; recording then adds the children and the end tag.
            m_recording = &m_capture;
            m_captureDepth = depth();
        }
    }
    void beforeEnd(const QString& name) override
    {
        // Covers a paragraph with no content besides its properties: no child set off beforeStart,
        // so the run is written just before the end tag.
        if (m_awaitingParagraph && name == q("p")) {
            m_awaitingParagraph = false;
            placeWaitingForParagraph();
        }
    }
    void afterEnd(const QString& name, const QXmlStreamAttributes& attributes) override
    {
        // Only the end of the w:rPr itself goes below the stored depth. With w:rPr at depth 5, a
        // child opens at 6 and closes back to 5, while w:rPr closes to 4. Its end tag is already
        // recorded by then, so the capture is balanced.
        if (m_recording == &m_capture && depth() < m_captureDepth) {
            m_recording = nullptr;
            m_lastRunProperties = m_capture;
        }
        placeWaitingAfter();
        if (name == q("bookmarkEnd"))
            close(attribute(attributes, "id"));
    }

    bool inParagraph() const override { return inside(q("p")); }
    bool canHoldRun(const QString& element) const override
    {
        // Elements that may hold a run directly. w:del is not among them: a run there would count
        // as deleted text, so it waits until the w:del has closed.
        for (const char* holder : {"p", "hyperlink", "smartTag", "fldSimple", "ins", "moveTo", "customXml", "sdtContent", "dir", "bdo"})
            if (element == q(holder))
                return true;
        return false;
    }
    void writeRun(const QString& text) override
    {
        writeStart(q("r"));
        replay(m_lastRunProperties);
        // "A\tB\n\nC" gives the lines "A\tB", "" and "C", written as A, w:tab, B, w:br, w:br, C.
        // The empty line leaves no w:t but keeps its break.
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int l = 0; l < lines.size(); ++l) {
            if (l > 0)
                writeEmpty(q("br"));
            const QStringList pieces = lines.at(l).split(QLatin1Char('\t'));
            for (int p = 0; p < pieces.size(); ++p) {
                if (p > 0)
                    writeEmpty(q("tab"));
                if (pieces.at(p).isEmpty())
                    continue;
                QXmlStreamAttributes preserve;
                // Without xml:space="preserve" a word processor may drop the spaces at the ends of
                // the piece.
                preserve.append(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                writeStart(q("t"), preserve);
                writeText(pieces.at(p));
                writeEnd();
            }
        }
        writeEnd();
    }

private:
    bool m_awaitingParagraph = false;
    // Filled while a w:rPr is being read and handed to m_lastRunProperties when it closes, so a
    // half-read formatting is never replayed.
    QList<Token> m_capture;
    QList<Token> m_lastRunProperties;
    int m_captureDepth = 0;
};

// OpenDocument: text:bookmark (text:name), or text:bookmark-start ... text:bookmark-end (text:name).
class OdfFiller : public BookmarkFiller {
public:
    OdfFiller(const QByteArray& xml, const BookmarkText& textFor)
        : BookmarkFiller(xml, kOdfTextNamespace, textFor)
    {
    }

protected:
    void afterStart(const QString& name, const QXmlStreamAttributes& attributes) override
    {
        // An OpenDocument paragraph names its style in an attribute, so the run can go first, with
        // no properties element to wait for.
        if ((name == q("p") || name == q("h")) && waitsForParagraph())
            placeWaitingForParagraph();
        else if (name == q("bookmark") || name == q("bookmark-start"))
            open(attribute(attributes, "name"), attribute(attributes, "name"));
    }
    void afterEnd(const QString& name, const QXmlStreamAttributes& attributes) override
    {
        placeWaitingAfter();
        // A text:bookmark is opened by its start tag and closed here by its own end tag, so its
        // run follows it directly.
        if (name == q("bookmark") || name == q("bookmark-end"))
            close(attribute(attributes, "name"));
    }

    bool inParagraph() const override { return inside(q("p")) || inside(q("h")); }
    bool canHoldRun(const QString& element) const override
    {
        for (const char* holder : {"p", "h", "span", "a", "meta", "ruby-base"})
            if (element == q(holder))
                return true;
        return false;
    }
    void writeRun(const QString& text) override
    {
        // The span names no style, so the text takes the formatting of what surrounds it.
        writeStart(q("span"));
        QString plain;
        // The collected text has to be written before each special element, or it would land
        // behind it.
        auto flush = [&] {
            if (!plain.isEmpty())
                writeText(plain);
            plain.clear();
        };
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('\n')) {
                flush();
                writeEmpty(q("line-break"));
            } else if (c == QLatin1Char('\t')) {
                flush();
                writeEmpty(q("tab"));
            } else if (c == QLatin1Char(' ') && i > 0 && text.at(i - 1) == QLatin1Char(' ')) {
                // Spaces after the first of a row would collapse into it.
                flush();
                // "a  b" is written as "a ", text:s, "b": the first space stays plain and each
                // further one becomes an element.
                writeEmpty(q("s"));
            } else {
                plain.append(c);
            }
        }
        // Writes what follows the last special element, or the whole text when there was none.
        flush();
        writeEnd();
    }
};

// Swaps one attribute value for another.
class ValueReplacer : public PartCopier {
public:
    // The namespace is empty because values are compared on all elements alike and q() is not used
    // here.
    ValueReplacer(const QByteArray& xml, const QString& from, const QString& to)
        : PartCopier(xml, QString())
        , m_from(from)
        , m_to(to)
    {
    }

protected:
    void mapAttributes(QXmlStreamAttributes& attributes) override
    {
        // The whole value must be equal, letter case included; a value that merely contains the
        // text stays. The attribute keeps its qualified name and its place.
        for (QXmlStreamAttribute& a : attributes)
            if (a.value() == m_from)
                a = QXmlStreamAttribute(a.qualifiedName().toString(), m_to);
    }

private:
    QString m_from;
    QString m_to;
};

} // namespace

PartRewrite FillWordBookmarks(const QByteArray& documentXml, const BookmarkText& textFor)
{
    // A new filler for each call, so open bookmarks and remembered formatting do not pass from one
    // part to the next.
    return WordFiller(documentXml, textFor).run();
}

PartRewrite FillOdfBookmarks(const QByteArray& contentXml, const BookmarkText& textFor)
{
    return OdfFiller(contentXml, textFor).run();
}

PartRewrite ReplaceAttributeValue(const QByteArray& xml, const QString& from, const QString& to)
{
    return ValueReplacer(xml, from, to).run();
}

} // namespace qm::wordmerge
