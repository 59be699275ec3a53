// The program by keys alone, part two: a record added in each section that the first part leaves out, the
// tenancy agreement and getting-started wizards from their first step to Finish, the Options and text-message
// windows worked by keys, and Esc on a built-in report's preview. Each test reads back what the data file
// holds afterwards.
#include "keysfixture.h"

#include "clock.h"
#include "home/datareports.h"
#include "home/frmuserreports.h"
#include "oledate.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

namespace {

class KeysSections : public qm::test::KeysTest {
protected:
    // One thing a user does in a form: Tab to a box (when `to` is given), then type `text` or press `key`.
    struct Step {
        const char* to = nullptr;
        const char* text = nullptr;
        Qt::Key key = Qt::Key_unknown;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    static void run(const std::vector<Step>& steps)
    {
        for (const Step& s : steps) {
            if (s.to)
                ASSERT_TRUE(tabTo(QLatin1String(s.to), 200)) << "Tab never reaches " << s.to << " (stops on " << focusName().toStdString() << ")";
            if (s.text)
                typeKeys(QString::fromUtf8(s.text));
            if (s.key != Qt::Key_unknown)
                pressKey(s.key, s.modifiers);
        }
    }
    static int count(const QString& sql, const QVariantList& params) { return value(sql, params).toInt(); }

    // The first property (not another kind of asset) chosen in the asset register with a click, as a user
    // starts there; its id.
    int chooseFirstProperty()
    {
        const int id = value(QStringLiteral("SELECT PropertyID AS v FROM tblProperties ORDER BY PropertyID")).toInt();
        const QString name = value(QStringLiteral("SELECT PropertyName AS v FROM tblProperties WHERE PropertyID=?"), {id}).toString();
        return id > 0 && chooseHolding(name) ? id : 0;
    }
    // The node of the Overview's tree with this key (item role 0x0101) made current by the arrows.
    static bool arrowToKey(QTreeView* tree, const QString& key)
    {
        tree->setFocus(Qt::OtherFocusReason);
        return arrowTo(tree, [&](const QModelIndex& i) { return i.data(0x0101).toString() == key; });
    }
    // The Payments page reached by its toolbar button after Home; its schedule list.
    QAbstractItemView* openPayments()
    {
        clickToolbar(QStringLiteral("Home"));
        clickToolbar(QStringLiteral("Payments"));
        return page()->findChild<QAbstractItemView*>(QStringLiteral("lstSchedule"));
    }
    // Return on the due items of the Payments list, from the first down, until one opens the record-payment
    // window (the automated loan payments refuse with a message); `steps` work the window. False when none did.
    bool payFirstDueItem(QAbstractItemView* list, std::function<void(QWidget*)> steps)
    {
        list->setFocus(Qt::OtherFocusReason);
        for (int row = 0; row < list->model()->rowCount() && !(row > 0 && modalDone()); ++row) {
            onModal(QStringLiteral("frmEnterTrans"), steps);
            pressKey(row == 0 ? Qt::Key_Home : Qt::Key_Down);
            pressKey(Qt::Key_Return);
        }
        return modalDone();
    }
};

// A record added by keys alone in each section page with an input panel: the section reached by its toolbar
// button, Insert in its list (the side bar's "Add new ..."), the inputs reached by Tab (Ctrl+Tab turns the
// panel's tabs), Return enters the record; the data file then holds it.
TEST_F(KeysSections, RecordInEachSectionByKeys)
{
    const QVariant property = value(QStringLiteral("SELECT PropertyID AS v FROM tblProperties ORDER BY PropertyID"));
    const QByteArray propertyName =
        value(QStringLiteral("SELECT PropertyName AS v FROM tblProperties WHERE PropertyID=?"), {property}).toString().toUtf8();
    ASSERT_FALSE(propertyName.isEmpty());
    const struct {
        const char* button;
        const char* list;
        const char* first; // the box that Insert gives the focus to
        std::vector<Step> steps;
        const char* check; // counts the stored record
        QVariantList params;
    } sections[] = {
        {"Tasks", "lstTasks", "txtInputDescription",
         {{nullptr, "Clear the gutters"},
          {"txtInputComplete", "25"},
          {nullptr, nullptr, Qt::Key_Tab, Qt::ControlModifier}, // "More Details"
          {"txtInputEstmatedCost", "120"},
          {nullptr, nullptr, Qt::Key_Return}},
         "SELECT COUNT(*) AS v FROM tblTasks WHERE Description=? AND Completed=25 AND EstimatedCost=120",
         {QStringLiteral("Clear the gutters")}},
        {"Journal", "lstJournal", "txtInputDescription",
         {{nullptr, "Boiler serviced"}, {"cmbInputPriority", nullptr, Qt::Key_Return}},
         "SELECT COUNT(*) AS v FROM tblJournal WHERE Notes=?",
         {QStringLiteral("Boiler serviced")}},
        {"Inventory", "lstInventory", "txtInputDescription",
         {{nullptr, "Oak dining table"},
          {"cmbInputLocation", propertyName.constData()},
          {"txtInputValue", "350"},
          {nullptr, nullptr, Qt::Key_Return}},
         "SELECT COUNT(*) AS v FROM tblInventory WHERE Description=? AND Value=350 AND PropertyID=?",
         {QStringLiteral("Oak dining table"), property}},
    };
    for (const auto& s : sections) {
        SCOPED_TRACE(s.button);
        const int before = count(QString::fromLatin1(s.check), s.params);
        clickToolbar(QStringLiteral("Home"));
        clickToolbar(QLatin1String(s.button));
        auto* list = page()->findChild<QAbstractItemView*>(QLatin1String(s.list));
        ASSERT_NE(list, nullptr);
        list->setFocus(Qt::OtherFocusReason);
        pressKey(Qt::Key_Insert);
        ASSERT_EQ(focusName(), QLatin1String(s.first)) << "Insert in the list";
        run(s.steps);
        EXPECT_EQ(count(QString::fromLatin1(s.check), s.params), before + 1) << "messages: " << dialogs->count() << ", last: "
                                                                            << dialogs->last().text.toStdString();
    }
}

// A property typed into a task, or a location typed into an inventory item, is the property of that name in
// whatever letter case, never the one the box showed before (a new task starts on the last task's property, a
// new item on the first property listed); a name that is no property is refused with a message and nothing is
// stored.
TEST_F(KeysSections, ATypedPropertyIsThatPropertyOrRefused)
{
    const auto idOf = [](const char* name) {
        return value(QStringLiteral("SELECT PropertyID AS v FROM tblProperties WHERE PropertyName=?"), {QString::fromLatin1(name)}).toInt();
    };
    const int cherry = idOf("14 Cherry Tree Road"), station = idOf("27 Station Approach"), quayside = idOf("Flat 2, 8 Quayside");
    ASSERT_TRUE(cherry > 0 && station > 0 && quayside > 0);
    const struct {
        const char* button;
        const char* list;
        const char* box;
        const char* description;
        const char* typed;
        int property; // 0: refused
        const char* stored;
    } cases[] = {
        {"Tasks", "lstTasks", "cmbInputProperty", "Clean the windows", "14 Cherry Tree Road", cherry,
         "SELECT PropertyID AS v FROM tblTasks WHERE Description=?"},
        {"Tasks", "lstTasks", "cmbInputProperty", "Bleed the radiators", "27 station approach", station,
         "SELECT PropertyID AS v FROM tblTasks WHERE Description=?"},
        {"Tasks", "lstTasks", "cmbInputProperty", "Paint the fence", "99 Nowhere Street", 0,
         "SELECT COUNT(*) AS v FROM tblTasks WHERE Description=?"},
        {"Inventory", "lstInventory", "cmbInputLocation", "Hall mirror", "flat 2, 8 quayside", quayside,
         "SELECT PropertyID AS v FROM tblInventory WHERE Description=?"},
        {"Inventory", "lstInventory", "cmbInputLocation", "Garden bench", "99 Nowhere Street", 0,
         "SELECT COUNT(*) AS v FROM tblInventory WHERE Description=?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        clickToolbar(QStringLiteral("Home"));
        clickToolbar(QLatin1String(c.button));
        auto* list = page()->findChild<QAbstractItemView*>(QLatin1String(c.list));
        ASSERT_NE(list, nullptr);
        list->setFocus(Qt::OtherFocusReason);
        pressKey(Qt::Key_Insert);
        const qsizetype asked = dialogs->count();
        run({{nullptr, c.description}, {c.box, c.typed}, {nullptr, nullptr, Qt::Key_Return}});
        const QVariant stored = value(QLatin1String(c.stored), {QString::fromLatin1(c.description)});
        if (c.property) {
            EXPECT_EQ(stored.toInt(), c.property);
        } else {
            EXPECT_EQ(stored.toInt(), 0) << "nothing stored";
            ASSERT_GT(dialogs->count(), asked);
            EXPECT_EQ(dialogs->last().title, QStringLiteral("Invalid value entered"));
            EXPECT_TRUE(dialogs->last().text.contains(QLatin1String(c.typed))) << dialogs->last().text.toStdString();
            pressKey(Qt::Key_Escape);
        }
    }
}

// A scheduled income added by keys alone: Insert in the schedule list opens the scheduled-item window with the
// focus in its first input; the account chosen with the arrow key, a known payee typed, the amount, a typed
// first date and the count of payments reached by Tab; Return is OK.
TEST_F(KeysSections, ScheduledItemByKeys)
{
    const QString payee = value(QStringLiteral("SELECT DisplayName AS v FROM tblContacts ORDER BY ContactID")).toString();
    ASSERT_FALSE(payee.isEmpty());
    QAbstractItemView* list = openPayments();
    ASSERT_NE(list, nullptr);
    openWindowsOf({QStringLiteral("frmSchedInput")});
    int account = 0;
    onModal(QStringLiteral("frmSchedInput"), [&](QWidget* form) {
        EXPECT_EQ(focusName(), QStringLiteral("cmbAccountName")) << "the window opens in its first input";
        pressKey(Qt::Key_Down);
        account = qobject_cast<QComboBox*>(focused())->currentData().toInt();
        run({{"cmbInputCounterparty", qPrintable(payee)},
             {"txtInputAmount", "450"},
             {"dtFirstRun", "01/02/2030"},
             {"txtInputRemainingInstances", "12"},
             {nullptr, nullptr, Qt::Key_Return}});
        EXPECT_FALSE(form->isVisible()) << "Return leaves the window open; messages: " << dialogs->count();
    });
    list->setFocus(Qt::OtherFocusReason);
    pressKey(Qt::Key_Insert);
    ASSERT_TRUE(modalDone()) << "Insert opens no scheduled-item window";
    EXPECT_GT(account, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT TransactionDate AS v FROM tblScheduledItems WHERE Amount=450 AND AccountID=? AND "
                                   "RemainingInstances=12"),
                    {account})
                  .toDouble(),
              qm::toOleDate(QDate(2030, 2, 1)));
}

// A key of a property added by keys alone in the Key Manager (its button on the asset register, a property
// chosen): Add reached by Tab and pressed with Return, the reference, type and alarm code typed, Return is OK,
// Esc closes the window. The property's key is stored.
TEST_F(KeysSections, PropertyKeyByKeys)
{
    const int property = chooseFirstProperty();
    ASSERT_GT(property, 0);
    openWindowsOf({QStringLiteral("frmKeys")});
    onModal(QStringLiteral("frmKeys"), [&](QWidget* form) {
        EXPECT_THAT(unreachedByTab(form), testing::IsEmpty());
        ASSERT_TRUE(tabTo(QStringLiteral("cmdAdd"), 40));
        pressKey(Qt::Key_Return);
        // Add puts the focus in the key reference (it once stayed on the navigator, where Return stored a blank key).
        ASSERT_EQ(focusName(), QStringLiteral("txtInputItem")) << "after Add the focus is on " << focusName().toStdString();
        ASSERT_EQ(focused()->property("Index").toInt(), 0);
        typeKeys(QStringLiteral("K-101"));
        run({{"txtInputItemCombo", "Yale"}});
        pressKey(Qt::Key_Return);
        EXPECT_EQ(focusName(), QStringLiteral("cmdAdd")) << "the stored key gives the focus back to Add";
        pressKey(Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible()) << "Esc leaves the Key Manager open";
    });
    clickGallery(QStringLiteral("Key Manager"));
    ASSERT_TRUE(modalDone()) << "the button opens no Key Manager";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS v FROM tblKeys WHERE PropertyID=? AND KeyNumber=? AND KeyType=?"),
                    {property, QStringLiteral("K-101"), QStringLiteral("Yale")}),
              1);
}

