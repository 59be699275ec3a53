// Reports, letters' data and imports as a new user meets them in the real main window on the sample file: the
// price history never leaves an old chart on the screen, Enter on an unknown owner runs the owner's check, a
// property added without a tenant reads as vacant, the getting-started wizard keeps the owner's name parts, a
// bank name is never cut, "Enter more records" starts from the defaults, a cancelled inventory import says so,
// the journal's category question speaks of the entry, and the report browser marks the report on show.
#include "realwindowfixture.h"

#include "charts/qmchart.h"
#include "clsadoaccess.h"
#include "controls/datepicker.h"
#include "controls/vbuflattextbutton.h"
#include "home/frmnavbarreports.h"
#include "settings/appstate.h"
#include "settings/settings.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QScreen>
#include <QStandardItemModel>
#include <QTabWidget>

namespace {

class ReportsAsMet : public qm::test::RealWindowTest {
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        startProgram({1024, 700});
    }

    QWidget* report() const { return page() ? page()->findChild<QWidget*>(QStringLiteral("REPORT")) : nullptr; }
    template <typename T = QWidget> T* onPage(const char* name, int index = -1) const
    {
        for (T* w : page()->findChildren<T*>(QLatin1String(name)))
            if (index < 0 || w->property("Index").toInt() == index)
                return w;
        return nullptr;
    }
    template <typename T = QWidget> static T* in(QWidget* root, const char* name, int index = -1)
    {
        for (T* w : root->findChildren<T*>(QLatin1String(name)))
            if (index < 0 || w->property("Index").toInt() == index)
                return w;
        return nullptr;
    }
    void menu(const char* name)
    {
        QAction* action = main()->MenuAction(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        settle();
    }
    // The entry with that text chosen in a drop-down list with the keys, as a user does: Home, then Down to it.
    static void choose(QComboBox* list, const QString& text)
    {
        ASSERT_NE(list, nullptr);
        const int target = list->findText(text);
        ASSERT_GE(target, 0) << text.toStdString();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < target; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        settle();
        ASSERT_EQ(list->currentText(), text);
    }
    // A date typed into a picker: a click at the start of its text, then the keys.
    void typeDate(QDateTimeEdit* picker, const QString& keys)
    {
        ASSERT_NE(picker, nullptr);
        auto* edit = picker->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        clickOn(edit, QPoint(3, edit->height() / 2));
        typeKeys(keys);
    }
    // The part of the screen (the window's painted picture) that the widget covers.
    QImage onScreen(QWidget* w) const
    {
        settle();
        const QPoint at = w->mapTo(main(), QPoint(0, 0));
        return main()->screen()->grabWindow(main()->winId(), at.x(), at.y(), w->width(), w->height()).toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The share of pixels where the screen differs from what the widget paints now.
    double staleShare(QWidget* w) const
    {
        const QImage shown = onScreen(w);
        const QImage now = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (shown.size() != now.size())
            return 1.0;
        qint64 differing = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                if (shown.pixel(x, y) != now.pixel(x, y))
                    ++differing;
        return double(differing) / double(now.width() * now.height());
    }
    // A wizard's navigation button ("Next >" is 3, "Finish" 4), clicked.
    void nav(QWidget* wizard, int button)
    {
        auto* b = in<vbuFlatTextButton>(wizard, "cmdNav", button);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled()) << "navigation button " << button;
        clickOn(b);
        // The wizard sets itself on top again, which leaves no window active offscreen; a desktop keeps it so.
        if (wizard->isVisible())
            activate(wizard);
    }
    static void activate(QWidget* w)
    {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, 2000)) << w->objectName().toStdString();
        settle();
    }
    // The open window of that name, made the active one (where the keys go).
    static QWidget* window(const QString& name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) {
                activate(w);
                return w;
            }
        return nullptr;
    }
    static QVariant value(const QString& sql, const QVariantList& params = {})
    {
        QVariant v;
        EXPECT_EQ(gDBAccess->GetField(QStringLiteral("v"), v, QString(), sql, params), 0) << sql.toStdString();
        return v;
    }
};

