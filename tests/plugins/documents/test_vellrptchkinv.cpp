// The check-in inventory in the report page as a user works it: the property list, the form built room by room
// with its condition ticks, the check boxes, the additional texts kept from one run to the next, printing with
// the help sheet, the failures, and every named control.
#include "documentpagefixture.h"

#include "pdftext.h"
#include "printing/printcanvas.h"
#include "qmglobal.h"
#include "registry.h"
#include "richtext/rtfreader.h"
#include "richtext/textunits.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPrinter>
#include <QSignalSpy>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>

namespace qm::documents::test {
namespace {

// Builds check-in inventories from stored properties and items and checks the resulting form, both
// as plain text and table by table. A test opens the document from the report browser, picks a
// property with the keyboard, and reads the rich text that appears in the output box. Ticking a
// box does not rebuild the form by itself; the host has to show the document again, which the
// toggle helper does. Answers for dialogs are queued before the button that asks for them is
// pressed. Later tests cover saving, printing with its separate help sheet, failures, and texts
// kept in the registry.
const QString kInventory = QStringLiteral("VellRptChkInv");
// A freshly built form begins with this line, so the tests also use it to tell a rebuilt form from
// one that still carries typed edits.
const QString kTitle = QStringLiteral("INVENTORY OF HOUSEHOLD ITEMS AND CONDITION OF PROPERTY");

// The tables of a document in order.
QList<QTextTable*> tablesOf(QTextDocument& doc)
{
    QList<QTextTable*> out;
    // The root frame's iterator yields text blocks as well as frames. For a block the current
    // frame is null and the cast gives null, so it is passed over. Tables nested inside a cell
    // would not be found.
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* t = qobject_cast<QTextTable*>(it.currentFrame()))
            out << t;
    return out;
}

QString cellText(QTextTable* t, int row, int column)
{
    const QTextTableCell cell = t->cellAt(row, column);
    QTextCursor c = cell.firstCursorPosition();
    // Selecting from the cell's first to its last position takes its content without touching the
    // next cell. Were a cell to hold several paragraphs, selectedText would part them with U+2029
    // and not with a newline.
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText();
}

// The paragraphs outside tables that are written in capitals: the room headings and section headings.
QStringList capitalLines(QTextDocument& doc)
{
    QStringList out;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame())
            continue;
        const QString text = it.currentBlock().text().trimmed();
        // Text without letters equals its own upper case too, so at least one letter from A to Z
        // is required; a line such as "1." is left out, while "[NO SPECIFIC ROOM]" counts.
        if (!text.isEmpty() && text == text.toUpper() && text.contains(QRegularExpression(QStringLiteral("[A-Z]"))))
            out << text;
    }
    return out;
}

class ChkInvTest : public DocumentPageTest {
protected:
    void SetUp() override
    {
        DocumentPageTest::SetUp();
        // Assertions in the base SetUp return from that function only, so the failure has to be
        // looked for before records are added.
        if (HasFatalFailure())
            return;
        // The counts expected later rest on this data: Flat A has two rooms, with two items in the
        // kitchen and one in the lounge. House B has a room that Flat A lacks, so items leaking
        // from one property to the other would be noticed.
        flat = addHome(QStringLiteral("Flat A"), QStringLiteral("1 High St"), QStringLiteral("Leeds"), QStringLiteral("LS1 1AA"));
        addItem(flat, QStringLiteral("Kitchen"), QStringLiteral("Kettle"), 1);
        addItem(flat, QStringLiteral("Kitchen"), QStringLiteral("Table"), 4);
        addItem(flat, QStringLiteral("Lounge"), QStringLiteral("Sofa"), 2);
        house = addHome(QStringLiteral("House B"), QStringLiteral("2 Low Rd"), QStringLiteral("York"), QString());
        addItem(house, QStringLiteral("Bedroom"), QStringLiteral("Bed"), 2);
    }

    int addHome(const QString& name, const QString& address1, const QString& city, const QString& postcode)
    {
        // The value returned is the new record's PropertyID, which the property list later carries
        // as the data of its entry.
        return db.AddRecord({QStringLiteral("PropertyName"), QStringLiteral("Address1"), QStringLiteral("City"),
                             QStringLiteral("Postcode")},
                            {name, address1, city, postcode}, QStringLiteral("tblProperties"), QStringLiteral("PropertyID"));
    }
    // Room and condition are variants so that a test can store Null as well as an empty text or a
    // number.
    void addItem(int property, const QVariant& room, const QString& description, const QVariant& condition)
    {
        db.AddRecord({QStringLiteral("PropertyID"), QStringLiteral("Room"), QStringLiteral("Description"),
                      QStringLiteral("Condition")},
                     {property, room, description, condition}, QStringLiteral("tblInventory"), QStringLiteral("InventoryID"));
    }

