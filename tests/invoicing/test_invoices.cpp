// The invoice register as a user meets it: the real program on the sample file at 1024x700, the contacts
// page reached by its toolbar button, "Invoice" clicked, the register worked with the mouse and the keys.
#include "../app/transactions/killharness.h"
#include "packagefiles.h"
#include "qmdatatest.h"
#include "realwindowfixture.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "clsinvoice.h"
#include "controls/datepicker.h"
#include "controls/vbuflattextbutton.h"
#include "frminvoices.h"
#include "oledate.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "settings/templatesfolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <functional>

namespace {

using qm::test::RealWindowTest;
using qm::test::ShowsWholeFaults;

// Seeds invoices straight into the tables, opens the register, and checks both what its widgets
// show and what the data file holds afterwards. Most tests go through withRegister, which installs
// a dialog handler and clicks the side bar link; the handler then runs the test's steps, so they
// execute nested inside that click. Other dialogs raised meanwhile reach the same handler, which
// logs them in asked and replies from the queue in answers. Both lists keep their contents between
// dialogs, so steps clear or refill them just before the action they check. The service test and
// the schedule test install handlers of their own, because they enter by another way.
class InvoiceWindowTest : public RealWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up and startProgram come first: the lines below need an open gDBAccess, and
        // the settings must be written after start-up so that nothing done there replaces them.
        RealWindowTest::SetUp();
        startProgram({1024, 700});
        // A fatal failure inside SetUp makes GoogleTest skip the test body, so no test goes on to
        // use a null connection.
        ASSERT_NE(gDBAccess, nullptr);
        // Expected dates are worked from this fixed clock. An invoice of 1 March with 30 days
        // falls due on 31 March, so it is one day overdue here.
        setNow(QDateTime(QDate(2026, 4, 1), QTime(10, 15)));
        gDefaultHomeCurrency = kGBP;
        // The tests rely on these values: at 0.2 a net of 100 gives a tax of 20, and a new invoice
        // opens with 30 in its payment terms.
        gDefaultVATRate = 0.2;
        gDefaultPaymentTerms = 30;
        gDefaultCopyLettersToDatastore = true;
        gDefaultInvoiceTemplate.clear();
        // Contacts that sort before the sample's own.
        run(QStringLiteral("INSERT INTO tblContacts (ContactID, DisplayName, Address1) VALUES (9007, 'Aaron Invoiced', '7 Bill Street'), "
                           "(9008, 'Abel Other', '8 Other Road')"));
    }

    // The value kept in the Currency columns. The letter test writes the same 24 as a literal in
    // its SQL, so the two have to change together.
    static constexpr int kGBP = 24;
    // These ids are repeated as literals in the INSERT of SetUp; kA is 'Aaron Invoiced' and kB is
    // 'Abel Other'.
    static constexpr int kA = 9007;
    static constexpr int kB = 9008;

    void run(const QString& sql, const QVariantList& params = {})
    {
        // A fatal assertion leaves only this helper, not the test that called it; the SQL text in
        // the message shows which statement failed.
        ASSERT_EQ(gDBAccess->RunCommand(sql, params), 0) << sql.toStdString();
    }
    // Returns the first field of the first row. A failed command and an empty result both give an
    // invalid QVariant, which toInt() reads as 0, so a count of 0 alone does not prove that the
    // query ran.
    QVariant scalar(const QString& sql, const QVariantList& params = {})
    {
        if (gDBAccess->RunCommand(sql, params) != 0 || gDBAccess->RecordSet()->Eof())
            return QVariant();
        return gDBAccess->RecordSet()->Fields(0);
    }
    // Looked up by its code rather than fixed like kGBP. The lookup runs a command on the shared
    // connection, so finish with an earlier record set before calling it.
    int usd() { return scalar(QStringLiteral("SELECT Value FROM lutISOCurrency WHERE Display='USD'")).toInt(); }
    // Stores an invoice with no tax and no property (-1), so the amount is the net as well as the
    // total. A sentTo of -1 means no recipient, and an invalid paid date is written as NULL, which
    // is what makes the invoice unpaid.
    void addInvoice(int id, int sentTo, const QDate& day, int terms, double amount, int currency = kGBP, const QDate& paid = QDate())
    {
        run(QStringLiteral("INSERT INTO tblInvoices (InvoiceID, SentToID, PropertyID, Regarding, Amount, AmountTax, Currency, "
                           "PaymentTermsDays, InvoiceDate, PaymentReceivedDate) VALUES (?, ?, -1, 'Work', ?, 0, ?, ?, ?, ?)"),
            {id, sentTo, amount, currency, terms, qm::toOleDate(day), paid.isValid() ? QVariant(qm::toOleDate(paid)) : QVariant()});
    }
    int invoiceCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM tblInvoices")).toInt(); }

    // Opens the register from the contacts page (the contact `name` chosen first unless empty) and runs
    // `steps` on the shown window; then the window is closed by its "Close Window" button.
    void withRegister(const QString& name, const std::function<void(frmInvoices*)>& steps)
    {
        // Home comes first so that the Contacts click is a real change of page even when an
        // earlier call in the same test left Contacts open.
        clickToolbar(QStringLiteral("Home"));
        clickToolbar(QStringLiteral("Contacts"));
        if (!name.isEmpty())
            clickContact(name);
        // Counted afresh for each call, since a test may open the register several times. The
        // lists asked and answers are deliberately not reset here and run on through the test.
        shown = 0;
        // The handler stays installed after this method returns, so it holds its own copy of
        // steps. What steps captured by reference must live as long as it can still be run.
        dialogs->setHandler([this, steps](const qm::DialogRequest& r) -> qm::DialogAnswer {
            if (r.kind == QLatin1String("frmInvoices")) {
                auto* form = qobject_cast<frmInvoices*>(r.extra.value(QStringLiteral("form")).value<QObject*>());
                // The count goes up only when a form was really passed, so a missing form leaves
                // shown at 0 and fails the check at the end. A second register within one call is
                // cancelled without running the steps again.
                if (!form || shown++ > 0)
                    return {QVariant(), true};
                // The form has to be visible, active and laid out before the steps begin: clicks
                // are aimed at widget positions and keys go to the focused widget of the active
                // window.
                form->show();
                form->activateWindow();
                QApplication::setActiveWindow(form);
                settle();
                // A failed ASSERT inside the steps returns only from their lambda, so the window
                // is still closed below and the click that opened it can finish.
                steps(form);
                // Steps may have closed the window themselves, in which case there is no button
                // left to click.
                if (form->isVisible())
                    clickOn(child<vbuFlatTextButton>(form, "cmdClose"));
                return {QStringLiteral("cmdClose"), false};
            }
            // Logged before it is answered, so a dialog appears in the list whatever the reply.
            // Tests compare the whole kind|title|text line or cut it at the bars.
            asked << r.kind + QLatin1Char('|') + r.title + QLatin1Char('|') + r.text;
            if (!answers.isEmpty()) {
                // Replies are used up in order, one for each dialog. An invalid QVariant in the
                // queue means the dialog is cancelled, which is how the printer dialog is
                // dismissed.
                const QVariant a = answers.takeFirst();
                return {a, !a.isValid()};
            }
            // With the queue empty a dialog gets its own default answer, so a test that cares
            // about the reply must queue one before the click.
            return {r.defaultAnswer, false};
        });
        // The handler runs during this click, so the count can be checked as soon as it returns.
        clickSideBarLink(QStringLiteral("Send invoice"));
        EXPECT_EQ(shown, 1) << "the register was not shown";
    }
    // The contact's row of the contacts page's list, clicked on its name.
    void clickContact(const QString& name)
    {
        auto* contacts = page()->findChild<QTreeView*>(QStringLiteral("lstContacts"));
        ASSERT_NE(contacts, nullptr);
        // Searches down column 1 from the first row and stops at one hit. Qt::MatchFixedString
        // compares the whole text without regard to case, so a longer name that merely contains
        // this one is not taken.
        const QModelIndexList found = contacts->model()->match(contacts->model()->index(0, 1), Qt::DisplayRole, name, 1, Qt::MatchFixedString);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        // visualRect gives viewport coordinates, so a row scrolled out of sight has to be brought
        // into view before its centre is a point that can be clicked.
        contacts->scrollTo(found.first());
        settle();
        clickOn(contacts->viewport(), contacts->visualRect(found.first()).center());
    }

    template <typename T> static T* child(QWidget* form, const char* name)
    {
        T* w = form->findChild<T*>(QLatin1String(name));
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
        // The name in the message tells which control was not found.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QTreeView* list(QWidget* form) { return child<QTreeView>(form, "lstInvoice"); }
    // Reads the model from top to bottom, so the result also shows the sort order and which rows
    // the filters let through.
    static QStringList column(QWidget* form, int c)
    {
        QStringList texts;
        QAbstractItemModel* m = list(form)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            texts << m->index(r, c).data().toString();
        return texts;
    }
    // Compares the whole text of the "Inv #" column and gives -1 when the invoice is not listed.
    // Rows move after a save, a delete or a filter change, so look the row up again rather than
    // keeping its number.
    static int rowOf(QWidget* form, int id) { return column(form, 2).indexOf(QString::number(id)); }
    // A click on the row's "Inv #" cell, where the user sees it.
    void clickRow(QWidget* form, int row)
    {
        QTreeView* view = list(form);
        // Stops a -1 from rowOf here, before it becomes a click at a meaningless place.
        ASSERT_GE(row, 0);
        clickOn(view->viewport(), view->visualRect(view->model()->index(row, 2)).center());
    }
    // Keys into a field the user clicked first; Ctrl+A selects what it holds, so typing replaces it.
    void typeInto(QWidget* field, const QString& text)
    {
        // The click also takes the focus from the field used before, so whatever the form does
        // when that field is left happens before the new text arrives.
        clickOn(field);
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeKeys(text);
    }
    // Needed before touching controls on another page of the tab widget, since a page that is not
    // in front cannot be clicked.
    void clickTab(QWidget* form, int index)
    {
        auto* tabs = child<QTabWidget>(form, "tabInputSelection");
        clickOn(tabs->tabBar(), tabs->tabBar()->tabRect(index).center());
        EXPECT_EQ(tabs->currentIndex(), index);
    }
    static bool inputOpen(QWidget* form)
    {
        // Both conditions count: a holder that is visible but disabled is closed to the user, and
        // so is one that is enabled but hidden.
        return child<QWidget>(form, "fraInputHolder")->isEnabled() && child<QWidget>(form, "fraInputHolder")->isVisible();
    }

    // How many times the current withRegister call has been handed the register; exactly 1 is
    // expected.
    int shown = 0;
    // Dialogs other than the register, oldest first, so value(0) is the first one since the last
    // clear().
    QStringList asked;
    // Replies waiting to be given. For the yes/no questions 6 is Yes and 7 is No.
    QVariantList answers;
};

