// The check-in inventory's texts, items, room list and form (see checkininventory.h).
#include "checkininventory.h"

#include "documenttext.h"

#include "clsadoaccess.h"
#include "errorlog.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

#include <algorithm>
#include <initializer_list>

namespace qm::documents {

namespace {

// ---- The texts, written as rich text

const QByteArray kHead = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil Tahoma;}{\\f1\\fnil Arial Black;}}"
                         "{\\colortbl;\\red128\\green128\\blue128;}\n";

// A body paragraph: Tahoma 10 pt (`halfPoints`), justified, 6 pt after.
QByteArray body(const QByteArray& text, int halfPoints = 20)
{
    // `text` goes in as raw RTF, so a caller may start it with control words such as \b, and a
    // literal brace or backslash would need escaping. \plain resets the character format, which
    // keeps the bold of one paragraph out of the next. \fs counts half points: 20 is 10 pt, 17 is
    // 8.5 pt.
    return "\\pard\\qj\\sa120\\plain\\f0\\fs" + QByteArray::number(halfPoints) + ' ' + text + "\\par\n";
}
// A section heading: Arial Black 11 pt bold, indented a quarter of an inch, on a new page, kept with the next.
QByteArray heading(const QByteArray& text)
{
    return "\\pard\\pagebb\\keepn\\li360\\sa120\\plain\\f1\\fs22\\b " + text + "\\par\n";
}

// One cell as row() writes it. A merged heading still needs an entry for each column it covers:
// the first has mergeFirst, the following ones have mergeNext and an empty text.
struct Cell {
    QByteArray text; // rich text of the cell's paragraph
    bool mergeFirst = false;
    bool mergeNext = false;
    bool centred = false;
};

// The right edges of the seven columns, in twips. Each condition column is 700 twips wide: its heading word
// ("Good", 8 pt italic) with the cell's gaps either side stays on one line, in a word processor's substitute
// for Tahoma too.
constexpr int kListEdges[7] = {2700, 3400, 4100, 4800, 5500, 7466, 8523};
// The edges are positions, not widths: the first condition column runs from 1622 to 2322, again
// 700 twips. Compared with the item list, the first column is narrower (1622 against 2700) and the
// notes column wider (2866 against 1966).
constexpr int kFabricEdges[7] = {1622, 2322, 3022, 3722, 4422, 7288, 8317};

// One bordered row of seven cells (Tahoma 10 pt), every side a single line.
QByteArray row(const int (&edges)[7], std::initializer_list<Cell> cells)
{
    // RTF wants the definitions of all cells in a row before the first cell's content, hence two
    // passes over the same list. Each cell takes the next entry of `edges`, so a row may hold at
    // most seven cells.
    QByteArray out = "\\trowd\\trgaph70";
    int i = 0;
    for (const Cell& c : cells) {
        if (c.mergeFirst)
            out += "\\clmgf";
        if (c.mergeNext)
            out += "\\clmrg";
        // \cellx closes a cell's definition, so the merge flags and borders have to be written
        // before it.
        out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx" +
               QByteArray::number(edges[i++]);
    }
    out += '\n';
    for (const Cell& c : cells)
        out += QByteArray("\\pard\\intbl") + (c.centred ? "\\qc" : "\\ql") + "\\plain\\f0\\fs20 " + c.text + "\\cell ";
    return out + "\\row\n";
}

// The two header rows that the item list and the building fabric share.
QByteArray headerRows(const int (&edges)[7])
{
    // "Handover condition" spans columns 1 to 4: its cell opens the merge and the three empty ones
    // continue it. The second row then names those four columns singly, in the order
    // ConditionColumn numbers them.
    return row(edges, {{"{\\i Item}"},
                       {"{\\i\\fs18 Handover condition}", true, false, true},
                       {"", false, true},
                       {"", false, true},
                       {"", false, true},
                       {"{\\i Notes / comments}"},
                       {"{\\i\\cf1 Return OK}"}}) +
           row(edges, {{""},
                       {"{\\i\\fs16 New}", false, false, true},
                       {"{\\i\\fs16 Good}", false, false, true},
                       {"{\\i\\fs16 Fair}", false, false, true},
                       {"{\\i\\fs16 Poor}", false, false, true},
                       {""},
                       {""}});
}

