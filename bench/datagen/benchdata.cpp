// Generates the benchmark data files (see benchdata.h). Rows are shaped like the program's own: every holding
// owns a transaction account from the settings' counter, properties carry their current agreement, split
// parents carry category -2 and their lines the parent's id, valuations set the current values.
#include "benchdata.h"
#include "qmschema.h"

#include "qmglobal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace qm::bench {

namespace {

using schema::RowInserter;
using V = RowInserter::Value;

// Fills an empty data file with repeatable pseudo-random content and keeps one finished file per
// size in the temporary folder for the benchmarks to share. A generator object runs inside the
// schema's file writer: contacts come first, then holdings, transactions and scheduled work, each
// stage using the ids and accounts that earlier ones collected in member lists. The first failed
// insert or statement is remembered, stops the loops and comes back as the error text. Callers
// normally ask for the shared file or a private copy of it, and get an empty path on failure.
V n(long long v) { return v; }
V s(const std::string& v) { return v; }
// Rounds money to two decimals, halves away from zero: 123.456 becomes 12345.6, then 12346, then
// 123.46.
double round2(double v) { return std::round(v * 100.0) / 100.0; }

// Meant for a single run: the account counter, the id lists and the random state all carry on from
// where they stand. All random values come from one engine in call order, so adding, removing or
// moving a draw changes everything generated after it.
class Generator {
public:
    Generator(sqlite3* db, const DataSize& size, unsigned seed) : m_db(db), m_size(size), m_rng(seed) {}

    // The order is fixed by the data: holdings() indexes the tenant and lender lists filled by
    // contacts(), and transactions() and work() index the accounts filled by holdings(). The
    // settings' counter is written last, when the next free account number is known.
    std::string run()
    {
        contacts();
        holdings();
        transactions();
        work();
        if (m_error.empty())
            exec("UPDATE tblSettings SET NextTranAcc=?", {static_cast<long long>(m_nextAccount)});
        return m_error;
    }

private:
    // Both ends are included. The standard fixes the engine's sequence but not how distributions
    // use it, so another standard library may give other values for the same seed.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_rng); }
    // An insert reports failure as id 0. Only the first error is kept, since later ones may merely
    // follow from it.
    void check(RowInserter& ins, long long id)
    {
        if (!id && m_error.empty())
            m_error = ins.error();
    }
    // Does nothing once an error is recorded, so the first message is not overwritten.
    void exec(const std::string& sql, const std::vector<V>& values)
    {
        if (m_error.empty())
            m_error = schema::execBound(m_db, sql, values);
    }

    void contacts()
    {
        RowInserter ins(m_db, "tblContacts", {"DisplayName", "FirstName", "LastName", "City", "Postcode", "Country",
                                              "MobilePhone", "Email1", "ContactType", "TenantStatus", "PropertyID"});
        static const char* first[] = {"Amy", "Ben", "Cara", "Dev", "Ella", "Finn", "Gita", "Hugo", "Isla", "Jack"};
        static const char* last[] = {"Allen", "Brook", "Chen", "Dutta", "Evans", "Fraser", "Green", "Hughes", "Iqbal", "Jones"};
        const int tenants = m_size.properties;
        // One tenant per property comes first, then 40 other contacts, so tenant i can be paired
        // with property i + 1.
        for (int i = 0; i < tenants + 40 && m_error.empty(); ++i) {
            // The first name changes with every contact and the last name every ten, so the pair
            // repeats after 100 and the number keeps names distinct: i = 123 gives "Dev Chen 124".
            const std::string f = first[i % 10], l = last[(i / 10) % 10];
            const std::string name = f + " " + l + " " + std::to_string(i + 1);
            const bool tenant = i < tenants;
            std::string phone = "07700 ";
            phone += std::to_string(900000 + i);
            std::string email = "c";
            email += std::to_string(i);
            email += "@example.com";
            // The property id is written before any property exists. It relies on holdings()
            // inserting properties in the same order with ids counting from 1.
            const long long id = ins.insert({s(name), s(f), s(l), s("Leeds"), s("LS1 1AA"), n(36), s(phone), s(email),
                                             n(tenant ? 29 : (i % 3 == 0 ? 437 : 31)), n(tenant ? 1 : 2), n(tenant ? i + 1 : 0)});
            check(ins, id);
            (tenant ? m_tenants : m_others).push_back(id);
            // The same i % 3 test picks the contact type above, so keep the two in step. Lenders
            // are also in m_others and can therefore turn up as expense counterparties.
            if (!tenant && i % 3 == 0)
                m_lenders.push_back(id);
        }
    }

