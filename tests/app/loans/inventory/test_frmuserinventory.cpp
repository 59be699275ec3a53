// The inventory page through its real forms in the loaded main window: controls and links, depreciation,
// the input checks, locations, rooms and new contacts, money in the items' currencies with the total in the
// home currency, filters, search and sorting, the silent delete with its pictures, the picture browser,
// printing and the reloads the change signals cause.
#include "mainwindowfixture.h"
#include "qmdatatest.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "clsrecordset.h"
#include "contacts/frmusercontacts.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "errorlog.h"
#include "factory.h"
#include "loans/frmnavbarinventory.h"
#include "loans/frmuserinventory.h"
#include "settings/appstate.h"
#include "settings/settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>

namespace qm::inventory::test {
namespace {

using qm::shell::test::calls;

// The picture browser as far as the page drives it.
class FakeBrowser : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* DBAccess MEMBER db)
public:
    // Called by name through the meta-object system, hence Q_INVOKABLE. It leaves windowOpen set,
    // and that is what turns the page's next request into a SelectContainer call instead of a
    // second Display.
    Q_INVOKABLE int Display(int LinkID, const QString& LinkType)
    {
        log << QStringLiteral("Display(%1,%2)").arg(LinkID).arg(LinkType);
        windowOpen = true;
        return 0;
    }
    // Logs before it checks the id, so a request for item 0 can still be seen in the log although
    // it ends in a raised error. The third argument is left out of the log, so expected strings
    // hold just the id and the type.
    Q_INVOKABLE void SelectContainer(int ItemID, const QString& ItemType, bool AutoSelectFirstImage = true)
    {
        log << QStringLiteral("SelectContainer(%1,%2)").arg(ItemID).arg(ItemType);
        (void)AutoSelectFirstImage;
        if (ItemID == 0)
            qm::RaiseError(5, QStringLiteral("No such item"));
    }
    Q_INVOKABLE bool IsWindowOpen() const { return windowOpen; }
    // Backs the DBAccess property. The page is expected to hand its database over here, and the
    // picture test compares this pointer with the fixture's db.
    QObject* db = nullptr;
    bool windowOpen = false;
    // Static, because the page and not the test creates the browser, so the log has to be readable
    // without an instance. For the same reason it outlives a single test and SetUp has to clear
    // it.
    static inline QStringList log;
    // Counts constructions, which shows whether a second click reused the browser or built another
    // one.
    static inline int made = 0;
    FakeBrowser() { ++made; }
};
// Puts the fake under the component name the page asks for, so the page's own creation code runs
// unchanged and ends up with a FakeBrowser.
QM_REGISTER_COMPONENT("qm_ibr.clsibr", FakeBrowser)

