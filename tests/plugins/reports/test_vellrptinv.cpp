// The inventory valuation "VellRptInv.Inv" ("Landlord Inventory"), opened from the report browser in the loaded
// main window: the property blocks with their room groups, the depreciation rules, the totals, the property
// filter and the orders, the failure rule and the print.
#include "reportpagefixture.h"

#include "lists/controlroutines.h"
#include "reportrowmodel.h"

#include "clock.h"
#include "visual.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTreeView>

namespace qm::reports::test {
namespace {

// A currency ID like kPounds: it goes into the Currency column of an item and into
// rates.SetDollarRate.
constexpr int kEuros = 14;

// The tests insert rows through the add helpers, open the report, then read it back by row key. A
// heading is PROPTITLE plus the property ID, a room PROP plus property ID, bar and label, an item
// PROP plus its own ID, and a subtotal PROPSUBTOTAL plus the property ID.
class InvTest : public ReportPageTest {
protected:
    int addProperty(const QString& name)
    {
        return db.AddRecord({"PropertyName", "Currency"}, {name, kPounds}, "tblProperties", "PropertyID");
    }
    // The room is a QVariant so that a null one can be stored. What the depreciator means depends
    // on the type: with 2 it is a fraction of the value, with 3 an amount in the item's own
    // currency; the other types used here ignore it.
    int addItem(int property, const QVariant& room, const QString& description, double value, int type, double depreciator,
                int condition = 0, int currency = kPounds)
    {
        return db.AddRecord({"PropertyID", "Room", "Description", "Value", "DepreciationType", "Depreciator", "Condition", "Currency"},
                            {property, room, description, value, type, depreciator, condition, currency}, "tblInventory",
                            "InventoryID");
    }
    // "Elm Cottage": a kitchen item, one without a room and one in "Children's room"; "Mill House" without items;
    // "Rose Villa" with a kitchen item of its own.
    void elmCottage()
    {
        // The condition code and its text are read from the lookup table, so the expected
        // Condition cell follows whatever wording the data file holds.
        ASSERT_EQ(db.RunCommand("SELECT Value, Display FROM lutSelectionLookup WHERE Type=5 ORDER BY Value"), 0);
        ASSERT_GT(db.RecordSet()->RecordCount(), 0);
        goodCondition = db.RecordSet()->value(0, 0).toInt();
        goodConditionText = db.RecordSet()->value(0, 1).toString();
        elm = addProperty("Elm Cottage");
        mill = addProperty("Mill House");
        rose = addProperty("Rose Villa");
        // Expected yearly depreciation: 1000 × 0.1 = 100 for the cooker, 0 for the rug because its
        // amount is negative, 50 for the bed and 0 for the fridge. The rug and the others keep
        // condition 0, which shows as an empty cell.
        cooker = addItem(elm, "Kitchen", "Cooker", 1000, 2, 0.1, goodCondition);
        rug = addItem(elm, QVariant(), "Rug", 200, 3, -5);
        bed = addItem(elm, "Children's room", "Bunk bed", 300, 3, 50);
        fridge = addItem(rose, "Kitchen", "Fridge", 400, 1, 0);
    }
    QWidget* openInventory() { return clickBrowserNode(QStringLiteral("VellRptInv")); }
    // Joins the cells in this column order with bars, so an item row starts with a bar because its
    // PROPERTY cell is empty.
    QString cells(const QString& key) const { return reportRowCells(key, {"PROPERTY", "ITEM", "CONDITION", "VALUE", "YRLYDEP"}); }
    QString item(int id) const { return QStringLiteral("PROP%1").arg(id); }
    // The bar keeps rooms and items apart: for property 3 a room called "12" has the key PROP3|12,
    // while item 12 has PROP12.
    QString room(int property, const QString& label) const { return QStringLiteral("PROP%1|").arg(property) + label; }
    QRadioButton* option(int index) const
    {
        // The two order buttons share one name and are told apart by index: 0 sorts by item name,
        // 1 by value.
        return qobject_cast<QRadioButton*>(FindControl(QStringLiteral("optOrderBy"), report(), index));
    }
    QComboBox* properties() const { return reportChild<QComboBox>("cmbProperties"); }
    void choose(const QString& name) { ASSERT_NO_FATAL_FAILURE(chooseWithKeys(properties(), name)); }
    // The keys from the heading of a property to its subtotal.
    QStringList block(int property) const
    {
        const QStringList keys = reportRows()->Keys();
        const int from = keys.indexOf(QStringLiteral("PROPTITLE%1").arg(property));
        const int to = keys.indexOf(QStringLiteral("PROPSUBTOTAL%1").arg(property));
        // Both ends are included, so positions 0 and 9 give ten keys. A missing heading gives from
        // = -1, and a missing subtotal gives to = -1, which is below from; either way the list is
        // empty.
        return from < 0 || to < from ? QStringList() : keys.mid(from, to - from + 1);
    }

