// The loaded main window with the real loans page and side bar and the real contact page on a fresh data
// file; the register page records the account it is asked to show. A few holdings, portfolios and a lender
// to associate loans with.
#pragma once
#include "mainwindowfixture.h"
#include "qmdatatest.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "contacts/frmusercontacts.h"
#include "loans/frmnavbarloans.h"
#include "loans/frmuserloans.h"
#include "settings/appstate.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTextEdit>

namespace qm::loans::test {

using qm::shell::test::calls;

// Takes the place of the register page, so a test can check which account the loans page asks for
// without loading the real register.
class RecordingTransactions : public qm::shell::test::RecordingPage {
    Q_OBJECT
public:
    using RecordingPage::RecordingPage;
    // Writes to the call list shared by the window fixture, so the request can be checked in order
    // with other recorded calls. It is invokable because it is reached by name.
    Q_INVOKABLE void SetDisplayedAccount(int AccountID) { calls() << QStringLiteral("Transactions:SetDisplayedAccount(%1)").arg(AccountID); }
};

// Holdings of the fixture.
inline constexpr int kCottage = 1;  // property
// These ids match the rows addHoldings() inserts. The property, the asset and the first portfolio
// all have id 1, each in its own table, so an id means nothing without its association type.
inline constexpr int kShares = 1;   // asset
inline constexpr int kPortfolioA = 1;
inline constexpr int kPortfolioB = 2;

// Two properties, an asset and two portfolios.
inline void addHoldings(clsADOAccess& d)
{
    // The ids are written out, so tests can refer to them as constants. The accounts 11, 12 and 13
    // differ from the holdings' own ids, so mixing up a holding and its account shows up in a
    // test.
    d.RunCommand(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName, TransactionAccountID, Currency) "
                                "VALUES (1, 'Mill Cottage', 11, 24), (2, 'Brook House', 12, 24)"));
    d.RunCommand(QStringLiteral("INSERT INTO tblAssets (AssetID, AssetName, AssetType, TransactionAccountID, Currency) "
                                "VALUES (1, 'Shares', 2, 13, 24)"));
    // Portfolios are given no transaction account here, unlike the properties and the asset.
    d.RunCommand(QStringLiteral("INSERT INTO tblPortfolioList (PortfolioID, PortfolioName) VALUES (1, 'P1'), (2, 'P2')"));
}

// The data file with its holdings, for the register's own tests.
class LoanDataTest : public qm::test::QmDataTest {
protected:
    // The base class opens the data file first, as the holdings are written to it. The clock is
    // fixed at 31 January 2026, so results that depend on the date stay the same from run to run.
    void SetUp() override
    {
        QmDataTest::SetUp();
        setNow(QDateTime(QDate(2026, 1, 31), QTime(10, 30)));
        m_previousDb = gDBAccess;
        gDBAccess = &db;
        gDefaultAutoInvoiceNumber = false;
        addHoldings(db);
    }
    // The global is put back before the base class takes down the data file it pointed to.
    void TearDown() override
    {
        gDBAccess = m_previousDb;
        QmDataTest::TearDown();
    }

    // Gives an invalid variant when the command fails or finds no row. count() turns that into 0,
    // so a 0 there does not prove that a row exists.
    QVariant scalar(const QString& sql, const QVariantList& params = {})
    {
        if (db.RunCommand(sql, params) != 0 || !db.RecordSet() || db.RecordSet()->Eof())
            return {};
        return db.RecordSet()->Fields(0);
    }
    int count(const QString& sql, const QVariantList& params = {}) { return scalar(sql, params).toInt(); }
    // The column name is put into the text because SQL parameters can stand for values but not for
    // names. The loan id is bound as a parameter.
    QVariant loanField(int loanId, const QString& column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM tblLoans WHERE LoanID=?").arg(column), {loanId});
    }

    clsADOAccess* m_previousDb = nullptr;
};