class InventoryTest : public qm::shell::test::MainWindowTest {
protected:
    // The page maker has to be in place before the base SetUp, which loads the window and builds
    // its pages. The data file is attached after that, so rows a test adds directly reach the page
    // through reshow() or another reload.
    void SetUp() override
    {
        pageMaker = [](const QString& key) -> qm::shell::SectionPage* {
            if (key == QLatin1String("Contacts"))
                return new qm::contacts::frmUserContacts; // new contacts typed into a contact box
            return key == QLatin1String("Inventory") ? new frmUserInventory : nullptr;
        };
        MainWindowTest::SetUp();
        ASSERT_FALSE(freshDataFile().isEmpty());
        qm::test::attachDataFile(db, folder());
        // The three globals are kept for TearDown. They are about to point at, or depend on,
        // members of this fixture, which die with the test object.
        m_previousDb = gDBAccess;
        m_previousRates = gExRate;
        m_previousHome = gDefaultHomeCurrency;
        gDBAccess = &db;
        // The rates read their currencies through this connection, so it has to be set before
        // LoadExchangeRates(), and the two fixed rates below must come after the load or it could
        // replace them.
        rates.setWrkConn(&db);
        rates.LoadExchangeRates();
        gbp = currencyId(QStringLiteral("GBP"));
        usd = currencyId(QStringLiteral("USD"));
        ASSERT_GT(gbp, 0);
        ASSERT_GT(usd, 0);
        // Rates are units per dollar: with 0.8 for the pound and 1 for the dollar, $100 counts as
        // £80 in the home currency. The totals expected in the tests rest on these two numbers.
        rates.SetDollarRate(gbp, 0.8);
        rates.SetDollarRate(usd, 1);
        rates.setHomeCurrency(gbp);
        gExRate = &rates;
        gDefaultHomeCurrency = gbp;
        // Starting without a browser forces the page to create its own on first use. The two
        // statics are reset with it, because an earlier test in the same process may have left
        // entries in them.
        gImageBrowser = nullptr;
        FakeBrowser::log.clear();
        FakeBrowser::made = 0;
        // Both casts give null if the window made some other class for the key, and the assertions
        // below stop the test before such a pointer is used.
        page = qobject_cast<frmUserInventory*>(window->UserForm(QStringLiteral("Inventory")));
        bar = qobject_cast<frmNavbarInventory*>(window->NavBar(QStringLiteral("Inventory")));
        ASSERT_TRUE(page);
        ASSERT_TRUE(bar);
        show(QStringLiteral("Inventory"));
        // Drops whatever was recorded while the section was being opened, so a test sees just the
        // calls it causes itself.
        calls().clear();
    }
    // The browser goes first because it holds a pointer to db. The globals are put back before db
    // is disconnected, so nothing reaches the closed connection through them, and the base class
    // takes its window down last.
    void TearDown() override
    {
        if (gImageBrowser)
            delete gImageBrowser;
        gImageBrowser = nullptr;
        gExRate = m_previousRates;
        gDefaultHomeCurrency = m_previousHome;
        gDBAccess = m_previousDb;
        db.Disconnect();
        MainWindowTest::TearDown();
    }
    // Gives 0 for an unknown code, since the empty row turns into an invalid variant and then into
    // 0. SetUp asserts that both ids are above 0 for that reason.
    int currencyId(const QString& iso)
    {
        return firstRow(QStringLiteral("SELECT Value FROM lutISOCurrency WHERE Display=?"), {iso}).value(0).toInt();
    }
    // Gives the columns of the first row, or an empty list when the command fails or finds
    // nothing. Callers use value(0), which tolerates the empty list, or assert the size before
    // they index into it.
    QVariantList firstRow(const QString& sql, const QVariantList& params = {})
    {
        QVariantList values;
        if (db.RunCommand(sql, params) != 0 || !db.RecordSet() || db.RecordSet()->Eof())
            return values;
        for (int i = 0; i < db.RecordSet()->FieldCount(); ++i)
            values << db.RecordSet()->Fields(i);
        return values;
    }
    // Reads the first column of the first row as a number, so it serves for looking up an id as
    // well as for COUNT(*). A missing row and a stored 0 both come back as 0.
    int count(const QString& sql, const QVariantList& params = {}) { return firstRow(sql, params).value(0).toInt(); }
    int addProperty(const QString& name)
    {
        return db.AddRecord({QStringLiteral("PropertyName")}, {name}, QStringLiteral("tblProperties"), QStringLiteral("PropertyID"));
    }
    // Writes straight to the table without going through the page, which therefore shows the new
    // row after its next reload. Property 0 means the item has no location.
    int addItem(const QString& description, double value, int currency, int property = 0)
    {
        return db.AddRecord({QStringLiteral("Description"), QStringLiteral("Value"), QStringLiteral("Currency"), QStringLiteral("PropertyID")},
                            {description, value, currency, property}, QStringLiteral("tblInventory"), QStringLiteral("InventoryID"));
    }
    // Marks the page as needing a refresh and then activates it, which makes it reload. Activation
    // is the step that reads the data, so the order matters.
    void reshow()
    {
        page->SignalRefreshRequired(false);
        page->Form_Activate();
    }
    // Descriptions in the model's row order, so a comparison with a list checks the sorting and
    // the filtering at once.
    QStringList listed() const
    {
        QStringList names;
        for (int r = 0; r < page->Model()->rowCount(); ++r)
            names << page->Model()->row(r).description;
        return names;
    }
    // Looks a control up by type and object name together. A wrong type gives null just as a wrong
    // name does.
    template <typename T> T* ctl(const QString& name) const { return page->findChild<T*>(name); }
    QLineEdit* text(const char* name) const { return ctl<QLineEdit>(QLatin1String(name)); }
    QComboBox* box(const char* name) const { return ctl<QComboBox>(QLatin1String(name)); }
    // Goes through the side bar's first link, "Add new item", so the page is in its adding state
    // before the description is typed.
    void newItem(const QString& description)
    {
        bar->lblSideBarActions_Click(0);
        text("txtInputDescription")->setText(description);
    }
    // Picks the entry by its stored code and not by its position, so the order of the list does
    // not matter. A code that is not there gives index -1 and leaves the box without a choice.
    void chooseType(int code)
    {
        QComboBox* type = box("cmbInputDepreciationType");
        type->setCurrentIndex(type->findData(code));
    }
    // Clicks the row that shows this item, so the item has to be in the current list: one hidden
    // by a filter or not loaded yet cannot be selected this way.
    void select(int id) { page->lstInventory_ItemClick(page->Model()->RowOfItem(id)); }
    // The dialogs requested so far, oldest first, each as "title|text". Tests look at last() for
    // the newest one.
    QStringList messages() const
    {
        QStringList out;
        for (const auto& r : dialogs->requests())
            out << r.title + QLatin1Char('|') + r.text;
        return out;
    }