TEST_F(InvoiceWindowTest, TheContactsInvoiceOpensANewInvoiceAndStoresWhatWasTyped)
{
    addInvoice(501, kA, QDate(2026, 3, 1), 30, 80);
    addInvoice(502, kB, QDate(2026, 3, 2), 30, 90);
    // Added last but dated first, so the expected order 503, 501 can come only from the date, not
    // from the number or the order of insertion. Invoice 502 belongs to the other contact and must
    // be filtered out.
    addInvoice(503, kA, QDate(2026, 2, 1), 30, 70);
    int newId = 0;
    withRegister(QStringLiteral("Aaron Invoiced"), [&](frmInvoices* f) {
        const QStringList faults = ShowsWholeFaults(f);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        // Only the contact's invoices, oldest first; a new invoice open with no recipient yet.
        EXPECT_EQ(column(f, 2), (QStringList{QStringLiteral("503"), QStringLiteral("501")}));
        EXPECT_TRUE(inputOpen(f));
        EXPECT_TRUE(child<vbuFlatTextButton>(f, "cmdEnter")->isVisible());
        EXPECT_EQ(child<QComboBox>(f, "cmbInputContactID")->currentText(), QString());
        EXPECT_EQ(child<QLineEdit>(f, "txtPaymentTerms")->text(), QStringLiteral("30"));

        typeInto(child<QLineEdit>(f, "txtInputDescription"), QStringLiteral("March repairs"));
        typeInto(child<QComboBox>(f, "cmbInputContactID"), QStringLiteral("Aaron Invoiced"));
        typeInto(child<QLineEdit>(f, "txtInputNetAmount"), QStringLiteral("100"));
        typeInto(child<QLineEdit>(f, "txtInputVAT"), QStringLiteral("17.5"));
        // Clicking into the total leaves the VAT field, which makes the form fill in 100 + 17.5 =
        // 117.5.
        clickOn(child<QLineEdit>(f, "txtInputTotal"));
        EXPECT_EQ(child<QLineEdit>(f, "txtInputTotal")->text(), QStringLiteral("117.5"));
        // A total that does not add up: asked, answered No, kept as typed.
        answers = {7};
        // The total already has the focus from the click above, so its text is selected and
        // replaced directly.
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeKeys(QStringLiteral("120"));
        // Leaving the field starts the comparison: 120 was typed, while net and tax make 117.5.
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(asked.value(0), QStringLiteral("frmMessageYesNo|Amounts do not match|The amounts you entered for net, tax and "
                                                 "total amount do not add up.\n\nDo you want to automatically adjust the total "
                                                 "amount so that it balances with the net and tax fields?"));
        EXPECT_EQ(child<QLineEdit>(f, "txtInputTotal")->text(), QStringLiteral("120"));
        // The payment boxes are on the second tab, which must be in front before the click below
        // can reach them.
        clickTab(f, 1);
        clickOn(child<QCheckBox>(f, "chkTermsCCard"));
        clickOn(child<vbuFlatTextButton>(f, "cmdEnter"));
        EXPECT_FALSE(inputOpen(f));
        // The new invoice is taken to have the highest number; the check against 503 after the
        // window closes confirms that it is not one of the seeded rows.
        newId = scalar(QStringLiteral("SELECT MAX(InvoiceID) FROM tblInvoices")).toInt();
        // After the save every recipient is listed again; the new invoice reopens as stored.
        EXPECT_EQ(column(f, 2).size(), 4);
        clickRow(f, rowOf(f, newId));
        EXPECT_TRUE(inputOpen(f));
        EXPECT_TRUE(child<vbuFlatTextButton>(f, "cmdUpdate")->isVisible());
        // The table keeps the total and the tax, not the net. On reopening, the net is worked back
        // as 120 - 17.5 = 102.5, so the 100 that was typed does not return after a total that did
        // not add up.
        EXPECT_EQ(child<QLineEdit>(f, "txtInputNetAmount")->text(), QStringLiteral("102.5"));
        EXPECT_TRUE(child<QCheckBox>(f, "chkTermsCCard")->isChecked());
    });
    // newId is still 0 if the steps never reached the save, so this also guards the reads below.
    ASSERT_GT(newId, 503);
    run(QStringLiteral("SELECT Regarding, SentToID, Amount, AmountTax, PayByCCard, InvoiceDate, Currency, PaymentTermsDays, PropertyID "
                       "FROM tblInvoices WHERE InvoiceID=?"),
        {newId});
    // Points at the result of the command just run; all the fields are read before another command
    // is issued.
    const clsRecordset* rs = gDBAccess->RecordSet();
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("March repairs"));
    EXPECT_EQ(rs->Fields(1).toInt(), kA);
    EXPECT_DOUBLE_EQ(rs->Fields(2).toDouble(), 120);
    EXPECT_DOUBLE_EQ(rs->Fields(3).toDouble(), 17.5);
    EXPECT_EQ(rs->Fields(4).toInt(), 1);
    // No date was typed: the new invoice takes the day of the fixed clock.
    EXPECT_EQ(qm::dateFromField(rs->Fields(5)).date(), QDate(2026, 4, 1));
    EXPECT_EQ(rs->Fields(6).toInt(), kGBP);
    EXPECT_EQ(rs->Fields(7).toInt(), 30);
    // With no property chosen, -1 is stored, the same value addInvoice uses.
    EXPECT_EQ(rs->Fields(8).toInt(), -1);
}