class LoansPageTest : public qm::shell::test::MainWindowTest {
protected:
    void SetUp() override
    {
        pageMaker = [](const QString& key) -> qm::shell::SectionPage* {
            if (key == QLatin1String("Loans"))
                return new frmUserLoans;
            if (key == QLatin1String("Contacts"))
                return new qm::contacts::frmUserContacts;
            if (key == QLatin1String("Transactions"))
                return new RecordingTransactions(key);
            return nullptr;
        };
        // Holds back the loading of the window, which the base SetUp would otherwise do. The data
        // file, the clock, the defaults and the holdings have to be in place first, and
        // Form_Load() below then finds them.
        loadWindow = false;
        MainWindowTest::SetUp();
        setNow(QDateTime(QDate(2026, 1, 31), QTime(10, 30)));
        ASSERT_FALSE(freshDataFile().isEmpty());
        qm::test::attachDataFile(db, folder());
        m_previousDb = gDBAccess;
        gDBAccess = &db;
        gDefaultAutoInvoiceNumber = false;
        // The same currency id as the one the holdings are stored with, so a new loan and its
        // holding agree unless a test changes one of them.
        gDefaultCurrency = 24;
        addHoldings(db);
        ASSERT_TRUE(window->Form_Load());
        page = qobject_cast<frmUserLoans*>(window->UserForm(QStringLiteral("Loans")));
        bar = qobject_cast<frmNavbarLoans*>(window->NavBar(QStringLiteral("Loans")));
        ASSERT_TRUE(page);
        ASSERT_TRUE(bar);
        show(QStringLiteral("Loans"));
        // Forgets the calls made while the window loaded and the section opened.
        calls().clear();
    }
    // Restores the global before disconnecting, then lets the base class close the window.
    void TearDown() override
    {
        gDBAccess = m_previousDb;
        db.Disconnect();
        MainWindowTest::TearDown();
    }

    // Gives null when no control has both this name and this type. The helpers below use the
    // result unchecked, so a misspelt name crashes the test.
    template <typename T> T* ctl(const char* name) const { return page->findChild<T*>(QLatin1String(name)); }
    void type(const char* name, const QString& text) { ctl<QLineEdit>(name)->setText(text); }
    void choose(const char* name, int index)
    {
        auto* c = ctl<QComboBox>(name);
        c->setCurrentIndex(index);
        // Setting the index from code does not stand for the user's click, so for the association
        // type the handler is run by hand. Other boxes just get their new index.
        if (QLatin1String(name) == QLatin1String("cmbInputAssociationType"))
            page->cmbInputAssociationType_Click();
    }
    // Fills the tabs for a new loan as a user would after "Add new loan".
    void newLoan(const QString& name, const QString& outstanding, const QString& rate, const QString& term = QStringLiteral("300"))
    {
        // Comes before the typing, since preparing the form for a new loan would otherwise reset
        // what was typed.
        page->PrepForAdd();
        type("txtDisplayName", name);
        type("txtInputAmountOutstanding", outstanding);
        type("txtInputInterestRate", rate);
        type("txtInputTerm", term);
    }
    // Loads a loan as a click on its row does.
    void load(int loanId)
    {
        // Reloads the list first, so a loan that a test wrote straight to the table is there to be
        // selected.
        page->RefreshData(QString(), false, false);
        page->SetSelectedItem(loanId);
    }
    // Works as in LoanDataTest: a failed command and an empty result both give an invalid variant.
    QVariant scalar(const QString& sql, const QVariantList& params = {})
    {
        if (db.RunCommand(sql, params) != 0 || !db.RecordSet() || db.RecordSet()->Eof())
            return {};
        return db.RecordSet()->Fields(0);
    }
    int count(const QString& sql, const QVariantList& params = {}) { return scalar(sql, params).toInt(); }
    QVariant loanField(int loanId, const QString& column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM tblLoans WHERE LoanID=?").arg(column), {loanId});
    }

    clsADOAccess db;
    frmUserLoans* page = nullptr;
    frmNavbarLoans* bar = nullptr;

private:
    clsADOAccess* m_previousDb = nullptr;
};

} // namespace qm::loans::test