    // Declared before rates, which keeps a pointer to it. Members are destroyed in reverse order,
    // so the rates go while the connection object still exists.
    clsADOAccess db;
    clsExchangeRates rates;
    int gbp = 0;
    int usd = 0;
    frmUserInventory* page = nullptr;
    frmNavbarInventory* bar = nullptr;

private:
    // What the globals held before the test, written by SetUp and put back by TearDown.
    clsADOAccess* m_previousDb = nullptr;
    QObject* m_previousRates = nullptr;
    int m_previousHome = 0;
};

TEST_F(InventoryTest, TheSectionShowsThePageWithEveryNamedControl)
{
    // Starts from another section, so that the page being visible afterwards is the work of the
    // menu action.
    show(QStringLiteral("Contacts"));
    QAction* view = window->findChild<QAction*>(QStringLiteral("mnuViewInventory"));
    ASSERT_TRUE(view);
    // The ampersand marks the keyboard mnemonic in a Qt menu text. It is removed so the check does
    // not depend on which letter is underlined.
    EXPECT_EQ(view->text().remove(QLatin1Char('&')), QStringLiteral("Property Inventories"));
    view->trigger();
    EXPECT_FALSE(page->isHidden());
    EXPECT_FALSE(bar->isHidden());
    // Looked up as plain QWidget, so this loop proves that the names exist, not that the controls
    // have a certain class. The name is printed on failure because the loop would not tell
    // otherwise.
    for (const char* name :
         {"lblPageTitle", "lstInventory", "frmTotalsHolder", "lblTotalAmount", "fraFilter", "cmbFilterProperty", "chkAutoUpdate", "cmdRefresh",
          "cmdLaunchImageBrowser", "fraInputHolder", "fraInputObscurer", "tabInputSelection", "cmdEnter", "cmdUpdate", "cmdCancel",
          "txtInputDescription", "cmbInputLocation", "cmbInputRoom", "cmbInputCondition", "txtInputValue", "cmbInputCurrency", "cmdSetPicture",
          "txtInputMake", "txtInputModel", "txtInputSerialNumber", "chkInputRegulationsCompliant", "cmbInputDepreciationType",
          "txtInputDepreciator", "txtInputUsefulLife", "txtInputPurchaseDate", "txtInputPurchaseCost", "cmbPurchasedFrom",
          "cmbWarrantyProviderID", "txtInputWarrantyNumber", "datWarrantyExpires", "txtInputNotes"})
        EXPECT_TRUE(page->findChild<QWidget*>(QLatin1String(name))) << name;
    EXPECT_EQ(ctl<QLabel>(QStringLiteral("lblPageTitle"))->text(), QStringLiteral("Inventory Items"));
    QStringList tabs;
    for (int i = 0; i < ctl<QTabWidget>(QStringLiteral("tabInputSelection"))->count(); ++i)
        tabs << ctl<QTabWidget>(QStringLiteral("tabInputSelection"))->tabText(i);
    EXPECT_EQ(tabs, (QStringList{QStringLiteral("Basics"), QStringLiteral("Further Details"), QStringLiteral("Depreciation"),
                                 QStringLiteral("Warranty"), QStringLiteral("Notes")}));
    QStringList links;
    for (QLabel* l : bar->lblSideBarActions())
        links << l->text();
    EXPECT_EQ(links, (QStringList{QStringLiteral("Add new item"), QStringLiteral("Delete item"), QStringLiteral("Find !"), QStringLiteral("[Clear]")}));
    EXPECT_TRUE(bar->findChild<QLineEdit*>(QStringLiteral("txtSearchText")));
    EXPECT_EQ(bar->lblSideBarViewActions().value(1)->text(), QStringLiteral("Arrange by name"));
    EXPECT_EQ(bar->lblSideBarViewActions().value(2)->text(), QStringLiteral("Arrange by location"));

    // The links and buttons do their work.
    bar->lblSideBarActions_Click(0);
    // The input area stays covered until an item is being added or edited. Adding uncovers it and
    // shows the Enter button, and Cancel covers it again.
    EXPECT_FALSE(page->InputCovered());
    EXPECT_FALSE(ctl<QWidget>(QStringLiteral("cmdEnter"))->isHidden());
    emit ctl<vbuFlatTextButton>(QStringLiteral("cmdCancel"))->Click();
    EXPECT_TRUE(page->InputCovered());
    // After the cancel no item is loaded, so the delete link has nothing to work on and has to
    // answer with a message.
    bar->lblSideBarActions_Click(1);
    EXPECT_EQ(messages().last(), QStringLiteral("The request could not be completed|Please select the inventory item to delete first!"));
}