// An invoice raised by keys alone in the invoice register (the contacts' side-bar link "View all invoices
// sent"): Insert in its list opens a new invoice with the focus in its first box, the text, a known recipient
// and the net amount reached by Tab, Return saves it and gives the focus back to the list; Close Window by Tab
// and Return.
TEST_F(KeysSections, InvoiceByKeys)
{
    const QString recipient = value(QStringLiteral("SELECT DisplayName AS v FROM tblContacts ORDER BY ContactID")).toString();
    const int recipientId = value(QStringLiteral("SELECT ContactID AS v FROM tblContacts ORDER BY ContactID")).toInt();
    ASSERT_FALSE(recipient.isEmpty());
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Contacts"));
    openWindowsOf({QStringLiteral("frmInvoices")});
    onModal(QStringLiteral("frmInvoices"), [&](QWidget* form) {
        auto* list = form->findChild<QAbstractItemView*>(QStringLiteral("lstInvoice"));
        ASSERT_NE(list, nullptr);
        EXPECT_THAT(unreachedByTab(form), testing::IsEmpty());
        ASSERT_TRUE(tabTo(QStringLiteral("lstInvoice"), 60));
        pressKey(Qt::Key_Insert);
        EXPECT_EQ(focusName(), QStringLiteral("txtInputDescription")) << "Insert opens the new invoice in its first box";
        run({{"txtInputDescription", "Garden clearance"},
             {"cmbInputContactID", qPrintable(recipient)},
             {"txtInputNetAmount", "240"},
             {nullptr, nullptr, Qt::Key_Return}});
        EXPECT_EQ(focused(), list) << "the saved invoice gives the focus back to the list";
        ASSERT_TRUE(tabTo(QStringLiteral("cmdClose"), 60));
        pressKey(Qt::Key_Return);
        EXPECT_FALSE(form->isVisible()) << "Return on Close Window leaves the window open";
    });
    clickSideBarLink(QStringLiteral("View all invoices sent"));
    ASSERT_TRUE(modalDone()) << "the link opens no invoice register";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS v FROM tblInvoices WHERE Regarding=? AND SentToID=? AND Amount=240"),
                    {QStringLiteral("Garden clearance"), recipientId}),
              1);
}