const QByteArray kTick = "\\u9744?";

} // namespace

QByteArray CheckInFramework()
{
    // BuildCheckInDocument looks for these placeholders and for the words "ABOUT THIS DOCUMENT"
    // literally, so a change of spelling here must be made there too. Apart from the address, each
    // placeholder has a paragraph to itself, which lets the inserted part pass on its paragraph
    // format. The last brace closes the group that kHead opens.
    return kHead + "\\pard\\qc\\sa120\\plain\\f1\\fs24\\b INVENTORY OF HOUSEHOLD ITEMS AND CONDITION OF PROPERTY\\par\n" +
           "\\pard\\qj\\sa120\\plain\\f0\\fs20\\b PROPERTY ADDRESS:  <PROPERTYADDRESS>\\par\n" + heading("ABOUT THIS DOCUMENT") +
           body("<ABOUTTEXT>") + heading("INVENTORY") + body("<INVENTORYLIST>") + body("<SERVICESTEXT>") +
           body("<SIGNATURETEXT>") + body("The Landlord (block letters): ") + body("Date: ") + body("Signed:") + body("") +
           body("") + body("") + body("The Tenant (block letters): ") + body("Date: ") +
           "\\pard\\qj\\sa120\\plain\\f0\\fs20 Signed:}";
}

QByteArray CheckInListHeader()
{
    // Build inserts this table and appends the item rows to it, so it must keep the same number of
    // columns as CheckInItemRow.
    return kHead + headerRows(kListEdges) + "}";
}

QByteArray CheckInItemRow()
{
    // RoomListBuilder uses this row as a pattern: it reads the cell, paragraph and character
    // formats of each column and writes its own texts, so the marker texts here do not reach the
    // room list. Each marker still matters as the character whose format is copied.
    return kHead + row(kListEdges, {{"<ITEM>"}, {"~1", false, false, true}, {"~2", false, false, true}, {"~3", false, false, true},
                                    {"~4", false, false, true}, {""}, {kTick, false, false, true}}) +
           "}";
}

QByteArray CheckInServices()
{
    // A tab and a run of underscores form the blank that is filled in by hand after each label.
    const QByteArray line = "\\tab ______________________";
    return kHead + heading("SERVICES") + body("\\b Start of tenancy (entry handover readings)") +
           body("Standard-rate electricity meter reading:" + line) + body("Cheap-rate electricity meter reading:" + line) +
           body("Gas / heating meter reading:" + line) + body("") + body("Signature of incoming tenant:" + line) +
           body("Signature of landlord:" + line) + body("") + body("\\b End of tenancy (exit handover readings)") +
           body("Reading Date:" + line) + body("Standard-rate electricity meter reading:" + line) +
           body("Cheap-rate electricity meter reading:" + line) + body("Gas / heating meter reading:" + line) + body("") +
           body("Signature of exiting tenant:" + line) + "\\pard\\qj\\sa120\\plain\\f0\\fs20 Signature of landlord:" + line + "}";
}

