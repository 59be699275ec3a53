// The asset register's tools and side bar in a loaded main window: the keys register, the tenant search,
// revaluing from the register, printing the register, the picture browser and every side-bar link.
#include "registerfixture.h"

#include "clsibr.h"
#include "clsrevalbyregion.h"
#include "documentservices.h"
#include "factory.h"
#include "properties/frmkeys.h"
#include "properties/frmnavbarassets.h"
#include "properties/frmtenantpropertysearch.h"
#include "sections/sectionfactory.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTreeView>
#include <QWindow>

namespace qm::properties::test {
namespace {

// This is the section key that show(), NavBar() and GetActiveUserForm() work with. The page's own
// title reads "Properties & Assets", with an ampersand, so the two strings are not interchangeable
// in checks.
const QString kRegister = QStringLiteral("Properties and Assets");

// ---- Stand-ins of the components the side bar and the register reach by name ----

// The transaction register, report page and schedule page as the side bar calls them.
class CommandPage : public RecordingPage {
    Q_OBJECT
public:
    using RecordingPage::RecordingPage;
    // Calls are logged as text in the form key:method(arguments), and the tests compare whole
    // strings. For account 50 on the Transactions page the entry is
    // "Transactions:SetDisplayedAccount(50)", so a change to the format here must be matched in
    // the expectations.
    Q_INVOKABLE void SetDisplayedAccount(int AccountID) { calls() << SectionKey() + QStringLiteral(":SetDisplayedAccount(%1)").arg(AccountID); }
    // The arguments are substituted in order, and a double of 0 prints as plain "0". A call with
    // category 2, the maintenance note and direction 3 is therefore logged as (0,2,0,0,0,<details
    // of work done>,3), and empty notes leave two commas side by side.
    Q_INVOKABLE void AddNewWithPreset(int Payee, int Category, int SubCategory, double Amount, double VAT, const QString& Notes, int Direction)
    {
        calls() << SectionKey() + QStringLiteral(":AddNewWithPreset(%1,%2,%3,%4,%5,%6,%7)")
                                      .arg(Payee)
                                      .arg(Category)
                                      .arg(SubCategory)
                                      .arg(Amount)
                                      .arg(VAT)
                                      .arg(Notes)
                                      .arg(Direction);
    }
    Q_INVOKABLE void ShowReport() { calls() << SectionKey() + QStringLiteral(":ShowReport"); }
    // Of the parameter map only TransAccountID reaches the log, and a missing entry would be
    // logged as 0. Returning true tells the caller that the report opened.
    Q_INVOKABLE bool OpenInternalReport(const QString& report, const QVariantMap& parameters, const QString& title)
    {
        calls() << SectionKey() + QStringLiteral(":OpenInternalReport(%1,%2,%3)").arg(report).arg(parameters.value("TransAccountID").toInt()).arg(title);
        return true;
    }
    Q_INVOKABLE void SetView(const QString& TabKey) { calls() << SectionKey() + QStringLiteral(":SetView(%1)").arg(TabKey); }
    Q_INVOKABLE void OpenAutoItemEdit(int AutoItemID, int AutoItemType)
    {
        calls() << SectionKey() + QStringLiteral(":OpenAutoItemEdit(%1,%2)").arg(AutoItemID).arg(AutoItemType);
    }
};

// The price-history plug-in's control.
class PriceHistoryStandIn : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // This control is a plain widget without a section key, so it writes the fixed prefix REPORT,
    // the same text as the object name LoadReport gives it.
    Q_INVOKABLE void Navigate(int ID, const QString& IType) { calls() << QStringLiteral("REPORT:Navigate(%1,%2)").arg(ID).arg(IType); }
};

// Adds report loading to the commands it inherits. A price-history link leaves three entries from
// here: LoadReport and ShowReport under "Reports:", and Navigate under "REPORT:".
class ReportsPage : public CommandPage {
    Q_OBJECT
public:
    ReportsPage() : CommandPage(QStringLiteral("Reports")) {}
    Q_INVOKABLE QVariant LoadReport(const QString& ObjectName)
    {
        calls() << QStringLiteral("Reports:LoadReport(%1)").arg(ObjectName);
        // The page becomes the parent and so owns the control. The return value is just 0, so a
        // caller has to find the control among the page's children by its name, REPORT.
        auto* report = new PriceHistoryStandIn(this);
        report->setObjectName(QStringLiteral("REPORT"));
        return 0;
    }
};

// The valuation service's revaluation by region.
class RegionStandIn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* DBAccess MEMBER db)
    Q_PROPERTY(int ItemsRevalued MEMBER itemsRevalued)
public:
    // The signature, including its reference parameters, has to match what the caller invokes by
    // name. A nonzero result also fills the error number and description, while 0 leaves all three
    // error parameters as they came in.
    Q_INVOKABLE int Start(QString& DefaultOnlineUsername, QString& DefaultOnlinePassword, int strCountry, bool Quiet, int& ErrRetVal,
                          QString& ErrRetSrc, QString& ErrRetDesc)
    {
        // Keeps user name and password joined by a slash, so that one comparison proves both
        // arrived and in the right order.
        seenAccount = DefaultOnlineUsername + QLatin1Char('/') + DefaultOnlinePassword;
        // Set before the result is looked at, so the count can be read through the ItemsRevalued
        // property after a failed run too.
        itemsRevalued = nextCount;
        if (nextResult != 0) {
            ErrRetVal = nextResult;
            ErrRetDesc = nextError;
        }
        return nextResult;
    }
    QObject* db = nullptr;
    int itemsRevalued = 0;
    // These are static because the factory creates the object during the click, when the test
    // holds no pointer to it. They keep their values between runs, so a test sets all three before
    // each click.
    static inline int nextResult = 0;
    static inline int nextCount = 0;
    static inline QString nextError;
    static inline QString seenAccount;
};