    // These stay zero until elmCottage() fills them, so a test has to call it before using them in
    // a key.
    int goodCondition = 0;
    QString goodConditionText;
    int elm = 0, mill = 0, rose = 0, cooker = 0, rug = 0, bed = 0, fridge = 0;
};

TEST_F(InvTest, EachPropertyListsItsRoomsOnceWithDepreciationSubtotalsAndGrandTotals)
{
    elmCottage();
    show("Reports");
    QStandardItem* node = reportBrowser()->Node("VellRptInv");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(), "Landlord Inventory");
    EXPECT_EQ(node->parent()->text(), "Valuation, loan and list reports");
    QWidget* inventory = openInventory();
    ASSERT_NE(inventory, nullptr);

    // The rooms come in the order the data file lists its room names; a room only another property uses
    // adds nothing.
    QStringList elmBlock = block(elm);
    // Heading, subtotal, three room headings and three items make eight; the two left over are
    // blank rows, which Mill House below also has although it lists no rooms.
    ASSERT_EQ(elmBlock.size(), 10) << elmBlock.join(' ').toStdString();
    EXPECT_EQ(elmBlock.first(), QStringLiteral("PROPTITLE%1").arg(elm));
    for (const QString& key : {room(elm, "Kitchen"), room(elm, "[no specific room]"), room(elm, "Children's room")})
        EXPECT_EQ(elmBlock.count(key), 1) << key.toStdString();
    // Each room of this property holds one item, so the item must come directly after its room
    // heading. The order of the rooms among themselves is not checked here.
    EXPECT_EQ(elmBlock.indexOf(item(cooker)), elmBlock.indexOf(room(elm, "Kitchen")) + 1);
    EXPECT_EQ(elmBlock.indexOf(item(rug)), elmBlock.indexOf(room(elm, "[no specific room]")) + 1);
    EXPECT_EQ(elmBlock.indexOf(item(bed)), elmBlock.indexOf(room(elm, "Children's room")) + 1);
    EXPECT_TRUE(elmBlock[elmBlock.size() - 2].startsWith("BLANK"));

    EXPECT_EQ(cells(QStringLiteral("PROPTITLE%1").arg(elm)), "Elm Cottage|| ||");
    EXPECT_EQ(cells(room(elm, "Kitchen")), "|Kitchen| ||");
    // VB colours keep red in the lowest byte, so 0x000080 is dark red, not navy.
    EXPECT_EQ(reportRows()->Colour(reportRows()->Find(room(elm, "Kitchen")), "ITEM"), qm::colorFromVb(0x000080));
    EXPECT_EQ(cells(room(elm, "[no specific room]")), "|[no specific room]| ||");
    EXPECT_EQ(cells(item(cooker)), QStringLiteral("|Cooker|%1|£1,000|£100").arg(goodConditionText));
    EXPECT_EQ(cells(item(rug)), "|Rug||£200|£0");
    EXPECT_EQ(cells(item(bed)), "|Bunk bed||£300|£50");
    // 1000 + 200 + 300 = 1,500 in value and 100 + 0 + 50 = 150 in depreciation; the rug's -5 takes
    // nothing off.
    EXPECT_EQ(cells(QStringLiteral("PROPSUBTOTAL%1").arg(elm)), "|Subtotal| |£1,500|£150");