// A property revalued by keys alone: the asset register's side-bar link "Revalue single asset" on a chosen
// property, the new value and a note reached by Tab, Return is OK. The property's current value is the new
// one (dated today, so the newest valuation).
TEST_F(KeysSections, RevaluationByKeys)
{
    const int property = chooseFirstProperty();
    ASSERT_GT(property, 0);
    openWindowsOf({QStringLiteral("frmRevaluation")});
    onModal(QStringLiteral("frmRevaluation"), [&](QWidget* form) {
        run({{"txtInputValue", "255000"}, {"txtNotes", "Agent's estimate"}, {nullptr, nullptr, Qt::Key_Return}});
        EXPECT_FALSE(form->isVisible()) << "Return leaves the window open";
    });
    clickSideBarLink(QStringLiteral("Revalue single asset"));
    ASSERT_TRUE(modalDone()) << "the link opens no revaluation window";
    EXPECT_EQ(value(QStringLiteral("SELECT CurrentValue AS v FROM tblProperties WHERE PropertyID=?"), {property}).toDouble(), 255000.0);
}

// The tenancy agreement wizard by keys alone, opened from the asset register's side bar on a chosen property:
// each step's first input has the focus, a new signatory typed, rent and deposit, a meter reading and notes,
// Return through the steps and Finish. The property's agreement, the new contact and the deposit are stored.
TEST_F(KeysSections, AgreementWizardByKeys)
{
    const int property = chooseFirstProperty();
    ASSERT_GT(property, 0);
    clickSideBarLink(QStringLiteral("Add agreement wizard"));
    qm::shell::WizardFrame* wizard = takeWizard("frmWizardAddAgreement");
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->property("PropertyID").toInt(), property);
    ASSERT_EQ(wizard->CurrentStep(), 1) << "the chosen property skips its step";
    EXPECT_EQ(wizardFocus(), QStringLiteral("cmbInputAgreementType"));
    keyToWizard(Qt::Key_Return);
    ASSERT_EQ(wizard->CurrentStep(), 2);
    EXPECT_EQ(wizardFocus(), QStringLiteral("txtInputStartDate"));
    const QDate start = QDate(qm::Clock::today().year(), qm::Clock::today().month(), 1).addMonths(1);
    typeToWizard(start.toString(QStringLiteral("dd/MM/yyyy")));
    ASSERT_TRUE(wizardTabTo(QStringLiteral("txtInputAgreementLength")));
    keyToWizard(Qt::Key_A, Qt::ControlModifier);
    typeToWizard(QStringLiteral("12"));
    ASSERT_TRUE(wizardTabTo(QStringLiteral("cmbInputSignatory")));
    typeToWizard(QStringLiteral("Tamsin Keyworth"));
    keyToWizard(Qt::Key_Return);
    ASSERT_EQ(wizard->CurrentStep(), 3);
    EXPECT_EQ(wizardFocus(), QStringLiteral("txtInputDeposit"));
    typeToWizard(QStringLiteral("900"));
    ASSERT_TRUE(wizardTabTo(QStringLiteral("txtInputRentalAmount")));
    typeToWizard(QStringLiteral("750"));
    keyToWizard(Qt::Key_Return);
    ASSERT_EQ(wizard->CurrentStep(), 4);
    EXPECT_EQ(wizardFocus(), QStringLiteral("txtInputGasReading"));
    typeToWizard(QStringLiteral("1234"));
    keyToWizard(Qt::Key_Return);
    ASSERT_EQ(wizard->CurrentStep(), 5);
    typeToWizard(QStringLiteral("Typed by keys"));
    keyToWizard(Qt::Key_Return);
    ASSERT_EQ(wizard->CurrentStep(), 6);
    keyToWizard(Qt::Key_Return);
    EXPECT_TRUE(gone("frmWizardAddAgreement")) << "Return on the last step is Finish";

    const int tenant = value(QStringLiteral("SELECT ContactID AS v FROM tblContacts WHERE DisplayName=?"), {QStringLiteral("Tamsin Keyworth")}).toInt();
    EXPECT_GT(tenant, 0) << "the typed signatory is a new contact";
    const QString agreement = QStringLiteral("FROM tblAgreements WHERE PropertyID=? AND Filed=0 ORDER BY AgreementID");
    EXPECT_EQ(value(QStringLiteral("SELECT RentalAmount AS v ") + agreement, {property}).toDouble(), 750.0);
    EXPECT_EQ(value(QStringLiteral("SELECT StartDate AS v ") + agreement, {property}).toDouble(), qm::toOleDate(start));
    EXPECT_EQ(value(QStringLiteral("SELECT EndDate AS v ") + agreement, {property}).toDouble(), qm::toOleDate(start.addMonths(12)));
    EXPECT_EQ(value(QStringLiteral("SELECT Signatory1ContactID AS v ") + agreement, {property}).toInt(), tenant);
    EXPECT_EQ(value(QStringLiteral("SELECT StartGasReading AS v ") + agreement, {property}).toDouble(), 1234.0);
    EXPECT_EQ(value(QStringLiteral("SELECT AgreementNotes AS v ") + agreement, {property}).toString(), QStringLiteral("Typed by keys"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS v FROM tblTransactions t JOIN tblProperties p ON p.TransactionAccountID=t.AccountID "
                                   "WHERE p.PropertyID=? AND t.Amount=900 AND t.CounterpartyID=?"),
                    {property, tenant}),
              1)
        << "the deposit taken";
}