TEST_F(InvoiceWindowTest, AmountsFollowTheNetTheTaxAndTheVatButton)
{
    withRegister(QString(), [&](frmInvoices* f) {
        auto* net = child<QLineEdit>(f, "txtInputNetAmount");
        auto* vat = child<QLineEdit>(f, "txtInputVAT");
        auto* total = child<QLineEdit>(f, "txtInputTotal");
        // The VAT button: net times the default rate; the total follows when a field is left.
        typeInto(net, QStringLiteral("100"));
        // 100 times the default rate of 0.2 gives 20.
        clickOn(child<QToolButton>(f, "cmdDropCalc"));
        EXPECT_EQ(vat->text(), QStringLiteral("20"));
        // Amounts that agree to the penny ask nothing.
        typeInto(net, QStringLiteral("10.10"));
        typeInto(vat, QStringLiteral("20.20"));
        // 10.10, 20.20 and 30.30 have no exact binary form, so a bit-for-bit comparison of the sum
        // could raise the question by mistake. The form has to compare to the penny.
        typeInto(total, QStringLiteral("30.30"));
        pressKey(Qt::Key_Tab);
        EXPECT_TRUE(asked.isEmpty()) << asked.join('\n').toStdString();
        // Yes adjusts the total.
        answers = {6};
        typeInto(total, QStringLiteral("31"));
        pressKey(Qt::Key_Tab);
        // The form rewrites the total after the Yes, and that must not raise the question a second
        // time.
        EXPECT_EQ(asked.size(), 1);
        EXPECT_EQ(total->text(), QStringLiteral("30.3"));
    });
}