    // A property without items: its heading and a zero subtotal.
    EXPECT_EQ(block(mill), QStringList({QStringLiteral("PROPTITLE%1").arg(mill), QStringLiteral("BLANK5"), QStringLiteral("BLANK6"),
                                        QStringLiteral("PROPSUBTOTAL%1").arg(mill)}));
    EXPECT_EQ(cells(QStringLiteral("PROPSUBTOTAL%1").arg(mill)), "|Subtotal| |£0|£0");
    EXPECT_EQ(cells(item(fridge)), "|Fridge||£400|£0");

    EXPECT_EQ(cells("VALUETOTALSEP"), "|| |______|____");
    // The subtotals of the three properties added up: 1,500 + 0 + 400 = 1,900 and 150 + 0 + 0 =
    // 150.
    EXPECT_EQ(cells("VALUETOTALTITLE"), "|GRAND TOTAL| |£1,900|£150");
    const int total = reportRows()->Find("VALUETOTALTITLE");
    for (const char* column : {"ITEM", "VALUE", "YRLYDEP"})
        EXPECT_TRUE(reportRows()->Bold(total, column)) << column;

    // The filter list: every property, then "[All properties]", chosen.
    QComboBox* list = properties();
    ASSERT_NE(list, nullptr);
    // Three properties and the "[All properties]" entry; this relies on the data file having no
    // properties before elmCottage() runs.
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentText(), "[All properties]");
    // The entry's item data is the PropertyID, which ties the visible name to the row in
    // tblProperties.
    EXPECT_EQ(list->itemData(list->findText("Mill House")).toInt(), mill);
    for (const char* name : {"lblTitle", "lblDescription", "cmbCondition", "cmdPrint", "lvwReport"})
        EXPECT_NE(reportChild<QWidget>(name), nullptr) << name;
    EXPECT_EQ(reportChild<QLabel>("lblTitle")->text(), "Landlord Inventory");
    EXPECT_EQ(option(0)->text(), "Item Name");
    EXPECT_EQ(option(1)->text(), "Value");
    QStringList captions;
    for (int i = 0; i < 5; ++i)
        captions << qobject_cast<QLabel*>(FindControl(QStringLiteral("lblCaption"), inventory, i))->text();
    EXPECT_EQ(captions, QStringList({"Property", "Item", "Condition", "Value", "Expected Depreciation"}));
}

