// The loaded main window with the real schedule page and side bar on a fresh data file: a property, an asset
// and a loan with their accounts, the invoice counter at 100, and a contacts page that adds contacts and
// records the invoices it is asked for.
#pragma once
#include "mainwindowfixture.h"
#include "qmdatatest.h"
#include "sqlsteps.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "oledate.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "transactions/frmuserschedule.h"

namespace qm::transactions::test {

using qm::shell::test::calls;

inline constexpr int kHouseAccount = 21;
inline constexpr int kVanAccount = 22;
inline constexpr int kMortgageAccount = 23;
// Only the house uses 7; the van and the loan are in 24, so an amount booked in the wrong
// account's currency shows up.
inline constexpr int kHouseCurrency = 7;

class RecordingContacts : public qm::shell::test::RecordingPage {
    Q_OBJECT
public:
    using RecordingPage::RecordingPage;
    // Adds the contact and returns its id, or 0 when the insert fails. Unlike SendInvoice it
    // writes nothing to the call log.
    Q_INVOKABLE int AddContactRecord(const QString& strContactName, clsError* ErrorObj = nullptr, const QString& ContactType = QString())
    {
        if (gDBAccess->RunCommand(QStringLiteral("INSERT INTO tblContacts (DisplayName) VALUES (?)"), {strContactName}) != 0)
            return 0;
        // The query's result is left in the access object's record set, from which the next line
        // reads the single value.
        gDBAccess->RunCommand(QStringLiteral("SELECT MAX(ContactID) FROM tblContacts"));
        return gDBAccess->RecordSet()->Fields(0).toInt();
    }
    Q_INVOKABLE void SendInvoice(int ContactID = 0, double Amount = 0, const QString& InvType = QString(), int InvCurrency = 0)
    {
        // QString::arg writes a double in its short form, so an Amount of 250.0 is logged as "250"
        // and 99.5 as "99.5".
        calls() << QStringLiteral("Contacts:SendInvoice(%1,%2,%3,%4)").arg(ContactID).arg(Amount).arg(InvType).arg(InvCurrency);
    }
};

class ScheduleWindowTest : public qm::shell::test::MainWindowTest {
protected:
    void SetUp() override
    {
        // Keeps the base SetUp from loading the window, so a test can put scheduled items in the
        // data file first and then call load().
        loadWindow = false;
        pageMaker = [](const QString& key) -> qm::shell::SectionPage* {
            if (key == QLatin1String("Schedule"))
                return new frmUserSchedule;
            if (key == QLatin1String("Contacts"))
                return new RecordingContacts(key);
            return nullptr;
        };
        MainWindowTest::SetUp();
        ASSERT_FALSE(freshDataFile().isEmpty());
        qm::test::attachDataFile(db, folder());
        // Kept so that TearDown can put back whatever connection was in use before.
        m_previousDb = gDBAccess;
        gDBAccess = &db;
        // The clock stands at 10:30 on the day today() gives, so due dates can be reckoned from
        // today().
        setNow(QDateTime(today(), QTime(10, 30)));
        gDefaultHideTaxField = false;
        // Set both here and in tblSettings, so the program's copy and the stored counter agree at
        // 100.
        gDefaultLastInvoiceNumber = 100;
        exec("UPDATE tblSettings SET DefaultLastInvoiceNumber=100");
        exec("INSERT INTO tblProperties (PropertyID, PropertyName, TransactionAccountID, Currency) VALUES (1, 'Mill House', ?, ?)",
             {kHouseAccount, kHouseCurrency});
        exec("INSERT INTO tblAssets (AssetID, AssetName, AssetType, TransactionAccountID, Currency) VALUES (1, 'Van', 2, ?, 24)",
             {kVanAccount});
        exec("INSERT INTO tblLoans (LoanID, DisplayName, TransactionAccountID, Currency, AmountOutstanding, CurrentPaymentBasis, "
             "CurrentPaymentTerm, InterestRate, LoanStyle, PaymentDayNumber) VALUES (1, 'Mortgage', ?, 24, 1000, 1000, 10, 0.12, 2, 15)",
             {kMortgageAccount});
        // Contact 5 is the counterparty item() uses unless told otherwise.
        exec("INSERT INTO tblContacts (ContactID, DisplayName) VALUES (5, 'Jo Tenant')");
    }
    void TearDown() override
    {
        // The window and its pages go first, while gDBAccess still points at an open connection;
        // the base TearDown then finds no window left.
        window.reset();
        gDBAccess = m_previousDb;
        db.Disconnect();
        MainWindowTest::TearDown();
    }

    // Loads the main window, which makes the page.
    void load()
    {
        // Call this after the test's rows are written. A failed ASSERT here leaves only load(),
        // not the calling test, and `page` may then still be null.
        ASSERT_TRUE(window->Form_Load());
        page = qobject_cast<frmUserSchedule*>(window->UserForm(QStringLiteral("Schedule")));
        ASSERT_NE(page, nullptr);
    }

    void exec(const QString& sql, const QVariantList& params = {}) { ExecOk(db, sql, params); }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) { return FirstValue(db, sql, params); }
    // A scheduled item; the new ScheduleID.
    int item(int type, double amount, const QDate& due, double outstanding = 0, int missed = 0, int counterparty = 5,
             int account = kHouseAccount, int frequency = 12, int remaining = -2, int category = 12)
    {
        // The values follow the column list, not the parameter order: account and counterparty are
        // late arguments but come second and third here. The currency is the house's even when
        // another account is passed.
        db.RunCommand(QStringLiteral("INSERT INTO tblScheduledItems (Type, AccountID, CounterpartyID, CategoryID, SubcategoryID, Amount, "
                                     "Outstanding, VAT, TransactionDate, Notes, Frequency, RemainingInstances, MissedInstances, Currency) "
                                     "VALUES (?, ?, ?, ?, -1, ?, ?, 0, ?, 'note', ?, ?, ?, ?)"),
                      {type, account, counterparty, category, amount, outstanding, qm::toOleDate(due), frequency, remaining, missed,
                       kHouseCurrency});
        return scalar(QStringLiteral("SELECT MAX(ScheduleID) FROM tblScheduledItems")).toInt();
    }
    QVariant column(int scheduleId, const char* name)
    {
        // A placeholder cannot stand for a column name, so the name is put into the text and only
        // the id is bound.
        return scalar(QStringLiteral("SELECT %1 FROM tblScheduledItems WHERE ScheduleID=?").arg(QLatin1String(name)), {scheduleId});
    }
    QDate dateColumn(int scheduleId, const char* name)
    {
        const QVariant v = column(scheduleId, name);
        // Null and 0 both mean "no date" and give an invalid QDate; converted as it stands, 0
        // would be 30 December 1899.
        return v.isNull() || v.toDouble() == 0 ? QDate() : qm::oleDateToDate(v.toDouble());
    }
    // Reads the stored counter, not gDefaultLastInvoiceNumber, so it shows what was really saved.
    int counter() { return scalar(QStringLiteral("SELECT DefaultLastInvoiceNumber FROM tblSettings")).toInt(); }
    // A fixed day, so results do not depend on when the tests run. It falls after the loan's
    // payment day, the 15th.
    static QDate today() { return QDate(2026, 3, 20); }

    clsADOAccess db;
    frmUserSchedule* page = nullptr;

private:
    clsADOAccess* m_previousDb = nullptr;
};

} // namespace qm::transactions::test