    void holdings()
    {
        RowInserter prop(m_db, "tblProperties",
                         {"PropertyName", "Address1", "City", "Postcode", "Country", "PropertyType", "Bedrooms",
                          "TransactionAccountID", "CurrentValue", "CurrentValueDate", "PurchaseCost", "AquisitionDate",
                          "Currency", "OwnerID", "DesiredRent", "DesiredRentFreq", "AgreementID"});
        RowInserter agree(m_db, "tblAgreements",
                          {"PropertyID", "Filed", "AgreementActive", "AgreementType", "StartDate", "EndDate",
                           "RentalAmount", "PaymentsPerYear", "Signatory1ContactID"});
        RowInserter contents(m_db, "tblPortfolioContents", {"PortfolioID", "PropertyID"});
        const double start = schema::oleDate(2016, 1, 1);
        // Property accounts must be the first entries in m_accounts: the loans below and the
        // scheduled rents in work() treat entry i as property i + 1.
        for (int i = 0; i < m_size.properties && m_error.empty(); ++i) {
            const int account = m_nextAccount++;
            const double price = round2(real(80000, 450000));
            // A monthly rent from a yearly yield of 4.5 to 7 percent of the price: 200,000 at 6
            // percent gives 1,000.
            const double rent = round2(price * real(0.045, 0.07) / 12);
            const std::string name = std::to_string(i + 1) + " " + (i % 2 ? "Mill Lane" : "Park Road") + " #" + std::to_string(i);
            // Values in a braced list are evaluated left to right, which keeps the random draws in
            // a fixed order. Dates are day counts, so adding a number moves them by that many
            // days.
            const long long id = prop.insert({s(name), s(name), s(i % 3 ? "Leeds" : "York"), s("LS2 3BB"), n(36),
                                              n(uniform(2, 14)), n(uniform(1, 5)), n(account), round2(price * 1.3),
                                              start + 3500, price, start + uniform(0, 300), n(24), n(0), rent, n(12), n(0)});
            check(prop, id);
            const long long agreement = agree.insert({n(id), n(0), n(1), n(1), start + 400, start + 765, rent, n(12),
                                                      n(m_tenants[i % m_tenants.size()])});
            check(agree, agreement);
            // Property and agreement refer to each other, so the property is inserted with
            // agreement 0, then the agreement with the property's id, and the link back is set
            // here.
            exec("UPDATE tblProperties SET AgreementID=? WHERE PropertyID=?", {agreement, id});
            m_accounts.push_back({account, rent, price});
        }
        const long long portfolio = [&] {
            RowInserter p(m_db, "tblPortfolioList", {"PortfolioName"});
            return p.insert({s("Benchmark portfolio")});
        }();
        // The portfolio holds the first half of the properties, ids 1 to 250 at the full size.
        for (int i = 1; i <= m_size.properties / 2 && m_error.empty(); ++i)
            check(contents, contents.insert({n(portfolio), n(i)}));

        RowInserter asset(m_db, "tblAssets", {"AssetName", "AssetType", "TransactionAccountID", "CurrentValue",
                                              "OpeningBalance", "Currency"});
        // One asset account per 25 properties but at least two: 20 at the full size, and 2 for the
        // small one, where 20 / 25 gives 0.
        for (int i = 0; i < std::max(2, m_size.properties / 25) && m_error.empty(); ++i) {
            const int account = m_nextAccount++;
            check(asset, asset.insert({s("Account " + std::to_string(i + 1)), n(i % 2 ? 2 : 4), n(account), 5000.0,
                                       1000.0, n(24)}));
            // Rent 0 marks an account without a tenancy: transactions() then draws small incomes
            // for it and work() schedules no rent.
            m_accounts.push_back({account, 0, 5000});
        }
        RowInserter loan(m_db, "tblLoans", {"DisplayName", "TransactionAccountID", "LenderID", "PropertyID",
                                            "InitialLoanAmount", "AmountOutstanding", "InterestRate", "Term",
                                            "StartDate", "LoanStyle", "InterestNature", "Currency", "Active"});
        // One loan per five properties, at least one, so m_accounts[i] is always a property's
        // entry. Loan accounts use up numbers but are not added to m_accounts, so no transactions
        // are generated on them.
        for (int i = 0; i < std::max(1, m_size.properties / 5) && m_error.empty(); ++i) {
            const int account = m_nextAccount++;
            // The loan is 75 percent of the purchase price and 80 percent of it is still owed: a
            // price of 200,000 gives 150,000 and 120,000.
            const double amount = round2(m_accounts[i].value * 0.75);
            check(loan, loan.insert({s("Mortgage " + std::to_string(i + 1)), n(account),
                                     n(m_lenders.empty() ? 0 : m_lenders[i % m_lenders.size()]), n(i + 1), amount,
                                     round2(amount * 0.8), 0.045, n(300), start, n(i % 2 ? 1 : 2), n(1), n(24), n(1)}));
        }
    }