// The word-processor merge service.
class MergeStandIn : public QObject, public qm::LetterMergeService {
    Q_OBJECT
    Q_INTERFACES(qm::LetterMergeService)
public:
    // Logs the contact, the template and the landlord, the three arguments the test checks.
    // ErrDescription is left untouched and the result is 0.
    int OpenWordDoc(clsADOAccess* db, QObject* ExRate, int ContactID, const QString& DBPath, const QString& TEMPLATEPATH,
                    QString& ErrDescription, const QString& SpecifyTemplate, int LandlordID) override
    {
        calls() << QStringLiteral("merge:OpenWordDoc(%1,%2,%3)").arg(ContactID).arg(SpecifyTemplate).arg(LandlordID);
        return 0;
    }
};

// An image browser whose window cannot open.
class BrokenBrowser : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* DBAccess MEMBER db)
public:
    // Raises the error before anything could be shown. Its text, "Path not found", is what the
    // test expects to find at the end of the error dialog.
    Q_INVOKABLE int Display(int LinkID, const QString& LinkType)
    {
        qm::RaiseError(76, QStringLiteral("Path not found"), QStringLiteral("clsibr"));
        return 0;
    }
    Q_INVOKABLE bool IsWindowOpen() const { return false; }
    QObject* db = nullptr;
};

// A window shown by name in place of a wizard.
class WizardStandIn : public QWidget {
    Q_OBJECT
public:
    // No PropertyID property is declared here. The tests read that name as a dynamic property put
    // on the widget by whoever opened it.
    WizardStandIn() { setObjectName(QStringLiteral("wizardStandIn")); }
};

class RegisterTools : public RegisterTest {
protected:
    // The default country and database path are in place before the base set-up runs, and the data
    // file's location is built from folder() after it. 36 is the same number that the tests store
    // in Country, which is why those properties pass the search's default country filter.
    void SetUp() override
    {
        gDefaultCountry = 36;
        gDefaultDBPath = QStringLiteral("/data/");
        RegisterTest::SetUp();
        gDataFilePath = folder() + QLatin1Char('/');
        gDataFileName = QStringLiteral("qm.mdb");
    }
    // The browser is a global that outlives the page's click, so it is deleted here, before the
    // base tears down the rest. Resetting the pointer keeps the next test from finding a dangling
    // one; deleting null when no browser was made is harmless.
    void TearDown() override
    {
        delete gImageBrowser;
        gImageBrowser = nullptr;
        RegisterTest::TearDown();
    }

    // Property 5 "51 The Avenue" (account 50) and asset 7 "Bonds" (account 70).
    void addHoldings()
    {
        // The ids and account numbers are fixed because later checks spell them out: the list keys
        // become P5 and A7, and account 50 appears in the calls expected from the side bar.
        run(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName, Currency, CurrentValue, PurchaseCost, TransactionAccountID, "
                           "Country) VALUES (5, '51 The Avenue', 24, 100000, 100000, 50, 36)"));
        run(QStringLiteral("INSERT INTO tblAssets (AssetID, AssetName, AssetType, Currency, CurrentValue, TransactionAccountID) "
                           "VALUES (7, 'Bonds', 5, 24, 1000, 70)"));
        // The rows were written straight to the database, behind the page's back, so the list has
        // to be told to reload before a test can select one of them.
        page()->SignalRefreshRequired(true);
    }
    // Asks the window each time instead of keeping a pointer. The cast gives null if the section's
    // bar is of another type.
    frmNavbarAssets* bar() const { return qobject_cast<frmNavbarAssets*>(window->NavBar(kRegister)); }
    // An index of 0 or more picks one member of a group that shares a name, such as txtInputItem 0
    // to 4. The default of -1 is for controls looked up by name alone.
    QWidget* child(QWidget* form, const char* name, int index = -1) { return FindControl(QString::fromLatin1(name), form, index); }
};

// ---- Keys ----

TEST_F(RegisterTools, KeysNeedAPropertySelected)
{
    // Loading the list selects nothing, so this first click meets an empty selection.
    addHoldings();
    page()->cmdKeys_Click(1);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Select a property"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Keys are managed on a property-by-property basis - please select a property first."));
    page()->SetSelectedItem(7, QStringLiteral("ASSE"));
    page()->cmdKeys_Click(0);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Select a property"));
    // Both refusals carry the same title. Only the text tells "nothing selected" from "an asset is
    // selected", so it is compared in full.
    EXPECT_EQ(dialogs->last().text, QStringLiteral("You cannot view keys for non-property assets - please select a property first."));
    // Goes through all recorded requests, since looking at the last one would miss a keys form
    // opened before the message.
    for (const auto& r : dialogs->requests())
        EXPECT_NE(r.kind, QStringLiteral("frmKeys"));
}