TEST_F(InventoryTest, DepreciationIsStoredAndLoadedByItsType)
{
    reshow();
    // One row per item entered through the form: the type code, the three texts typed, and the
    // number expected in the Depreciator column.
    struct Case {
        int type;
        QString value;
        QString rate;
        QString life;
        double stored;
    };
    // Type 3 stores a yearly amount, value divided by life: 1000 / 10 = 100. A life of 0 or an
    // empty one must store 0 and not divide. Types 1 and 2 store the rate as a fraction, with or
    // without the percent sign: "15%" becomes 0.15 and "20" becomes 0.2.
    const Case cases[] = {
        {3, QStringLiteral("1000"), QString(), QStringLiteral("10"), 100},
        {3, QStringLiteral("1000"), QString(), QStringLiteral("0"), 0},
        {3, QStringLiteral("1000"), QString(), QString(), 0},
        {2, QStringLiteral("500"), QStringLiteral("15%"), QString(), 0.15},
        {1, QStringLiteral("500"), QStringLiteral("20"), QString(), 0.2},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The numbered names identify the rows later on: Item 1 is the fixed amount over ten years
        // and Item 4 the 15% rate.
        const QString name = QStringLiteral("Item %1").arg(++n);
        newItem(name);
        text("txtInputValue")->setText(c.value);
        // The type is chosen before the rate and the life are typed, as the choice decides which
        // of the two boxes applies.
        chooseType(c.type);
        text("txtInputDepreciator")->setText(c.rate);
        text("txtInputUsefulLife")->setText(c.life);
        emit ctl<vbuFlatTextButton>(QStringLiteral("cmdEnter"))->Click();
        const QVariantList r = firstRow(QStringLiteral("SELECT Depreciator, DepreciationType FROM tblInventory WHERE Description=?"), {name});
        // Stops here if the item was not saved, as the next lines index into the row.
        ASSERT_EQ(r.size(), 2) << name.toStdString();
        EXPECT_NEAR(r[0].toDouble(), c.stored, 1e-9) << name.toStdString();
        EXPECT_EQ(r[1].toInt(), c.type);
    }
    // A fixed-amount item loads with an empty rate box and updates without a message; a rate loads as a
    // percentage, and a stored 0 as an empty box.
    const int fixed = count(QStringLiteral("SELECT InventoryID FROM tblInventory WHERE Description='Item 1'"));
    const int rated = count(QStringLiteral("SELECT InventoryID FROM tblInventory WHERE Description='Item 4'"));
    select(fixed);
    EXPECT_TRUE(text("txtInputDepreciator")->text().isEmpty());
    EXPECT_FALSE(text("txtInputUsefulLife")->isHidden());
    text("txtInputValue")->setText(QStringLiteral("2000"));
    // The number of dialogs before the update. If it is unchanged afterwards, the empty rate box
    // of a fixed-amount item was not treated as a missing entry.
    const int asked = dialogs->count();
    page->cmdUpdate_Click();
    EXPECT_EQ(dialogs->count(), asked) << messages().join(QLatin1Char('\n')).toStdString();
    // The amount is worked out again from the new value and the unchanged life: 2000 / 10 = 200.
    EXPECT_NEAR(firstRow(QStringLiteral("SELECT Depreciator FROM tblInventory WHERE InventoryID=?"), {fixed}).value(0).toDouble(), 200, 1e-9);
    select(rated);
    EXPECT_EQ(text("txtInputDepreciator")->text(), QStringLiteral("15"));
    EXPECT_FALSE(text("txtInputDepreciator")->isHidden());
    // Changed behind the page's back and selected again without a reload of the list, so this also
    // shows that selecting an item reads its record afresh.
    db.RunCommand(QStringLiteral("UPDATE tblInventory SET Depreciator=0 WHERE InventoryID=?"), {rated});
    select(rated);
    EXPECT_TRUE(text("txtInputDepreciator")->text().isEmpty());
}