    void transactions()
    {
        RowInserter ins(m_db, "tblTransactions",
                        {"AccountID", "Type", "Amount", "VAT", "TransactionDate", "CounterpartyID", "CategoryID",
                         "SubcategoryID", "PaymentType", "Notes", "Subaccount", "InformationOnly", "UnConfirmed",
                         "ReconciledStatus", "SpID"});
        static const int expenseCats[][2] = {{2, 1}, {2, 2}, {2, 3}, {2, 9}, {3, 10}, {4, 14}, {5, 17}, {8, 21}, {9, 24}, {11, -1}};
        const double start = schema::oleDate(2016, 1, 1);
        const double span = schema::oleDate(2026, 1, 1) - start;
        const int accounts = static_cast<int>(m_accounts.size());
        int written = 0;
        // k counts payments while written counts rows; a split adds one to k but three to written.
        // k deals accounts and counterparties out in turn.
        int k = 0;
        while (written < m_size.transactions && m_error.empty()) {
            const auto& acc = m_accounts[k % accounts];
            // Rounded down to a whole day, so a transaction date has no time part.
            const double day = std::floor(start + real(0, span));
            // The roll sets the mix: 0-54 income, 55-91 expense, 92-95 split, 96-99 valuation.
            const int roll = uniform(0, 99);
            long long id = 0;
            if (roll < 55) { // rent
                // Rolls 0 to 39 are marked reconciled, 40 of the 55 that land here. Tenants and
                // accounts wrap at different counts, so the payer is not always the property's own
                // tenant.
                id = ins.insert({n(acc.account), n(2), acc.rent > 0 ? acc.rent : round2(real(5, 50)), 0.0, day,
                                 n(m_tenants[k % m_tenants.size()]), n(12), n(-1), s("Direct deposit"), s("Rent"), s(""),
                                 n(0), n(0), s(roll < 40 ? "R" : ""), n(0)});
                ++written;
            } else if (roll < 92 || written + 3 > m_size.transactions) { // an expense
                const auto& cat = expenseCats[uniform(0, 9)];
                id = ins.insert({n(acc.account), n(3), round2(real(20, 900)), 0.0, day, n(m_others[k % m_others.size()]),
                                 n(cat[0]), n(cat[1]), s("Debit card"), s("Expense"), s(""), n(0), n(roll == 91 ? 1 : 0),
                                 s(""), n(0)});
                ++written;
            } else if (roll < 96) { // a split payment with two lines
                const double a = round2(real(50, 400)), b = round2(real(50, 400));
                // The parent goes in first because both lines store its id in SpID. Its amount
                // must equal the sum of the lines, for example 120.50 + 80.25 = 200.75.
                const long long parent = ins.insert({n(acc.account), n(3), round2(a + b), 0.0, day, n(-1), n(-2), n(-1),
                                                     s("Cheque"), s("Split"), s(""), n(0), n(0), s(""), n(-1)});
                check(ins, parent);
                id = ins.insert({n(acc.account), n(3), a, 0.0, day, n(-1), n(2), n(4), s(""), s("Line 1"), s(""), n(0),
                                 n(0), s(""), n(parent)});
                // Checked here because id is reused for the second line, which the check after the
                // branches covers.
                check(ins, id);
                id = ins.insert({n(acc.account), n(3), b, 0.0, day, n(-1), n(2), n(6), s(""), s("Line 2"), s(""), n(0),
                                 n(0), s(""), n(parent)});
                written += 3;
            } else { // a valuation
                // Between 90 and 150 percent of the account's stored value, so repeated valuations
                // vary around one base instead of drifting.
                id = ins.insert({n(acc.account), n(6), round2(acc.value * real(0.9, 1.5)), 0.0, day, n(-1),
                                 n(schema::kCategoryValuation), n(-1), s(""), s(""), s("Reval"), n(0), n(0), s(""), n(0)});
                ++written;
            }
            check(ins, id);
            ++k;
        }
    }