// The keys form is driven from inside its own dialog request. After each answered button press the
// form asks again, and the next step inspects the state the previous press left behind, until a
// step answers Close.
TEST_F(RegisterTools, KeysAreAddedAskedAboutAndKeptOnADeclinedDelete)
{
    addHoldings();
    page()->SetSelectedItem(5, QStringLiteral("PROP"));
    // Each frmKeys request takes the next step; questions are answered No and recorded.
    std::vector<std::function<QVariant(frmKeys*)>> steps;
    size_t step = 0;
    QStringList questions;
    // The handler captures by reference, so the second half of the test can swap the steps and
    // reset the counter without installing another handler.
    dialogs->setHandler([&](const qm::DialogRequest& r) -> qm::DialogAnswer {
        if (r.kind == QLatin1String("frmKeys")) {
            // The request carries the live form itself, which lets a step read its controls before
            // answering.
            auto* form = qobject_cast<frmKeys*>(r.extra.value(QStringLiteral("form")).value<QObject*>());
            // Running out of steps cancels the dialog, so a form that asks once too often ends the
            // test instead of looping forever.
            if (!form || step >= steps.size())
                return {QVariant(), true};
            return {steps[step++](form), false};
        }
        if (r.kind == QLatin1String("frmMessageYesNo")) {
            // Records the title together with the default button. 6 is Yes and 7 is No, so "Save
            // changes?|6" means that saving is the default, and "Confirm delete|7" that keeping
            // the key is.
            questions << r.title + QLatin1Char('|') + r.extra.value(QStringLiteral("default")).toString();
            return {7, false};
        }
        return {r.defaultAnswer, false};
    });
    // A control that has an Enabled property of its own is judged by that property, and any other
    // by the ordinary widget state.
    auto enabled = [](QWidget* w) { return w->property("Enabled").isValid() ? w->property("Enabled").toBool() : w->isEnabled(); };

    // A step answers with a button name, or with a map of field values plus the button under
    // "press". The group index is appended to the field name, so txtInputItem1 is the member with
    // index 1. The three steps add a first key, save it, then type into it and close.
    steps = {
        [&](frmKeys* f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Keys: 51 The Avenue"));
            EXPECT_EQ(f->PositionText(), QStringLiteral("0 of 0"));
            EXPECT_FALSE(child(f, "txtInputItem", 0)->isEnabled());
            EXPECT_FALSE(enabled(child(f, "cmdUpdate")));
            EXPECT_FALSE(enabled(child(f, "cmdDelete")));
            // Field 1 is stored as AlarmCode, as the database check further down shows, so its
            // text must be masked on screen.
            EXPECT_EQ(qobject_cast<QLineEdit*>(child(f, "txtInputItem", 1))->echoMode(), QLineEdit::Password);
            return QVariant(QStringLiteral("cmdAdd"));
        },
        [&](frmKeys* f) {
            EXPECT_TRUE(f->Adding());
            EXPECT_TRUE(child(f, "txtInputItem", 0)->isEnabled());
            return QVariant(QVariantMap{{QStringLiteral("txtInputItem0"), QStringLiteral("Front door")},
                                        {QStringLiteral("txtInputItem1"), QStringLiteral("4711")},
                                        {QStringLiteral("press"), QStringLiteral("cmdAddRecordOK")}});
        },
        [&](frmKeys* f) {
            EXPECT_EQ(f->PositionText(), QStringLiteral("1 of 1"));
            // Typing, then Close: asked, answered No, nothing written.
            return QVariant(QVariantMap{{QStringLiteral("txtInputItem2"), QStringLiteral("Office drawer")},
                                        {QStringLiteral("press"), QStringLiteral("vbuFlatTextButtonClose")}});
        },
    };
    page()->cmdKeys_Click(0);
    EXPECT_EQ(questions, QStringList{QStringLiteral("Save changes?|6")});
    EXPECT_EQ(count(QStringLiteral("tblKeys"), QStringLiteral("PropertyID=5 AND KeyNumber='Front door' AND AlarmCode='4711'")), 1);
    // The typed location must be absent from the whole table, not just from this key, since the
    // answer to saving was No.
    EXPECT_EQ(count(QStringLiteral("tblKeys"), QStringLiteral("PresentLocation='Office drawer'")), 0);

    // Only the key type changed: Close does not ask. Delete answered No keeps the key.
    questions.clear();
    step = 0;
    // The delete is pressed in the same answer that changes the type. The second step proves that
    // the form stays open after the declined delete, and its Close must add no question to the
    // list.
    steps = {
        [&](frmKeys* f) {
            EXPECT_EQ(f->PositionText(), QStringLiteral("1 of 1"));
            return QVariant(QVariantMap{{QStringLiteral("txtInputItemCombo"), QStringLiteral("Mortice")}, {QStringLiteral("press"), QStringLiteral("cmdDelete")}});
        },
        [&](frmKeys*) { return QVariant(QStringLiteral("vbuFlatTextButtonClose")); },
    };
    page()->cmdKeys_Click(1);
    EXPECT_EQ(questions, QStringList{QStringLiteral("Confirm delete|7")});
    EXPECT_EQ(count(QStringLiteral("tblKeys"), QStringLiteral("PropertyID=5")), 1);
}