// A date range that leaves fewer than two valuations shows "No data to display!" on the screen, not the
// chart drawn before, also after a choice of another holding.
TEST_F(ReportsAsMet, PriceHistoryWithTooFewValuationsShowsTheMessageNotTheOldChart)
{
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Reports"));
    clickSideBarLink(QStringLiteral("Price History"));
    ASSERT_NE(report(), nullptr);
    auto* chart = in<qm::QmChart>(report(), "chtPrice");
    auto* noData = in<QLabel>(report(), "lblNoData");
    QWidget* area = in(report(), "fraChart");
    ASSERT_TRUE(chart && noData && area);
    choose(in<QComboBox>(report(), "cmbProperty"), QStringLiteral("27 Station Approach"));
    ASSERT_TRUE(chart->isVisible()) << "the sample's property has valuations";
    ASSERT_GT(chart->RowCount(), 1);
    EXPECT_LT(staleShare(area), 0.01);

    typeDate(in<QDateTimeEdit>(report(), "dtFrom"), QStringLiteral("01/01/2090"));
    pressKey(Qt::Key_Return); // the typed date is taken
    EXPECT_FALSE(chart->isVisible());
    EXPECT_TRUE(noData->isVisible());
    EXPECT_LT(staleShare(area), 0.01) << "the old chart is still on the screen";

    clickOn(in(report(), "optItem1", 1));
    choose(in<QComboBox>(report(), "cmbAsset"), QStringLiteral("Stocks and shares ISA"));
    EXPECT_EQ(in<QLabel>(report(), "lblTitle")->text(), QStringLiteral("Price History for Stocks and shares ISA"));
    EXPECT_FALSE(chart->isVisible());
    EXPECT_LT(staleShare(area), 0.01) << "the old chart shows under another holding's title";
}

// Enter on an owner the list does not hold runs the owner's check: the message, then no rows.
TEST_F(ReportsAsMet, ProfitAndLossOwnerConfirmedWithEnterIsChecked)
{
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Reports"));
    clickSideBarLink(QStringLiteral("Profit & Loss Sheet"));
    ASSERT_NE(report(), nullptr);
    auto* owner = in<QComboBox>(report(), "cmbContacts");
    ASSERT_NE(owner, nullptr);
    clickOn(owner, QPoint(8, owner->height() / 2));
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeKeys(QStringLiteral("Nobody Known"));
    const int before = dialogs->count();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(dialogs->count(), before + 1) << "Enter ran no check";
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Error in TGet 0"));
    QStringList shown;
    for (auto* view : report()->findChildren<QAbstractItemView*>())
        if (view->isVisible() && view->model())
            for (int r = 0; r < view->model()->rowCount(); ++r)
                for (int c = 0; c < view->model()->columnCount(); ++c)
                    if (const QString text = view->model()->index(r, c).data().toString(); !text.isEmpty())
                        shown << text;
    EXPECT_TRUE(shown.contains(QStringLiteral("No information to display."))) << shown.join('|').toStdString();

    // A listed owner typed and confirmed asks nothing.
    const QString listed = owner->itemText(0);
    ASSERT_FALSE(listed.isEmpty());
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeKeys(listed);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(dialogs->count(), before + 1);
    EXPECT_EQ(owner->currentIndex(), 0);
}

// A property added in the asset register with no tenant reads "Current Tenant: <Vacant>" in its summary.
TEST_F(ReportsAsMet, PropertyAddedWithoutATenantIsVacantInItsSummary)
{
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Assets"));
    clickSideBarLink(QStringLiteral("Add new asset"));
    clickOn(onPage("txtInputName"));
    typeKeys(QStringLiteral("14 Quay Street"));
    clickOn(onPage("txtInputPurchaseCost"));
    typeKeys(QStringLiteral("150000"));
    clickOn(onPage("cmdEnter", 0));
    const int id = value(QStringLiteral("SELECT PropertyID AS v FROM tblProperties WHERE PropertyName='14 Quay Street'")).toInt();
    ASSERT_GT(id, 0) << "the property was not added";
    // Its current agreement, active from today, names nobody.
    EXPECT_EQ(value(QStringLiteral("SELECT IFNULL(Signatory1ContactID,0) AS v FROM tblAgreements WHERE PropertyID=? AND Filed=0"), {id})
                  .toInt(),
              0);

    clickToolbar(QStringLiteral("Reports"));
    clickSideBarLink(QStringLiteral("Property Summary"));
    ASSERT_NE(report(), nullptr);
    choose(in<QComboBox>(report(), "cmbProperty"), QStringLiteral("14 Quay Street"));
    auto* tenant = in<QLabel>(report(), "lblCurrentTenant");
    ASSERT_NE(tenant, nullptr);
    EXPECT_EQ(tenant->text(), QStringLiteral("Current Tenant: <Vacant>"));
}