QByteArray CheckInHelpNotes()
{
    return kHead + heading("FILLING IN THIS DOCUMENT: HELP NOTES") +
           body("This form records the household items in the property and the condition of the property itself at the "
                "start of the tenancy. Agreed and signed by the landlord and the tenant, it is the evidence both of you "
                "will rely on when the tenancy ends and the deposit is returned.") +
           body("Only rooms that hold at least one inventory item are listed. Each room has an inventory section with "
                "one line per item and, when chosen, a building-fabric section for the walls and ceiling, electrical "
                "fittings, doors, heating, carpet, lights and windows.") +
           body("At the start of the tenancy go through the property room by room with the tenant. For each item and "
                "each part of the building fabric tick the box that best describes its condition at handover (New, "
                "Good, Fair or Poor) and note any marks, damage or missing parts under Notes / comments. Record the "
                "meter readings on the services page. Both of you sign and keep a copy.") +
           body("At the end of the tenancy go through the form again with the tenant. Tick Return OK for each item "
                "found in the same condition, allowing for fair wear and tear, and note anything else.") +
           body("Fair wear and tear is the deterioration that comes from ordinary, reasonable use over the length of the "
                "tenancy, taking account of the age and quality of the item and the number of occupants. It cannot be "
                "charged to the tenant; damage, neglect and missing items can.") +
           "\\pard\\qj\\sa120\\plain\\f0\\fs20 Tips: take dated photographs of each room and of any damage; test "
           "appliances, smoke alarms and heating in front of the tenant; note the number of keys handed over; write "
           "clearly and avoid vague words such as \"OK\" where a fuller description helps.}";
}

QByteArray CheckInFabricSection()
{
    QByteArray out = kHead + "\\pard\\ql\\sa60\\plain\\f0\\fs20\\i Building fabric\\par\n" + headerRows(kFabricEdges);
    // Each part of the building gets a row with empty condition cells, to be ticked by hand, and
    // an empty box under Return OK. Build inserts this table unchanged, without any stored values.
    for (const char* part : {"Walls & ceiling", "Electrical", "Doors", "Heating", "Carpet", "Lights", "Windows"})
        out += row(kFabricEdges, {{QByteArray(part)}, {""}, {""}, {""}, {""}, {""}, {kTick, false, false, true}});
    return out + "}";
}

QByteArray CheckInDefaultAboutText()
{
    // The closing paragraph is written out instead of going through body(), because body() would
    // end it with \par before the final brace. The other texts end in the same way.
    return kHead + body("This document is the written evidence, agreed between the landlord and the tenant, of the contents, "
                        "the cleanliness and the condition of the property at the start of the tenancy. It includes a sheet "
                        "for the meter readings taken at handover.",
                        17) +
           "\\pard\\qj\\sa120\\plain\\f0\\fs17 The landlord and the tenant should inspect the property together and agree "
           "every particular before signing. Any deviation from this inventory found at the end of the tenancy, other "
           "than fair wear and tear, may be charged against the damage deposit. Both the landlord and the tenant should "
           "keep a signed copy.}";
}

QByteArray CheckInDefaultSignatureText()
{
    return kHead + "\\pard\\qj\\sa120\\plain\\f0\\fs17 I, the tenant, certify that this document is a true and fair "
                   "description of the contents and condition of the property; that I am responsible for the services and "
                   "supplies to the property during the tenancy and that the meter readings recorded are correct; and that "
                   "the landlord has supplied me with the required documents (gas safety record, energy performance "
                   "certificate, electrical safety report and the guide for tenants).}";
}

int ConditionColumn(const QVariant& condition)
{
    if (condition.isNull() || !condition.isValid())
        return -1;
    bool ok = false;
    const int code = condition.toInt(&ok);
    // The range test comes before the shift to a zero-based column: 3 gives 2, while 0 and 5 give
    // -1. A number held as text converts as well, so "3" also gives 2; text that is no number
    // leaves ok false and gives -1.
    return ok && code >= 1 && code <= 4 ? code - 1 : -1;
}