// Spaces and an empty text are refused by two different checks with different messages, so both
// are tried. The count at the end shows that neither attempt left a row behind.
TEST_F(InventoryTest, ABlankOrEmptyDescriptionIsRefused)
{
    reshow();
    newItem(QStringLiteral("   "));
    page->cmdEnter_Click();
    EXPECT_EQ(messages().last(), QStringLiteral("Invalid value entered|The Inventory name cannot be blank!"));
    newItem(QString());
    page->cmdEnter_Click();
    EXPECT_TRUE(messages().last().endsWith(QStringLiteral("The indicated field cannot be empty.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblInventory")), 0);
}

TEST_F(InventoryTest, LocationsRoomsAndNewContacts)
{
    const int home = addProperty(QStringLiteral("Mill House"));
    addProperty(QStringLiteral("Elm Cottage"));
    reshow();
    newItem(QStringLiteral("Kettle"));
    // An index of -1 together with an empty text is the state of an editable box with no location
    // chosen. Clearing just one of them could leave a location behind.
    box("cmbInputLocation")->setCurrentIndex(-1);
    box("cmbInputLocation")->setEditText(QString());
    box("cmbInputRoom")->setEditText(QStringLiteral("Boot room"));
    // No contact of this name exists yet, so saving the item has to create one and store its new
    // id. The warranty provider is left empty and must be stored as 0 without a contact being
    // made.
    box("cmbPurchasedFrom")->setEditText(QStringLiteral("Acme Ltd"));
    page->cmdEnter_Click();
    const QVariantList r = firstRow(QStringLiteral("SELECT InventoryID, PropertyID, Room, PurchasedFromID, WarrantyProviderID FROM tblInventory"));
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[1].toInt(), 0) << "no location is stored as 0";
    EXPECT_EQ(r[2].toString(), QStringLiteral("Boot room"));
    const int acme = count(QStringLiteral("SELECT ContactID FROM tblContacts WHERE DisplayName='Acme Ltd'"));
    EXPECT_GT(acme, 0);
    EXPECT_EQ(r[3].toInt(), acme);
    EXPECT_EQ(r[4].toInt(), 0);
    // Loading the item back shows that the typed room is offered again and that the contact id is
    // turned back into its name.
    select(r[0].toInt());
    EXPECT_EQ(box("cmbInputRoom")->currentText(), QStringLiteral("Boot room"));
    EXPECT_EQ(box("cmbPurchasedFrom")->currentText(), QStringLiteral("Acme Ltd"));

    // Clearing under a property filter preselects that property.
    QComboBox* filter = box("cmbFilterProperty");
    filter->setCurrentIndex(filter->findData(home));
    // Cancel clears the input boxes, and the location is then set from the active filter and not
    // left empty.
    page->cmdCancel_Click();
    EXPECT_EQ(box("cmbInputLocation")->currentData().toInt(), home);
    filter->setEditText(QString());
    // Setting the edit text does not choose an entry, so the handler is called directly to make
    // the page notice the emptied filter. With no filter active, Cancel leaves the location
    // without a choice.
    page->cmbFilterProperty_Click();
    page->cmdCancel_Click();
    EXPECT_EQ(box("cmbInputLocation")->currentIndex(), -1);
}

// With the fixture's rates the total is 100 + 100 × 0.8 = £180.00. The rug's currency id 9999 has
// no rate, so its 50 adds nothing, while the item itself must still be listed.
TEST_F(InventoryTest, ValuesInTheirOwnCurrencyAndTheTotalInTheHomeCurrency)
{
    reshow();
    // An empty list still shows a formatted zero in the home currency, not a blank.
    EXPECT_EQ(page->TotalText(), QStringLiteral("£0.00"));
    const int pound = addItem(QStringLiteral("Sofa"), 100, gbp);
    const int dollar = addItem(QStringLiteral("Lamp"), 100, usd);
    const int unknown = addItem(QStringLiteral("Rug"), 50, 9999);
    reshow();
    // Finds the cell by item id and column key, so the checks do not depend on the sort order or
    // on where a column stands.
    auto cell = [this](int id, const char* key) {
        return page->Model()->CellText(page->Model()->RowOfItem(id), InventoryListModel::ColumnOfKey(QLatin1String(key)));
    };
    EXPECT_EQ(cell(pound, "VALUE"), QStringLiteral("£100.00"));
    EXPECT_EQ(cell(dollar, "VALUE"), QStringLiteral("$100.00"));
    EXPECT_GE(page->Model()->RowOfItem(unknown), 0) << "listed, adds nothing";
    EXPECT_EQ(page->TotalText(), QStringLiteral("£180.00"));
    EXPECT_EQ(cell(pound, "REGSCOMPLIANT"), QStringLiteral("False"));
}

