// A data file with a few holdings and their accounts, for the register's services and listing.
#pragma once
#include "qmdatatest.h"
#include "sqlsteps.h"

#include "clock.h"
#include "oledate.h"
#include "settings/appstate.h"
#include "settings/settings.h"

#include <QDateTime>

namespace qm::transactions::test {

// Accounts of the fixture's holdings.
inline constexpr int kPropertyAccount = 11;
inline constexpr int kAssetAccount = 12;
inline constexpr int kCashAccount = 13;
inline constexpr int kLoanAccount = 14;
// No holding inserted in SetUp uses this number, so a row booked to it belongs to no property,
// asset or loan.
inline constexpr int kOrphanAccount = 99;

// Each test starts with one property, two assets and one loan, each tied to its own account
// number, and SetUp adds no transactions; tests add those through row() and check them with
// count() or scalar().
class TransactionsTest : public qm::test::QmDataTest {
protected:
    void SetUp() override
    {
        QmDataTest::SetUp();
        // The same day as today() returns, so the two must be changed together.
        setNow(QDateTime(QDate(2026, 1, 31), QTime(10, 30)));
        gDBAccess = &db;
        // These globals outlive a single test, so they are reset here to keep one test's numbering
        // out of the next.
        gDefaultAutoInvoiceNumber = false;
        gDefaultLastInvoiceNumber = 0;
        gDefaultLastTransAcc = 0;
        exec("INSERT INTO tblProperties (PropertyID, PropertyName, TransactionAccountID, Currency, OpeningBalance) "
             "VALUES (1, 'Mill Cottage', ?, 24, 1000)",
             {kPropertyAccount});
        exec("INSERT INTO tblAssets (AssetID, AssetName, AssetType, TransactionAccountID, Currency, OpeningBalance) "
             "VALUES (1, 'Shares', 2, ?, 24, 0)",
             {kAssetAccount});
        exec("INSERT INTO tblAssets (AssetID, AssetName, AssetType, TransactionAccountID, Currency, OpeningBalance) "
             "VALUES (2, 'Current account', 4, ?, 24, 200)",
             {kCashAccount});
        exec("INSERT INTO tblLoans (LoanID, DisplayName, TransactionAccountID, Currency, AmountOutstanding) "
             "VALUES (1, 'Mortgage', ?, 24, 0)",
             {kLoanAccount});
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so the global does not point at db any longer
        // than the test needs it.
        gDBAccess = nullptr;
        QmDataTest::TearDown();
    }

    void exec(const QString& sql, const QVariantList& params = {}) { ExecOk(db, sql, params); }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) { return FirstValue(db, sql, params); }
    // A row in tblTransactions; the new TransactionID.
    int row(int account, int type, double amount, const QDate& date, int category = 3, int spId = 0, const QString& extra = {},
            const QVariantList& extraValues = {})
    {
        // extra holds column names separated by commas and extraValues one value for each: "A, B"
        // with two values appends ", A, B" to the columns and ", ?, ?" to the placeholders.
        // Unequal counts make the insert fail.
        QString sql = QStringLiteral("INSERT INTO tblTransactions (AccountID, Type, Amount, TransactionDate, CategoryID, SpID, "
                                     "CounterpartyID, SubcategoryID%1) VALUES (?, ?, ?, ?, ?, ?, -1, -1%2)")
                          .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra)
                          .arg(QString(QStringLiteral(", ?")).repeated(int(extraValues.size())));
        // Same order as the column list above, with the extra values last.
        QVariantList params = {account, type, amount, qm::toOleDate(date), category, spId};
        params += extraValues;
        if (db.RunCommand(sql, params) != 0)
            return 0;
        // The highest ID is the new row's only while IDs ascend; a lower TransactionID passed
        // through extra would return another row's.
        return scalar(QStringLiteral("SELECT MAX(TransactionID) FROM tblTransactions")).toInt();
    }
    // The default condition is true for every row, so a bare count() gives the whole table.
    int count(const QString& where = QStringLiteral("1=1"), const QVariantList& params = {})
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM tblTransactions WHERE ") + where, params).toInt();
    }
    static QDate today() { return QDate(2026, 1, 31); }
};

} // namespace qm::transactions::test