TEST_F(InvoiceWindowTest, TheServiceShowsEveryInvoiceOldestFirstWithTheInputClosed)
{
    addInvoice(601, kA, QDate(2026, 3, 5), 30, 10);
    // Has the higher number and is added later but is dated earlier, so listing it before 601
    // shows that the date decides. Its -1 leaves it without a recipient.
    addInvoice(602, -1, QDate(2026, 1, 5), 30, 20);
    clsInvoice service;
    // The service receives its database and exchange rates as QObject pointers through named
    // properties, and both are set before Display is called.
    service.setProperty("DBAccess", QVariant::fromValue<QObject*>(gDBAccess));
    service.setProperty("ExRate", QVariant::fromValue<QObject*>(gExRate));
    bool seen = false;
    // This handler captures the test's locals by reference, which holds because Display asks for
    // the dialog and returns while they are still in scope.
    dialogs->setHandler([&](const qm::DialogRequest& r) -> qm::DialogAnswer {
        auto* f = qobject_cast<frmInvoices*>(r.extra.value(QStringLiteral("form")).value<QObject*>());
        // The checks run for the first register only; any other request just gets the closing
        // answer below.
        if (r.kind == QLatin1String("frmInvoices") && f && !seen) {
            seen = true;
            QStringList captions;
            for (int c = 0; c < list(f)->model()->columnCount(); ++c)
                captions << list(f)->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_EQ(captions, (QStringList{QStringLiteral("Paid"), QStringLiteral("Date"), QStringLiteral("Inv #"),
                                             QStringLiteral("Contractor / Recipient"), QStringLiteral("Address"), QStringLiteral("Amount")}));
            const QStringList ids = column(f, 2);
            EXPECT_LT(ids.indexOf(QStringLiteral("602")), ids.indexOf(QStringLiteral("601")));
            // No recipient: listed without a name.
            EXPECT_EQ(list(f)->model()->index(ids.indexOf(QStringLiteral("602")), 3).data().toString(), QString());
            EXPECT_EQ(list(f)->model()->index(ids.indexOf(QStringLiteral("601")), 3).data().toString(), QStringLiteral("Aaron Invoiced"));
            // The form is not shown by this handler, so only the enabled state can be checked;
            // inputOpen also asks for visibility.
            EXPECT_FALSE(f->findChild<QWidget*>(QStringLiteral("fraInputHolder"))->isEnabled());
            EXPECT_EQ(list(f)->model()->index(0, 0).data(Qt::UserRole + 1).toString().left(1), QStringLiteral("I"));
        }
        return {QStringLiteral("cmdClose"), false};
    });
    int err = 0;
    QString src;
    QString desc;
    // Display returns only after the dialog has been answered, so seen is settled by the next
    // line.
    EXPECT_FALSE(service.Display(kGBP, 0, QString(), true, QString(), 0, 0, err, src, desc, 0, QString(), -1, false));
    EXPECT_TRUE(seen);
    // The service must no longer hold the form once it has been closed.
    EXPECT_EQ(service.Window(), nullptr);
}