TEST_F(InventoryTest, FiltersSearchOrderAndSorting)
{
    // Mill House is added first and so gets the lower id. The default order goes by that id, not
    // by the name, which would put Elm Cottage first.
    const int p = addProperty(QStringLiteral("Mill House"));
    const int q = addProperty(QStringLiteral("Elm Cottage"));
    addItem(QStringLiteral("Baby cot's mattress"), 30, gbp, p);
    addItem(QStringLiteral("Armchair"), 200, gbp, p);
    addItem(QStringLiteral("Wardrobe"), 90, gbp, q);
    addItem(QStringLiteral("Ladder"), 40, gbp, 0);
    reshow();
    // The ladder leads because its property id is 0. Within Mill House, Armchair comes before Baby
    // cot's mattress although it was added later.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Ladder"), QStringLiteral("Armchair"), QStringLiteral("Baby cot's mattress"),
                                     QStringLiteral("Wardrobe")}))
        << "by property id, then description";
    QComboBox* filter = box("cmbFilterProperty");
    EXPECT_EQ(filter->currentText(), QStringLiteral("[Show all items]"));
    filter->setCurrentIndex(filter->findData(p));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Armchair"), QStringLiteral("Baby cot's mattress")}));
    // The total follows the rows shown: 30 + 200 = 230 under the filter, then 30 once the search
    // narrows it further.
    EXPECT_EQ(page->TotalText(), QStringLiteral("£230.00"));
    // The apostrophe would end a string literal if the text were pasted into the SQL unescaped.
    // The search works within the property filter and does not replace it.
    page->Search(QStringLiteral("cot's"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Baby cot's mattress")});
    EXPECT_EQ(page->TotalText(), QStringLiteral("£30.00"));
    // "%" and "_" are looked for as typed; a search longer than any description finds nothing, quietly.
    for (const QString& typed : {QStringLiteral("%"), QStringLiteral("_"), QString(70000, QLatin1Char('a'))}) {
        // As LIKE wildcards, "%" and "_" would match the descriptions here, so an empty list
        // proves they are taken literally. The long text is beyond SQLite's default limit of 50000
        // bytes for a LIKE pattern, which would otherwise end in an error.
        page->Search(typed);
        EXPECT_TRUE(listed().isEmpty()) << typed.left(10).toStdString();
    }
    // An empty list could also come from a failed query, so the log is checked for an SQL error
    // about the pattern.
    EXPECT_FALSE(errorLogLines().join(QLatin1Char('\n')).contains(QStringLiteral("LIKE")));
    // Puts the narrower search back, so that the add and the delete below start with both a search
    // and a property filter active.
    page->Search(QStringLiteral("cot's"));

    // Enter keeps the filter; a delete resets it.
    newItem(QStringLiteral("Mirror"));
    // The mirror goes into the filtered property, so it belongs to the list the page keeps showing
    // after Enter.
    box("cmbInputLocation")->setCurrentIndex(box("cmbInputLocation")->findData(p));
    page->cmdEnter_Click();
    EXPECT_EQ(filter->currentData().toInt(), p);
    EXPECT_EQ(filter->currentText(), QStringLiteral("Mill House"));
    const int mirror = count(QStringLiteral("SELECT InventoryID FROM tblInventory WHERE Description='Mirror'"));
    select(mirror);
    // Queues the answer to the confirmation question before it is asked. With 6 the delete goes
    // ahead and returns 0.
    dialogs->push(6);
    EXPECT_EQ(page->DeleteInventory(), 0);
    EXPECT_EQ(filter->currentText(), QStringLiteral("[Show all items]"));
    // Four rows are back, the five items less the mirror, so the delete has cleared the search as
    // well as the property filter.
    EXPECT_EQ(listed().size(), 4);

    // An emptied filter shows everything.
    filter->setCurrentIndex(filter->findData(q));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Wardrobe")});
    filter->setEditText(QString());
    page->cmbFilterProperty_Click();
    EXPECT_EQ(filter->currentText(), QStringLiteral("[Show all items]"));
    EXPECT_EQ(listed().size(), 4);

    // The Value header sorts by the money text; twice reverses.
    const int valueColumn = InventoryListModel::ColumnOfKey(QStringLiteral("VALUE"));
    // The four values differ, so there are no ties and the second click must give the exact
    // reverse of the first.
    page->List()->header()->sectionClicked(valueColumn);
    const QStringList first = listed();
    page->List()->header()->sectionClicked(valueColumn);
    QStringList reversed = listed();
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(first, reversed);
    const QStringList second = listed();
    // The reload is compared with the order after the second click, so the direction has to
    // survive as well as the column.
    page->RefreshData();
    EXPECT_EQ(listed(), second) << "a reload keeps the sort";
}

TEST_F(InventoryTest, TheSilentDeleteTakesThePicturesUnlessRolledBack)
{
    QDir(folder()).mkpath(QStringLiteral("Images"));
    // Makes both halves of a picture: the file in the Images folder and the tblImages row that
    // ties it to the item by association type 3. The delete has to deal with both, and the tests
    // check them separately.
    auto picture = [this](const QString& name, int item) {
        QFile f(folder() + QStringLiteral("/Images/") + name);
        f.open(QIODevice::WriteOnly);
        f.write("jpg");
        f.close();
        db.RunCommand(QStringLiteral("INSERT INTO tblImages (AssociationType, AssociationID, ImageItemPath) VALUES (3, ?, ?)"), {item, name});
    };
    const int kept = addItem(QStringLiteral("Fridge"), 100, gbp);
    const int gone = addItem(QStringLiteral("Freezer"), 100, gbp);
    picture(QStringLiteral("fridge.jpg"), kept);
    picture(QStringLiteral("freezer.jpg"), gone);
    reshow();

    // Inside a transaction that is rolled back, rows and files stay.
    ASSERT_EQ(db.BeginTrans(), 0);
    // The delete itself reports success. A rollback can bring back the rows but not a removed
    // file, so the file must not be touched while the transaction is still open.
    EXPECT_EQ(page->DeleteInventory(kept, true), 0);
    db.RollbackTrans();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblInventory WHERE InventoryID=?"), {kept}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblImages WHERE AssociationType=3 AND AssociationID=?"), {kept}), 1);
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/Images/fridge.jpg")));

    const int asked = dialogs->count();
    // The same call outside a transaction takes the item, its picture row and its file at once.
    // The fridge's file must stay, which shows that the removal is limited to the deleted item.
    EXPECT_EQ(page->DeleteInventory(gone, true), 0);
    EXPECT_EQ(dialogs->count(), asked) << "silent: no question";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblInventory WHERE InventoryID=?"), {gone}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblImages WHERE AssociationType=3 AND AssociationID=?"), {gone}), 0);
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/Images/freezer.jpg")));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/Images/fridge.jpg")));

    // With no id and nothing selected, the call returns 2 and gives the same message as the side
    // bar link.
    EXPECT_EQ(page->DeleteInventory(), 2);
    EXPECT_EQ(messages().last(), QStringLiteral("The request could not be completed|Please select the inventory item to delete first!"));
    select(kept);
    // The queued 7 declines the question. The delete then returns 4, which tells a refusal by the
    // user from the 2 for a delete that could not be done.
    dialogs->push(7);
    EXPECT_EQ(page->DeleteInventory(), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblInventory WHERE InventoryID=?"), {kept}), 1);

    // A delete the file refuses keeps the row and its pictures and is reported, not announced.
    const int refused = addItem(QStringLiteral("Boiler"), 100, gbp);
    picture(QStringLiteral("boiler.jpg"), refused);
    ASSERT_EQ(db.RunCommand(QStringLiteral("CREATE TRIGGER keepBoiler BEFORE DELETE ON tblInventory WHEN old.Description='Boiler' "
                                           "BEGIN SELECT RAISE(ABORT, 'kept'); END")),
              0);
    calls().clear();
    // The silent flag suppresses the question but not the error: the failure still returns 2 and
    // puts up a message naming the function and the form.
    EXPECT_EQ(page->DeleteInventory(refused, true), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblImages WHERE AssociationType=3 AND AssociationID=?"), {refused}), 1);
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/Images/boiler.jpg")));
    EXPECT_TRUE(messages().last().contains(QStringLiteral("A problem occurred in delete function in form frmUserInventory")))
        << messages().last().toStdString();

    // On a hidden page the silent delete only marks the page stale.
    show(QStringLiteral("Contacts"));
    // Activating clears a stale mark left by the steps above, and the assertion makes sure of it.
    // A mark found after the next delete can then come from that delete alone.
    page->Form_Activate();
    ASSERT_FALSE(page->IsStale());
    EXPECT_EQ(page->DeleteInventory(kept, true), 0);
    EXPECT_TRUE(page->IsStale());
}

TEST_F(InventoryTest, ThePictureBrowserOpensOnceThenSelectsTheItem)
{
    const int id = addItem(QStringLiteral("Cooker"), 100, gbp);
    reshow();
    // Loads the item first, as the id passed to the browser is that of the loaded item.
    select(id);
    emit ctl<vbuFlatTextButton>(QStringLiteral("cmdSetPicture"))->Click();
    ASSERT_EQ(FakeBrowser::made, 1);
    auto* browser = qobject_cast<FakeBrowser*>(gImageBrowser);
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->db, &db);
    // The first click creates the browser, gives it the database and opens its window on the item
    // with Display, with no SelectContainer call besides.
    EXPECT_EQ(FakeBrowser::log, QStringList{QStringLiteral("Display(%1,INVE)").arg(id)});
    // The other button shares the same browser. Its window is already open, so the page sends
    // SelectContainer and the count of constructions stays at 1.
    emit ctl<vbuFlatTextButton>(QStringLiteral("cmdLaunchImageBrowser"))->Click();
    EXPECT_EQ(FakeBrowser::made, 1);
    EXPECT_EQ(FakeBrowser::log.last(), QStringLiteral("SelectContainer(%1,INVE)").arg(id));
    // No item loaded: the browser cannot select one; logged, nothing else happens.
    page->cmdCancel_Click();
    // With no item loaded the page passes id 0 and the fake raises an error. The page has to catch
    // it and write it to the log, and the browser stays in use.
    emit ctl<vbuFlatTextButton>(QStringLiteral("cmdSetPicture"))->Click();
    EXPECT_EQ(FakeBrowser::log.last(), QStringLiteral("SelectContainer(0,INVE)"));
    EXPECT_EQ(FakeBrowser::made, 1);
    EXPECT_TRUE(errorLogLines().join(QLatin1Char('\n')).contains(QStringLiteral("could not show inventory item 0")));
}