// The agreement wizard on a let property (the sample's 14 Cherry Tree Road, let to Tom and Ellie Barker at 850 a
// month since its start, with a note) asks before it replaces the tenancy. No: the wizard stays, and the tenant,
// rent, dates, note and estimated income are as they were. Yes: the tenancy goes into the history as it stood
// (as "Expire this tenancy" files it) and the new agreement, 900 a month with Nia Lewis, is the current one: the
// rental income 900 x 12 = 10,800.
TEST_F(KeysSections, AgreementWizardOnALetPropertyFilesTheTenancyOnlyWhenTheUserSaysSo)
{
    const int property = chooseFirstProperty();
    ASSERT_GT(property, 0);
    const QString current = QStringLiteral("FROM tblAgreements WHERE PropertyID=? AND Filed=0");
    const int agreement = value(QStringLiteral("SELECT AgreementID AS v ") + current, {property}).toInt();
    const int tenant = value(QStringLiteral("SELECT ContactID AS v FROM tblContacts WHERE DisplayName='Tom and Ellie Barker'")).toInt();
    ASSERT_GT(agreement, 0);
    ASSERT_EQ(value(QStringLiteral("SELECT Signatory1ContactID AS v FROM tblAgreements WHERE AgreementID=?"), {agreement}).toInt(), tenant);
    const QString columns = QStringLiteral("SELECT Signatory1ContactID || '|' || RentalAmount || '|' || StartDate || '|' || EndDate || '|' || "
                                           "AgreementNotes || '|' || AgreementActive AS v FROM tblAgreements WHERE AgreementID=?");
    const QString tenancy = value(columns, {agreement}).toString();
    ASSERT_TRUE(tenancy.contains(QStringLiteral("|850")));
    const double estimated = value(QStringLiteral("SELECT EstimatedIncome AS v FROM tblProperties WHERE PropertyID=?"), {property}).toDouble();
    const int agreements = value(QStringLiteral("SELECT COUNT(*) AS v FROM tblAgreements")).toInt();

    int answer = 7;
    QStringList asked;
    dialogs->setHandler([&](const qm::DialogRequest& request) {
        qm::DialogAnswer a;
        if (request.title == QLatin1String("File tenant record")) {
            asked << request.text;
            a.value = answer;
            return a;
        }
        a.value = request.defaultAnswer.isValid() ? request.defaultAnswer : QVariant(request.defaultText);
        return a;
    });
    const QDate start = QDate(qm::Clock::today().year(), qm::Clock::today().month(), 1).addMonths(1);
    const auto runWizard = [&] {
        clickSideBarLink(QStringLiteral("Add agreement wizard"));
        qm::shell::WizardFrame* wizard = takeWizard("frmWizardAddAgreement");
        ASSERT_NE(wizard, nullptr);
        ASSERT_EQ(wizard->CurrentStep(), 1);
        keyToWizard(Qt::Key_Return);
        ASSERT_EQ(wizard->CurrentStep(), 2);
        typeToWizard(start.toString(QStringLiteral("dd/MM/yyyy")));
        ASSERT_TRUE(wizardTabTo(QStringLiteral("txtInputAgreementLength")));
        keyToWizard(Qt::Key_A, Qt::ControlModifier);
        typeToWizard(QStringLiteral("12"));
        ASSERT_TRUE(wizardTabTo(QStringLiteral("cmbInputSignatory")));
        typeToWizard(QStringLiteral("Nia Lewis"));
        keyToWizard(Qt::Key_Return);
        ASSERT_EQ(wizard->CurrentStep(), 3);
        ASSERT_TRUE(wizardTabTo(QStringLiteral("txtInputRentalAmount")));
        typeToWizard(QStringLiteral("900"));
        for (int step = 3; step <= 6; ++step)
            keyToWizard(Qt::Key_Return);
    };

    // No: nothing changes, the wizard stays on its last step.
    runWizard();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains(QStringLiteral("Tom and Ellie Barker"))) << asked.first().toStdString();
    EXPECT_FALSE(gone("frmWizardAddAgreement"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) AS v FROM tblAgreements")).toInt(), agreements);
    EXPECT_EQ(value(QStringLiteral("SELECT AgreementID AS v ") + current, {property}).toInt(), agreement);
    EXPECT_EQ(value(columns, {agreement}).toString(), tenancy);
    EXPECT_EQ(value(QStringLiteral("SELECT EstimatedIncome AS v FROM tblProperties WHERE PropertyID=?"), {property}).toDouble(), estimated);
    keyToWizard(Qt::Key_Escape);
    ASSERT_TRUE(gone("frmWizardAddAgreement")) << "Esc cancels the wizard";

    // Yes: the tenancy is filed as it stood, the new agreement is the current one.
    answer = 6;
    ASSERT_TRUE(chooseHolding(value(QStringLiteral("SELECT PropertyName AS v FROM tblProperties WHERE PropertyID=?"), {property}).toString()));
    runWizard();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(gone("frmWizardAddAgreement"));
    EXPECT_EQ(value(QStringLiteral("SELECT Filed AS v FROM tblAgreements WHERE AgreementID=?"), {agreement}).toInt(), 1);
    QString filed = tenancy;
    filed.chop(1);
    EXPECT_EQ(value(columns, {agreement}).toString(), filed + QLatin1Char('0')) << "kept as it stood, no longer active";
    const int now = value(QStringLiteral("SELECT AgreementID AS v ") + current, {property}).toInt();
    EXPECT_GT(now, agreement);
    EXPECT_EQ(value(QStringLiteral("SELECT AgreementID AS v FROM tblProperties WHERE PropertyID=?"), {property}).toInt(), now);
    EXPECT_EQ(value(QStringLiteral("SELECT RentalAmount AS v FROM tblAgreements WHERE AgreementID=?"), {now}).toDouble(), 900.0);
    EXPECT_EQ(value(QStringLiteral("SELECT c.DisplayName AS v FROM tblAgreements a JOIN tblContacts c ON c.ContactID=a.Signatory1ContactID "
                                   "WHERE a.AgreementID=?"),
                    {now})
                  .toString(),
              QStringLiteral("Nia Lewis"));
    EXPECT_EQ(value(QStringLiteral("SELECT RentalIncome AS v FROM tblProperties WHERE PropertyID=?"), {property}).toDouble(), 10800.0);
}