// Walks through three requests: delete on row 1 of 3, update while standing before the first row,
// then close. Position 0 of 2 means that rows remain but none is current.
TEST_F(RegisterTools, DeletingTheFirstKeyStandsBeforeTheFirstRowWhereSaveDoesNothing)
{
    addHoldings();
    // The fourth key belongs to property 6. It must not be counted in "1 of 3", and it must still
    // be there after the delete.
    run(QStringLiteral("INSERT INTO tblKeys (PropertyID, KeyNumber) VALUES (5, 'A'), (5, 'B'), (5, 'C'), (6, 'Other')"));
    page()->SetSelectedItem(5, QStringLiteral("PROP"));
    int step = 0;
    dialogs->setHandler([&](const qm::DialogRequest& r) -> qm::DialogAnswer {
        if (r.kind == QLatin1String("frmMessageYesNo"))
            return {6, false}; // Yes, delete
        if (r.kind != QLatin1String("frmKeys"))
            return {r.defaultAnswer, false};
        auto* f = qobject_cast<frmKeys*>(r.extra.value(QStringLiteral("form")).value<QObject*>());
        switch (step++) {
        case 0:
            EXPECT_EQ(f->PositionText(), QStringLiteral("1 of 3"));
            return {QStringLiteral("cmdDelete"), false};
        case 1:
            EXPECT_EQ(f->PositionText(), QStringLiteral("0 of 2"));
            return {QStringLiteral("cmdUpdate"), false};
        default:
            return {QStringLiteral("vbuFlatTextButtonClose"), false};
        }
    });
    page()->cmdKeys_Click(0);
    // Exactly three requests show that the form came back after the delete and after the update,
    // and that Close ended it.
    EXPECT_EQ(step, 3);
    EXPECT_EQ(count(QStringLiteral("tblKeys"), QStringLiteral("PropertyID=5")), 2);
    EXPECT_EQ(count(QStringLiteral("tblKeys"), QStringLiteral("KeyNumber='A'")), 0);
    EXPECT_EQ(count(QStringLiteral("tblKeys"), QStringLiteral("PropertyID=6")), 1);
}

// ---- Tenant search ----

TEST_F(RegisterTools, TheTenantSearchListsMatchingPropertiesInTheFilteredMode)
{
    // Each row sits at an edge: a rent just under 500 and one exactly on it, a rent of 0, a
    // missing and a zero date, a city with an apostrophe (doubled for SQL), and a property in
    // another country. The two bound values are the dates of properties 3 and 4.
    run(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName, Currency, TransactionAccountID, Country, City, DesiredRent, Garden, "
                       "AvailableToRentFrom) VALUES (1, 'Below', 24, 11, 36, 'Leeds', 499.99, 1, NULL), "
                       "(2, 'No rent', 24, 12, 36, 'O''Brien Street', 0, 0, 0), (3, 'At limit', 24, 13, 36, 'Leeds', 500, 0, ?), "
                       "(4, 'Abroad', 24, 14, 99, 'Leeds', 100, 0, ?)"),
        {ole(QDate(2024, 3, 1)), ole(QDate(2024, 3, 1))});
    run(QStringLiteral("INSERT INTO tblAssets (AssetID, AssetName, AssetType, Currency, TransactionAccountID) VALUES (7, 'Bonds', 5, 24, 70)"));
    page()->SignalRefreshRequired(true);
    auto* search = qobject_cast<frmTenantPropertySearch*>(window->ShowNamedForm(QStringLiteral("frmTenantPropertySearch")));
    ASSERT_TRUE(search);
    // One window: a second request raises the open one.
    EXPECT_EQ(window->ShowNamedForm(QStringLiteral("frmTenantPropertySearch")), search);

    // The rent limit is exclusive: 500 finds 499.99 and 0 but not 500 itself. Asking for 1 April
    // 2024 finds property 3, free since 1 March, but not the ones with a null or zero date.
    // Property 4 fails on its country in each case, and the asset is not listed.
    const struct {
        const char* what;
        std::function<void()> set;
        QStringList keys;
    } cases[] = {
        {"the default country alone", [] {}, {"P1", "P2", "P3"}},
        {"max rent 500", [&] { qobject_cast<QLineEdit*>(child(search, "txtDesiredRent"))->setText(QStringLiteral("500")); }, {"P1", "P2"}},
        {"city in lower case", [&] { qobject_cast<QLineEdit*>(child(search, "txtInputCity"))->setText(QStringLiteral("o'brien street")); }, {"P2"}},
        {"garden No", [&] { qobject_cast<QRadioButton*>(child(search, "optGarden", 1))->setChecked(true); }, {"P2", "P3"}},
        {"available from", [&] { qobject_cast<QDateTimeEdit*>(child(search, "dtAvailableFrom"))->setDate(QDate(2024, 4, 1)); }, {"P3"}},
    };
    for (const auto& c : cases) {
        // Clearing first keeps the criteria of one case from narrowing the next, so each case
        // tests one field on top of the default country.
        search->cmdClear_Click();
        c.set();
        search->cmdSearch_Click();
        QStringList shown = page()->ShownKeys();
        // The order of the list is not being tested here, so the keys are sorted to match the
        // expected lists.
        shown.sort();
        EXPECT_EQ(shown, c.keys) << c.what;
        EXPECT_EQ(page()->PageTitle(), QStringLiteral("Properties & Assets [Filtered:%1 items]").arg(c.keys.size())) << c.what;
    }
    EXPECT_EQ(window->GetActiveUserForm(), kRegister);
    EXPECT_TRUE(ctl("cmdRemoveFilter")->isVisible());
    page()->cmdRemoveFilter_Click();
    EXPECT_EQ(page()->PageTitle(), QStringLiteral("Properties & Assets"));
    EXPECT_FALSE(ctl("cmdRemoveFilter")->isVisible());
    // Four properties and one asset: removing the filter also brings back the property abroad and
    // the asset, which no search result contained.
    EXPECT_EQ(page()->ShownKeys().size(), 5);
}