QList<InventoryRoom> ReadInventoryRooms(clsADOAccess& db, int propertyId)
{
    // The CASE key is 0 for named rooms and 1 for Null or "", which puts the latter at the end.
    // Sorting by Room next brings the rows of a room together; the loop below depends on that,
    // since it compares a row only with the last room it added.
    static const QString sql = QStringLiteral(
        "SELECT Room, Description, Condition FROM tblInventory WHERE PropertyID=? "
        "ORDER BY CASE WHEN Room IS NULL OR Room='' THEN 1 ELSE 0 END, Room, Description");
    // The destructor selects slot 0 on every way out of the function, including an exception. It
    // does not remember which slot was current before the call.
    struct SlotBack {
        clsADOAccess& db;
        ~SlotBack() { db.setCurrentRecordset(0); }
    } slotBack{db};
    db.setCurrentRecordset(1);
    const int status = db.RunCommand(sql, {propertyId});
    if (status != 0)
        qm::RaiseError(status, QStringLiteral("The inventory items could not be read"), QStringLiteral("Display"));
    QList<InventoryRoom> rooms;
    clsRecordset* rs = db.RecordSet();
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant room = rs->Fields(0);
        // Null and "" share one heading, so both kinds of row end up in a single group. Rows that
        // differ only in letter case join the room under the spelling met first: "Kitchen"
        // followed by "KITCHEN" stays one room called "Kitchen".
        const QString name = room.isNull() || room.toString().isEmpty() ? kNoSpecificRoom : room.toString();
        // Rooms compare as the data file compares them: without letter case.
        if (rooms.isEmpty() || rooms.last().name.compare(name, Qt::CaseInsensitive) != 0)
            rooms.append({name, {}});
        const QVariant description = rs->Fields(1);
        // The condition is kept as the raw variant, so a Null survives until ConditionColumn
        // decides that no column is ticked.
        rooms.last().items.append({description.isNull() ? QString() : description.toString(), rs->Fields(2)});
    }
    rs->Close();
    return rooms;
}

// ---- The room list

struct RoomListBuilder::Impl {
    // Both fragments are copies taken in the constructor, so the parsed documents need not outlive
    // the builder.
    QTextDocumentFragment header;
    QTextDocumentFragment fabric;
    // The item row's look, cell by cell.
    QList<QTextTableCellFormat> cellFormats;
    // cellFormats, blockFormats and charFormats run in parallel, with one entry per column of the
    // item row; Build indexes all three with the same column number.
    QList<QTextBlockFormat> blockFormats;
    QList<QTextCharFormat> charFormats;
    QTextBlockFormat plainBlock;
    QTextCharFormat roomLine;
    QTextCharFormat inventoryLine;
};

namespace {
QTextTable* firstTable(const QTextDocument& doc)
{
    // Only direct children of the root frame are visited, so a table nested in another frame is
    // not found. For a plain paragraph currentFrame() is null, which qobject_cast passes through
    // as null.
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* t = qobject_cast<QTextTable*>(it.currentFrame()))
            return t;
    return nullptr;
}
} // namespace

RoomListBuilder::RoomListBuilder(const QTextDocument& listHeader, const QTextDocument& itemRow, const QTextDocument& fabric)
    : d(new Impl)
{
    d->header = QTextDocumentFragment(&listHeader);
    d->fabric = QTextDocumentFragment(&fabric);
    // Without a table in the item row the format lists stay empty; Build then finds no matching
    // column count and adds no item rows.
    if (QTextTable* t = firstTable(itemRow)) {
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(0, c);
            d->cellFormats << cell.format().toTableCellFormat();
            QTextCursor at = cell.firstCursorPosition();
            d->blockFormats << at.blockFormat();
            QTextCursor first = at;
            // charFormat() reports the character before the cursor, so the cursor steps over the
            // cell's first character to read that character's own format. An empty cell has none
            // to step over, and the cursor stays at its start.
            if (cell.lastCursorPosition().position() > at.position())
                first.movePosition(QTextCursor::NextCharacter);
            d->charFormats << first.charFormat();
        }
    }
    d->plainBlock.setAlignment(Qt::AlignLeft);
    const QStringList tahoma{QStringLiteral("Tahoma")};
    d->roomLine.setFontFamilies(tahoma);
    d->roomLine.setFontPointSize(12);
    d->roomLine.setFontWeight(QFont::Bold);
    d->inventoryLine.setFontFamilies(tahoma);
    d->inventoryLine.setFontPointSize(10);
    d->inventoryLine.setFontItalic(true);
}

RoomListBuilder::~RoomListBuilder()
{
    delete d;
}