// The getting-started wizard by keys alone, from the welcome page (Alt+V, W) where a new user meets it: its
// button reached by Tab and pressed with Return; the owner's name and age, the exchange rate of the home
// currency, the retirement goals, each chained wizard skipped with Space on its tick box, Return through to
// Finish. The owner is a contact with both parts of the name, the rate is stored for the currency and the goals
// are the program's.
TEST_F(KeysSections, GettingStartedWizardByKeys)
{
    page()->setFocus(Qt::OtherFocusReason);
    pressKey(Qt::Key_V, Qt::AltModifier);
    pressKey(Qt::Key_W);
    ASSERT_NE(main()->GetActiveDynamicForm(), nullptr) << "Alt+V, W shows no welcome page";
    ASSERT_EQ(main()->GetActiveDynamicForm()->objectName(), QStringLiteral("frmUserWelcome"));
    ASSERT_TRUE(tabTo(QStringLiteral("vbuTTBRunWizard"), 200)) << "Tab never reaches the welcome page's wizard button";
    pressKey(Qt::Key_Return);
    qm::shell::WizardFrame* wizard = takeWizard("frmWizardGettingStarted");
    ASSERT_NE(wizard, nullptr) << "Return on the button opens no getting-started wizard";
    ASSERT_EQ(wizard->CurrentStep(), 0);
    keyToWizard(Qt::Key_Return);
    ASSERT_EQ(wizard->CurrentStep(), 1);
    EXPECT_EQ(wizardFocus(), QStringLiteral("txtInputFirstName"));
    typeToWizard(QStringLiteral("Kit"));
    keyToWizard(Qt::Key_Tab);
    typeToWizard(QStringLiteral("Keyman"));
    keyToWizard(Qt::Key_Tab);
    typeToWizard(QStringLiteral("41"));
    keyToWizard(Qt::Key_Return);
    ASSERT_EQ(wizard->CurrentStep(), 2);
    EXPECT_EQ(wizardFocus(), QStringLiteral("cmbInputDefaultCurrency"));
    auto* home = wizard->findChild<QComboBox*>(QStringLiteral("cmbInputHomeCurrency"));
    ASSERT_NE(home, nullptr);
    const int currency = home->currentData().toInt();
    const bool dollar = !wizard->findChild<QLineEdit*>(QStringLiteral("txtInputExRate"))->isEnabled();
    if (!dollar) {
        ASSERT_TRUE(wizardTabTo(QStringLiteral("txtInputExRate")));
        keyToWizard(Qt::Key_A, Qt::ControlModifier);
        typeToWizard(QStringLiteral("0.8125"));
    }
    keyToWizard(Qt::Key_Return);
    ASSERT_EQ(wizard->CurrentStep(), 3);
    EXPECT_EQ(wizardFocus(), QStringLiteral("txtDesiredRetirementAge"));
    typeToWizard(QStringLiteral("63"));
    keyToWizard(Qt::Key_Tab);
    typeToWizard(QStringLiteral("32000"));
    keyToWizard(Qt::Key_Return);
    for (int step = 4; step <= 6; ++step) {
        ASSERT_EQ(wizard->CurrentStep(), step);
        EXPECT_EQ(wizardFocus(), QStringLiteral("chkSkip"));
        keyToWizard(Qt::Key_Space);
        keyToWizard(Qt::Key_Return);
    }
    ASSERT_EQ(wizard->CurrentStep(), 7);
    keyToWizard(Qt::Key_Return);
    EXPECT_TRUE(gone("frmWizardGettingStarted")) << "Return on the last step is Finish";

    const int owner = value(QStringLiteral("SELECT ContactID AS v FROM tblContacts WHERE FirstName=? AND LastName=?"),
                            {QStringLiteral("Kit"), QStringLiteral("Keyman")})
                          .toInt();
    EXPECT_GT(owner, 0);
    EXPECT_EQ(gDefaultOwnerID, owner);
    EXPECT_EQ(gDefaultRetirementAge, 63);
    EXPECT_EQ(gDefaultRetirementCurrentAge, 41);
    EXPECT_EQ(gDefaultDesiredRetirementIncome, 32000.0);
    if (!dollar)
        EXPECT_EQ(value(QStringLiteral("SELECT DollarRate AS v FROM lutISOCurrency WHERE Value=?"), {currency}).toDouble(), 0.8125);
}

// Options by keys alone (Alt+V, O): it opens with the focus in its first page's first input; on every page
// Tab reaches every input that takes the keyboard (the text-message account too); a changed value is saved
// with Return and shows again when the window is opened again.
TEST_F(KeysSections, OptionsByKeys)
{
    openWindowsOf({QStringLiteral("frmOptions")});
    const auto openOptions = [this] {
        qm::test::showActive(main());
        page()->setFocus(Qt::OtherFocusReason);
        pressKey(Qt::Key_V, Qt::AltModifier);
        pressKey(Qt::Key_O);
    };
    onModal(QStringLiteral("frmOptions"), [&](QWidget* options) {
        auto* tabs = options->findChild<QTabWidget*>(QStringLiteral("tabDefaults"));
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->currentIndex(), 0);
        QWidget* first = focused();
        ASSERT_TRUE(first && tabs->widget(0)->isAncestorOf(first)) << "the focus starts on " << focusName().toStdString();
        EXPECT_TRUE(qobject_cast<QLineEdit*>(first) || qobject_cast<QComboBox*>(first) || qobject_cast<QAbstractButton*>(first))
            << focusName().toStdString();
        for (int page = 0; page < tabs->count(); ++page) {
            SCOPED_TRACE(tabs->tabText(page).toStdString());
            if (page > 0) {
                // Ctrl+Tab turns the pages from inside them (not from OK or Cancel below them).
                for (int i = 0; i < 40 && !tabs->isAncestorOf(focused()); ++i)
                    pressKey(Qt::Key_Tab);
                pressKey(Qt::Key_Tab, Qt::ControlModifier);
            }
            ASSERT_EQ(tabs->currentIndex(), page) << "Ctrl+Tab turns the pages";
            // What the keyboard must reach on this page (and the window's buttons), in one round of Tab.
            const QStringList missed = unreachedByTab(options);
            EXPECT_TRUE(missed.isEmpty()) << "Tab never reaches " << missed.join(QStringLiteral(", ")).toStdString();
        }
        // Back to the first page; the retirement age changed and saved with Return.
        for (int i = 0; i < 40 && !tabs->isAncestorOf(focused()); ++i)
            pressKey(Qt::Key_Tab);
        pressKey(Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(tabs->currentIndex(), 0);
        ASSERT_TRUE(tabTo(QStringLiteral("txtDefaultRetirementAge"), 80));
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeKeys(QStringLiteral("59"));
        pressKey(Qt::Key_Return);
    });
    openOptions();
    ASSERT_TRUE(modalDone()) << "Alt+V, O opens no Options window";
    EXPECT_EQ(gDefaultRetirementAge, 59);

    QString shown;
    onModal(QStringLiteral("frmOptions"), [&](QWidget* options) {
        shown = options->findChild<QLineEdit*>(QStringLiteral("txtDefaultRetirementAge"))->text();
        pressKey(Qt::Key_Escape);
    });
    openOptions();
    ASSERT_TRUE(modalDone());
    EXPECT_EQ(shown, QStringLiteral("59"));
    EXPECT_EQ(gDefaultRetirementAge, 59) << "Esc keeps what was saved";
}