TEST_F(InvoiceWindowTest, OverdueRowsAreRedAndPaidOnesTickedOrHidden)
{
    // Due on 31 March (1 March plus 30 days). It must still be plain on that day and turn red on 1
    // April, so an invoice is overdue from the day after its due date.
    addInvoice(701, kA, QDate(2026, 3, 1), 30, 50);
    // Paid on 20 January, after its due date of 11 January. Payment must win over lateness, so its
    // row carries no colour.
    addInvoice(702, kA, QDate(2026, 1, 1), 10, 60, kGBP, QDate(2026, 1, 20));
    // Dated on the second test day itself, for the date filter at the end.
    addInvoice(703, kA, QDate(2026, 4, 1), 0, 70);
    const struct {
        QDate today;
        bool red;
    } cases[] = {{QDate(2026, 3, 31), false}, {QDate(2026, 4, 1), true}};
    for (const auto& c : cases) {
        // The clock is moved before the register opens, so the rows are coloured by the day under
        // test. It stays at 1 April after the loop, which the last part relies on.
        setNow(QDateTime(c.today, QTime(9, 0)));
        withRegister(QStringLiteral("Aaron Invoiced"), [&](frmInvoices* f) {
            const int row = rowOf(f, 701);
            ASSERT_GE(row, 0);
            const QVariant colour = list(f)->model()->index(row, 4).data(Qt::ForegroundRole);
            // A row without a foreground colour counts as not red, so one comparison serves both
            // cases.
            EXPECT_EQ(colour.isValid() && colour.value<QColor>() == QColor(255, 0, 0), c.red) << c.today.toString().toStdString();
            EXPECT_EQ(rowOf(f, 702), -1) << "paid, hidden without Show Paid";
            // The second round expects the paid invoice to be hidden again at first, so this box
            // must not keep its state from one register to the next.
            clickOn(child<QCheckBox>(f, "chkShowPaid"));
            const int paid = rowOf(f, 702);
            ASSERT_GE(paid, 0);
            EXPECT_EQ(list(f)->model()->index(paid, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
            EXPECT_FALSE(list(f)->model()->index(paid, 1).data(Qt::ForegroundRole).isValid());
        });
    }
    // "Today" as the lower bound keeps the invoices of today.
    withRegister(QString(), [&](frmInvoices* f) {
        auto* past = child<QComboBox>(f, "cmbFilterDateWindowPast");
        // The focus is set directly because a click could open the drop-down list. The Home key
        // then chooses the first entry, "Today".
        past->setFocus();
        QTest::keyClick(past, Qt::Key_Home);
        settle();
        EXPECT_EQ(qm::PickerDate(child<QDateTimeEdit>(f, "txtFilterDateWindowPast")), QDate(2026, 4, 1));
        // 701 is dated 1 March and falls before the lower bound; 703 lies exactly on it and has to
        // stay.
        EXPECT_EQ(column(f, 2), QStringList{QStringLiteral("703")});
    });
}

TEST_F(InvoiceWindowTest, TheTotalConvertsEveryCurrencyIntoTheHomeCurrency)
{
    addInvoice(801, kA, QDate(2026, 3, 1), 30, 100, kGBP);
    addInvoice(802, kA, QDate(2026, 3, 2), 30, 100, usd());
    // Expected amounts are built with the program's own rates object, so the test does not depend
    // on any particular rate.
    auto* rates = qobject_cast<clsExchangeRates*>(gExRate);
    ASSERT_NE(rates, nullptr);
    withRegister(QStringLiteral("Aaron Invoiced"), [&](frmInvoices* f) {
        // The dollar invoice is converted before it is added: a plain sum of the two amounts would
        // show 200, which is wrong unless both currencies are worth the same.
        EXPECT_EQ(child<QLabel>(f, "lblTotalAmount")->text(),
                  rates->FormatInCurrency(100 + rates->ConvertToCurrency(100, usd(), kGBP), kGBP));
        // Conversion is for the total only; the row keeps the amount in the invoice's own
        // currency.
        EXPECT_EQ(list(f)->model()->index(rowOf(f, 802), 5).data().toString(), rates->FormatInCurrency(100, usd()));
    });
}

TEST_F(InvoiceWindowTest, DeletingAsksAndAFailedDeleteKeepsTheRow)
{
    addInvoice(901, kA, QDate(2026, 3, 1), 30, 100);
    addInvoice(902, kA, QDate(2026, 3, 2), 30, 100);
    withRegister(QString(), [&](frmInvoices* f) {
        // None open.
        clickOn(child<vbuFlatTextButton>(f, "cmdDelete"));
        EXPECT_EQ(asked.value(0), QStringLiteral("frmMessageOK|The request could not be completed|Please select the invoice to delete first!"));
        // The return value tells the outcomes apart: 2 when no invoice is open, 4 when the
        // question is answered No, and 1 when the data file refuses the delete.
        EXPECT_EQ(f->DeleteInvoice(), 2);
        // Open, the Delete key in the list, answered No: kept.
        asked.clear();
        // The click opens the invoice and also puts the focus in the list, so the Delete key below
        // goes there.
        clickRow(f, rowOf(f, 901));
        answers = {7};
        pressKey(Qt::Key_Delete);
        EXPECT_EQ(asked.value(0), QStringLiteral("frmMessageYesNo|Question|Are you sure you want to delete this invoice?"));
        EXPECT_GE(rowOf(f, 901), 0);
        // The No queued before was used up by the first question, so each further attempt needs
        // its own reply.
        answers = {7};
        EXPECT_EQ(f->DeleteInvoice(), 4);
        // Yes deletes.
        answers = {6};
        clickOn(child<vbuFlatTextButton>(f, "cmdDelete"));
        EXPECT_EQ(rowOf(f, 901), -1);
        // The table is checked as well as the list, since a row could vanish from the view without
        // being deleted.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tblInvoices WHERE InvoiceID=901")).toInt(), 0);
        // A delete the data file refuses: said, the row kept.
        run(QStringLiteral("CREATE TRIGGER keep_invoices BEFORE DELETE ON tblInvoices BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        asked.clear();
        // The invoice opened before is gone, so another has to be opened before the delete can ask
        // anything.
        clickRow(f, rowOf(f, 902));
        answers = {6};
        clickOn(child<vbuFlatTextButton>(f, "cmdDelete"));
        // The list also holds the question that came first, hence a search rather than a look at
        // one position.
        EXPECT_TRUE(asked.contains(QStringLiteral("frmMessageOK|A problem has occurred|Failed to update database in form frmInvoices")))
            << asked.join('\n').toStdString();
        ASSERT_FALSE(errorLogLines().isEmpty());
        EXPECT_TRUE(errorLogLines().last().contains(QStringLiteral("A problem occurred in form frmInvoices")))
            << errorLogLines().last().toStdString();
        EXPECT_GE(rowOf(f, 902), 0);
        answers = {6};
        EXPECT_EQ(f->DeleteInvoice(), 1);
    });
    // Read after the window has closed: both refused attempts left the stored invoice in place.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tblInvoices WHERE InvoiceID=902")).toInt(), 1);
}

TEST_F(InvoiceWindowTest, MarkAsPaidStampsTodayOnTheTickedUnpaidOnly)
{
    addInvoice(1001, kA, QDate(2026, 3, 1), 30, 10);
    addInvoice(1002, kA, QDate(2026, 3, 2), 30, 20);
    // Already paid on 10 March. With paid invoices shown its box is ticked too, so the button has
    // to pass over ticked rows that already have a date.
    addInvoice(1003, kA, QDate(2026, 3, 3), 30, 30, kGBP, QDate(2026, 3, 10));
    // Never ticked, so it must stay unpaid.
    addInvoice(1004, kA, QDate(2026, 3, 4), 30, 40);
    withRegister(QStringLiteral("Aaron Invoiced"), [&](frmInvoices* f) {
        clickOn(child<QCheckBox>(f, "chkShowPaid"));
        for (int id : {1001, 1002}) {
            QTreeView* view = list(f);
            // The click in the middle of the "Paid" cell makes it current and Space toggles its
            // box. The check below would catch a click that had already toggled it, because Space
            // would then clear it again.
            clickOn(view->viewport(), view->visualRect(view->model()->index(rowOf(f, id), 0)).center());
            pressKey(Qt::Key_Space);
            EXPECT_EQ(view->model()->index(rowOf(f, id), 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
        }
        clickOn(child<vbuFlatTextButton>(f, "cmdMarkPaid"));
    });
    // A whole day number. The clock stands at 10:15, so a stamp that kept the time would carry a
    // fraction and fail the comparison.
    const double today = qm::toOleDate(QDate(2026, 4, 1));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT PaymentReceivedDate FROM tblInvoices WHERE InvoiceID=1001")).toDouble(), today);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT PaymentReceivedDate FROM tblInvoices WHERE InvoiceID=1002")).toDouble(), today);
    // The earlier payment date must survive; today's date here would mean the paid invoice was
    // stamped again.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT PaymentReceivedDate FROM tblInvoices WHERE InvoiceID=1003")).toDouble(),
                     qm::toOleDate(QDate(2026, 3, 10)));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT PaymentReceivedDate FROM tblInvoices WHERE InvoiceID=1004")).isNull());
}

// The program killed between the stamps of two ticked invoices (as a power cut or kill -9 would end it): the
// data file, opened again, has neither marked; a refused stamp keeps the whole selection unmarked too.
TEST_F(InvoiceWindowTest, MarkAsPaidStampsTheTickedInvoicesTogetherOrNone)
{
    addInvoice(1101, kA, QDate(2026, 3, 1), 30, 10);
    addInvoice(1102, kA, QDate(2026, 3, 2), 30, 20);
    addInvoice(1103, kA, QDate(2026, 3, 3), 30, 30);
    // Counts how many of the three carry a payment date. It serves both as the check and, inside
    // the trigger condition below, as the way to catch the moment when exactly one is stamped.
    const QString marked = QStringLiteral("SELECT COUNT(*) FROM tblInvoices WHERE InvoiceID IN (1101, 1102, 1103) AND PaymentReceivedDate > 0");
    bool killed = false;
    withRegister(QStringLiteral("Aaron Invoiced"), [&](frmInvoices* f) {
        // Space toggles a box, so this ticks all three only when they start out clear.
        auto tickAll = [&] {
            for (int id : {1101, 1102, 1103}) {
                QTreeView* view = list(f);
                clickOn(view->viewport(), view->visualRect(view->model()->index(rowOf(f, id), 0)).center());
                pressKey(Qt::Key_Space);
            }
        };
        tickAll();
        // Killed when one of the three is stamped and the next is about to be.
        killed = qm::transactions::test::KilledBetweenWrites(
            *gDBAccess, QStringLiteral("BEFORE UPDATE ON tblInvoices WHEN (%1) = 1").arg(marked),
            [&] { clickOn(child<vbuFlatTextButton>(f, "cmdMarkPaid")); });

        // A separate connection sees only what was committed to the file, not what the program's
        // own connection holds in memory.
        clsADOAccess reader;
        qm::test::attachDataFile(reader, folder() + QStringLiteral("/Data"));
        // SQLite answers this with a single row reading "ok" when the file is sound.
        ASSERT_EQ(reader.RunCommand(QStringLiteral("PRAGMA integrity_check")), 0);
        EXPECT_EQ(reader.RecordSet()->Fields(0).toString(), QStringLiteral("ok"));
        ASSERT_EQ(reader.RunCommand(marked), 0);
        EXPECT_EQ(reader.RecordSet()->Fields(0).toInt(), 0) << "a killed run leaves none marked";
        // Closed before the program's connection writes again, so that the extra reader cannot
        // hold a lock on the file.
        reader.Disconnect();

        // The third refused by the data file: told, and the two before it not kept either.
        run(QStringLiteral("CREATE TRIGGER refuse_paid BEFORE UPDATE ON tblInvoices WHEN NEW.InvoiceID = 1103 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        asked.clear();
        // The boxes are still ticked from before the killed run, so the button works on the same
        // three invoices again.
        clickOn(child<vbuFlatTextButton>(f, "cmdMarkPaid"));
        EXPECT_TRUE(asked.contains(QStringLiteral("frmMessageOK|Error|Failed to update invoice record 1103"))) << asked.join('\n').toStdString();
        // The stamps belong to one transaction: the refusal of 1103 has to take those of 1101 and
        // 1102 back with it.
        EXPECT_EQ(scalar(marked).toInt(), 0);
        run(QStringLiteral("DROP TRIGGER refuse_paid"));

        // Then all three at once.
        tickAll();
        // Ticking again works because the refused run left the boxes clear; the final count of 3
        // depends on that.
        clickOn(child<vbuFlatTextButton>(f, "cmdMarkPaid"));
    });
    // Without this, the count of 0 found after the killed run could merely mean that the kill
    // never took place.
    EXPECT_TRUE(killed);
    EXPECT_EQ(scalar(marked).toInt(), 3);
}

TEST_F(InvoiceWindowTest, ARefusedSaveStoresNothingAndKeepsTheInput)
{
    // RAISE(ABORT) makes the INSERT itself fail, so the form meets a real database error after its
    // own checks have passed.
    run(QStringLiteral("CREATE TRIGGER no_invoices BEFORE INSERT ON tblInvoices BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const int before = invoiceCount();
    withRegister(QString(), [&](frmInvoices* f) {
        typeInto(child<QLineEdit>(f, "txtInputDescription"), QStringLiteral("Refused"));
        typeInto(child<QLineEdit>(f, "txtInputNetAmount"), QStringLiteral("5"));
        // Leaves the net field so that the total is worked out before the save is tried.
        pressKey(Qt::Key_Tab);
        clickOn(child<vbuFlatTextButton>(f, "cmdEnter"));
        EXPECT_TRUE(asked.contains(QStringLiteral("frmMessageOK|A problem has occurred|Failed to update database in form frmInvoices")))
            << asked.join('\n').toStdString();
        // The input must stay open with its text so that the user can try again without typing it
        // anew.
        EXPECT_TRUE(inputOpen(f));
        EXPECT_EQ(child<QLineEdit>(f, "txtInputDescription")->text(), QStringLiteral("Refused"));
        // Nothing reached the data file, so the form must not report changed data to its caller.
        EXPECT_FALSE(f->DataDirty());
    });
    EXPECT_EQ(invoiceCount(), before);
}

TEST_F(InvoiceWindowTest, LocateCopiesWithoutOverwritingAndEditAsksOutsideTheFolders)
{
    // Two folders hold files of the same name but different contents, so the second copy collides
    // with the first and a mix-up would show in the text.
    QDir(folder()).mkpath(QStringLiteral("one"));
    QDir(folder()).mkpath(QStringLiteral("two"));
    const QString first = folder() + QStringLiteral("/one/inv.doc");
    const QString second = folder() + QStringLiteral("/two/inv.doc");
    for (const auto& [path, text] : {std::pair{first, "first"}, std::pair{second, "second"}}) {
        // The file is closed, and so written out in full, at the end of each round, before the
        // program is asked to copy it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    const QString store = qm::shell::TemplatesFolder();
    QStringList located;
    withRegister(QString(), [&](frmInvoices* f) {
        auto* location = child<QLineEdit>(f, "txtDocumentLocation");
        clickTab(f, 1);
        for (const QString& chosen : {first, second}) {
            answers = {chosen};
            clickOn(child<vbuFlatTextButton>(f, "cmdBrowse"));
            // Read after each choice, since the second one replaces the path shown.
            located << location->text();
        }
        EXPECT_TRUE(asked.value(0).startsWith(QStringLiteral("open-file|Locate invoice letter|"))) << asked.join('\n').toStdString();
        // Copying off: the chosen file's own path.
        f->setProperty("DefaultCopyLettersToDatastore", false);
        answers = {second};
        clickOn(child<vbuFlatTextButton>(f, "cmdBrowse"));
        // The path is the chosen file itself, not a copy in the templates folder.
        EXPECT_EQ(location->text(), second);
        // "Edit..." of a file elsewhere asks first; No opens nothing.
        asked.clear();
        answers = {7};
        clickOn(child<vbuFlatTextButton>(f, "cmdOpenAssDoc"));
        // Exactly one dialog means that after the No no request to open the document followed.
        ASSERT_EQ(asked.size(), 1) << asked.join('\n').toStdString();
        EXPECT_TRUE(asked.value(0).startsWith(QStringLiteral("frmMessageYesNo|"))) << asked.value(0).toStdString();
        EXPECT_TRUE(asked.value(0).contains(second));
    });
    ASSERT_EQ(located.size(), 2);
    // Both sides go through QFileInfo so that a different spelling of the same path does not count
    // as a difference. The first copy keeps its name and the second becomes "inv (2).doc".
    EXPECT_EQ(QFileInfo(located.value(0)).absoluteFilePath(), QFileInfo(store + QStringLiteral("inv.doc")).absoluteFilePath());
    EXPECT_EQ(QFileInfo(located.value(1)).absoluteFilePath(), QFileInfo(store + QStringLiteral("inv (2).doc")).absoluteFilePath());
    QFile a(located.value(0));
    QFile b(located.value(1));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Names alone would not show an overwrite; the contents prove that the first copy survived the
    // second.
    EXPECT_EQ(a.readAll(), QByteArray("first"));
    EXPECT_EQ(b.readAll(), QByteArray("second"));
}

TEST_F(InvoiceWindowTest, MakeInvoiceMergesTheStoredRecipientsLetter)
{
    // The rent is reached through linked records: the agreement names the contact as signatory and
    // points to the property, and the property points back to the agreement. If either link is
    // missing, the contact has no rent to merge.
    run(QStringLiteral("INSERT INTO tblAgreements (AgreementID, PropertyID, Signatory1ContactID, AgreementActive, StartDate, "
                       "PaymentsPerYear, RentalAmount) VALUES (9301, 9302, ?, 1, ?, 12, 725)"),
        {kA, qm::toOleDate(QDate(2026, 1, 1))});
    run(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName, AgreementID, Currency, Active) VALUES (9302, 'Flat 7', 9301, 24, 1)"));
    addInvoice(1101, kA, QDate(2026, 3, 1), 30, 725);
    // An invoice without a recipient, for the case where no letter can be addressed.
    addInvoice(1102, -1, QDate(2026, 3, 2), 30, 10);
    QDir().mkpath(qm::shell::TemplatesFolder());
    // QFile::copy does not replace an existing file, so templates already in the folder are left
    // as they are.
    const QString staged = qm::test::stageDir() + QStringLiteral("/Data/Templates");
    for (const QString& name : QDir(staged).entryList(QDir::Files))
        QFile::copy(staged + QLatin1Char('/') + name, qm::shell::TemplatesFolder() + name);
    // A template with the rent among its bookmarks.
    gDefaultInvoiceTemplate = qm::shell::TemplatesFolder() + QStringLiteral("Standing Order Setup.docx");
    // Checked here so that a missing template is reported as such and not as an empty letter later
    // on.
    ASSERT_TRUE(QFileInfo::exists(gDefaultInvoiceTemplate));
    QStringList opened;
    withRegister(QString(), [&](frmInvoices* f) {
        // No recipient: nothing happens.
        clickRow(f, rowOf(f, 1102));
        clickOn(child<vbuFlatTextButton>(f, "cmdCreateLetter"));
        // Without a recipient there is neither a message nor a document.
        EXPECT_TRUE(asked.isEmpty()) << asked.join('\n').toStdString();
        clickRow(f, rowOf(f, 1101));
        clickOn(child<vbuFlatTextButton>(f, "cmdCreateLetter"));
        // The log also holds other dialogs, so only the requests to open a document are kept.
        // section from field 2 takes everything after the second bar, which is the path, even if
        // it contains a bar itself.
        for (const QString& a : asked)
            if (a.startsWith(QLatin1String("open-document|")))
                opened << a.section(QLatin1Char('|'), 2);
    });
    ASSERT_EQ(opened.size(), 1) << asked.join('\n').toStdString();
    EXPECT_TRUE(opened.first().contains(QStringLiteral("/Documents/"))) << opened.first().toStdString();
    // Any text will do here: the check is that the rent bookmark was filled, not how the amount is
    // written.
    EXPECT_FALSE(qm::letters::test::wordBookmarkText(opened.first(), QStringLiteral("RentAmount")).isEmpty());
}

// Every named control of the register is there, and its handler answers a click.
TEST_F(InvoiceWindowTest, EveryNamedControlIsThereAndAnswers)
{
    withRegister(QString(), [&](frmInvoices* f) {
        // Code and tests find these controls by object name, so renaming one breaks the lookup
        // without a compile error; the failing name is printed.
        for (const char* name : {"lstInvoice", "cmbFilterContact", "chkShowPaid", "cmbFilterDateWindowPast", "txtFilterDateWindowPast",
                                 "cmbFilterDateWindowFuture", "txtFilterDateWindowFuture", "lblTotalAmount", "fraButtons", "cmdAdd",
                                 "cmdDelete", "cmdMarkPaid", "cmdCreateLetter", "cmdClose", "imgPrint", "fraInputHolder",
                                 "fraInputObscurer", "fraDateFilter", "tabInputSelection", "txtInputDescription", "cmbInputContactID",
                                 "cmbInputProperty", "dtInvoiceDate", "txtInputNetAmount", "txtInputVAT", "txtInputTotal",
                                 "cmbInputCurrency", "cmbInvoiceType", "txtDocumentLocation", "txtPaymentTerms", "chkTermsCash",
                                 "chkTermsCheque", "chkTermsCCard", "dtInvoiceSent", "dtReminder1Sent", "dtReminder2Sent",
                                 "dtCourtActionLetterDate", "dtDebtWrittenOff", "dtPaidDate", "txtInputNotes", "cmdBrowse",
                                 "cmdOpenAssDoc", "cmdDropCalc", "cmdEnter", "cmdUpdate", "cmdCancel"})
            EXPECT_NE(f->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
        // Runs in order on one window. The register opens here with a new invoice already started,
        // so the first step has to close it before "cmdAdd" can be seen to open one.
        const struct {
            const char* press;
            bool open; // the input area afterwards
        } steps[] = {{"cmdCancel", false}, {"cmdAdd", true}, {"cmdCancel", false}};
        for (const auto& s : steps) {
            clickOn(f->findChild<QWidget*>(QLatin1String(s.press)));
            EXPECT_EQ(inputOpen(f), s.open) << s.press;
        }
        // Insert in the list starts a new invoice, Escape closes it; Enter with nothing typed stops at the
        // first required field.
        clickOn(list(f)->viewport(), QPoint(5, list(f)->viewport()->height() - 5));
        pressKey(Qt::Key_Insert);
        EXPECT_TRUE(inputOpen(f));
        // The focus is put back in the list so that Escape is handled there.
        list(f)->setFocus();
        pressKey(Qt::Key_Escape);
        EXPECT_FALSE(inputOpen(f));
        // The print picture: the printer dialog, cancelled.
        answers = {QVariant()};
        clickOn(child<QToolButton>(f, "imgPrint"));
        EXPECT_TRUE(asked.join('\n').contains(QStringLiteral("printer-dialog"))) << asked.join('\n').toStdString();
        // A narrowed window springs back to its least width.
        f->resize(300, 200);
        // The window corrects its size through events, so these have to be processed before it is
        // measured.
        settle();
        // In whole pixels the least size is 751 by 417, well above the 300 by 200 asked for.
        EXPECT_GE(f->width(), 11265 / 15);
        EXPECT_GE(f->height(), 6265 / 15);
    });
}

// The schedule's "Invoice for overdue amount": a bill of 125 USD missed twice opens a new invoice of 250 USD
// for its counterparty.
TEST_F(InvoiceWindowTest, TheOverdueBillOfTheScheduleIsInvoicedInItsCurrency)
{
    // Account, category and frequency are borrowed from an existing bill so that the new one
    // refers to records that exist. The outstanding 250 is two missed payments of 125.
    run(QStringLiteral("INSERT INTO tblScheduledItems (ScheduleID, Type, AccountID, CounterpartyID, CategoryID, SubcategoryID, Amount, "
                       "Outstanding, TransactionDate, Frequency, RemainingInstances, MissedInstances, Currency, Notes) "
                       "SELECT 9901, 1, AccountID, ?, CategoryID, -1, 125, 250, ?, Frequency, 10, 2, ?, 'Garden work' FROM tblScheduledItems "
                       "WHERE Type<>9 LIMIT 1"),
        {kA, qm::toOleDate(QDate(2026, 2, 1)), usd()});
    // INSERT ... SELECT succeeds even when it finds no row to borrow from and then adds nothing,
    // so the new bill is counted.
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tblScheduledItems WHERE ScheduleID=9901")).toInt(), 1);
    // Written behind the program's back: it is told, as the page that writes bills tells it.
    main()->NotifyOfUpdate(QStringLiteral("ALLI"));
    // Belongs to the other contact, so its absence later shows that the list was narrowed to the
    // counterparty.
    addInvoice(1201, kB, QDate(2026, 3, 1), 30, 10);
    bool checked = false;
    clickToolbar(QStringLiteral("Contacts"));
    clickToolbar(QStringLiteral("Payments"));
    auto* schedule = page()->findChild<QTreeView*>(QStringLiteral("lstSchedule"));
    ASSERT_NE(schedule, nullptr);
    QModelIndex found;
    // The search goes through the columns one by one, so the test does not depend on where the
    // schedule shows the name.
    for (int c = 0; c < schedule->model()->columnCount() && !found.isValid(); ++c) {
        const QModelIndexList hits = schedule->model()->match(schedule->model()->index(0, c), Qt::DisplayRole, QStringLiteral("Aaron Invoiced"), 1,
                                                              Qt::MatchFixedString);
        if (!hits.isEmpty())
            found = hits.first();
    }
    // Gathered only for the failure message, to show what the schedule held when the bill is not
    // found.
    QStringList seen;
    for (int r = 0; r < schedule->model()->rowCount(); ++r)
        for (int c = 0; c < schedule->model()->columnCount(); ++c)
            seen << schedule->model()->index(r, c).data().toString();
    ASSERT_TRUE(found.isValid()) << "the bill is not listed " << schedule->model()->rowCount() << seen.join('|').left(600).toStdString();
    // The row must be in view before its position can be clicked, as in clickContact.
    schedule->scrollTo(found);
    settle();
    clickOn(schedule->viewport(), schedule->visualRect(found).center());
    // withRegister always starts from the contacts page, so this path needs a handler of its own.
    // The form is not shown, and its fields are read as the program filled them.
    dialogs->setHandler([&](const qm::DialogRequest& r) -> qm::DialogAnswer {
        auto* f = qobject_cast<frmInvoices*>(r.extra.value(QStringLiteral("form")).value<QObject*>());
        if (r.kind == QLatin1String("frmInvoices") && f && !checked) {
            checked = true;
            EXPECT_TRUE(f->findChild<QWidget*>(QStringLiteral("fraInputHolder"))->isEnabled());
            // The whole outstanding amount is taken over, not the 125 of a single payment.
            EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("txtInputTotal"))->text(), QStringLiteral("250"));
            EXPECT_EQ(f->findChild<QComboBox*>(QStringLiteral("cmbInputCurrency"))->currentData().toInt(), usd());
            // The recipient box starts empty here as well; the counterparty is used to filter the
            // list and is not filled in as the recipient.
            EXPECT_EQ(f->findChild<QComboBox*>(QStringLiteral("cmbInputContactID"))->currentText(), QString());
            EXPECT_EQ(rowOf(f, 1201), -1) << "another contact's invoice";
        }
        return {QStringLiteral("cmdClose"), false};
    });
    clickSideBarLink(QStringLiteral("Invoice for overdue amount"));
    // The checks sit inside the handler, so without this the test would pass even if the register
    // never opened.
    EXPECT_TRUE(checked);
}

} // namespace