TEST_F(InvTest, DepreciationByTypeNeverBelowZeroAndForeignItemsCountConverted)
{
    // Rates are units per dollar: 1,000 euros at 1.0 are 1,000 dollars, and at 0.5 pounds to the
    // dollar that is £500. They are set before the report opens so that its first build already
    // converts with them.
    ASSERT_EQ(rates.SetDollarRate(kPounds, 0.5), 0);
    ASSERT_EQ(rates.SetDollarRate(kEuros, 1.0), 0);
    // A local that hides the fixture's member of the same name; elmCottage() is not used here, so
    // these cases are the property's only items.
    const int elm = addProperty("Elm Cottage");
    struct Case {
        const char* description;
        double value;
        int type;
        double depreciator;
        int currency;
        const char* shown;
    };
    // Type 2 takes 500 × 0.2 = 100, and a negative fraction ends at 0. Type 3 takes the amount
    // itself. Types 1, 0 and -1 give 0 whatever the depreciator says. For the euro item both value
    // and amount are converted: 1,000 to £500 and 100 to £50.
    const Case cases[] = {
        {"None", 500, 1, 0.5, kPounds, "|None||£500|£0"},
        {"Per cent", 500, 2, 0.2, kPounds, "|Per cent||£500|£100"},
        {"Per cent negative", 500, 2, -0.2, kPounds, "|Per cent negative||£500|£0"},
        {"Amount", 500, 3, 40, kPounds, "|Amount||£500|£40"},
        {"Unset type", 500, 0, 40, kPounds, "|Unset type||£500|£0"},
        {"Page default type", 500, -1, 40, kPounds, "|Page default type||£500|£0"},
        {"Euro amount", 1000, 3, 100, kEuros, "|Euro amount||£500|£50"},
    };
    // Kept in step with cases, so that ids[i] is the item made from cases[i].
    std::vector<int> ids;
    for (const Case& c : cases)
        ids.push_back(addItem(elm, "Lounge", c.description, c.value, c.type, c.depreciator, 0, c.currency));
    ASSERT_NE(openInventory(), nullptr);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(cells(item(ids[i])), cases[i].shown) << cases[i].description;
    // Seven items at £500 each after conversion make 3,500; the depreciation is 100 + 40 + 50 =
    // 190.
    EXPECT_EQ(cells(QStringLiteral("PROPSUBTOTAL%1").arg(elm)), "|Subtotal| |£3,500|£190");
}

TEST_F(InvTest, ChoosingAPropertyShowsItsBlockOnlyAndTheOrderOptionsSortEachRoom)
{
    elmCottage();
    const int kettle = addItem(elm, "kitchen", "Kettle", 20, 1, 0);
    const int table = addItem(elm, "Kitchen", "Aga", 5000, 1, 0);
    // A room named with digits only keeps its heading apart from the item of that number.
    const int shed = addItem(elm, QString::number(cooker), "Mower", 250, 1, 0);
    QWidget* inventory = openInventory();
    ASSERT_NE(inventory, nullptr);
    EXPECT_NE(reportRows()->Find(room(elm, QString::number(cooker))), -1);
    EXPECT_NE(reportRows()->Find(item(shed)), -1);

    // Made after the report has opened, so it counts only the rebuild that choosing a property
    // causes.
    QSignalSpy complete(inventory, SIGNAL(TaskComplete()));
    choose("Elm Cottage");
    EXPECT_EQ(complete.count(), 1);
    EXPECT_EQ(reportRows()->Find(QStringLiteral("PROPTITLE%1").arg(mill)), -1);
    EXPECT_EQ(reportRows()->Find(item(fridge)), -1);
    // The 1,500 of elmCottage() plus 20, 5,000 and 250 for the new items; these have type 1, so
    // the depreciation stays at 150.
    EXPECT_EQ(cells(QStringLiteral("PROPSUBTOTAL%1").arg(elm)), "|Subtotal| |£6,770|£150");
    EXPECT_EQ(cells("VALUETOTALTITLE"), "|GRAND TOTAL| |£6,770|£150");
    // "kitchen" and "Kitchen" are one room, as the data file compares them; by name A to Z.
    QStringList keys = block(elm);
    const int kitchen = static_cast<int>(keys.indexOf(room(elm, "Kitchen")));
    ASSERT_GE(kitchen, 0);
    // By name the order is Aga, Cooker, Kettle; the variable called table holds the item "Aga".
    EXPECT_EQ(keys.mid(kitchen + 1, 3), QStringList({item(table), item(cooker), item(kettle)}));

    clickWidget(option(1));
    EXPECT_TRUE(option(1)->isChecked());
    keys = block(elm);
    // By value, lowest first: 20, 1,000, 5,000. The old heading position can be reused because
    // sorting moves items only within their room.
    EXPECT_EQ(keys.mid(kitchen + 1, 3), QStringList({item(kettle), item(cooker), item(table)}));
    EXPECT_EQ(properties()->currentText(), "Elm Cottage");

    choose("[All properties]");
    EXPECT_NE(reportRows()->Find(QStringLiteral("PROPTITLE%1").arg(mill)), -1);
    // With the fridge of Rose Villa back in, 6,770 + 400 = 7,170.
    EXPECT_EQ(cells("VALUETOTALTITLE"), "|GRAND TOTAL| |£7,170|£150");
}