// A category added by keys alone in Options: its Categories page turned to with Ctrl+Tab, Add reached by Tab
// and pressed with Return, the name typed in the window that opens, Return is its OK; Options then closes with
// Esc and the category is in the data file.
TEST_F(KeysSections, CategoryByKeysInOptions)
{
    openWindowsOf({QStringLiteral("frmOptions"), QStringLiteral("frmAddCategory")});
    onModal(QStringLiteral("frmOptions"), [&](QWidget* options) {
        auto* tabs = options->findChild<QTabWidget*>(QStringLiteral("tabDefaults"));
        ASSERT_NE(tabs, nullptr);
        while (tabs->currentIndex() < 2 && tabs->tabText(tabs->currentIndex()) != QLatin1String("Categories"))
            pressKey(Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Categories"));
        ASSERT_TRUE(tabTo(QStringLiteral("cmdAddCategory"), 80));
        onModal(QStringLiteral("frmAddCategory"), [&](QWidget*) {
            ASSERT_TRUE(tabTo(QStringLiteral("txtInputName"), 20));
            typeKeys(QStringLiteral("Keyboard repairs"));
            pressKey(Qt::Key_Return);
        });
        pressKey(Qt::Key_Return);
        EXPECT_TRUE(modalDone()) << "Return on Add opens no window";
        qm::test::showActive(options);
        pressKey(Qt::Key_Escape);
    });
    page()->setFocus(Qt::OtherFocusReason);
    pressKey(Qt::Key_V, Qt::AltModifier);
    pressKey(Qt::Key_O);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS v FROM tblCategory WHERE Display=?"), {QStringLiteral("Keyboard repairs")}), 1);
}

// The text-message window by keys (Alt+T, its first command): Tab reaches the message box and leaves it,
// Ctrl+Tab types a tab into it, Return there adds no line; Tab reaches Send and Cancel, and Return on Cancel
// closes the window with nothing sent.
TEST_F(KeysSections, SmsMessageBoxByKeys)
{
    // A service set up (nothing here sends); the setting is the process's, so it is put back afterwards.
    const QString provider = gSMSProvider;
    const auto restore = qScopeGuard([provider] { gSMSProvider = provider; });
    gSMSProvider = QStringLiteral("http://127.0.0.1:9/unused");
    openWindowsOf({QStringLiteral("frmSendSMS")});
    QString typed;
    QString leftTo;
    onModal(QStringLiteral("frmSendSMS"), [&](QWidget* opened) {
        // Held by a guarded pointer: Return on Cancel closes the window, which deletes itself.
        const QPointer<QWidget> form(opened);
        EXPECT_THAT(unreachedByTab(form, 40), testing::IsEmpty());
        ASSERT_TRUE(tabTo(QStringLiteral("txtMessage"), 20));
        typeKeys(QStringLiteral("Rent"));
        pressKey(Qt::Key_Tab, Qt::ControlModifier);
        typeKeys(QStringLiteral("due"));
        pressKey(Qt::Key_Return);
        typed = form->findChild<QPlainTextEdit*>(QStringLiteral("txtMessage"))->toPlainText();
        pressKey(Qt::Key_Tab);
        leftTo = focusName();
        // Send and Cancel are Tab stops; Return on Cancel closes the window unsent.
        EXPECT_TRUE(tabTo(QStringLiteral("cmdOK"), 10)) << "Tab never reaches Send";
        EXPECT_TRUE(tabTo(QStringLiteral("cmdCancel"), 10));
        pressKey(Qt::Key_Return);
        if (form && form->isVisible()) {
            ADD_FAILURE() << "Return on Cancel leaves the window open";
            pressKey(Qt::Key_Escape);
        }
    });
    page()->setFocus(Qt::OtherFocusReason);
    pressKey(Qt::Key_T, Qt::AltModifier);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(modalDone()) << "Alt+T, Return opens no text-message window";
    EXPECT_EQ(typed, QStringLiteral("Rent\tdue"));
    EXPECT_EQ(leftTo, QStringLiteral("chkAddEventToJournal")) << "Tab leaves the message box for the next box";
    EXPECT_EQ(window(QStringLiteral("frmSendSMS")), nullptr);
}

// A built-in report's preview, opened from the report browser, is a window of its own, and Esc closes it.
TEST_F(KeysSections, EscClosesReportPreview)
{
    openWindowsOf({QStringLiteral("print-preview")});
    openReportFromBrowser(QStringLiteral("Untenanted properties"));
    auto* reports = qobject_cast<frmUserReports*>(page());
    ASSERT_NE(reports, nullptr);
    QWidget* preview = reports->InternalReport();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isVisible()) << "the preview window does not show";
    ASSERT_TRUE(qm::test::showActive(preview));
    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(preview->isVisible()) << "Esc leaves the report preview open";
}

} // namespace

namespace {

// A split transaction entered in the register by keys alone: "Multiple categories..." typed as the category,
// Split... reached by Tab and pressed with Return; in the split editor Insert adds a row, the inputs reached by
// Tab, Return enters the row, Finish reached by Tab and pressed with Return; Enter stores the parent and its
// two parts.
TEST_F(KeysSections, SplitTransactionByKeys)
{
    QAbstractItemView* grid = openRegister();
    ASSERT_NE(grid, nullptr);
    openWindowsOf({QStringLiteral("frmSplit")});
    onModal(QStringLiteral("frmSplit"), [&](QWidget* split) {
        for (const auto& [category, amount] : {std::pair{"Rent", "600"}, std::pair{"Maintenance", "-150.25"}}) {
            pressKey(Qt::Key_Insert);
            EXPECT_EQ(focusName(), QStringLiteral("cmbInputCategory")) << "Insert opens a row on its category";
            typeKeys(QString::fromLatin1(category));
            run({{"txtInputAmount", amount}, {nullptr, nullptr, Qt::Key_Return}});
        }
        auto* parts = split->findChild<QAbstractItemView*>(QStringLiteral("lstSplits"));
        ASSERT_NE(parts, nullptr);
        EXPECT_EQ(parts->model()->rowCount(), 2);
        run({{"cmdFinish", nullptr, Qt::Key_Return}});
    });
    grid->setFocus(Qt::OtherFocusReason);
    pressKey(Qt::Key_Insert);
    run({{"cmbInputCategory", "Multiple"}, {"txtInputAmount", "449.75"}, {"cmdSplit", nullptr, Qt::Key_Return}});
    ASSERT_TRUE(modalDone()) << "Split... opens no split editor";
    // The desktop makes the main window active again when the editor closes; the offscreen platform does not.
    qm::test::showActive(main());
    settle();
    EXPECT_EQ(focusName(), QStringLiteral("cmdSplit"));
    run({{"cmdEnter", nullptr, Qt::Key_Return}});
    const int parent = value(QStringLiteral("SELECT TransactionID AS v FROM tblTransactions WHERE Amount=449.75 AND CategoryID=-2")).toInt();
    ASSERT_GT(parent, 0) << "messages: " << dialogs->count() << " " << dialogs->last().title.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS v FROM tblTransactions WHERE SpID=?"), {parent}), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Amount) AS v FROM tblTransactions WHERE SpID=?"), {parent}).toDouble(), 449.75);
}

} // namespace

namespace {

// A payment recorded by keys alone: Payments by the toolbar, a due item reached with the arrow keys (the
// automated loan payments refuse), Return on it opens "Enter bill/deposit" with the amount ready to type over,
// Return is OK; the register then holds the payment.
TEST_F(KeysSections, PaymentRecordedByKeys)
{
    QAbstractItemView* list = openPayments();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->model()->rowCount(), 0);
    openWindowsOf({QStringLiteral("frmEnterTrans")});
    ASSERT_TRUE(payFirstDueItem(list, [](QWidget* form) {
        EXPECT_EQ(focusName(), QStringLiteral("txtInputAmount")) << "the window opens on the amount";
        typeKeys(QStringLiteral("123.45"));
        pressKey(Qt::Key_Return);
        EXPECT_FALSE(form->isVisible()) << "Return leaves the window open";
    })) << "Return on no row opened the payment window";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS v FROM tblTransactions WHERE Amount=123.45"), {}), 1);
}

} // namespace

