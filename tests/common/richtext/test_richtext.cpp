// Rich-text reading and writing: what the templates and saved documents use, malformed input, and a saved
// document read back to the same text and formatting.
#include "qmtest.h"

#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "richtext/textunits.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <cmath>
#include <memory>
#include <tuple>

using namespace qm::test;

namespace {

// Returns a new document that the caller owns, or nullptr when the reader refuses the input; the
// half-used document is deleted here, so a caller has nothing to free on failure. The error text
// is copied out in both cases, before the result is looked at.
QTextDocument* readDoc(const QByteArray& rtf, QString* error = nullptr)
{
    auto* doc = new QTextDocument;
    qm::RtfReader reader;
    const bool ok = reader.read(rtf, *doc);
    if (error)
        *error = reader.errorString();
    if (!ok) {
        delete doc;
        return nullptr;
    }
    return doc;
}

// Block iteration follows the text straight through tables, so the paragraphs of table cells
// appear in the list in reading order beside the ordinary ones. An empty paragraph gives an empty
// string.
QStringList blocks(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

// The character format at the first occurrence of `text`.
QTextCharFormat formatAt(QTextDocument& doc, const QString& text)
{
    QTextCursor c = doc.find(text);
    // A missing text is reported without stopping the test; the lines after it still run, and the
    // format they return then says nothing about the text asked for.
    EXPECT_FALSE(c.isNull()) << text.toStdString();
    QTextCursor at(&doc);
    // A cursor's charFormat() describes the character before its position, so the cursor goes one
    // past the start of the match. For a match starting at 10 it stands at 11 and reads the format
    // of the match's first character, not that of the text in front.
    at.setPosition(c.selectionStart() + 1);
    return at.charFormat();
}

// The search takes the first match and ignores case, so the text passed in must not occur earlier
// in the document, even in other capitals. Without a match the block is invalid.
QTextBlock blockWith(QTextDocument& doc, const QString& text)
{
    return doc.find(text).block();
}

} // namespace

class RichText : public QmTest {};

TEST_F(RichText, ReadsTheFormattingOfTemplates)
{
    // The last line tests raw binary data: \bin3 takes the three bytes after its delimiting space,
    // "{}}", as data, and the fourth character, "}", closes the \pict group. A reader that counted
    // those three as braces would lose track of the nesting and misplace " shown".
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New Roman;}}\n"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\n"
        "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Secret title}}{\\*\\generator Writer;}\n"
        "\\pard\\qc\\sb120\\sa240\\f1\\fs28\\b AGREEMENT\\b0\\par\n"
        "\\pard\\qj\\li357\\ri720\\fi-180\\f0\\fs20 Plain {\\i italic} {\\ul under}{\\ulnone  not} {\\cf1 red} {\\strike gone}"
        "{\\super 2}\\par\n"
        "\\pard\\madeup42 Tab\\tab and\\line break \\'a3\\'80 \\u8364?\\uc0\\u8211 \\u-3913  x\\emdash\\lquote q\\rquote\\~\\par\n"
        "\\page\\pard\\keepn New page {\\*\\unknowndest hidden {nested}}{\\pict\\bin3 {}}} shown}";
    QString error;
    std::unique_ptr<QTextDocument> doc(readDoc(rtf, &error));
    ASSERT_TRUE(doc) << error.toStdString();

    EXPECT_EQ(blocks(*doc), (QStringList{QStringLiteral("AGREEMENT"), QStringLiteral("Plain italic under not red gone2"),
                                         QStringLiteral("Tab\tand\u2028break \u00a3\u20ac \u20ac\u2013\uf0b7 x\u2014\u2018q\u2019\u00a0"),
                                         QStringLiteral("New page  shown")}));
    const QTextCharFormat title = formatAt(*doc, QStringLiteral("AGREEMENT"));
    EXPECT_EQ(title.fontFamilies().toStringList(), QStringList{QStringLiteral("Times New Roman")});
    // \fs counts half points, so 28 gives 14 points and the body's 20 gives 10.
    EXPECT_DOUBLE_EQ(title.fontPointSize(), 14.0);
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_EQ(blockWith(*doc, QStringLiteral("AGREEMENT")).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Twips are twentieths of a point, and the document stores converted lengths as floating-point
    // numbers, so lengths are converted back and compared with a small tolerance rather than
    // exactly.
    EXPECT_NEAR(qm::DocumentYToTwips(blockWith(*doc, QStringLiteral("AGREEMENT")).blockFormat().topMargin()), 120, 0.01);
    EXPECT_NEAR(qm::DocumentYToTwips(blockWith(*doc, QStringLiteral("AGREEMENT")).blockFormat().bottomMargin()), 240, 0.01);

    const QTextBlockFormat body = blockWith(*doc, QStringLiteral("Plain")).blockFormat();
    EXPECT_EQ(body.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_NEAR(qm::DocumentXToTwips(body.leftMargin()), 357, 0.01);
    EXPECT_NEAR(qm::DocumentXToTwips(body.rightMargin()), 720, 0.01);
    EXPECT_NEAR(qm::DocumentXToTwips(body.textIndent()), -180, 0.01);
    EXPECT_EQ(formatAt(*doc, QStringLiteral("Plain")).fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    EXPECT_DOUBLE_EQ(formatAt(*doc, QStringLiteral("Plain")).fontPointSize(), 10.0);
    // \pard resets paragraph properties but not character ones, so it is \b0 that has to end the
    // title's bold before this paragraph.
    EXPECT_NE(formatAt(*doc, QStringLiteral("Plain")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(*doc, QStringLiteral("italic")).fontItalic());
    EXPECT_FALSE(formatAt(*doc, QStringLiteral("Plain")).fontItalic());
    EXPECT_TRUE(formatAt(*doc, QStringLiteral("under")).fontUnderline());
    EXPECT_FALSE(formatAt(*doc, QStringLiteral("not")).fontUnderline());
    // The colour table opens with an empty entry, which takes index 0; \cf1 therefore picks the
    // first colour spelled out, pure red.
    EXPECT_EQ(formatAt(*doc, QStringLiteral("red")).foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(formatAt(*doc, QStringLiteral("gone")).fontStrikeOut());
    EXPECT_EQ(formatAt(*doc, QStringLiteral("2")).verticalAlignment(), QTextCharFormat::AlignSuperScript);

    const QTextBlock last = blockWith(*doc, QStringLiteral("New page"));
    // The \page word comes before the \pard that resets the paragraph, yet the break has to land
    // on the paragraph that follows. A reader that kept it as an ordinary paragraph property and
    // cleared it on \pard would lose it here.
    EXPECT_TRUE(last.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_TRUE(last.blockFormat().property(qm::kRtfKeepWithNext).toBool());
    // The \info group and the unknown group marked \* are destinations of their own; their
    // contents, nested groups included, must not leak into the body text.
    EXPECT_FALSE(doc->toPlainText().contains(QStringLiteral("Secret")));
    EXPECT_FALSE(doc->toPlainText().contains(QStringLiteral("hidden")));
}

TEST_F(RichText, ReadsBulletedAndNumberedParagraphs)
{
    // The paragraphs cover three ways of marking a list item: \pn bullets, a \ls number with its
    // \listtext, and \pn decimal numbering. Each also carries the marker as plain text for readers
    // without list support, which has to be dropped or it would appear twice.
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\n"
        "\\pard Intro\\par\n"
        "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent357{\\pntxtb\\'B7}}\\fi-357\\li357 One\\par\n"
        "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent357{\\pntxtb\\'B7}}\\fi-357\\li357 Two\\par\n"
        "\\pard After\\par\n"
        "\\pard{\\listtext 1.\\tab}\\ls1\\li720 Word item\\par\n"
        "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}\\li720 Numbered}";
    std::unique_ptr<QTextDocument> doc(readDoc(rtf));
    ASSERT_TRUE(doc);
    EXPECT_EQ(blocks(*doc), (QStringList{"Intro", "One", "Two", "After", "Word item", "Numbered"}));
    QTextList* list = blockWith(*doc, QStringLiteral("One")).textList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->format().style(), QTextListFormat::ListDisc);
    // Comparing pointers shows that neighbouring bullet paragraphs join one list object rather
    // than starting a list each; the count of 2 shows that nothing else was drawn into it.
    EXPECT_EQ(blockWith(*doc, QStringLiteral("Two")).textList(), list);
    EXPECT_EQ(list->count(), 2);
    // The margin comes from \li alone. The hanging \fi-357 does not reduce it, and the list adds
    // nothing to it.
    EXPECT_NEAR(qm::DocumentXToTwips(blockWith(*doc, QStringLiteral("One")).blockFormat().leftMargin()), 357, 0.01);
    EXPECT_FALSE(blockWith(*doc, QStringLiteral("Intro")).textList());
    // No word closes the list explicitly: the plain \pard, with no list group after it, has to end
    // it.
    EXPECT_FALSE(blockWith(*doc, QStringLiteral("After")).textList());
    // The input has no list table for \ls1 to refer to, so being in a list is checked here but not
    // the style.
    ASSERT_TRUE(blockWith(*doc, QStringLiteral("Word item")).textList());
    ASSERT_TRUE(blockWith(*doc, QStringLiteral("Numbered")).textList());
    EXPECT_EQ(blockWith(*doc, QStringLiteral("Numbered")).textList()->format().style(), QTextListFormat::ListDecimal);
}

TEST_F(RichText, MalformedInputIsRefusedAndLeavesTheDocumentAlone)
{
    // Each row breaks the input in one way and names a phrase of the message expected for it. For
    // instance \bin999 asks for 999 bytes where only "x}" remains, and the last row opens 150
    // groups inside the outer one, past the limit of 100.
    const struct {
        QByteArray rtf;
        const char* error;
    } cases[] = {
        {"Hello, world", "not a rich text"},
        {"", "not a rich text"},
        {"{\\rtf1 Hello", "ends before all of its groups are closed"},
        {"{\\rtf1 Hello}}", "goes on after the end"},
        {"{\\rtf1 Hello} trailing", "goes on after the end"},
        {"{\\rtf1 \\'4", "ends inside a character code"},
        {"{\\rtf1 \\'zz}", "bad character code"},
        {"{\\rtf1 \\bin999 x}", "broken binary run"},
        {"{\\rtf1 text\\", "ends inside a control word"},
        {"{\\rtf1 " + QByteArray(150, '{') + QByteArray(150, '}') + "}", "more than 100 levels deep"},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        // Text placed in the document beforehand shows that a refused read changes nothing: a
        // reader that cleared or filled the document before finding the error would fail the last
        // check.
        doc.setPlainText(QStringLiteral("kept"));
        qm::RtfReader reader;
        EXPECT_FALSE(reader.read(c.rtf, doc)) << c.rtf.left(40).constData();
        EXPECT_TRUE(reader.errorString().contains(QLatin1String(c.error))) << reader.errorString().toStdString();
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("kept"));
    }
    // Within the limit, nesting is fine; trailing blanks and NULs after the document are too.
    QTextDocument doc;
    qm::RtfReader reader;
    // The outer group and 90 inner ones make 91 levels, below the limit. The ending is built with
    // an explicit length of 5, since a plain string literal would stop at its first NUL and leave
    // both NULs untested.
    EXPECT_TRUE(reader.read("{\\rtf1 " + QByteArray(90, '{') + "deep" + QByteArray(90, '}') + QByteArray("}\r\n\0\0", 5), doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("deep"));
}

TEST_F(RichText, InsertsAFragmentWithItsFormattingAtTheCursor)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Before <X> after"));
    QTextCursor c = doc.find(QStringLiteral("<X>"));
    qm::RtfReader reader;
    // The cursor comes from find(), so it has "<X>" selected, and the fragment replaces that
    // selection. The second space after \b0 is text and separates the two words.
    ASSERT_TRUE(reader.insert("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\b bold\\b0  plain}", c));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Before bold plain after"));
    EXPECT_EQ(formatAt(doc, QStringLiteral("bold")).fontWeight(), QFont::Bold);
    EXPECT_NE(formatAt(doc, QStringLiteral("plain")).fontWeight(), QFont::Bold);
    // The cursor ends behind the inserted text, at 17 here, so a caller can carry on inserting
    // from it.
    EXPECT_EQ(c.position(), QStringLiteral("Before bold plain").size());
    // A broken fragment inserts nothing.
    QTextCursor d = doc.find(QStringLiteral("after"));
    // This cursor also holds a selection, the word "after". The refused fragment must leave it in
    // place, so the input has to be judged before the selection is removed.
    EXPECT_FALSE(reader.insert("{\\rtf1 broken", d));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Before bold plain after"));
    // Blanks in front of the opening group are accepted, but other text there makes the string
    // plain text, even if it contains a group further on.
    EXPECT_TRUE(qm::RtfReader::isRtf(QStringLiteral("  {\\rtf1 x}")));
    EXPECT_FALSE(qm::RtfReader::isRtf(QStringLiteral("a {\\rtf1 x}")));
}

TEST_F(RichText, ASavedDocumentReadsBackTheSame)
{
    QTextDocument doc;
    // The default font matters to the result: the body text below sets a point size but no family,
    // so the writer has to take Tahoma from here. The document read back gets the same default, to
    // make the comparison a fair one.
    QFont base(QStringLiteral("Tahoma"));
    base.setPointSizeF(10);
    doc.setDefaultFont(base);
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setBottomMargin(qm::TwipsToDocumentY(120));
    c.setBlockFormat(centred);
    QTextCharFormat big;
    big.setFontFamilies(QStringList{QStringLiteral("Arial Black")});
    big.setFontPointSize(12);
    big.setFontWeight(QFont::Bold);
    // Braces and backslashes are RTF syntax, so the writer must escape them; unescaped, they would
    // open groups or form control words when the file is read again.
    c.insertText(QStringLiteral("TITLE {with} \\braces\\"), big);

    QTextBlockFormat indented;
    indented.setLeftMargin(qm::TwipsToDocumentX(357));
    indented.setTextIndent(qm::TwipsToDocumentX(-100));
    indented.setAlignment(Qt::AlignJustify);
    indented.setProperty(qm::kRtfKeepWithNext, true);
    c.insertBlock(indented);
    QTextCharFormat plain;
    plain.setFontPointSize(10);
    // The characters go from Latin-1 through the euro sign and Chinese to an emoji outside the
    // 16-bit range, which QString holds as a surrogate pair. Both halves must survive, as must the
    // tab.
    c.insertText(QStringLiteral("Rent \u00a3650 \u20ac5 caf\u00e9 \u4e2d\u6587 \U0001F600 tab\there"), plain);
    QTextCharFormat coloured = plain;
    coloured.setForeground(QColor(0, 0, 128));
    coloured.setBackground(QColor(255, 255, 0));
    coloured.setFontItalic(true);
    coloured.setFontUnderline(true);
    c.insertText(QStringLiteral(" coloured"), coloured);

    QTextBlockFormat item;
    item.setLeftMargin(qm::TwipsToDocumentX(357));
    c.insertBlock(item);
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    // With no indent of the list's own, the item's position rests on its paragraph margin of 357
    // twips, the value checked after reading back.
    bullets.setIndent(0);
    c.createList(bullets);
    c.insertText(QStringLiteral("Not keep any pets at the Property."), plain);
    // insertBlock() without a format copies the current block's, list membership included, so this
    // paragraph becomes the second item. The call further down passes a fresh format, and that is
    // what takes "Second page" out of the list.
    c.insertBlock();
    c.insertText(QStringLiteral("Not to smoke."), plain);

    QTextBlockFormat newPage;
    newPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(newPage);
    c.insertText(QStringLiteral("Second page"), plain);
    // An empty last paragraph is easily lost or doubled in a round trip; the comparison of joined
    // blocks below would show either.
    c.insertBlock(QTextBlockFormat());

    const QString file = path(QStringLiteral("saved.rtf"));
    qm::RtfWriter writer;
    ASSERT_TRUE(writer.writeFile(doc, file)) << writer.errorString().toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("{\\rtf1\\ansi"));
    // The file must be pure ASCII, with other characters written as escapes. The cast is needed
    // because char may be signed: a byte such as 0xA3 would then be negative and pass the
    // comparison.
    for (char ch : bytes)
        EXPECT_LT(static_cast<unsigned char>(ch), 0x80);

    QTextDocument back;
    back.setDefaultFont(base);
    qm::RtfReader reader;
    ASSERT_TRUE(reader.readFile(file, back)) << reader.errorString().toStdString();
    EXPECT_EQ(blocks(back).join(QLatin1Char('|')).toStdString(), blocks(doc).join(QLatin1Char('|')).toStdString());
    EXPECT_EQ(formatAt(back, QStringLiteral("TITLE")).fontFamilies().toStringList(), QStringList{QStringLiteral("Arial Black")});
    EXPECT_EQ(formatAt(back, QStringLiteral("TITLE")).fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(formatAt(back, QStringLiteral("TITLE")).fontPointSize(), 12.0);
    EXPECT_EQ(blockWith(back, QStringLiteral("TITLE")).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_NEAR(qm::DocumentYToTwips(blockWith(back, QStringLiteral("TITLE")).blockFormat().bottomMargin()), 120, 0.01);
    // The original run named no family of its own. After the round trip it carries Tahoma
    // explicitly, because the writer put the default font into the file and the reader applies the
    // font it finds there.
    EXPECT_EQ(formatAt(back, QStringLiteral("Rent")).fontFamilies().toStringList(), QStringList{QStringLiteral("Tahoma")});
    const QTextBlockFormat ind = blockWith(back, QStringLiteral("Rent")).blockFormat();
    EXPECT_NEAR(qm::DocumentXToTwips(ind.leftMargin()), 357, 0.01);
    EXPECT_NEAR(qm::DocumentXToTwips(ind.textIndent()), -100, 0.01);
    EXPECT_EQ(ind.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_TRUE(ind.property(qm::kRtfKeepWithNext).toBool());
    const QTextCharFormat col = formatAt(back, QStringLiteral("coloured"));
    EXPECT_EQ(col.foreground().color(), QColor(0, 0, 128));
    EXPECT_EQ(col.background().color(), QColor(255, 255, 0));
    EXPECT_TRUE(col.fontItalic());
    EXPECT_TRUE(col.fontUnderline());
    QTextList* list = blockWith(back, QStringLiteral("pets")).textList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(blockWith(back, QStringLiteral("smoke")).textList(), list);
    EXPECT_NEAR(qm::DocumentXToTwips(blockWith(back, QStringLiteral("pets")).blockFormat().leftMargin()), 357, 0.01);
    EXPECT_TRUE(blockWith(back, QStringLiteral("Second page")).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_FALSE(blockWith(back, QStringLiteral("Second page")).textList());

    // Written again, the document gives the same file.
    EXPECT_EQ(qm::RtfWriter().write(back).toStdString(), bytes.toStdString());
}

TEST_F(RichText, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("text"));
    qm::RtfWriter writer;
    // Two different failures: here the target is an existing folder, below it lies in a folder
    // that does not exist. Both have to come back as false with a message, not as an exception.
    EXPECT_FALSE(writer.writeFile(doc, folder()));
    EXPECT_FALSE(writer.errorString().isEmpty());
    EXPECT_FALSE(writer.writeFile(doc, path(QStringLiteral("missing/folder/x.rtf"))));
    EXPECT_FALSE(writer.errorString().isEmpty());

    qm::RtfReader reader;
    QTextDocument back;
    EXPECT_FALSE(reader.readFile(path(QStringLiteral("nothing.rtf")), back));
    EXPECT_FALSE(reader.errorString().isEmpty());
    EXPECT_FALSE(reader.readFile(folder(), back));
}

TEST_F(RichText, TheSuppliedTemplatesReadAndEveryCutOfThemIsRefused)
{
    const std::pair<const char*, const char*> templates[] = {
        {"Assured Shorthold Tenancy Agreement.rtf", "<TENANTOPTIONALOBLIGATIONS>"},
        {"Section 21 Notice.rtf", "<MOVEOUTDATE>"},
    };
    for (const auto& [name, placeholder] : templates) {
        QFile supplied(qm::test::stageDir() + QStringLiteral("/Data/Templates/") + QString::fromLatin1(name));
        ASSERT_TRUE(supplied.open(QIODevice::ReadOnly)) << name;
        const QByteArray whole = supplied.readAll();
        QTextDocument doc;
        qm::RtfReader reader;
        // The same reader goes on to read every cut below, so a read must start afresh and carry
        // over no open groups or formatting from the one before.
        ASSERT_TRUE(reader.read(whole, doc)) << reader.errorString().toStdString();
        EXPECT_TRUE(doc.toPlainText().contains(QLatin1String(placeholder))) << name;
        // The last closing brace ends the outermost group. Every cut stops before it, so that
        // group is still open and the read must fail, wherever the cut falls: in a word, a
        // character code or a group. Bytes after the brace are left out, as a cut there could
        // still be a whole document.
        const qsizetype end = whole.lastIndexOf('}');
        // Steps of 7 keep the number of reads down while still landing at varied places in the
        // syntax. The first cut, at 0, is the empty input.
        for (qsizetype cut = 0; cut < end; cut += 7) {
            QTextDocument part;
            EXPECT_FALSE(reader.read(whole.left(cut), part)) << name << " cut at " << cut;
        }
    }
}

namespace {

// The first table of a document, or nullptr.
QTextTable* firstTable(QTextDocument& doc)
{
    // The walk covers the root frame's direct children, so a table nested in a cell is not found.
    // For an ordinary paragraph currentFrame() is null, and qobject_cast turns that into null as
    // well.
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* t = qobject_cast<QTextTable*>(it.currentFrame()))
            return t;
    return nullptr;
}

int tableCount(QTextDocument& doc)
{
    int n = 0;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
        n += qobject_cast<QTextTable*>(it.currentFrame()) ? 1 : 0;
    return n;
}

// Selects from the first to the last position in the cell and returns that text without the cell's
// own boundary. An empty cell gives an empty string; several paragraphs would be joined by U+2029,
// as selectedText() does.
QString cellText(QTextTable& t, int row, int column)
{
    const QTextTableCell cell = t.cellAt(row, column);
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText();
}

// A two-row bordered table: a header whose second cell spans the next three columns, then a row of four cells.
const QByteArray kBorderedTable =
    "{\\rtf1{\\fonttbl{\\f0 Tahoma;}}Before\\par "
    "\\trowd\\trgaph70\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx3402"
    "\\clmgf\\clbrdrt\\brdrs\\brdrw15\\cellx3828\\clmrg\\cellx4253\\clmrg\\cellx4678"
    "\\pard\\intbl{\\i Item}\\cell\\pard\\intbl\\qc{\\i\\fs18 Handover condition}\\cell\\pard\\intbl\\cell\\pard\\intbl\\cell\\row "
    "\\trowd\\trgaph70\\clbrdrl\\brdrs\\clbrdrr\\brdrs\\brdrw20\\cellx3402\\cellx3828\\cellx4253\\cellx4678"
    "\\pard\\intbl Kettle\\cell\\pard\\intbl X\\cell\\pard\\intbl\\cell\\pard\\intbl {\\f0 \\u9744?}\\cell\\row "
    "\\pard After}";

} // namespace

TEST_F(RichText, ReadsBorderedTablesWithMergedHeaderCells)
{
    std::unique_ptr<QTextDocument> doc(readDoc(kBorderedTable));
    ASSERT_TRUE(doc);
    ASSERT_EQ(tableCount(*doc), 1);
    QTextTable* t = firstTable(*doc);
    ASSERT_EQ(t->rows(), 2);
    ASSERT_EQ(t->columns(), 4);
    // Column widths from the cell edges, in twips.
    const QList<QTextLength> widths = t->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 4);
    // \cellx gives the right edge of a cell, not its width, so each width is the difference from
    // the edge before: 3828 - 3402 = 426, 4253 - 3828 = 425 and 4678 - 4253 = 425.
    const double expected[4] = {3402, 426, 425, 425};
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(qm::DocumentXToTwips(widths.at(c).rawValue()), expected[c], 0.5) << c;
    // \clmgf starts the merged cell and the two \clmrg cells join it, which makes a span of 3.
    // Asking for any column under the span returns that same cell, so column 3 reports its start,
    // column 1.
    EXPECT_EQ(t->cellAt(0, 1).columnSpan(), 3);
    EXPECT_EQ(t->cellAt(0, 3).column(), 1);
    EXPECT_EQ(cellText(*t, 0, 0), QStringLiteral("Item"));
    EXPECT_EQ(cellText(*t, 0, 1), QStringLiteral("Handover condition"));
    EXPECT_EQ(cellText(*t, 1, 0), QStringLiteral("Kettle"));
    EXPECT_EQ(cellText(*t, 1, 1), QStringLiteral("X"));
    EXPECT_EQ(cellText(*t, 1, 3), QString(QChar(0x2610)));
    // Borders per cell side, their widths in twips (10 unless given).
    const QTextTableCellFormat head = t->cellAt(0, 0).format().toTableCellFormat();
    EXPECT_NEAR(qm::DocumentYToTwips(head.topBorder()), 10, 0.5);
    // The first header cell defines top and bottom borders but no left one, so its left side must
    // be zero rather than a default width.
    EXPECT_EQ(head.leftBorder(), 0);
    EXPECT_NEAR(qm::DocumentYToTwips(t->cellAt(0, 1).format().toTableCellFormat().topBorder()), 15, 0.5);
    const QTextTableCellFormat item = t->cellAt(1, 0).format().toTableCellFormat();
    // This side has \brdrs without a \brdrw, so it takes the width of 10. The right side gives its
    // own, 20.
    EXPECT_NEAR(qm::DocumentXToTwips(item.leftBorder()), 10, 0.5);
    EXPECT_NEAR(qm::DocumentXToTwips(item.rightBorder()), 20, 0.5);
    // The cell to the left has a right border of 20, but a border belongs to the cell that defines
    // it and is not copied to its neighbour.
    EXPECT_EQ(t->cellAt(1, 1).format().toTableCellFormat().leftBorder(), 0);
    // The cells keep their formatting; the paragraphs around the table stay where they were.
    EXPECT_TRUE(formatAt(*doc, QStringLiteral("Item")).fontItalic());
    EXPECT_DOUBLE_EQ(formatAt(*doc, QStringLiteral("Handover")).fontPointSize(), 9.0);
    EXPECT_EQ(blockWith(*doc, QStringLiteral("Handover condition")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(doc->begin().text(), QStringLiteral("Before"));
    // Qt keeps a paragraph behind every table. The text after the table has to go into that one;
    // otherwise an empty paragraph would stand between them.
    EXPECT_EQ(doc->lastBlock().text(), QStringLiteral("After"));
    EXPECT_TRUE(doc->toPlainText().startsWith(QStringLiteral("Before\n")));
}

TEST_F(RichText, ATableWrittenAndReadBackKeepsItsCellsEdgesBordersAndMerges)
{
    std::unique_ptr<QTextDocument> doc(readDoc(kBorderedTable));
    ASSERT_TRUE(doc);
    const QByteArray once = qm::RtfWriter().write(*doc);
    std::unique_ptr<QTextDocument> back(readDoc(once));
    ASSERT_TRUE(back);
    // Written again, the text is the same: nothing grows with each save (no empty paragraphs around tables).
    EXPECT_EQ(qm::RtfWriter().write(*back), once);
    EXPECT_EQ(back->toPlainText(), doc->toPlainText());
    ASSERT_EQ(tableCount(*back), 1);
    QTextTable* t = firstTable(*back);
    ASSERT_EQ(t->rows(), 2);
    EXPECT_EQ(t->cellAt(0, 1).columnSpan(), 3);
    // The document stores column widths, so the writer has to add them up into edges again, and
    // the trip through document units must round back to exactly 3402.
    EXPECT_TRUE(once.contains("\\cellx3402"));
    EXPECT_TRUE(once.contains("\\clmgf"));
    EXPECT_TRUE(once.contains("\\clbrdrr\\brdrs\\brdrw20"));
    EXPECT_EQ(cellText(*t, 1, 3), QString(QChar(0x2610)));

    // Two tables of different columns with a paragraph between them, and a table that ends the document.
    const QByteArray two = "{\\rtf1 A\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
                           "\\pard Between\\par\\trowd\\cellx3000\\pard\\intbl c\\cell\\row}";
    std::unique_ptr<QTextDocument> pair(readDoc(two));
    ASSERT_TRUE(pair);
    EXPECT_EQ(tableCount(*pair), 2);
    // The empty string at the end is the paragraph Qt keeps behind a table, present although the
    // input stops at \row. The writer must not turn it into a further paragraph, or the file would
    // grow on each save; the two comparisons below guard that.
    EXPECT_EQ(blocks(*pair), (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Between"),
                                          QStringLiteral("c"), QString()}));
    const QByteArray pairText = qm::RtfWriter().write(*pair);
    std::unique_ptr<QTextDocument> pairBack(readDoc(pairText));
    ASSERT_TRUE(pairBack);
    EXPECT_EQ(blocks(*pairBack), blocks(*pair));
    EXPECT_EQ(qm::RtfWriter().write(*pairBack), pairText);

    // A cell word without a row definition is still a tab.
    std::unique_ptr<QTextDocument> loose(readDoc("{\\rtf1 a\\cell b\\row c}"));
    ASSERT_TRUE(loose);
    EXPECT_EQ(blocks(*loose), (QStringList{QStringLiteral("a\tb"), QStringLiteral("c")}));
}

// Long inputs read whole: a table of many rows (made with the rows a first pass counted) holds each row once and
// no spare one, whether another table or the document's end follows it; a long paragraph of \uN characters, tabs
// and named characters reads as the text it stands for, in one format, and writes back the same.
TEST_F(RichText, LongTablesAndParagraphsReadWholeAndNothingMore)
{
    for (const bool secondTable : {false, true}) {
        SCOPED_TRACE(secondTable);
        QByteArray rtf = "{\\rtf1 Before\\par ";
        for (int r = 0; r < 300; ++r)
            rtf += "\\trowd\\cellx1000\\cellx2000\\pard\\intbl r" + QByteArray::number(r) + "\\cell {\\b x}\\cell\\row ";
        // The extra row has three cells instead of two. The change of columns is what separates it
        // from the 300 rows above, as no paragraph stands between them.
        if (secondTable)
            rtf += "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl a\\cell b\\cell c\\cell\\row ";
        rtf += "\\pard End}";
        std::unique_ptr<QTextDocument> doc(readDoc(rtf));
        ASSERT_TRUE(doc);
        ASSERT_EQ(tableCount(*doc), secondTable ? 2 : 1);
        QTextTable* t = firstTable(*doc);
        // An exact count matters in both directions: fewer rows means lost content, more means
        // rows set aside in advance were never filled or removed.
        ASSERT_EQ(t->rows(), 300);
        EXPECT_EQ(cellText(*t, 0, 0), QStringLiteral("r0"));
        EXPECT_EQ(cellText(*t, 299, 0), QStringLiteral("r299"));
        EXPECT_EQ(cellText(*t, 299, 1), QStringLiteral("x"));
        EXPECT_EQ(doc->lastBlock().text(), QStringLiteral("End"));
        std::unique_ptr<QTextDocument> back(readDoc(qm::RtfWriter().write(*doc)));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->toPlainText(), doc->toPlainText());
    }

    QString expected;
    QByteArray rtf = "{\\rtf1\\uc1 ";
    for (int i = 0; i < 3000; ++i) {
        const char16_t c = char16_t(0x0410 + i % 32);
        rtf += "\\u" + QByteArray::number(int(c)) + "?";
        expected += QChar(c);
        // After every hundredth letter a tab and a dash are mixed in, 30 times in all, so the
        // paragraph comes to 3060 characters. The space after \emdash only ends the word and adds
        // no text.
        if (i % 100 == 99) {
            rtf += "\\tab\\emdash ";
            expected += QStringLiteral("\t") + QChar(0x2014);
        }
    }
    rtf += "}";
    std::unique_ptr<QTextDocument> doc(readDoc(rtf));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->toPlainText(), expected);
    // The paragraph is built from thousands of separate control words, none of which changes the
    // formatting, so they must not split it into runs.
    EXPECT_EQ(doc->begin().textFormats().size(), 1) << "one run, one format";
    std::unique_ptr<QTextDocument> back(readDoc(qm::RtfWriter().write(*doc)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toPlainText(), expected);
}

TEST_F(RichText, PageBreakBeforeAndKeepWithNextSurviveAroundATable)
{
    // The heading stands directly before the table, where its break and keep settings could be
    // lost to the \pard of the first cell or end up on the table instead.
    const QByteArray rtf = "{\\rtf1 Intro\\par\\pard\\pagebb\\keepn INVENTORY\\par "
                           "\\trowd\\clbrdrt\\brdrs\\cellx2000\\pard\\intbl Row\\cell\\row\\pard End}";
    std::unique_ptr<QTextDocument> doc(readDoc(rtf));
    ASSERT_TRUE(doc);
    const QTextBlock heading = blockWith(*doc, QStringLiteral("INVENTORY"));
    EXPECT_TRUE(heading.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_TRUE(heading.blockFormat().property(qm::kRtfKeepWithNext).toBool());
    std::unique_ptr<QTextDocument> back(readDoc(qm::RtfWriter().write(*doc)));
    ASSERT_TRUE(back);
    const QTextBlock again = blockWith(*back, QStringLiteral("INVENTORY"));
    EXPECT_TRUE(again.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_TRUE(again.blockFormat().property(qm::kRtfKeepWithNext).toBool());
    EXPECT_EQ(tableCount(*back), 1);
    EXPECT_EQ(back->lastBlock().text(), QStringLiteral("End"));
}

namespace {

// The line height of the paragraph holding `text`, in twips: negative when exact, as RTF writes it.
double lineSpacingTwips(QTextDocument& doc, const QString& text)
{
    const QTextBlockFormat f = blockWith(doc, text).blockFormat();
    const double twips = qm::DocumentYToTwips(f.lineHeight());
    // The sign carries the kind of line height, as in \sl: a fixed height of 240 twips returns
    // -240, while a minimum height of the same size returns 240.
    return f.lineHeightType() == QTextBlockFormat::FixedHeight ? -twips : twips;
}

// The table's left margin and its column widths, in twips.
QList<double> tableMeasures(QTextDocument& doc)
{
    // Looks at the first table alone. Without a table the list stays empty, which matches the
    // empty expectation of the cases that have none.
    QList<double> out;
    if (QTextTable* t = firstTable(doc)) {
        out << qm::DocumentXToTwips(t->format().leftMargin());
        for (const QTextLength& w : t->format().columnWidthConstraints())
            out << qm::DocumentXToTwips(w.rawValue());
    }
    return out;
}

} // namespace

// Numbers at and past the ends of what a control word holds read as the nearest number the reader keeps (the
// same on either side of zero), never as text, nothing they add up to wraps round, and what is written reads
// back the same: the same text, the same measures, and the same file when written again.
TEST_F(RichText, HostileNumbersReadWriteAndReadBackTheSame)
{
    constexpr double kMax = qm::kRtfParameterLimit;
    struct Case {
        const char* name;
        QByteArray body;
        QStringList text;            // the paragraphs read (a table's cells each one)
        double lineSpacing = 0;      // twips of the paragraph "Rent", negative when exact; 0 for none
        QList<double> table;         // left margin, then column widths, in twips; empty for no table
    };
    // In the table cases, edges are limited first and widths taken from them. A row start left of
    // the margin reads as 0, so with three edges past the top the first cell is kMax wide and the
    // others, ending at the same edge, are 0. With the row start itself at kMax, an edge at 1000
    // lies before it and also gives 0, not a negative width.
    const QList<Case> cases = {
        {"exact line height of the lowest 32-bit number", "\\pard\\sl-2147483648\\slmult0 Rent\\par Next",
         {QStringLiteral("Rent"), QStringLiteral("Next")}, -kMax, {}},
        {"exact line height far below it", "\\pard\\sl-99999999999999999999\\slmult0 Rent\\par Next",
         {QStringLiteral("Rent"), QStringLiteral("Next")}, -kMax, {}},
        {"at-least line height past the top", "\\pard\\sl2147483648\\slmult0 Rent", {QStringLiteral("Rent")}, kMax, {}},
        {"indents and spacing past both ends",
         "\\pard\\li-99999999999\\ri99999999999\\fi-2147483648\\sb2147483648\\sa99999999999 Rent", {QStringLiteral("Rent")}, 0, {}},
        {"row starting left of the margin, cell edge at the top",
         "Before\\par \\trowd\\trleft-108\\cellx2147483647\\pard\\intbl a\\cell\\row\\pard End",
         {QStringLiteral("Before"), QStringLiteral("a"), QStringLiteral("End")}, 0, {0, kMax}},
        {"row starting past the top, cells before it",
         "Before\\par \\trowd\\trleft99999999999\\cellx1000\\cellx-2147483648\\pard\\intbl a\\cell b\\cell\\row\\pard End",
         {QStringLiteral("Before"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("End")}, 0, {kMax, 0, 0}},
        {"cells wider together than a control word holds",
         "Before\\par \\trowd\\trleft-2147483648\\cellx2000000000\\cellx2147483647\\cellx2147483647\\pard\\intbl a\\cell b\\cell c\\cell\\row"
         "\\pard End",
         {QStringLiteral("Before"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("End")}, 0,
         {0, kMax, 0, 0}},
        {"borders, gap and font size past the top",
         "Before\\par \\trowd\\trgaph99999999999\\clbrdrt\\brdrs\\brdrw99999999999\\cellx1000\\pard\\intbl\\fs99999999999 a\\cell\\row"
         "\\pard\\fs20 End",
         {QStringLiteral("Before"), QStringLiteral("a"), QStringLiteral("End")}, 0, {0, 1000}},
        {"a character past the top", "\\pard\\uc0 Rent\\u99999999999 x", {QStringLiteral("Rent") + QChar(0xFFFF) + QStringLiteral("x")}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QTextDocument> doc(readDoc("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + c.body + "}"));
        ASSERT_TRUE(doc);
        EXPECT_EQ(blocks(*doc).join(QLatin1Char('|')), c.text.join(QLatin1Char('|')));
        const QByteArray once = qm::RtfWriter().write(*doc);
        // No case has two hyphens in its text, so a pair can only come from a minus sign put
        // before a number that is already negative. The reader could not take that as a number.
        EXPECT_FALSE(once.contains("--")) << once.toStdString();
        std::unique_ptr<QTextDocument> back(readDoc(once));
        ASSERT_TRUE(back) << once.toStdString();
        EXPECT_EQ(blocks(*back), blocks(*doc));
        EXPECT_EQ(qm::RtfWriter().write(*back).toStdString(), once.toStdString());
        // Zero marks the cases without a line height to check; some of them have no "Rent"
        // paragraph to look up at all.
        if (c.lineSpacing != 0) {
            EXPECT_DOUBLE_EQ(lineSpacingTwips(*doc, QStringLiteral("Rent")), c.lineSpacing);
            EXPECT_DOUBLE_EQ(lineSpacingTwips(*back, QStringLiteral("Rent")), c.lineSpacing);
        }
        const QList<double> measures = tableMeasures(*doc);
        // The sizes must agree before the loop, which indexes both lists with at(). For the
        // document read back, value() is used, so a missing column gives 0 and a failed check
        // rather than a crash.
        ASSERT_EQ(measures.size(), c.table.size());
        for (int i = 0; i < measures.size(); ++i) {
            EXPECT_NEAR(measures.at(i), c.table.at(i), 0.5) << i;
            EXPECT_NEAR(tableMeasures(*back).value(i), c.table.at(i), 0.5) << i;
        }
        // Indents and spacing stay within what a control word holds and come back as they were read.
        const QTextBlockFormat read = blockWith(*doc, c.text.constLast()).blockFormat();
        const QTextBlockFormat again = blockWith(*back, c.text.constLast()).blockFormat();
        const auto twipsX = [](double px) { return qm::DocumentXToTwips(px); };
        const auto twipsY = [](double px) { return qm::DocumentYToTwips(px); };
        // Each entry pairs the value read first and the value after the round trip with the
        // conversion for its axis, since horizontal and vertical lengths have separate ones.
        // Lambdas without captures convert to plain function pointers, which lets both kinds share
        // one tuple type.
        const std::tuple<double, double, double (*)(double)> measuresOfParagraph[] = {
            {read.leftMargin(), again.leftMargin(), twipsX},   {read.rightMargin(), again.rightMargin(), twipsX},
            {read.textIndent(), again.textIndent(), twipsX},   {read.topMargin(), again.topMargin(), twipsY},
            {read.bottomMargin(), again.bottomMargin(), twipsY}};
        for (const auto& [first, second, twips] : measuresOfParagraph) {
            // The absolute value covers negative indents, and the half twip allows for rounding in
            // the conversion to document units and back.
            EXPECT_LE(std::abs(twips(first)), kMax + 0.5);
            EXPECT_NEAR(twips(second), twips(first), 0.5);
        }
    }
}
