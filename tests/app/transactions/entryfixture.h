// The register page on a loaded main window, with a stand-in contacts page and one property's account: the
// fixture of the entry frame's and the split editor's tests.
#pragma once
#include "mainwindowfixture.h"
#include "qmdatatest.h"
#include "sqlsteps.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "oledate.h"
#include "settings/appstate.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"
#include "transactions/categoryboxes.h"
#include "transactions/frmsplit.h"
#include "transactions/frmusertransactions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace qm::transactions::test {

using namespace qm::transactions;

// Stands in for the contacts page: adds the contact row and announces it as that page does.
class StandInContacts : public qm::shell::SectionPage {
    Q_OBJECT
public:
    StandInContacts()
        : SectionPage(QStringLiteral("Contacts"))
    {
    }
    // Invokable, so it can be called by name through Qt's meta-object system without knowing this
    // class. Returns the new ContactID, or 0 when `refuse` is set; a refusal leaves neither a row
    // nor a notice.
    Q_INVOKABLE int AddContactRecord(const QString& strContactName, clsError* ErrorObj, const QString& ContactType)
    {
        Q_UNUSED(ErrorObj);
        Q_UNUSED(ContactType);
        if (refuse)
            return 0;
        const int id = gDBAccess->AddRecord({QStringLiteral("DisplayName")}, {strContactName}, QStringLiteral("tblContacts"),
                                            QStringLiteral("ContactID"));
        // Sent after the row is written, so whoever rereads the contacts on this notice finds it,
        // and before the caller has the new id.
        qm::shell::frmMain::instance()->NotifyOfUpdate(QStringLiteral("CONT"));
        return id;
    }
    // Static, because the main window makes the page and a test can set this without a pointer to
    // it. It outlives a test, so SetUp puts it back to false.
    static inline bool refuse = false;
};

// Stands in for the task page: records how its reminder timer is switched.
class StandInTasks : public qm::shell::SectionPage {
    Q_OBJECT
public:
    StandInTasks()
        : SectionPage(QStringLiteral("Tasks"))
    {
    }
    Q_INVOKABLE void TimerEnabled(bool status) { switches() << status; }
    // One list for the whole process; SetUp empties it before the window loads.
    static QList<bool>& switches()
    {
        static QList<bool> s;
        return s;
    }
};

constexpr int kAccount = 11;

class EntryTest : public qm::shell::test::MainWindowTest {
protected:
    void SetUp() override
    {
        StandInContacts::refuse = false;
        StandInTasks::switches().clear();
        // Has to be in place before the base SetUp makes the window's pages.
        pageMaker = [](const QString& key) -> qm::shell::SectionPage* {
            if (key == QLatin1String("Transactions"))
                return new frmUserTransactions;
            if (key == QLatin1String("Contacts"))
                return new StandInContacts;
            if (key == QLatin1String("Tasks"))
                return new StandInTasks;
            return nullptr;
        };
        MainWindowTest::SetUp();
        ASSERT_FALSE(freshDataFile(QStringLiteral("entry.mdb")).isEmpty());
        qm::test::attachDataFile(db, folder(), QStringLiteral("entry.mdb"));
        gDBAccess = &db;
        // The connection goes in first, since loading the rates reads through it.
        rates.setWrkConn(&db);
        rates.LoadExchangeRates();
        rates.setHomeCurrency(24);
        gExRate = &rates;
        setNow(QDateTime(QDate(2026, 1, 31), QTime(10, 30)));
        // The invoice counter stands both in this global and in tblSettings; the two start equal
        // at 100.
        gDefaultLastInvoiceNumber = 100;
        gDefaultAutoInvoiceNumber = false;
        // A fraction, not a percentage: 0.175 is 17.5 %.
        gDefaultVATRate = 0.175;
        gDefaultLocalisation = QStringLiteral("UK");
        exec("UPDATE tblSettings SET DefaultLastInvoiceNumber=100");
        exec("INSERT INTO tblProperties (PropertyID, PropertyName, TransactionAccountID, Currency, OpeningBalance) VALUES (1, 'Mill Cottage', ?, 24, 0)",
             {kAccount});
        exec("INSERT INTO tblProperties (PropertyID, PropertyName, TransactionAccountID, Currency, OpeningBalance) VALUES (2, 'Old Barn', 22, 24, 0)");
        page = qobject_cast<frmUserTransactions*>(window->UserForm("Transactions"));
        ASSERT_NE(page, nullptr);
        show("Transactions");
        // Comes last, when the property owning account 11 is in the data file and the page is
        // showing.
        page->SetDisplayedAccount(kAccount);
    }
    void TearDown() override
    {
        // The split editor goes first, while the connection and the globals are still there. The
        // globals point at members of this fixture, so they are cleared before it is destroyed.
        frmSplit::Unload();
        gExRate = nullptr;
        gDBAccess = nullptr;
        db.Disconnect();
        MainWindowTest::TearDown();
    }
    void exec(const QString& sql, const QVariantList& params = {}) { ExecOk(db, sql, params); }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) { return FirstValue(db, sql, params); }
    template <typename T>
    T* find(const char* name)
    {
        return page->findChild<T*>(QLatin1String(name));
    }
    QRadioButton* direction(int index)
    {
        // The direction buttons share one object name and differ only in their "Index" property.
        // Null when no button has the index.
        for (QRadioButton* r : page->findChildren<QRadioButton*>("optDirection"))
            if (r->property("Index").toInt() == index)
                return r;
        return nullptr;
    }
    void typeInto(QComboBox* box, const QString& text)
    {
        // Typing alone leaves the chosen list row as it was; clearing it first makes the text
        // count as typed, not picked.
        box->setCurrentIndex(-1);
        box->setEditText(text);
    }
    void choose(QComboBox* box, const QString& text)
    {
        // A text not in the list gives -1, which leaves nothing chosen.
        box->setCurrentIndex(box->findText(text));
    }
    int row(int type, double amount, int category, const QDate& date, int account = kAccount, double time = 0)
    {
        // Writes straight to the table, past the entry frame. An OLE date counts days with the
        // time as a fraction, so a `time` of 0.5 is noon on `date`.
        exec("INSERT INTO tblTransactions (AccountID, Type, Amount, TransactionDate, CategoryID, SubcategoryID, CounterpartyID, SpID, "
             "Invoice) VALUES (?, ?, ?, ?, ?, -1, -1, 0, 'R9   ')",
             {account, type, amount, qm::toOleDate(date) + time, category});
        // The highest id is the row just added, as nothing else inserts in between.
        return scalar("SELECT MAX(TransactionID) FROM tblTransactions").toInt();
    }
    int gridRowOf(int id)
    {
        auto* m = page->listing().model();
        for (int r = 0; r < m->transactionCount(); ++r)
            if (m->transactionId(r) == id)
                return r;
        // -1 means the listing does not show the transaction.
        return -1;
    }

    // Declared before `rates`, which keeps a pointer to it: members are destroyed in reverse
    // order, so the connection outlives its user.
    clsADOAccess db;
    clsExchangeRates rates;
    frmUserTransactions* page = nullptr;
};

} // namespace qm::transactions::test