void RoomListBuilder::Build(QTextDocument& target, const QList<InventoryRoom>& rooms, bool fabric) const
{
    target.clear();
    // The build makes many small edits; without undo recording none of them is kept as an undo
    // step. The setting stays off in the target after the return.
    target.setUndoRedoEnabled(false);
    QTextCursor cursor(&target);
    // The empty lines use the font and size of the "Inventory" line without its italics, so they
    // all have the same height.
    QTextCharFormat plain = d->inventoryLine;
    plain.setFontItalic(false);
    for (const InventoryRoom& room : rooms) {
        // A room without items is left out whole, with neither a heading nor a building-fabric
        // table.
        if (room.items.isEmpty())
            continue;
        // The heading: an empty line, the room, an empty line, "Inventory", an empty line.
        cursor.insertBlock(d->plainBlock, plain);
        cursor.insertBlock(d->plainBlock, d->roomLine);
        cursor.insertText(room.name.toUpper(), d->roomLine);
        cursor.insertBlock(d->plainBlock, plain);
        cursor.insertBlock(d->plainBlock, d->inventoryLine);
        cursor.insertText(QStringLiteral("Inventory"), d->inventoryLine);
        cursor.insertBlock(d->plainBlock, plain);
        // This further paragraph is the place where the list header goes in, so the empty line
        // before it remains as spacing.
        cursor.insertBlock(d->plainBlock, plain);
        const int headerAt = cursor.position();
        cursor.insertFragment(d->header);
        // The header's table: the first one after the place it was inserted at.
        QTextTable* table = nullptr;
        const QList<QTextFrame*> frames = target.rootFrame()->childFrames();
        // The walk runs backwards from the last frame and stops at the first one that does not lie
        // behind headerAt, so tables of earlier rooms are not considered. Each table met replaces
        // the one before, which leaves the table nearest to headerAt when the loop ends.
        for (auto it = frames.crbegin(); it != frames.crend() && (*it)->firstPosition() > headerAt; ++it)
            if (auto* t = qobject_cast<QTextTable*>(*it))
                table = t;
        // The formats are looked up by column, so the rows are filled only when the table has
        // exactly as many columns as the pattern row. Otherwise the room keeps its heading and
        // list header without items.
        if (table && d->cellFormats.size() == table->columns()) {
            // The row count before appending is the index of the first new row: after two header
            // rows, three items go into rows 2, 3 and 4.
            const int first = table->rows();
            table->appendRows(static_cast<int>(room.items.size()));
            for (qsizetype i = 0; i < room.items.size(); ++i) {
                const InventoryLine& item = room.items.at(i);
                const int r = first + static_cast<int>(i);
                // With -1 no column matches below, because c - 1 runs from 0 to 3 there.
                const int ticked = ConditionColumn(item.condition);
                for (int c = 0; c < table->columns(); ++c) {
                    QTextTableCell cell = table->cellAt(r, c);
                    cell.setFormat(d->cellFormats.at(c)); // the cell's format carries its paragraph mark's characters
                    QTextCursor at = cell.firstCursorPosition();
                    at.setBlockFormat(d->blockFormats.at(c));
                    // For a stored condition of 2, `ticked` is 1: column 2 ("Good") gets " X" and
                    // columns 1, 3 and 4 get a single space. Column 5, the notes, matches no
                    // branch, so its text stays empty and nothing is inserted.
                    QString text;
                    if (c == 0)
                        text = QLatin1Char(' ') + item.description;
                    else if (c >= 1 && c <= 4)
                        text = c - 1 == ticked ? QStringLiteral(" X") : QStringLiteral(" ");
                    else if (c == 6)
                        text = QString(QChar(kTickBox));
                    if (!text.isEmpty())
                        at.insertText(text, d->charFormats.at(c));
                }
            }
        }
        // Qt moves a cursor along with edits made before it, so this one is still behind the item
        // list after the rows were added. The paragraph inserted first keeps the two tables apart.
        if (fabric) {
            cursor.insertBlock(d->plainBlock, plain);
            cursor.insertFragment(d->fabric);
        }
    }
}