namespace {

// Return is OK in the scheduled-item and record-payment windows however many times Tab was pressed before it
// (Tab once moved a hidden mark between OK and Cancel, so every odd count made Return a silent Cancel), and
// the buttons are Tab stops that show the focus; Esc still cancels.
TEST_F(KeysSections, ReturnIsOkAfterAnyNumberOfTabs)
{
    const QString payee = value(QStringLiteral("SELECT DisplayName AS v FROM tblContacts ORDER BY ContactID")).toString();
    ASSERT_FALSE(payee.isEmpty());
    QAbstractItemView* list = openPayments();
    ASSERT_NE(list, nullptr);
    openWindowsOf({QStringLiteral("frmSchedInput"), QStringLiteral("frmEnterTrans")});
    for (int tabs : {1, 2, 3}) {
        SCOPED_TRACE(tabs);
        const QString amount = QString::number(460 + tabs);
        onModal(QStringLiteral("frmSchedInput"), [&](QWidget* form) {
            pressKey(Qt::Key_Down);
            run({{"cmbInputCounterparty", qPrintable(payee)},
                 {"txtInputAmount", qPrintable(amount)},
                 {"dtFirstRun", "01/03/2031"},
                 {"txtInputRemainingInstances", "6"}});
            for (int i = 0; i < tabs; ++i)
                pressKey(Qt::Key_Tab);
            pressKey(Qt::Key_Return);
            EXPECT_FALSE(form->isVisible()) << "Return leaves the window open on " << focusName().toStdString();
        });
        qm::test::showActive(main());
        list->setFocus(Qt::OtherFocusReason);
        pressKey(Qt::Key_Insert);
        ASSERT_TRUE(modalDone());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS v FROM tblScheduledItems WHERE Amount=? AND RemainingInstances=6"),
                        {amount.toDouble()}),
                  1);
    }

    // Tab reaches OK and Cancel; Space presses the focused Cancel, and Esc cancels too.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Escape}) {
        onModal(QStringLiteral("frmSchedInput"), [&](QWidget* form) {
            pressKey(Qt::Key_Down);
            ASSERT_TRUE(tabTo(QStringLiteral("txtInputAmount"), 20));
            typeKeys(QStringLiteral("777"));
            EXPECT_TRUE(tabTo(QStringLiteral("cmdOK"), 40)) << "Tab never reaches OK";
            EXPECT_TRUE(tabTo(QStringLiteral("cmdCancel"), 5)) << "Tab never reaches Cancel";
            if (key == Qt::Key_Escape)
                pressKey(Qt::Key_Backtab);
            pressKey(key);
            EXPECT_FALSE(form->isVisible()) << "the window stays open";
        });
        qm::test::showActive(main());
        list->setFocus(Qt::OtherFocusReason);
        pressKey(Qt::Key_Insert);
        ASSERT_TRUE(modalDone());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS v FROM tblScheduledItems WHERE Amount=777"), {}), 0)
        << "a cancelled window stored its entry";

    // The record-payment window: the amount typed over, three Tabs, Return records the payment.
    qm::test::showActive(main());
    settle();
    ASSERT_TRUE(payFirstDueItem(list, [](QWidget* form) {
        typeKeys(QStringLiteral("98.76"));
        for (int i = 0; i < 3; ++i)
            pressKey(Qt::Key_Tab);
        pressKey(Qt::Key_Return);
        EXPECT_FALSE(form->isVisible()) << "Return leaves the window open on " << focusName().toStdString();
    })) << "Return on no row opened the payment window";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS v FROM tblTransactions WHERE Amount=98.76"), {}), 1);
}

} // namespace