// ---- Register commands ----

TEST_F(RegisterTools, RevalueKeepsTheRowAndShowsTheNewestValuation)
{
    addHoldings();
    page()->SetSelectedItem(5, QStringLiteral("PROP"));
    // The answer is queued before the click because the revaluation dialog is asked for and
    // answered while the click is still running.
    dialogs->push(QVariantMap{{QStringLiteral("txtInputValue"), QStringLiteral("125000")}});
    page()->cmdRevalue_Click();
    EXPECT_EQ(dialogs->requests().first().kind, QStringLiteral("frmRevaluation"));
    // The value goes from 100000 to 125000. The row must still be selected, the field must show
    // the new figure, refreshing must no longer be held back, and the table must agree with the
    // screen.
    EXPECT_EQ(page()->SelectedKey(), QStringLiteral("P5"));
    EXPECT_EQ(ctl<QLineEdit>("txtInputCurrentValue")->text(), QStringLiteral("125000"));
    EXPECT_FALSE(page()->RefreshInhibit());
    EXPECT_EQ(scalar(QStringLiteral("SELECT CurrentValue FROM tblProperties WHERE PropertyID=5")).toDouble(), 125000);
}

// Property 5 has no correspondence rows, so the command must stop at its message. The loop over
// the requests shows that no printer dialog came up before or after it.
TEST_F(RegisterTools, AnEmptyCorrespondenceListIsNotPrinted)
{
    addHoldings();
    page()->SetSelectedItem(5, QStringLiteral("PROP"));
    EXPECT_EQ(page()->cmdPrintCorrespondence_Click(), 2);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("No data to display"));
    for (const auto& r : dialogs->requests())
        EXPECT_NE(r.kind, QStringLiteral("printer-dialog"));
}

TEST_F(RegisterTools, TheStandingOrderLetterGoesToTheMergeServiceWithItsTemplate)
{
    // Registered before the click because the page gets the service from the factory by this name
    // when the command runs.
    qm::ComponentFactory::registerClass(QStringLiteral("QMWordMerge.clsQMWordMerge"), [] { return new MergeStandIn; });
    addHoldings();
    page()->SetSelectedItem(5, QStringLiteral("PROP"));
    page()->cmdSendStandingOrder_Click();
    // No tenant 1 chosen: -1; the default owner is unset here too.
    EXPECT_TRUE(calls().contains(QStringLiteral("merge:OpenWordDoc(-1,/data/Templates/Standing Order Setup.docx,-1)"))) << qPrintable(calls().join('\n'));
}

TEST_F(RegisterTools, PrintUserFormPrintsTheRegisterLandscapeOrReportsACancel)
{
    addHoldings();
    // PrintUserForm returns 0 for a cancel and for a finished print alike, so the cancel is
    // recognised by the message that follows the printer dialog.
    dialogs->pushCancel();
    EXPECT_EQ(page()->PrintUserForm(), 0);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("A problem has occurred"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("A problem occurred in whilst trying to print frmUserAssets. Error code was: 4"));
    EXPECT_EQ(dialogs->requests().first().kind, QStringLiteral("printer-dialog"));

    // The cancel checks have already run at this point. What follows reads the text of the
    // finished PDF and depends on this tool.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    // Enough holdings for two pages: the first ends with its page number.
    for (int id = 100; id < 160; ++id)
        run(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName, Currency, TransactionAccountID) VALUES (?, ?, 24, ?)"),
            {id, QStringLiteral("House %1").arg(id), id});
    page()->SignalRefreshRequired(true);
    const QString pdf = path(QStringLiteral("register.pdf"));
    // Answers the printer dialog with a file name, so the output goes to a PDF the test can read.
    dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
    EXPECT_EQ(page()->PrintUserForm(), 0);
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess p;
    // The final "-" sends the extracted text to standard output, from where it is read back.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // The register is expected to take 1 April 2024 as today. The long date is formatted with the
    // default locale on this side too, so the check does not depend on the machine's language.
    EXPECT_TRUE(out.contains(QStringLiteral("Properties & Assets as at ") + QLocale().toString(QDate(2024, 4, 1), QLocale::LongFormat)))
        << qPrintable(out);
    EXPECT_TRUE(out.contains(QStringLiteral("51 The Avenue"))) << qPrintable(out);
    EXPECT_TRUE(out.contains(QStringLiteral("Page 1"))) << qPrintable(out);
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_TRUE(info.waitForFinished(30000));
        // Captures the width and the height of the page. A landscape A4 sheet gives about 842 x
        // 595, and the first number must be the larger. Without pdfinfo just this check is left
        // out.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
        ASSERT_TRUE(m.hasMatch());
        EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble()) << "landscape";
    }
}