TEST_F(InventoryTest, PrintsTheListAndItsTotal)
{
    // The PDF is read back with an external tool, so the test is skipped where that tool is not
    // installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    addItem(QStringLiteral("Dishwasher"), 250, gbp);
    reshow();
    const QString pdf = folder() + QStringLiteral("/inventory.pdf");
    // Answers the print dialog with an output file, so the page prints to a PDF the test can read.
    dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
    EXPECT_EQ(page->PrintUserForm(), 0);
    QProcess p;
    // The -layout option keeps the text in its printed arrangement, and the final "-" sends it to
    // standard output instead of a file.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished());
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // The date comes from the program's own clock, which a test may have fixed, and in the long
    // format of the default locale, so the check holds on any day and for any locale.
    const QString title = QStringLiteral("Inventory Items as at ") + QLocale().toString(qm::Clock::today(), QLocale::LongFormat);
    EXPECT_TRUE(out.simplified().contains(title)) << out.toStdString();
    // The line holds two spaces before the total; the PDF's text comes back with one.
    EXPECT_TRUE(out.simplified().contains(QStringLiteral("Total value of all items: £250.00"))) << out.toStdString();
    EXPECT_LT(out.indexOf(QStringLiteral("Dishwasher")), out.indexOf(QStringLiteral("Total value")));

    const QString cancelled = folder() + QStringLiteral("/none.pdf");
    dialogs->pushCancel();
    // Cancelling the dialog is not an error, so the result is 0 just as for a finished print.
    EXPECT_EQ(page->PrintUserForm(), 0);
    EXPECT_FALSE(QFile::exists(cancelled));
}