// The getting-started wizard keeps the owner's first and last name on the owner's contact.
TEST_F(ReportsAsMet, GettingStartedKeepsTheOwnersNameParts)
{
    clickToolbar(QStringLiteral("Home"));
    menu("mnuWizardGettingStarted");
    QWidget* wizard = window(QStringLiteral("frmWizardGettingStarted"));
    ASSERT_NE(wizard, nullptr);
    nav(wizard, 3);
    clickOn(in(wizard, "txtInputFirstName"));
    typeKeys(QStringLiteral("Harriet"));
    clickOn(in(wizard, "txtInputLastName"));
    typeKeys(QStringLiteral("Vane"));
    nav(wizard, 3);
    const int id = value(QStringLiteral("SELECT ContactID AS v FROM tblContacts WHERE DisplayName='Harriet Vane'")).toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(gDefaultOwnerID, id);
    EXPECT_EQ(value(QStringLiteral("SELECT FirstName AS v FROM tblContacts WHERE ContactID=?"), {id}).toString(), "Harriet");
    EXPECT_EQ(value(QStringLiteral("SELECT LastName AS v FROM tblContacts WHERE ContactID=?"), {id}).toString(), "Vane");
    wizard->close();
    settle();
}

// A bank name longer than the data file keeps is refused with a message, never cut; a shorter one is kept.
TEST_F(ReportsAsMet, ABankNameTooLongIsRefusedNotCut)
{
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Contacts"));
    auto* list = onPage<QTreeView>("lstContacts");
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->model()->rowCount(), 0);
    clickOn(list->viewport(), list->visualRect(list->model()->index(0, 1)).center());
    auto* name = onPage<QLineEdit>("txtInputName");
    const QString contact = name->text();
    ASSERT_FALSE(contact.isEmpty());
    auto* tabs = onPage<QTabWidget>("tabInputSelection");
    ASSERT_NE(tabs, nullptr);
    QTabBar* bar = tabs->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == QLatin1String("Financial"))
            clickOn(bar, bar->tabRect(i).center());
    auto* bank = onPage<QLineEdit>("txtInputBankName");
    clickOn(bank);
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeKeys(QStringLiteral("Nationwide Building Society"));
    EXPECT_EQ(bank->text(), QStringLiteral("Nationwide Building Society")) << "typing was cut";
    const QVariant stored = value(QStringLiteral("SELECT BankName AS v FROM tblContacts WHERE DisplayName=?"), {contact});
    const int before = dialogs->count();
    clickOn(onPage("cmdUpdate", tabs->currentIndex()));
    ASSERT_EQ(dialogs->count(), before + 1);
    EXPECT_EQ(dialogs->last().text,
              QStringLiteral("The bank name is too long: the data file keeps at most 20 characters of it. Please shorten it."));
    EXPECT_EQ(value(QStringLiteral("SELECT BankName AS v FROM tblContacts WHERE DisplayName=?"), {contact}), stored);
    EXPECT_EQ(QApplication::focusWidget(), bank);

    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeKeys(QStringLiteral("Nationwide BS"));
    clickOn(onPage("cmdUpdate", tabs->currentIndex()));
    EXPECT_EQ(dialogs->count(), before + 1);
    EXPECT_EQ(value(QStringLiteral("SELECT BankName AS v FROM tblContacts WHERE DisplayName=?"), {contact}).toString(),
              QStringLiteral("Nationwide BS"));
}