    QWidget* openInventory() { return clickBrowserNode(kInventory); }
    QComboBox* properties() const { return combo("cmbProperties"); }
    QCheckBox* box(const char* name) const { return qobject_cast<QCheckBox*>(control(name)); }
    // Gives null while no report is open, and text() turns that into an empty string, so a missing
    // form fails a comparison instead of crashing the test.
    QTextEdit* output() const { return report() ? report()->findChild<QTextEdit*>(QStringLiteral("txtOutput")) : nullptr; }
    QWidget* page() const { return control("fraPage"); }
    QString text() const { return output() ? output()->toPlainText() : QString(); }

    // Picks a property with the Down key sent to the list itself, as the keyboard does with the list closed.
    void choose(const QString& name)
    {
        QComboBox* list = properties();
        ASSERT_TRUE(list);
        const int target = list->findText(name);
        ASSERT_GE(target, 0) << name.toStdString();
        // One key moves one entry, down from -1 or from above the target and up from below it.
        // From no selection, Flat A at index 0 takes a single Down. The bound of count + 1 keys
        // keeps the loop from running forever if the list ignores the keyboard.
        for (int i = 0; i <= list->count() && list->currentIndex() != target; ++i)
            QTest::keyClick(list, list->currentIndex() > target ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(list->currentText(), name);
    }
    // Clicks a check box with the mouse, then lets the host show the document again.
    void toggle(const char* name)
    {
        qm::reports::test::clickWidget(box(name));
        // The new state of the box reaches the form when the document is displayed again, so the
        // click alone would leave the old text in place.
        reportPage()->ShowReport();
    }

    // The description of each item row and the condition column ("New", "Good", "Fair", "Poor") holding its
    // "X" ("-" for none), over every item table of the document.
    QMap<QString, QString> ticks()
    {
        // The map is keyed by the trimmed description, so two items with the same description
        // would fall together; the tests give their items different ones.
        QMap<QString, QString> out;
        const char* columns[4] = {"New", "Good", "Fair", "Poor"};
        for (QTextTable* t : tablesOf(*output()->document())) {
            if (cellText(t, 0, 0) != QLatin1String("Item"))
                continue;
            // Rows 0 and 1 hold the headings and the condition names, so items start at row 2.
            for (int r = 2; r < t->rows(); ++r) {
                // Item descriptions are written with a leading space and building-fabric parts
                // without one, which is how the two kinds of table are told apart here.
                if (!cellText(t, r, 0).startsWith(QLatin1Char(' ')))
                    continue; // a building-fabric row
                QString where = QStringLiteral("-");
                for (int c = 1; c <= 4; ++c)
                    if (cellText(t, r, c).trimmed() == QLatin1String("X"))
                        where = where == QLatin1String("-") ? QString::fromLatin1(columns[c - 1]) : where + QStringLiteral("+");
                out.insert(cellText(t, r, 0).trimmed(), where);
            }
        }
        return out;
    }

    int flat = 0;
    int house = 0;
};

TEST_F(ChkInvTest, OpensOnTheListAloneAndChoosingAPropertyShowsTheForm)
{
    QWidget* ctl = openInventory();
    ASSERT_TRUE(ctl);
    EXPECT_EQ(ctl->objectName(), QStringLiteral("REPORT"));
    ASSERT_EQ(properties()->count(), 2);
    EXPECT_EQ(properties()->itemText(0), QStringLiteral("Flat A"));
    EXPECT_EQ(properties()->itemText(1), QStringLiteral("House B"));
    EXPECT_EQ(properties()->itemData(0).toInt(), flat);
    // No entry is preselected, and the form page stays hidden until the user picks one.
    EXPECT_EQ(properties()->currentIndex(), -1);
    EXPECT_FALSE(page()->isVisible());
    for (const char* name : {"chkIncludeAbout", "chkIncludeServices", "chkIncludeFabric", "chkIncludeHelp"})
        EXPECT_TRUE(box(name)->isChecked()) << name;

    choose(QStringLiteral("Flat A"));
    EXPECT_TRUE(page()->isVisible());
    EXPECT_TRUE(text().startsWith(kTitle)) << text().left(200).toStdString();
    // The address parts are joined with ", " and the line ends straight after the postcode.
    EXPECT_TRUE(text().contains(QStringLiteral("PROPERTY ADDRESS:  1 High St, Leeds, LS1 1AA\n")));
    for (const char* part : {"ABOUT THIS DOCUMENT", "INVENTORY", "SERVICES", "written evidence", "true and fair",
                             "The Landlord (block letters):", "The Tenant (block letters):", "Signed:"})
        EXPECT_TRUE(text().contains(QString::fromLatin1(part))) << part;
    // Any "<" left in the text would mean a placeholder that was not replaced, as no item of this
    // property contains one.
    EXPECT_FALSE(text().contains(QLatin1Char('<'))) << text().toStdString();
    // The cursor stands at the start after a build, so the form shows from its top and typed keys
    // go in front of the title.
    EXPECT_EQ(output()->textCursor().position(), 0);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(errorLogLines().isEmpty()) << errorLogLines().join('\n').toStdString();
}

TEST_F(ChkInvTest, RoomsOfThePropertyEachWithItsHeaderRowsAndOneRowPerItem)
{
    ASSERT_TRUE(openInventory());
    choose(QStringLiteral("Flat A"));
    QTextDocument& doc = *output()->document();
    const QStringList capitals = capitalLines(doc);
    EXPECT_TRUE(capitals.contains(QStringLiteral("KITCHEN")));
    EXPECT_TRUE(capitals.contains(QStringLiteral("LOUNGE")));
    EXPECT_FALSE(text().contains(QStringLiteral("BEDROOM"), Qt::CaseInsensitive));
    EXPECT_LT(text().indexOf(QStringLiteral("KITCHEN")), text().indexOf(QStringLiteral("LOUNGE")));
    // The count is case-sensitive and wants the word on a line of its own, so it finds one per
    // room and not the section heading "INVENTORY".
    EXPECT_EQ(text().count(QStringLiteral("\nInventory\n")), 2);

    QList<QTextTable*> items;
    for (QTextTable* t : tablesOf(doc))
        if (cellText(t, 0, 0) == QLatin1String("Item"))
            items << t;
    // Two rooms with two tables apiece. In document order they are the kitchen's items, its
    // fabric, the lounge's items and its fabric, which is why index 2 below is the lounge.
    ASSERT_EQ(items.size(), 4); // each room's items and its building fabric
    QTextTable* kitchen = items.at(0);
    EXPECT_EQ(kitchen->columns(), 7);
    // Two heading rows and one row for each of the kitchen's two items.
    ASSERT_EQ(kitchen->rows(), 4);
    EXPECT_EQ(cellText(kitchen, 0, 1), QStringLiteral("Handover condition"));
    // The heading spans the four condition columns, 1 to 4, so the notes heading is found at
    // column 5 and the return heading at 6.
    EXPECT_EQ(kitchen->cellAt(0, 1).columnSpan(), 4);
    EXPECT_EQ(cellText(kitchen, 0, 5), QStringLiteral("Notes / comments"));
    EXPECT_EQ(cellText(kitchen, 0, 6), QStringLiteral("Return OK"));
    EXPECT_EQ((QStringList{cellText(kitchen, 1, 1), cellText(kitchen, 1, 2), cellText(kitchen, 1, 3), cellText(kitchen, 1, 4)}),
              (QStringList{QStringLiteral("New"), QStringLiteral("Good"), QStringLiteral("Fair"), QStringLiteral("Poor")}));
    EXPECT_EQ(cellText(kitchen, 2, 0), QStringLiteral(" Kettle"));
    EXPECT_EQ(cellText(kitchen, 3, 0), QStringLiteral(" Table"));
    // U+2610 is an empty ballot box, left for a pen mark when the tenant leaves.
    EXPECT_EQ(cellText(kitchen, 2, 6), QString(QChar(0x2610)));
    EXPECT_EQ(items.at(2)->rows(), 3);
    EXPECT_EQ(cellText(items.at(2), 2, 0), QStringLiteral(" Sofa"));
    // Bordered cells, the column edges in twips.
    EXPECT_GT(kitchen->cellAt(2, 3).format().toTableCellFormat().leftBorder(), 0);
    // The width constraint is kept in the document's own units, so it is converted back to twips,
    // with one twip allowed for rounding.
    EXPECT_NEAR(qm::DocumentXToTwips(kitchen->format().columnWidthConstraints().at(0).rawValue()), 2700, 1);
    // The stored conditions 1, 4 and 2 come out as New, Poor and Good.
    EXPECT_EQ(ticks(), (QMap<QString, QString>{{QStringLiteral("Kettle"), QStringLiteral("New")},
                                               {QStringLiteral("Table"), QStringLiteral("Poor")},
                                               {QStringLiteral("Sofa"), QStringLiteral("Good")}}));
}

// The form saved with "Save Form...": the dialog starts in the data file's "Documents", and each condition
// heading ("New", "Good", "Fair", "Poor") stays one word on one line in every item and building-fabric table,
// in the preview and in the saved file read back.
TEST_F(ChkInvTest, TheSavedFormStartsInTheDocumentsFolderAndKeepsEveryConditionHeadingWhole)
{
    ASSERT_TRUE(openInventory());
    choose(QStringLiteral("Flat A"));
    const QString documents = folder() + QStringLiteral("/Documents/");
    // Forgetting earlier requests makes sure that the single save request counted below is the one
    // this press causes.
    qm::DialogSeam::clearHistory();
    // The answer has no extension, yet the file is read back as ".rtf": the save adds the ending
    // itself.
    dialogs->push(documents + QStringLiteral("Flat A inventory"));
    press("cmdSave");
    ASSERT_EQ(requestsOf(QStringLiteral("save-file")).size(), 1);
    // What is proposed is the folder alone, with its trailing slash and no file name.
    EXPECT_EQ(requestsOf(QStringLiteral("save-file")).first().extra.value(QStringLiteral("proposed")).toString(), documents);
    QTextDocument saved;
    ASSERT_TRUE(qm::RtfReader().readFile(documents + QStringLiteral("Flat A inventory.rtf"), saved));

    const QStringList words = {QStringLiteral("New"), QStringLiteral("Good"), QStringLiteral("Fair"), QStringLiteral("Poor")};
    // The file is read back into a second document and put through the same checks, so a width
    // lost in writing or reading would be noticed.
    for (QTextDocument* doc : {output()->document(), &saved}) {
        SCOPED_TRACE(doc == &saved ? "saved" : "preview");
        // Asking for the size forces the layout. The document read back is shown in no widget, and
        // without this its blocks would have no lines to count.
        doc->documentLayout()->documentSize(); // laid out whole
        int headings = 0;
        for (QTextTable* t : tablesOf(*doc)) {
            if (cellText(t, 0, 0) != QLatin1String("Item"))
                continue;
            for (int c = 1; c <= 4; ++c) {
                // Row 1 carries the four condition names in columns 1 to 4.
                const QTextTableCell cell = t->cellAt(1, c);
                const QTextBlock block = cell.firstCursorPosition().block();
                ASSERT_EQ(block.text(), words[c - 1]);
                ASSERT_NE(block.layout(), nullptr);
                EXPECT_EQ(block.layout()->lineCount(), 1) << block.text().toStdString() << " breaks inside the word";
                // The column itself, as the file gives it to any word processor, holds the word and the cell's
                // room either side of it.
                QTextCursor first(block);
                // A cursor reports the format of the character before it, so it steps past the
                // first letter to get the font in which the heading is really written.
                first.movePosition(QTextCursor::NextCharacter);
                const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                // The space for the word is the column's width less the cell's own left and right
                // padding and the table's padding on both sides.
                const double room = t->format().columnWidthConstraints().at(c).rawValue() - cellFormat.leftPadding() -
                                    cellFormat.rightPadding() - 2 * t->format().cellPadding();
                EXPECT_GE(room, QFontMetricsF(first.charFormat().font()).horizontalAdvance(block.text()))
                    << block.text().toStdString() << " is wider than its column";
                ++headings;
            }
        }
        // Two rooms, two tables each and four headings per table make 16. The count also catches a
        // loop that found no tables and so checked nothing.
        EXPECT_EQ(headings, 16) << "two rooms, each with its items and its building fabric";
    }
}

TEST_F(ChkInvTest, EachStoredConditionTicksItsColumn)
{
    const int home = addHome(QStringLiteral("Conditions"), QStringLiteral("3 Mill Ln"), QStringLiteral("Hull"), QString());
    // The conditions 1 to 4 tick a column. The values on either side of that range, 0 and 5, and
    // Null leave the row without a tick.
    const struct {
        const char* item;
        QVariant condition;
        const char* column;
    } cases[] = {
        {"c1", 1, "New"}, {"c2", 2, "Good"}, {"c3", 3, "Fair"}, {"c4", 4, "Poor"},
        {"c5", 5, "-"},   {"c0", 0, "-"},    {"cNull", QVariant(), "-"},
    };
    for (const auto& c : cases)
        addItem(home, QStringLiteral("Hall"), QString::fromLatin1(c.item), c.condition);
    ASSERT_TRUE(openInventory());
    choose(QStringLiteral("Conditions"));
    const QMap<QString, QString> found = ticks();
    for (const auto& c : cases)
        EXPECT_EQ(found.value(QString::fromLatin1(c.item)), QString::fromLatin1(c.column)) << c.item;
}

TEST_F(ChkInvTest, RoomsWithoutANameOddNamesAndDescriptionsThatLookLikeMarkers)
{
    const int home = addHome(QStringLiteral("Odd"), QString(), QStringLiteral("Leeds"), QStringLiteral("LS2 2BB"));
    // One item has a Null room and the next an empty one; both belong under the same heading.
    addItem(home, QVariant(), QStringLiteral("Lamp"), 2);
    addItem(home, QStringLiteral(""), QStringLiteral("Rug"), 3);
    // The descriptions copy the look of template placeholders. They must come out exactly as
    // typed, neither replaced by a value nor taken for a tick position.
    addItem(home, QStringLiteral("Children's room"), QStringLiteral("~1 <ITEM>"), 1);
    addItem(home, QStringLiteral("Attic"), QStringLiteral("<PROPERTYADDRESS> ~2"), 0);
    addHome(QStringLiteral("Empty"), QStringLiteral("4 Bare St"), QStringLiteral("Leeds"), QString());
    ASSERT_TRUE(openInventory());
    choose(QStringLiteral("Odd"));
    const QStringList capitals = capitalLines(*output()->document());
    const qsizetype attic = capitals.indexOf(QStringLiteral("ATTIC"));
    const qsizetype children = capitals.indexOf(QStringLiteral("CHILDREN'S ROOM"));
    const qsizetype none = capitals.indexOf(QStringLiteral("[NO SPECIFIC ROOM]"));
    ASSERT_GE(attic, 0);
    // Since the attic's index is at least 0, these two comparisons also prove that the other
    // headings were found, because a missing one would give -1.
    EXPECT_GT(children, attic);
    EXPECT_GT(none, children); // the items without a room come last, Null and "" as one group
    EXPECT_EQ(capitals.count(QStringLiteral("[NO SPECIFIC ROOM]")), 1);
    const QMap<QString, QString> found = ticks();
    EXPECT_EQ(found.value(QStringLiteral("Lamp")), QStringLiteral("Good"));
    EXPECT_EQ(found.value(QStringLiteral("Rug")), QStringLiteral("Fair"));
    EXPECT_EQ(found.value(QStringLiteral("~1 <ITEM>")), QStringLiteral("New"));
    EXPECT_EQ(found.value(QStringLiteral("<PROPERTYADDRESS> ~2")), QStringLiteral("-"));
    // An empty first address line: the address starts with ", ".
    EXPECT_TRUE(text().contains(QStringLiteral("PROPERTY ADDRESS:  , Leeds, LS2 2BB\n")));

    // A property without items keeps every other part.
    choose(QStringLiteral("Empty"));
    EXPECT_TRUE(page()->isVisible());
    // No item rows are found, yet the sections around them must still be there.
    EXPECT_TRUE(ticks().isEmpty());
    for (const char* part : {"ABOUT THIS DOCUMENT", "INVENTORY", "SERVICES", "The Tenant (block letters):"})
        EXPECT_TRUE(text().contains(QString::fromLatin1(part))) << part;
    EXPECT_TRUE(text().startsWith(kTitle));
}

TEST_F(ChkInvTest, TheCheckBoxesTakeEffectAtTheNextBuild)
{
    ASSERT_TRUE(openInventory());
    choose(QStringLiteral("Flat A"));
    // Each of the seven parts is expected twice, once for the kitchen and once for the lounge.
    const char* fabricParts[] = {"Walls & ceiling", "Electrical", "Doors", "Heating", "Carpet", "Lights", "Windows"};
    EXPECT_EQ(text().count(QStringLiteral("Building fabric")), 2);
    for (const char* part : fabricParts)
        EXPECT_EQ(text().count(QString::fromLatin1(part)), 2) << part;

    // The boxes switched off in this test stay off, so each later step is checked on a form that
    // already lacks the earlier parts.
    toggle("chkIncludeFabric");
    EXPECT_FALSE(box("chkIncludeFabric")->isChecked());
    EXPECT_FALSE(text().contains(QStringLiteral("Building fabric")));
    EXPECT_FALSE(text().contains(QStringLiteral("Walls & ceiling")));

    toggle("chkIncludeAbout");
    EXPECT_FALSE(text().contains(QStringLiteral("ABOUT THIS DOCUMENT")));
    EXPECT_FALSE(text().contains(QStringLiteral("written evidence")));
    // This sentence leaves together with the "About" section, so the one box governs both.
    EXPECT_FALSE(text().contains(QStringLiteral("true and fair")));
    EXPECT_TRUE(text().contains(QStringLiteral("SERVICES")));

    toggle("chkIncludeServices");
    EXPECT_FALSE(text().contains(QStringLiteral("SERVICES")));
    EXPECT_FALSE(text().contains(QStringLiteral("meter reading")));
    // With the optional parts gone, the rooms and the signature lines must remain.
    EXPECT_TRUE(text().contains(QStringLiteral("KITCHEN")));
    EXPECT_TRUE(text().contains(QStringLiteral("The Landlord (block letters):")));
}

TEST_F(ChkInvTest, EditsInThePreviewSurviveARepeatedDisplayUntilAnInputChanges)
{
    ASSERT_TRUE(openInventory());
    choose(QStringLiteral("Flat A"));
    // The keys go in at the cursor, which a build leaves at position 0, so the typed word comes
    // before the title.
    QTest::keyClicks(output(), QStringLiteral("EDITED "));
    EXPECT_TRUE(text().startsWith(QStringLiteral("EDITED ")));
    // A second display with the same property and boxes must not build the form again, or the
    // user's edits would be lost.
    reportPage()->ShowReport();
    EXPECT_TRUE(page()->isVisible());
    EXPECT_TRUE(text().startsWith(QStringLiteral("EDITED ")));

    toggle("chkIncludeHelp"); // the help sheet is printed apart: the form stays as it is
    EXPECT_TRUE(text().startsWith(QStringLiteral("EDITED ")));
    // This box changes what the form contains, so the form is built anew and the typed text goes
    // with the old one.
    toggle("chkIncludeServices");
    EXPECT_TRUE(text().startsWith(kTitle));

    // Another property rebuilds; coming back builds that one again.
    QTest::keyClicks(output(), QStringLiteral("AGAIN "));
    choose(QStringLiteral("House B"));
    EXPECT_TRUE(text().contains(QStringLiteral("BEDROOM")));
    // Edits are not kept per property: after a visit to House B, Flat A is built again from the
    // stored data.
    choose(QStringLiteral("Flat A"));
    EXPECT_TRUE(text().startsWith(kTitle));
}

TEST_F(ChkInvTest, DisplayWithoutTheDataFileReportsAPluginErrorAndShowsNothing)
{
    QWidget* ctl = openInventory();
    ASSERT_TRUE(ctl);
    choose(QStringLiteral("Flat A"));
    ASSERT_TRUE(page()->isVisible());
    // The control is known here only as a QWidget, so its signals are named by text and not by
    // member pointers.
    QSignalSpy errors(ctl, SIGNAL(PluginError(int, QString, QString, bool)));
    QSignalSpy complete(ctl, SIGNAL(TaskComplete()));
    QSignalSpy busy(ctl, SIGNAL(PluginBusy()));
    // setProperty returns true only for a property that the class declares, so the assertion also
    // shows that the handle really was taken away.
    ASSERT_TRUE(ctl->setProperty("db", QVariant::fromValue<QObject*>(nullptr)));
    ASSERT_TRUE(QMetaObject::invokeMethod(ctl, "Display"));
    // Busy is announced before the failure, while the completion signal checked below must not
    // follow it.
    EXPECT_EQ(busy.count(), 1);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.first().at(0).toInt(), 91);
    EXPECT_EQ(errors.first().at(2).toString(), QStringLiteral("Sub: Display"));
    EXPECT_TRUE(errors.first().at(3).toBool());
    EXPECT_EQ(complete.count(), 0);
    // The form was visible before this display, so the failure has to hide it and not leave the
    // old one standing.
    EXPECT_FALSE(page()->isVisible());
}