namespace {

// Portfolios by keys alone: on the Overview's portfolio arrangement, Ctrl+X on a holding and Ctrl+V on the
// unassociated group of its kind or on a portfolio does what a drag there does; in the add-portfolio wizard
// "Add >" and "< Remove" are Tab stops and a highlighted entry moves across with Return (Space too).
TEST_F(KeysSections, PortfoliosByKeys)
{
    const int property = value(QStringLiteral("SELECT PropertyID AS v FROM tblPortfolioContents WHERE PropertyID > 0 ORDER BY PropertyID")).toInt();
    ASSERT_GT(property, 0) << "the sample has a property in a portfolio";
    const int home = value(QStringLiteral("SELECT PortfolioID AS v FROM tblPortfolioContents WHERE PropertyID=?"), {property}).toInt();
    const QString propertyName = value(QStringLiteral("SELECT PropertyName AS v FROM tblProperties WHERE PropertyID=?"), {property}).toString();
    const QString contents = QStringLiteral("SELECT COUNT(*) AS v FROM tblPortfolioContents WHERE PortfolioID=? AND PropertyID=?");
    const auto portfolioTree = [this]() -> QTreeView* {
        qm::test::showActive(main());
        clickToolbar(QStringLiteral("Home"));
        clickToolbar(QStringLiteral("Overview"));
        clickSideBarLink(QStringLiteral("Arrange by portfolio"));
        for (auto* t : page()->findChildren<QTreeView*>(QStringLiteral("tvwProperties")))
            if (t->property("Index").toInt() == 1 && t->isVisible())
                return t;
        return nullptr;
    };

    // Out of its portfolio onto the unassociated properties.
    QTreeView* tree = portfolioTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(arrowToKey(tree, QStringLiteral("PROP%1:%2").arg(home).arg(property)));
    pressKey(Qt::Key_X, Qt::ControlModifier);
    ASSERT_TRUE(arrowToKey(tree, QStringLiteral("ORPHANPROP")));
    pressKey(Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(count(contents, {home, property}), 0) << "Ctrl+V on the unassociated properties";
    EXPECT_EQ(tree->currentIndex().data(0x0101).toString(), QStringLiteral("ORPHANPROP")) << "the group stays chosen";

    // A new portfolio holding it, made with the wizard by keys.
    qm::shell::WizardFrame* wizard = openWizard("mnuWizardsAddPortfolio", "frmWizardAddPortfolio");
    ASSERT_NE(wizard, nullptr);
    typeToWizard(QStringLiteral("Keys Portfolio"));
    keyToWizard(Qt::Key_Return);
    ASSERT_EQ(wizard->CurrentStep(), 1);
    auto* source = wizard->findChild<QListWidget*>(QStringLiteral("lstSourceProperty"));
    auto* destination = wizard->findChild<QListWidget*>(QStringLiteral("lstDestinationProperty"));
    ASSERT_TRUE(source && destination);
    // The entry reached with the arrows (the only one may not show highlighted: Space moves it all the same).
    ASSERT_TRUE(wizardTabTo(QStringLiteral("lstSourceProperty")));
    keyToWizard(Qt::Key_End);
    keyToWizard(Qt::Key_Home);
    for (int i = 0; i < source->count() && source->currentItem()->text() != propertyName; ++i)
        keyToWizard(Qt::Key_Down);
    ASSERT_EQ(source->currentItem()->text(), propertyName);
    keyToWizard(Qt::Key_Space);
    ASSERT_EQ(destination->count(), 1) << "Space did not move the entry";
    EXPECT_EQ(destination->item(0)->text(), propertyName);
    // "< Remove" by Tab and Return takes the moved entry back, highlighted; Return on the list moves it again.
    ASSERT_TRUE(wizardTabTo(QStringLiteral("cmdAddProperty")));
    ASSERT_TRUE(wizardTabTo(QStringLiteral("cmdRemoveProperty")));
    keyToWizard(Qt::Key_Return);
    ASSERT_EQ(destination->count(), 0) << "Return on \"< Remove\"";
    EXPECT_EQ(wizard->CurrentStep(), 1);
    ASSERT_TRUE(wizardTabTo(QStringLiteral("lstSourceProperty"), 20, true));
    keyToWizard(Qt::Key_Return);
    ASSERT_EQ(destination->count(), 1) << "Return did not move the highlighted entry";
    EXPECT_EQ(wizard->CurrentStep(), 1) << "Return on a highlighted entry went to the next step";
    // Once more with Space on the buttons: out with "< Remove", in with "Add >".
    ASSERT_TRUE(wizardTabTo(QStringLiteral("cmdRemoveProperty")));
    keyToWizard(Qt::Key_Space);
    ASSERT_EQ(destination->count(), 0);
    ASSERT_TRUE(wizardTabTo(QStringLiteral("cmdAddProperty"), 20, true));
    keyToWizard(Qt::Key_Space);
    ASSERT_EQ(destination->count(), 1) << "Space on \"Add >\"";
    // Return on a focused button presses it: the steps go on with Alt+N, and Alt+F finishes.
    for (int i = 0; i < 5 && !gone("frmWizardAddPortfolio"); ++i)
        keyToWizard(i < 4 ? Qt::Key_N : Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(gone("frmWizardAddPortfolio"));
    const int made = value(QStringLiteral("SELECT PortfolioID AS v FROM tblPortfolioList WHERE PortfolioName=?"), {QStringLiteral("Keys Portfolio")}).toInt();
    ASSERT_GT(made, 0);
    EXPECT_EQ(count(contents, {made, property}), 1);

    // Back into its own portfolio by Ctrl+X, Ctrl+V; a paste with nothing taken writes nothing.
    tree = portfolioTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(arrowToKey(tree, QStringLiteral("PROP%1:%2").arg(made).arg(property)));
    pressKey(Qt::Key_X, Qt::ControlModifier);
    ASSERT_TRUE(arrowToKey(tree, QStringLiteral("PORT%1").arg(home)));
    pressKey(Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(count(contents, {home, property}), 1) << "Ctrl+V on the portfolio";
    EXPECT_EQ(count(contents, {made, property}), 0);
    ASSERT_TRUE(arrowToKey(tree, QStringLiteral("PORT%1").arg(made)));
    pressKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS v FROM tblPortfolioContents WHERE PropertyID=?"), {property}), 1);
}

// Buttons that once took no Tab: the asset register's tools (Picture Browser, Key Manager, Tenant Matcher),
// the Image Browser's own buttons (a picture added by keys starts with Return on "Add new image"), and the
// Projects view's Rename, Delete and Timeline View.
TEST_F(KeysSections, ToolButtonsAreTabStops)
{
    const auto unreached = [](QWidget* root, const QStringList& names) {
        QStringList missed;
        const QStringList all = unreachedByTab(root, 200);
        for (const QString& n : names)
            for (const QString& path : all)
                if (path.endsWith(n) || path.contains(n + QLatin1Char('[')) || path.contains(n + QLatin1Char('/')))
                    missed << path;
        return missed;
    };
    ASSERT_GT(chooseFirstProperty(), 0);
    EXPECT_THAT(unreached(page(), {QStringLiteral("cmdLaunchImageBrowser"), QStringLiteral("cmdKeys"), QStringLiteral("cmdTenantMatcher")}),
                testing::IsEmpty());
    ASSERT_TRUE(tabTo(QStringLiteral("cmdLaunchImageBrowser"), 200));
    pressKey(Qt::Key_Return);
    settle();
    QWidget* browser = window(QStringLiteral("frmInput"));
    ASSERT_NE(browser, nullptr) << "Return on Picture Browser... opens no Image Browser";
    ASSERT_TRUE(qm::test::showActive(browser));
    EXPECT_THAT(unreached(browser, {QStringLiteral("cmdClose"), QStringLiteral("cmdFit"), QStringLiteral("cmdAdd"), QStringLiteral("cmdDelete")}),
                testing::IsEmpty());
    pressKey(Qt::Key_Escape);
    settle();

    qm::test::showActive(main());
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Tasks"));
    QToolButton* projects = nullptr;
    for (auto* b : page()->findChildren<QToolButton*>(QStringLiteral("toolViewSelector_Button")))
        if (b->property("Key").toString() == QLatin1String("PROJECTS"))
            projects = b;
    ASSERT_NE(projects, nullptr);
    clickOn(projects);
    auto* overview = page()->findChild<QWidget*>(QStringLiteral("ctlProjectOverview"));
    ASSERT_TRUE(overview && overview->isVisible());
    overview->setFocus(Qt::OtherFocusReason);
    EXPECT_THAT(unreached(overview, {QStringLiteral("cmdRename"), QStringLiteral("cmdDelete"), QStringLiteral("cmdShowAsTimeline")}),
                testing::IsEmpty());
}

// The Section 21 notice by keys: "Generate letter" is a Tab stop, and Return in the report browser on the
// report already shown goes on into it instead of opening it afresh, which threw away what had been typed.
TEST_F(KeysSections, ReturnOnTheShownReportKeepsItsInput)
{
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Reports"));
    auto* tree = sideBar()->findChild<QTreeView*>(QStringLiteral("tvwReportBrowser"));
    ASSERT_NE(tree, nullptr);
    const QString wanted = QStringLiteral("Section 21 'Notice To Quit' letter");
    tree->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(arrowToText(tree, wanted));
    pressKey(Qt::Key_Return);
    settle();
    auto* reports = qobject_cast<frmUserReports*>(page());
    ASSERT_NE(reports, nullptr);
    QPointer<QWidget> report = reports->ctlDynamic();
    ASSERT_NE(report, nullptr) << "Return opens no report";
    EXPECT_FALSE(unreachedByTab(report, 200).join(QLatin1Char('\n')).contains(QStringLiteral("cmdGenerateReport")))
        << "Tab never reaches \"Generate letter\"";

    // Something typed into the letter's notes.
    ASSERT_TRUE(tabTo(QStringLiteral("txtNotes"), 60));
    QPointer<QPlainTextEdit> box = qobject_cast<QPlainTextEdit*>(focused());
    ASSERT_NE(box, nullptr);
    typeKeys(QStringLiteral(" kept"));
    const QString typed = box->toPlainText();
    ASSERT_TRUE(typed.contains(QStringLiteral(" kept")));
    ASSERT_TRUE(tabTo(QStringLiteral("tvwReportBrowser"), 300, true)) << "Shift+Tab never reaches the report browser";
    ASSERT_EQ(tree->currentIndex().data().toString(), wanted);
    pressKey(Qt::Key_Return);
    settle();
    EXPECT_EQ(reports->ctlDynamic(), report.data()) << "the report was opened afresh";
    ASSERT_FALSE(box.isNull());
    EXPECT_EQ(box->toPlainText(), typed);
    EXPECT_TRUE(report->isAncestorOf(focused())) << "the keys go on into the report";
}

} // namespace