TEST_F(InvTest, AFailedRebuildLeavesTheListHiddenAndTellsTheHost)
{
    elmCottage();
    QWidget* inventory = openInventory();
    ASSERT_NE(inventory, nullptr);
    // The table goes only after a successful first build, so the failure falls on the rebuild that
    // the order button starts below.
    ASSERT_EQ(db.RunCommand("DROP TABLE tblInventory"), 0);
    QSignalSpy complete(inventory, SIGNAL(TaskComplete()));
    // The signals are connected by their text signature because the report is known here only as a
    // QWidget; a change to the plugin's parameter list must be repeated in this string.
    QSignalSpy error(inventory, SIGNAL(PluginError(int, QString, QString, bool)));
    clickWidget(option(1));
    EXPECT_EQ(complete.count(), 0);
    ASSERT_EQ(error.count(), 1);
    EXPECT_EQ(error.first().at(2).toString(), "Sub: Display");
    EXPECT_EQ(dialogs->last().title, "The request could not be completed");
    EXPECT_FALSE(reportChild<QWidget>("lvwReport")->isVisible());
}

// The real main window at 1024x700: "Reports" by the toolbar after another section, the browser's "Landlord
// Inventory", a property chosen with the keyboard, an order by mouse, the print to PDF.
TEST_F(InvTest, InTheMainWindowAt1024x700TheReportShowsWholeAnswersTheUserAndPrints)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    elmCottage();
    ASSERT_NO_FATAL_FAILURE(openReportsByToolbar());
    QWidget* inventory = clickBrowserNode(QStringLiteral("VellRptInv"));
    ASSERT_NE(inventory, nullptr);
    // Lets pending layout and paint events run before the geometry of the controls is checked.
    QCoreApplication::processEvents();

    ASSERT_NO_FATAL_FAILURE(expectReportShownWhole({reportChild<QWidget>("lblTitle"), reportChild<QWidget>("cmdPrint"),
                                                    reportChild<QWidget>("lvwReport"), properties(), option(0), option(1)}));
    // The condition box exists on the form, as an earlier test confirms, but must stay hidden from
    // the user.
    EXPECT_FALSE(reportChild<QWidget>("cmbCondition")->isVisible());

    QComboBox* list = properties();
    clickWidget(list);
    // Home goes to the first entry, Elm Cottage; the list opens on "[All properties]", which
    // stands last.
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(list->currentText(), "Elm Cottage");
    EXPECT_EQ(reportRows()->Find(QStringLiteral("PROPTITLE%1").arg(mill)), -1);
    clickWidget(option(1));
    EXPECT_TRUE(option(1)->isChecked());

    const QStringList pages = printReportToPdf();
    ASSERT_EQ(pages.size(), 1);
    // Runs of spaces and line breaks become single spaces, so a phrase wrapped in the print can
    // still be found.
    const QString text = pages.first().simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Landlord Inventory as at ") +
                              QLocale().toString(qm::Clock::today(), QLocale::LongFormat) + QStringLiteral(": Elm Cottage")))
        << text.toStdString();
    // The print heads the last column "Yearly Depreciation", unlike the screen's "Expected
    // Depreciation". The label "[no specific room]" is sought in two pieces without "fic", so the
    // check does not depend on how those letters come out of the PDF.
    for (const char* shown : {"Property", "Item", "Condition", "Value", "Yearly", "Depreciation", "Elm Cottage", "Kitchen", "Cooker",
                              "[no speci", "room]", "Children's room", "Subtotal", "£1,500", "£150", "GRAND TOTAL"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
}

} // namespace
} // namespace qm::reports::test