TEST_F(ChkInvTest, PrintingGivesTheFormAndThenTheHelpSheetAsAJobOfItsOwn)
{
    ASSERT_TRUE(openInventory());
    choose(QStringLiteral("Flat A"));
    const QString pdf = path(QStringLiteral("inventory.pdf"));
    // The help sheet's name comes from the chosen one with "-help" put before the extension:
    // inventory.pdf gives inventory-help.pdf.
    const QString help = path(QStringLiteral("inventory-help.pdf"));
    dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
    press("cmdPrint");
    // The user is asked once, although two files are written.
    EXPECT_EQ(requestsOf(QStringLiteral("printer-dialog")).size(), 1);
    const qm::test::PdfPages form = qm::test::readPdf(pdf);
    ASSERT_GE(form.count(), 3);
    const QString formText = form.text();
    EXPECT_TRUE(formText.startsWith(QStringLiteral("INVENTORY OF HOUSEHOLD ITEMS")));
    for (const char* part : {"KITCHEN", "Kettle", "LOUNGE", "Sofa", "Handover", "SERVICES", "Leeds"})
        EXPECT_TRUE(formText.contains(QString::fromLatin1(part))) << part;
    // The help text must not be appended to the form, since it is a job of its own.
    EXPECT_FALSE(formText.contains(QStringLiteral("HELP NOTES")));
    // The limit is in points, 72 to the inch.
    qm::test::expectWordsInsideMargins(form, 72.0);
    const qm::test::PdfPages sheet = qm::test::readPdf(help);
    ASSERT_GE(sheet.count(), 1);
    EXPECT_TRUE(sheet.text(0).startsWith(QStringLiteral("FILLING IN THIS DOCUMENT: HELP NOTES")))
        << sheet.text().left(80).toStdString();

    // Without the help sheet one file only.
    QFile::remove(pdf);
    QFile::remove(help);
    // A plain click without a new display is enough here, because the help box is looked at when
    // printing and does not alter the form.
    qm::reports::test::clickWidget(box("chkIncludeHelp"));
    dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
    press("cmdPrint");
    EXPECT_TRUE(QFileInfo::exists(pdf));
    EXPECT_FALSE(QFileInfo::exists(help));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(requestsOf(QStringLiteral("message")).isEmpty());
}