// "Enter more records" starts the next property from the defaults: property type, garden, "Skip this step".
TEST_F(ReportsAsMet, EnterMoreRecordsStartsFromTheDefaults)
{
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Assets"));
    menu("mnuWizardsAddProperty");
    QWidget* wizard = window(QStringLiteral("frmWizardAddProperty"));
    ASSERT_NE(wizard, nullptr);
    auto* type = in<QComboBox>(wizard, "cmbInputPropertyType");
    auto* garden = in<QCheckBox>(wizard, "chkInputGarden");
    auto* skip = in<QCheckBox>(wizard, "chkSkip");
    ASSERT_TRUE(type && garden && skip);
    const int defaultType = type->currentIndex();
    nav(wizard, 3); // the name
    clickOn(in(wizard, "txtInputName"));
    typeKeys(QStringLiteral("3 Mill Lane"));
    nav(wizard, 3); // acquisition
    nav(wizard, 3); // address
    nav(wizard, 3); // additional details
    choose(type, type->itemText(defaultType == 0 ? 1 : 0));
    clickOn(garden, QPoint(8, garden->height() / 2));
    ASSERT_TRUE(garden->isChecked());
    nav(wizard, 3); // due dates
    clickOn(skip, QPoint(8, skip->height() / 2));
    ASSERT_TRUE(skip->isChecked());
    nav(wizard, 3); // insurance
    nav(wizard, 3); // values
    clickOn(in(wizard, "txtInputPurchaseCost"));
    typeKeys(QStringLiteral("120000"));
    nav(wizard, 3); // income and expenses
    nav(wizard, 3); // notes
    nav(wizard, 3); // ready
    nav(wizard, 3); // added: the tenancy agreement
    QWidget* later = in(wizard, "optInputAgreements", 2);
    clickOn(later, QPoint(8, later->height() / 2));
    ASSERT_TRUE(in<QRadioButton>(wizard, "optInputAgreements", 2)->isChecked());
    nav(wizard, 3); // finished
    EXPECT_GT(value(QStringLiteral("SELECT COUNT(*) AS v FROM tblProperties WHERE PropertyName='3 Mill Lane'")).toInt(), 0);
    QWidget* more = in(wizard, "optInputRepeat", 2);
    clickOn(more, QPoint(8, more->height() / 2));
    ASSERT_TRUE(in<QRadioButton>(wizard, "optInputRepeat", 2)->isChecked());
    nav(wizard, 4);

    ASSERT_TRUE(wizard->isVisible());
    EXPECT_EQ(type->currentIndex(), defaultType);
    EXPECT_FALSE(garden->isChecked());
    EXPECT_FALSE(skip->isChecked());
    for (const char* due : {"txtInputFireCompliantDate", "txtInputGasCompliantDate"})
        EXPECT_TRUE(in(wizard, due)->isEnabledTo(in(wizard, due)->parentWidget())) << due; // its step is not on show
    EXPECT_TRUE(in<QRadioButton>(wizard, "optInputAgreements", 1)->isChecked());
    EXPECT_TRUE(in<QLineEdit>(wizard, "txtInputName")->text().isEmpty());
    wizard->close();
    settle();
}

// File > Import Inventory > "Import from CSV file..." cancelled says so; the journal's category question speaks
// of the journal entry.
TEST_F(ReportsAsMet, CancelledInventoryImportAndTheJournalsCategoryQuestion)
{
    clickToolbar(QStringLiteral("Home"));
    dialogs->pushCancel();
    const int before = dialogs->count();
    menu("mnuImportInventoryTextFile");
    ASSERT_EQ(dialogs->count(), before + 2);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Import Inventory"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("The import was cancelled; no inventory items were imported."));

    clickToolbar(QStringLiteral("Journal"));
    clickSideBarLink(QStringLiteral("Add new item"));
    auto* category = onPage<QComboBox>("cmbInputCategory");
    ASSERT_NE(category, nullptr);
    clickOn(category, QPoint(8, category->height() / 2));
    typeKeys(QStringLiteral("Boiler visits"));
    dialogs->push(7);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("New category?"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("You have used a previously unknown category for this journal entry.\r\n\r\n"
                                                   "Add this category to the database for future use (it will be available in "
                                                   "dropdown list)?"));
}

// "Get your loans reviewed" opens "Review your loans", and the report browser marks that report.
TEST_F(ReportsAsMet, TheReportBrowserMarksTheReportOpenedFromTheLoans)
{
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Reports"));
    clickSideBarLink(QStringLiteral("Price History"));
    clickToolbar(QStringLiteral("Loans"));
    clickSideBarLink(QStringLiteral("Get your loans reviewed"));
    ASSERT_EQ(main()->GetActiveUserForm(), QStringLiteral("Reports"));
    ASSERT_NE(report(), nullptr);
    auto* browser = qobject_cast<frmNavbarReports*>(sideBar());
    ASSERT_NE(browser, nullptr);
    const QModelIndex current = browser->tvwReportBrowser()->currentIndex();
    EXPECT_EQ(current.data().toString(), QStringLiteral("Review your loans"));
    const QModelIndexList chosen = browser->tvwReportBrowser()->selectionModel()->selectedIndexes();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first(), current);
}

} // namespace