TEST_F(RegisterTools, ASecondPicturesCommandReusesTheOpenBrowserWindow)
{
    addHoldings();
    page()->SetSelectedItem(5, QStringLiteral("PROP"));
    // Emitting the button's signal goes through the page's own connection, so the wiring is tested
    // along with the handler.
    emit ctl<vbuFlatTextButton>("cmdLaunchImageBrowser")->Click();
    ASSERT_TRUE(gImageBrowser);
    QObject* browser = gImageBrowser;
    bool open = false;
    // The browser is held as a plain QObject, so the method is called by name. The flag starts as
    // false, so a call that finds no such method fails the test as well.
    QMetaObject::invokeMethod(browser, "IsWindowOpen", Q_RETURN_ARG(bool, open));
    ASSERT_TRUE(open);
    QWidget* first = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QLatin1String("Quillmoor Image Browser"))
            first = w;
    ASSERT_TRUE(first);
    // A minimized window still counts as visible in Qt. The second command must therefore restore
    // this one, and the count below would expose a second window opened instead.
    first->showMinimized();
    // The second request comes from another button and for another item, an asset this time, and
    // must still end up with the same browser object.
    page()->SetSelectedItem(7, QStringLiteral("ASSE"));
    emit ctl<vbuFlatTextButton>("cmdSetPicture")->Click();
    EXPECT_EQ(gImageBrowser, browser);
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QLatin1String("Quillmoor Image Browser"))
            ++windows;
    EXPECT_EQ(windows, 1);
    EXPECT_FALSE(first->isMinimized());
    for (const auto& r : dialogs->requests())
        EXPECT_NE(r.title, QStringLiteral("Error")) << qPrintable(r.text);
}

TEST_F(RegisterTools, AHeaderClickSortsByItsColumnAndTheNextFlipsIt)
{
    addHoldings();
    QHeaderView* header = page()->HoldingsView()->header();
    emit header->sectionClicked(1);
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // separate macro arguments.
    EXPECT_EQ(page()->ShownKeys(), (QStringList{QStringLiteral("P5"), QStringLiteral("A7")}));
    emit header->sectionClicked(1);
    EXPECT_EQ(page()->ShownKeys(), (QStringList{QStringLiteral("A7"), QStringLiteral("P5")}));
}

// The failing browser takes the real one's name for a single click. The real class is registered
// again before the checks, so tests that run later get a working browser whatever the outcome
// here.
TEST_F(RegisterTools, ABrowserThatFailsIsReportedAndLeavesThePageUsable)
{
    qm::ComponentFactory::registerClass(QStringLiteral("qm_ibr.clsibr"), [] { return new BrokenBrowser; });
    addHoldings();
    page()->SetSelectedItem(5, QStringLiteral("PROP"));
    emit ctl<vbuFlatTextButton>("cmdLaunchImageBrowser")->Click();
    qm::ComponentFactory::registerClass(QStringLiteral("qm_ibr.clsibr"), [] { return new clsibr; });
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("There was a problem completing this operation. The error was : \n\nPath not found"));
    // A handler that stops at the error could leave the page disabled or the wait cursor showing,
    // so both are checked after the message.
    EXPECT_TRUE(page()->isEnabled());
    EXPECT_NE(page()->cursor().shape(), Qt::WaitCursor);
}

TEST_F(RegisterTools, EnterOnCloseWindowClosesTheSearchWithoutSearching)
{
    addHoldings();
    // Closing may delete the form. The guarded pointer then turns null, which the final check
    // accepts just as it does a hidden window.
    QPointer<QWidget> search = window->ShowNamedForm(QStringLiteral("frmTenantPropertySearch"));
    ASSERT_TRUE(search);
    search->activateWindow();
    child(search, "cmdClose")->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the form and not to the button. The form itself has to notice that Close has
    // the focus and must not run the search.
    QApplication::sendEvent(search, &enter);
    // Deletion requested with deleteLater waits for the event loop, so the pending deletes are
    // carried out here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!search || !search->isVisible());
    // A search that ran would have put "[Filtered:" and a count into the title.
    EXPECT_EQ(page()->PageTitle(), QStringLiteral("Properties & Assets"));
}

// ---- Side bar ----

class SideBar : public RegisterTools {
protected:
    // The page maker is set before the base set-up so that it is there when the sections are
    // built. It returns null for keys it has no page for. The wizard names are registered
    // afterwards, as they are first looked up when a link is clicked.
    void SetUp() override
    {
        extraPages = [](const QString& key) -> SectionPage* {
            if (key == QLatin1String("Reports"))
                return new ReportsPage;
            if (key == QLatin1String("Transactions") || key == QLatin1String("Schedule"))
                return new CommandPage(key);
            return nullptr;
        };
        RegisterTools::SetUp();
        for (const char* name : {"frmWizardAddProperty", "frmWizardAddAgreement"})
            SectionFactory::registerForm(QString::fromLatin1(name), [] { return new WizardStandIn; });
    }
    void TearDown() override
    {
        // The real service again for the rest of the run.
        qm::ComponentFactory::registerClass(QStringLiteral("qm_invdep.clsRevalByRegion"), [] { return new clsRevalByRegion; });
        RegisterTools::TearDown();
    }
};