TEST_F(ChkInvTest, APrintFailureIsShownAndNothingMoreIsPrinted)
{
    ASSERT_TRUE(openInventory());
    choose(QStringLiteral("Flat A"));
    // Paper too small for the inch of margin all round.
    QPrinter& printer = qm::Printer().printer();
    // The printer object is reached through a global function and outlives this test, so its paper
    // is remembered and put back.
    const QPageSize paper = printer.pageLayout().pageSize();
    // On a sheet 1.5 inches wide, an inch of margin on both sides leaves minus half an inch for
    // text.
    printer.setPageSize(QPageSize(QSizeF(1.5, 1.5), QPageSize::Inch));
    const QString pdf = path(QStringLiteral("small.pdf"));
    dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
    press("cmdPrint");
    // The paper is restored before the assertions, because a failing one would leave the test at
    // once with the tiny sheet still set.
    printer.setPageSize(paper);
    const QList<qm::DialogRequest> shown = requestsOf(QStringLiteral("message"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().title, QStringLiteral("Print error"));
    EXPECT_EQ(shown.first().text, QStringLiteral("There was a problem printing"));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // The help box is still ticked, so the missing second file shows that the failure of the form
    // also stopped the help sheet.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("small-help.pdf"))));
}

TEST_F(ChkInvTest, EditedAdditionalTextsGoInTheFormAndAreKeptForTheNextRun)
{
    ASSERT_TRUE(openInventory());
    choose(QStringLiteral("Flat A"));
    // The window is handed over through the seam: the user clicks into each box, types, and presses OK.
    bool seen = false;
    dialogs->setHandler([&](const qm::DialogRequest& request) {
        // Requests of other kinds get their default answer, so the handler does not disturb
        // dialogs that this test is not about.
        if (request.kind != QLatin1String("frmAdditionalText"))
            return qm::DialogAnswer{request.defaultAnswer, false};
        seen = true;
        auto* form = qobject_cast<QDialog*>(request.extra.value(QStringLiteral("form")).value<QObject*>());
        // The lambda returns a value, and the fatal assertions need a void function. Hence the
        // expectation followed by an explicit early return.
        EXPECT_TRUE(form);
        if (!form)
            return qm::DialogAnswer{{}, true};
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Additional document text"));
        auto* about = form->findChild<QTextEdit*>(QStringLiteral("txtAboutText"));
        auto* signature = form->findChild<QTextEdit*>(QStringLiteral("txtSignatureText"));
        EXPECT_TRUE(about && signature);
        if (!about || !signature)
            return qm::DialogAnswer{{}, true};
        qm::reports::test::clickWidget(about);
        // Ctrl+End moves behind the existing text, so the new words are added to it and replace
        // nothing.
        QTest::keyClick(about, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(about, QStringLiteral(" Keys: two sets."));
        qm::reports::test::clickWidget(signature);
        QTest::keyClick(signature, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(signature, QStringLiteral(" Signed in ink."));
        qm::reports::test::clickWidget(form->findChild<QWidget*>(QStringLiteral("cmdOK")));
        EXPECT_FALSE(form->isVisible());
        return qm::DialogAnswer{QStringLiteral("cmdOK"), false};
    });
    press("cmdViewAboutText");
    // The handler refers to local variables of this test and must be taken out before they go.
    dialogs->setHandler({});
    ASSERT_TRUE(seen);
    reportPage()->ShowReport();
    EXPECT_TRUE(text().contains(QStringLiteral("Keys: two sets.")));
    EXPECT_TRUE(text().contains(QStringLiteral("Signed in ink.")));
    // The two texts go to different places: the "About" text before the rooms, the signature text
    // after them.
    EXPECT_LT(text().indexOf(QStringLiteral("Keys: two sets.")), text().indexOf(QStringLiteral("KITCHEN")));
    EXPECT_GT(text().indexOf(QStringLiteral("Signed in ink.")), text().indexOf(QStringLiteral("KITCHEN")));

    // The control goes (another document is opened), a new one starts from the edited texts.
    ASSERT_TRUE(clickBrowserNode(QStringLiteral("VellRptSect21")));
    // Without a running event loop, deferred deletions wait. They are carried out here so that the
    // old control is really gone before the stored text is read and a new control opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(GetRegString(HKEY_LOCAL_MACHINE, qm::kProgramRegistryKey + QStringLiteral("\\Plugins\\RptChkInv"),
                             QStringLiteral("AboutText"))
                    .contains(QStringLiteral("Keys: two sets.")));
    // The new control has nothing from the old one in memory, so the edited texts must come from
    // what was stored.
    ASSERT_TRUE(openInventory());
    choose(QStringLiteral("Flat A"));
    EXPECT_TRUE(text().contains(QStringLiteral("Keys: two sets.")));
    EXPECT_TRUE(text().contains(QStringLiteral("Signed in ink.")));
    // The installation's "Plugins" key lists plug-ins only: nothing of this lands there.
    EXPECT_FALSE(qm::RegistryStore::instance().keyExists(HKEY_LOCAL_MACHINE,
                                                         qm::kProgramRegistryKey + QStringLiteral("\\Plugins\\RptChkInv"),
                                                         qm::RegistryLayer::InstallationOnly));
    EXPECT_TRUE(errorLogLines().isEmpty()) << errorLogLines().join('\n').toStdString();
}

// Each named control: its caption, its hint, and the dialog a click on it asks for.
TEST_F(ChkInvTest, EveryNamedControlHasItsCaptionAndHintAndAnswersAClick)
{
    ASSERT_TRUE(openInventory());
    choose(QStringLiteral("Flat A"));
    // An empty last column marks the check boxes, which open nothing.
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
        const char* opens;
    } rows[] = {
        {"chkIncludeAbout", "Include 'About' text", "Include the 'About this document' section", ""},
        {"chkIncludeServices", "Include Services", "Allows you to record meter readings.", ""},
        {"chkIncludeFabric", "Include Building Fabric", "Add a standard section to each room for walls, ceiling, doors, etc.", ""},
        {"chkIncludeHelp", "Include Helpsheet", "Print out separate instruction sheet on how to fill in this form.", ""},
        {"cmdViewAboutText", "View/Edit additional text...", "", "frmAdditionalText"},
        {"cmdPrint", "Print Form...", "", "printer-dialog"},
        {"cmdSave", "Save Form...", "", "save-file"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* w = control(row.name);
        ASSERT_TRUE(w);
        EXPECT_EQ(shownText(w), QString::fromUtf8(row.caption));
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(row.hint));
        // With the history cleared, the first request found after the press belongs to this
        // control.
        qm::DialogSeam::clearHistory();
        if (auto* check = qobject_cast<QCheckBox*>(w)) {
            const bool before = check->isChecked();
            qm::reports::test::clickWidget(check);
            // A check box opens no dialog, so a changed state is its whole answer to the click.
            EXPECT_NE(check->isChecked(), before);
            continue;
        }
        // The dialog is cancelled in advance, so that the press neither prints nor saves anything.
        dialogs->pushCancel();
        press(row.name);
        ASSERT_GE(dialogs->count(), 1);
        EXPECT_EQ(dialogs->requests().first().kind, QString::fromLatin1(row.opens));
    }
    ASSERT_TRUE(properties());
    ASSERT_TRUE(output());
    // Five boxes share one name and are told apart by their index. The count and the lookup of
    // indexes 0 to 4 below together rule out a gap or an extra one.
    EXPECT_EQ(report()->findChildren<QTextEdit*>(QStringLiteral("txtInput")).size(), 5);
    EXPECT_TRUE(report()->findChild<QTextEdit*>(QStringLiteral("txtFabricSection")));
    EXPECT_TRUE(report()->findChild<QTextEdit*>(QStringLiteral("txtRoomBuild")));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(FindControl(QStringLiteral("txtInput"), report(), i)) << i;
}

} // namespace
} // namespace qm::documents::test