TEST_F(InventoryTest, ChangeSignalsReloadAHiddenPageOnlyWhenShown)
{
    reshow();
    // Both codes have to cause a reload: INVE for the items themselves and PROP for the properties
    // they belong to.
    for (const char* code : {"INVE", "PROP"}) {
        show(QStringLiteral("Contacts"));
        addItem(QStringLiteral("Item %1").arg(QLatin1String(code)), 1, gbp);
        // The row count before the signal, without the item just added, since the hidden page has
        // not read the table again.
        const int before = page->Model()->rowCount();
        window->NotifyOfUpdate(QLatin1String(code));
        // The signal leaves a hidden page's rows alone. The reload is put off until the page is
        // shown, where the count goes up by one.
        EXPECT_EQ(page->Model()->rowCount(), before) << code;
        show(QStringLiteral("Inventory"));
        EXPECT_EQ(page->Model()->rowCount(), before + 1) << code;
        addItem(QStringLiteral("Visible %1").arg(QLatin1String(code)), 1, gbp);
        window->NotifyOfUpdate(QLatin1String(code));
        // A visible page reloads on the signal itself, with no activation in between, which brings
        // the count to two above the start.
        EXPECT_EQ(page->Model()->rowCount(), before + 2) << code;
    }
}

} // namespace
} // namespace qm::inventory::test

#include "test_frmuserinventory.moc"