TEST_F(SideBar, TheControlsAreThereByName)
{
    for (const auto& [name, index] : std::vector<std::pair<const char*, int>>{
             {"cmdRemoveFilter", -1}, {"cmdLaunchImageBrowser", -1}, {"cmdKeys", 0}, {"cmdKeys", 1}, {"cmdTenantMatcher", -1},
             {"cmdSetPicture", -1}, {"picPictures", -1}, {"cmdRevalue", -1}, {"cmdSendStandingOrder", -1}, {"cmdPrintCorrespondence", -1}})
        EXPECT_TRUE(ctl(name, index)) << name << index;
    for (const char* name : {"imgPrint", "imgPropSearch", "imgLogRent", "imgLogMaintenance", "imgDownload"})
        EXPECT_TRUE(bar()->findChild<QWidget*>(QString::fromLatin1(name))) << name;
    // The links are numbered 0 to 13, and those numbers are what lblSideBarActions_Click takes.
    EXPECT_EQ(bar()->lblSideBarActions().size(), 14);

    // Both forms are created without a window or a database behind them, so all their controls
    // must exist right after construction.
    frmKeys keys;
    for (const auto& [name, index] : std::vector<std::pair<const char*, int>>{
             {"txtInputItem", 0}, {"txtInputItem", 1}, {"txtInputItem", 2}, {"txtInputItem", 3}, {"txtInputItem", 4}, {"txtInputItemCombo", 0},
             {"chkTickItem", 0}, {"txtPropID", -1}, {"fraCommands", -1}, {"cmdUpdate", -1}, {"cmdAdd", -1}, {"cmdDelete", -1},
             {"DataConnector", -1}, {"fraDuringEditCommands", -1}, {"cmdAddRecordCancel", -1}, {"cmdAddRecordOK", -1},
             {"vbuFlatTextButtonClose", -1}})
        EXPECT_TRUE(child(&keys, name, index)) << name << index;
    EXPECT_EQ(qobject_cast<QComboBox*>(child(&keys, "txtInputItemCombo"))->itemText(0), QStringLiteral("Mortice"));

    frmTenantPropertySearch search;
    for (const auto& [name, index] : std::vector<std::pair<const char*, int>>{
             {"dtAvailableFrom", -1}, {"txtDesiredRent", -1}, {"txtInputCity", -1}, {"txtInputCountyUK", -1}, {"txtInputPostcode", -1},
             {"cmbInputCountry", -1}, {"cmbInputPropertyType", -1}, {"txtBedrooms", -1}, {"optGarden", 0}, {"optGarden", 1},
             {"optGarden", 2}, {"cmdClose", -1}, {"cmdClear", -1}, {"cmdSearch", -1}})
        EXPECT_TRUE(child(&search, name, index)) << name << index;
}

TEST_F(SideBar, EveryLinkReachesItsTarget)
{
    addHoldings();
    page()->SetSelectedItem(5, QStringLiteral("PROP"));
    // Indexes 1 and 8 are not in the table: the delete link is checked at the end of this test,
    // and revaluation by region has a test of its own. The 50 in the expected calls is the
    // transaction account of property 5.
    const struct {
        int index;
        QStringList expected; // calls recorded, or "section:<key>", "form:<name>", "dialog:<kind>"
    } links[] = {
        {2, {"Transactions:SetDisplayedAccount(50)", "section:Transactions"}},
        {3, {"dialog:frmRevaluation"}},
        {4, {"Reports:LoadReport(VellRptHistPrice)", "Reports:ShowReport", "REPORT:Navigate(5,PROP)", "section:Reports"}},
        {5, {"form:frmWizardAddProperty"}},
        {6, {"form:frmWizardAddAgreement"}},
        {7, {"section:Property Overview"}},
        {9, {"Transactions:SetDisplayedAccount(50)", "Transactions:AddNewWithPreset(0,2,0,0,0,<details of work done>,3)", "section:Transactions"}},
        {10, {"Transactions:AddNewWithPreset(0,12,0,0,0,,2)", "section:Transactions"}},
        {11, {"Reports:OpenInternalReport(DR_AllMaintenance,50,Maintenance on 51 The Avenue to 01/04/2024)"}},
        {12, {"form:frmTenantPropertySearch"}},
        {13, {"Schedule:SetView(ACTIONS)", "Schedule:OpenAutoItemEdit(0,2)", "section:Schedule"}},
        {0, {"dialog:none"}},
    };
    for (const auto& link : links) {
        // Back to the register with the property selected, as the user would be.
        show(kRegister);
        if (page()->GetActiveSelection() != 5)
            page()->SetSelectedItem(5, QStringLiteral("PROP"));
        // Emptied after the page is shown and the row selected, so the calls found below come from
        // the click and not from getting there.
        calls().clear();
        // The revaluation dialog is cancelled so that the value stays as it was. Other dialogs get
        // their default answer.
        dialogs->setHandler([](const qm::DialogRequest& r) { return qm::DialogAnswer{r.defaultAnswer, r.kind == QLatin1String("frmRevaluation")}; });
        const int before = dialogs->count();
        bar()->lblSideBarActions_Click(link.index);
        // "dialog:none" also begins with "dialog:" and so has to be tested before the general
        // case. The numbers given to mid() are the lengths of the prefixes: 8, 5 and 7.
        for (const QString& e : link.expected) {
            if (e.startsWith(QLatin1String("section:")))
                EXPECT_EQ(window->GetActiveUserForm(), e.mid(8)) << link.index;
            else if (e.startsWith(QLatin1String("form:")))
                EXPECT_TRUE(window->NamedForm(e.mid(5))) << link.index;
            else if (e == QLatin1String("dialog:none"))
                EXPECT_EQ(dialogs->count(), before) << link.index;
            else if (e.startsWith(QLatin1String("dialog:")))
                EXPECT_EQ(dialogs->last().kind, e.mid(7)) << link.index;
            else
                EXPECT_TRUE(calls().contains(e)) << link.index << " " << qPrintable(e) << "\n" << qPrintable(calls().join('\n'));
        }
    }
    EXPECT_EQ(window->NamedForm(QStringLiteral("frmWizardAddAgreement"))->property("PropertyID").toInt(), 5);

    // Insert on the bar adds, as action 0 does; action 1 asks before deleting.
    show(kRegister);
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(bar(), &insert);
    EXPECT_TRUE(ctl("tabInputSelection")->isEnabled());
    page()->SetSelectedItem(5, QStringLiteral("PROP"));
    // The handler is removed so that the queued answer 7, No, is used for the question about
    // deleting.
    dialogs->setHandler({});
    dialogs->push(7);
    bar()->lblSideBarActions_Click(1);
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("frmMessageYesNo"));
    EXPECT_EQ(count(QStringLiteral("tblProperties"), QStringLiteral("PropertyID=5")), 1);
}