    void work()
    {
        RowInserter sched(m_db, "tblScheduledItems", {"Type", "AccountID", "CounterpartyID", "CategoryID", "SubcategoryID",
                                                      "Amount", "Outstanding", "TransactionDate", "Frequency",
                                                      "RemainingInstances", "Currency"});
        const double next = schema::oleDate(2026, 2, 1);
        // The first entries are the properties in order, so i picks the same tenant as the
        // property's agreement.
        for (size_t i = 0; i < m_accounts.size() && m_error.empty(); ++i)
            if (m_accounts[i].rent > 0)
                check(sched, sched.insert({n(2), n(m_accounts[i].account), n(m_tenants[i % m_tenants.size()]), n(12), n(-1),
                                           m_accounts[i].rent, m_accounts[i].rent, next, n(12), n(-2), n(24)}));
        RowInserter task(m_db, "tblTasks", {"Description", "Priority", "Status", "Completed", "DueDateTime",
                                            "ReminderDateTime", "PropertyID"});
        RowInserter journal(m_db, "tblJournal", {"Timestamp", "Importance", "PropertyID", "CategoryID", "ContactID", "Notes"});
        // Two tasks and two journal entries per property; the ids wrap, so with 500 properties i =
        // 500 is property 1 again.
        for (int i = 0; i < m_size.properties * 2 && m_error.empty(); ++i) {
            const double due = next + uniform(-400, 400);
            // Every fourth task has a reminder 30 days before it is due; the others store 0.
            check(task, task.insert({s("Task " + std::to_string(i + 1)), n(uniform(1, 3)), n(uniform(1, 6)), n(0), due,
                                     i % 4 ? 0.0 : due - 30, n(i % m_size.properties + 1)}));
            // The half day makes the time noon. With due dates up to 400 days either side of next,
            // entries fall 100.5 to 900.5 days before it.
            check(journal, journal.insert({due - 500.5, n(2), n(i % m_size.properties + 1), n(41),
                                           n(m_tenants[i % m_tenants.size()]), s("Journal note")}));
        }
    }

    // account is the transaction account number, not a row id. value is the purchase price for a
    // property and 5,000 for an asset, the base for loans and valuations.
    struct Account { int account; double rent; double value; };
    // Borrowed from the file writer for the length of the run; the generator does not close it.
    sqlite3* m_db;
    DataSize m_size;
    std::mt19937 m_rng;
    std::string m_error;
    int m_nextAccount = 1;
    std::vector<long long> m_tenants, m_others, m_lenders;
    std::vector<Account> m_accounts;
};

} // namespace

// Only the exact text "1" counts; an unset variable or "true" means the full size.
bool smallRun()
{
    return qEnvironmentVariable("QM_BENCH_SMALL") == QStringLiteral("1");
}

DataSize standardSize()
{
    return smallRun() ? DataSize{20, 4000} : DataSize{};
}

std::string writeLargeDataFile(const std::string& path, const std::string& password, const DataSize& size,
                               unsigned seed)
{
    // Without a property there would be no tenants, and the generator takes remainders by their
    // count. Zero transactions are accepted and leave that table without generated rows.
    if (size.properties < 1 || size.transactions < 0)
        return "the size needs at least one property";
    return schema::writeDataFile(path, password, [&](sqlite3* db) { return Generator(db, size, seed).run(); });
}

QString largeDataFile(const DataSize& size)
{
    // The version in the name changes whenever the generated content does.
    const QString file = QDir(QDir::tempPath()).filePath(
        QStringLiteral("quillmoor-bench-v1-%1-%2.mdb").arg(size.properties).arg(size.transactions));
    // A file is reused on its name alone, without looking inside. The name holds the version and
    // both sizes, so small and full files can lie side by side.
    if (QFileInfo::exists(file))
        return file;
    const std::string err = writeLargeDataFile(file.toStdString(), qm::dataFilePassword().toStdString(), size);
    if (!err.empty()) {
        qWarning("benchmark data: %s", err.c_str());
        return QString();
    }
    return file;
}

QString copyLargeDataFile(const QString& folder, const QString& name, const DataSize& size)
{
    const QString source = largeDataFile(size);
    if (source.isEmpty())
        return QString();
    const QString target = QDir(folder).filePath(name);
    // QFile::copy does not overwrite, so a copy left from an earlier call must go first.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        return QString();
    // QFile::copy carries the source's permissions over; this makes the copy writable for
    // benchmarks that change it.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return target;
}

} // namespace qm::bench