// ---- The whole form

void BuildCheckInDocument(const QTextDocument& framework, const CheckInParts& parts, QTextDocument& out)
{
    CopyDocument(framework, out);
    if (!parts.includeAbout) {
        // When the framework does not contain this heading, find() returns a null cursor and
        // nothing is changed.
        QTextCursor about = out.find(QStringLiteral("ABOUT THIS DOCUMENT"));
        if (!about.isNull()) {
            about.removeSelectedText();
            QTextBlockFormat f = about.blockFormat();
            // The format is read from the paragraph and only its page break is changed, so indent
            // and spacing stay as they were.
            f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            about.setBlockFormat(f);
        }
    }
    enum Kind { Address, About, List, Services, Signature };
    // A placeholder's place in `out`, as character positions taken before any of them is replaced.
    struct Hit {
        int start;
        int end;
        Kind kind;
    };
    const std::pair<const char*, Kind> names[] = {{"<PROPERTYADDRESS>", Address},
                                                  {"<ABOUTTEXT>", About},
                                                  {"<INVENTORYLIST>", List},
                                                  {"<SERVICESTEXT>", Services},
                                                  {"<SIGNATURETEXT>", Signature}};
    QList<Hit> hits;
    for (const auto& [name, kind] : names) {
        QTextCursor from(&out);
        for (;;) {
            // The search is given no options, so it ignores letter case. Each occurrence is
            // recorded, which means a placeholder used twice in the framework is filled twice.
            QTextCursor found = out.find(QString::fromLatin1(name), from);
            if (found.isNull())
                break;
            hits.append({found.selectionStart(), found.selectionEnd(), kind});
            // A search that starts from a cursor with a selection begins after that selection, so
            // the same match is not found again.
            from = found;
        }
    }
    // Last first, so that the places still to fill keep their positions.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.start > b.start; });
    // With an address at position 60 and a list at 400, for example, filling the list first leaves
    // 60 valid; the other way round, the length of the address would shift the 400.
    for (const Hit& hit : hits) {
        QTextCursor at(&out);
        at.setPosition(hit.start);
        at.setPosition(hit.end, QTextCursor::KeepAnchor);
        const QTextDocument* part = nullptr;
        switch (hit.kind) {
        case Address: {
            QTextCursor first(&out);
            // One position past the start, charFormat() reports the placeholder's first character,
            // so the address takes over its look (bold in the built-in framework). insertText
            // replaces the selected placeholder, and `continue` goes on to the next hit, past the
            // document handling below.
            first.setPosition(hit.start + 1);
            at.insertText(parts.address, first.charFormat());
            continue;
        }
        case About:
            // A part that is switched off is treated like a missing one: its placeholder is still
            // removed, and its paragraph stays behind empty.
            part = parts.includeAbout ? parts.about : nullptr;
            break;
        case List:
            part = parts.roomList;
            break;
        case Services:
            part = parts.includeServices ? parts.services : nullptr;
            break;
        case Signature:
            part = parts.includeAbout ? parts.signature : nullptr;
            break;
        }
        // The removal has to come before the length test below. A block's length includes its end
        // mark, so 1 means the placeholder was all the paragraph held.
        at.removeSelectedText();
        if (!part || part->isEmpty())
            continue;
        // A placeholder alone in its paragraph gives the paragraph to the part's first one (a heading that
        // starts a new page stays one).
        const bool alone = at.block().length() == 1;
        at.insertFragment(QTextDocumentFragment(part));
        if (alone) {
            QTextCursor first(&out);
            // hit.start still marks the first inserted paragraph, because the insertion and all
            // earlier replacements lie at or behind it. This is how the "SERVICES" heading keeps
            // its page break and indent.
            first.setPosition(hit.start);
            first.setBlockFormat(part->begin().blockFormat());
        }
    }
}

} // namespace qm::documents