TEST_F(SideBar, WithNothingSelectedTheSelectionLinksDoNothingAndTheReportSaysSo)
{
    addHoldings();
    calls().clear();
    for (int index : {2, 4, 9, 10})
        bar()->lblSideBarActions_Click(index);
    // Looks just for entries from the two target pages. Other recorded calls are allowed.
    EXPECT_TRUE(calls().filter(QRegularExpression(QStringLiteral("^(Transactions|Reports):"))).isEmpty()) << qPrintable(calls().join('\n'));
    EXPECT_EQ(window->GetActiveUserForm(), kRegister);
    bar()->lblSideBarActions_Click(3);
    for (const auto& r : dialogs->requests())
        EXPECT_NE(r.kind, QStringLiteral("frmRevaluation"));
    bar()->lblSideBarActions_Click(11);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Select an item first"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("You need to select an item from the asset list before a report can be generated."));
    // The agreement wizard opens without a property for an asset.
    page()->SetSelectedItem(7, QStringLiteral("ASSE"));
    bar()->lblSideBarActions_Click(6);
    // The conversion gives 0 for a stored 0 and for a property that was never set, and either
    // means that no property was handed over.
    EXPECT_EQ(window->NamedForm(QStringLiteral("frmWizardAddAgreement"))->property("PropertyID").toInt(), 0);
}

TEST_F(SideBar, RevalueByRegionReportsByTheServiceResult)
{
    qm::ComponentFactory::registerClass(QStringLiteral("qm_invdep.clsRevalByRegion"), [] { return new RegionStandIn; });
    addHoldings();
    gOnlineUsername = QStringLiteral("landlord");
    gOnlinePassword = QStringLiteral("s3cret-pass");
    // A result of 0 reports the count and reloads the list, 4 ends without a word, and 5 shows the
    // service's error text. Neither nonzero result may reload.
    const struct {
        int result;
        int items;
        const char* error;
        const char* title; // nullptr: no message
        QString text;
        bool reloads;
    } cases[] = {
        {0, 3, "", "Finished!", QStringLiteral("Processing complete. A total of 3 items were revalued."), true},
        {4, 0, "", nullptr, QString(), false},
        {5, 0, "timeout", "Error", QStringLiteral("There was a problem completing this operation. The error was : \n\ntimeout"), false},
    };
    for (const auto& c : cases) {
        RegionStandIn::nextResult = c.result;
        RegionStandIn::nextCount = c.items;
        RegionStandIn::nextError = QString::fromLatin1(c.error);
        dialogs->setHandler({});
        const int before = dialogs->count();
        // A row the list does not show yet: it shows after a reload.
        const int added = 20 + c.result;
        // The ids come out as 20, 24 and 25, clear of property 5 and of each other, so each case
        // looks for a row of its own in the list.
        run(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName, Currency, TransactionAccountID) VALUES (?, 'New', 24, ?)"),
            {added, added});
        calls().clear();
        bar()->lblSideBarActions_Click(8);
        EXPECT_EQ(RegionStandIn::seenAccount, QStringLiteral("landlord/s3cret-pass"));
        if (c.title) {
            // Stops the test if no message came, because last() would then show one left from an
            // earlier case.
            ASSERT_EQ(dialogs->count(), before + 1) << c.result;
            EXPECT_EQ(dialogs->last().title, QString::fromLatin1(c.title));
            EXPECT_EQ(dialogs->last().text, c.text);
        } else {
            EXPECT_EQ(dialogs->count(), before) << c.result;
        }
        // Whether the new row is in the list tells directly if the command reloaded it, without
        // relying on a recorded call.
        EXPECT_EQ(page()->ShownKeys().contains(QStringLiteral("P%1").arg(added)), c.reloads) << c.result;
        EXPECT_TRUE(bar()->isEnabled());
    }
    // The online password reaches the service only: never the log, never a message.
    for (const QString& line : errorLogLines())
        EXPECT_FALSE(line.contains(QStringLiteral("s3cret-pass")));
    for (const auto& r : dialogs->requests())
        EXPECT_FALSE(r.text.contains(QStringLiteral("s3cret-pass")));
    // The credentials are globals, so they are emptied for the tests that follow.
    gOnlineUsername.clear();
    gOnlinePassword.clear();
}

} // namespace
} // namespace qm::properties::test

#include "test_registertools.moc"
