// Generates the sample portfolio of "sample.mdb" from the schema: rows that hang together the way the
// program writes them (each holding owns a transaction account taken from the settings' counter, a
// property's current agreement is stored in the property, valuations set the current value, loan payments
// are stored as the loan-payment run stores them, money moved between the owner's own accounts is a transfer).
#include "sampledata.h"
#include "qmschema.h"

#include "oledate.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace qm::sample {

namespace {

using schema::RowInserter;
using V = RowInserter::Value;

// Ids stored in ContactType by contact(). The owner is the one contact whose type is passed as a
// plain number instead of one of these.
constexpr int kTenantType = 29;
constexpr int kLenderType = 437;
constexpr int kContractorType = 31;
constexpr int kAgentType = 33;
constexpr int kInsurerType = 32;
constexpr int kAccountantType = 30;

// Rates are stored as fractions (the forms show them as percentages): a 1.5 % sale fee, 3 % a year of value
// growth, 2 % of income growth, 5 % of growth on the investment.
constexpr double kSaleFee = 0.015;
constexpr double kValueGrowth = 0.03;
constexpr double kIncomeGrowth = 0.02;
constexpr double kInvestmentGrowth = 0.05;

// Short wrappers that fix the type of each bound value: dates become OLE date numbers, whole
// numbers and flags become long long, text becomes a UTF-8 std::string. Amounts that are already
// double go into the value lists without a wrapper.
V d(const QDate& day) { return qm::toOleDate(day); }
V n(long long value) { return value; }
V t(const char* text) { return std::string(text); }
V t(const QString& text) { return text.toStdString(); }
// Rounds to two decimals, so 412.804 becomes 412.80. Stored balances pass through here after each
// subtraction, which keeps binary fractions from building up over a run of payments.
double round2(double value) { return std::round(value * 100.0) / 100.0; }

// Writes the sample rows in one pass over an open database. Row ids, account numbers and the
// mortgage's state found by one step are kept in members for the later steps. The first error is
// kept in m_error and turns the writes after it into no-ops, so the steps need no checks between
// their own calls.
class SampleWriter {
public:
    SampleWriter(sqlite3* db, const QDate& today) : m_db(db), m_today(today) {}

    // The order matters: holdings() stores the ids of the owner, lender and insurer, money() needs
    // the accounts and the loan state, work() needs the properties and their tenants, and
    // settings() stores the account counter once no more numbers will be taken. Returns an empty
    // text on success, otherwise the first error.
    std::string run()
    {
        contacts();
        if (m_error.empty()) holdings();
        if (m_error.empty()) money();
        if (m_error.empty()) work();
        if (m_error.empty()) settings();
        return m_error;
    }

private:
    // Adds one row and returns its id, or 0 after a failure. `values` must stand in the same order
    // as `columns`. Callers may go on with an id of 0, because no later write reaches the database
    // once m_error is set.
    long long insert(const char* table, const std::vector<std::string>& columns, const std::vector<V>& values)
    {
        // Keeps the first error: later failures would often be mere consequences of a missing id.
        if (!m_error.empty())
            return 0;
        RowInserter ins(m_db, table, columns);
        const long long id = ins.insert(values);
        if (!id)
            m_error = std::string(table) + ": " + ins.error();
        return id;
    }
    // Runs an UPDATE with `values` bound to its question marks in order. The returned text becomes
    // m_error, so an empty text means success.
    void exec(const std::string& sql, const std::vector<V>& values)
    {
        if (m_error.empty())
            m_error = schema::execBound(m_db, sql, values);
    }
    // Hands out a number and moves on. The sample takes 1 to 3 for the properties, 4 for the bank
    // account, 5 for the investment and 6 for the mortgage, which leaves 7 for settings() to
    // store.
    int nextAccount() { return m_nextAccount++; }
    // The regular repayment of `basis` over `months` monthly payments at the mortgage's rate.
    double annuity(double basis, int months) const
    {
        // Standard annuity formula; it needs m_monthlyRate set and not zero, and `months` above
        // zero. With 108750 at 0.0035 a month over 300 months: 380.625 / (1 - 0.35058) gives about
        // 586.10.
        return basis * m_monthlyRate / (1 - std::pow(1 + m_monthlyRate, -months));
    }

    // An empty first name marks an organisation: title and salutation then stay empty. Tenants are
    // created with the default status and no property; agreement() fills in both once the
    // property's row exists.
    long long contact(const char* display, const char* first, const char* last, int type, const char* phone,
                      const char* email, const char* address, const char* city, const char* postcode,
                      long long propertyId = 0, int tenantStatus = 2, bool contractor = false)
    {
        return insert("tblContacts",
                      {"DisplayName", "Title", "FirstName", "LastName", "Salutation", "Address1", "City",
                       "Postcode", "Country", "MobilePhone", "Email1", "ContactType", "TenantStatus", "Quality",
                       "ContractorFlag", "PropertyID"},
                      {t(display), t(first[0] ? "Mr" : ""), t(first), t(last),
                       t(first[0] ? QStringLiteral("Dear %1").arg(QString::fromUtf8(first)) : QString()), t(address),
                       t(city), t(postcode), n(36), t(phone), t(email), n(type), n(tenantStatus), n(contractor ? 8 : 0),
                       n(contractor ? 1 : 0), n(propertyId)});
    }

    // Creates the people and firms that the holdings refer to. The ids needed later go into
    // members. Tenants are added in holdings(), next to their agreements.
    void contacts()
    {
        m_owner = contact("Sam Whitfield", "Sam", "Whitfield", 36, "07700 900123", "sam.whitfield@example.co.uk",
                          "3 Orchard Close", "Harrogate", "HG1 4AB", 0, 2);
        m_lender = contact("Northgate Building Society", "", "", kLenderType, "0345 000 1234",
                           "mortgages@northgate.example", "1 Market Street", "Leeds", "LS1 6AA");
        m_plumber = contact("Dales Plumbing and Heating", "", "", kContractorType, "01423 500 600",
                            "office@dalesplumbing.example", "Unit 4, Mill Yard", "Harrogate", "HG2 7JT", 0, 2, true);
        m_electrician = contact("Brightspark Electrical", "", "", kContractorType, "01423 500 700",
                                "jobs@brightspark.example", "22 Forge Lane", "Knaresborough", "HG5 0AA", 0, 2, true);
        m_agent = contact("Harbour Lettings", "", "", kAgentType, "0113 496 0000", "lettings@harbour.example",
                          "9 Quay Street", "Leeds", "LS1 4BP");
        m_insurer = contact("Ridgeway Insurance", "", "", kInsurerType, "0800 000 4321",
                            "claims@ridgeway.example", "PO Box 77", "York", "YO1 7HH");
        // Nothing refers to the accountant by id, so the result is not kept.
        contact("Priya Shah", "Priya", "Shah", kAccountantType, "0113 496 0111", "priya@shahaccounts.example",
                "40 Park Row", "Leeds", "LS1 5JL");
    }

    // Adds a property together with the opening rows of its account: the purchase, a valuation at
    // the price on the day it was bought, and a second valuation at today's value. Returns the
    // property's id. The owner and insurer must already exist, as their ids are stored in the row.
    long long property(const char* name, const char* address, const char* city, const char* county,
                       const char* postcode, int type, int bedrooms, bool garden, const QDate& bought, double price,
                       double value, double rent)
    {
        // Taken before the insert because the row itself stores its account number.
        const int account = nextAccount();
        // Several values are derived: the gas date lies 45 days plus 20 per bedroom ahead (105
        // days for three bedrooms), and the insured amount is 1.2 times the price (174000 for
        // 145000). The cost columns start at zero and are filled by the update below; AgreementID
        // is left for agreement() to set.
        const long long id = insert(
            "tblProperties",
            {"PropertyName", "Address1", "City", "County", "Postcode", "Country", "PropertyType", "HeatingType",
             "Condition", "LeaseType", "Bedrooms", "Garden", "GasCompliantDate", "ElectricalCompliantDate",
             "BuildingExpiryDate", "BuildingInsurance", "BuildingInsuranceAmount", "BuildingInsuranceCertRec",
             "BuildingInsuranceContactID", "DesiredRent", "DesiredRentFreq", "TransactionAccountID", "CurrentValue",
             "CurrentValueDate", "PurchaseCost", "OpeningBalance", "AquisitionDate", "Currency", "OwnerID",
             "ManagedByID", "TaxDeductable", "AgencySaleFee", "CapitalAppreciation", "IncomeAppreciation",
             "EstimatedIncome", "EstimatedCosts", "RentalIncome", "RepairExpense", "ServiceExpense", "Notes"},
            {t(name), t(address), t(city), t(county), t(postcode), n(36), n(type), n(2), n(2),
             n(type == 2 ? 2 : 1), n(bedrooms), n(garden ? 1 : 0), d(m_today.addDays(45 + bedrooms * 20)),
             d(m_today.addMonths(30)), d(m_today.addMonths(5)), t("Ridgeway landlord buildings policy"),
             price * 1.2, n(1), n(m_insurer), rent, n(12), n(account), value, d(m_today.addMonths(-2)), price, 0.0,
             d(bought), n(24), n(m_owner), n(0), n(1), kSaleFee, kValueGrowth, kIncomeGrowth, rent * 12, 0.0, rent * 12,
             0.0, 0.0, t("Sample property")});
        // Lets agreement(), money() and the scheduled items find the account from the property's
        // id.
        m_accountOf[id] = account;
        // A year's costs as the register's four boxes hold them; their total is the estimate.
        const double service = round2(rent * 12 * 0.05), repairs = round2(rent * 12 * 0.1), legal = round2(rent * 12 * 0.02),
                     other = round2(rent * 12 * 0.03);
        // The parts are 5, 10, 2 and 3 percent of a year's rent. For a rent of 850 the year is
        // 10200, so they come to 510, 1020, 204 and 306, and the estimate is 2040. Change a share
        // and the estimate follows, since it is summed from the rounded parts.
        exec("UPDATE tblProperties SET ServiceExpense=?, RepairExpense=?, LegalAdminExpense=?, OtherExpense=?, EstimatedCosts=? "
             "WHERE PropertyID=?",
             {service, repairs, legal, other, round2(service + repairs + legal + other), n(id)});
        // Bought: the capital cost and the first valuation; revalued two months ago.
        transaction(account, 4, price, bought, -1, schema::kCategoryCapitalCost, -1, "Cash spent to acquire asset");
        valuation(account, price, bought);
        // Same value and date as CurrentValue and CurrentValueDate in the row above; the two must
        // stay in step.
        valuation(account, value, m_today.addMonths(-2));
        return id;
    }

    // Adds a tenancy and ties it to both sides: the property gets the agreement's id, the tenant
    // gets the property's id and a new status. The property must have come from property(), since
    // the deposit row looks up its account in m_accountOf. Returns the agreement's id.
    long long agreement(long long propertyId, long long tenant, const QDate& start, double rent, double deposit)
    {
        // The end date is the last day of a twelve-month term: a start on 3 February 2024 ends on
        // 2 February 2025.
        const long long id = insert(
            "tblAgreements",
            {"PropertyID", "Filed", "AgreementActive", "AgreementType", "StartDate", "EndDate", "Notice",
             "BreakClause", "RentalAmount", "PaymentsPerYear", "RentInAdvanceFlag", "NextRentDue",
             "Signatory1ContactID", "StartGasReading", "StartElectricityReading", "AgreementNotes"},
            {n(propertyId), n(0), n(1), n(1), d(start), d(start.addMonths(12).addDays(-1)), 2.0, n(0), rent, n(12),
             n(1), d(nextMonthly(start)), n(tenant), 10234.0, 45872.0, t("Six-month break clause waived")});
        exec("UPDATE tblProperties SET AgreementID=? WHERE PropertyID=?", {n(id), n(propertyId)});
        // contact() created the tenant with status 2 and no property, so both are replaced here.
        exec("UPDATE tblContacts SET PropertyID=?, TenantStatus=1 WHERE ContactID=?", {n(propertyId), n(tenant)});
        // The deposit is recorded for information: it is held, not earned.
        insert("tblTransactions",
               {"AccountID", "Type", "Amount", "TransactionDate", "CounterpartyID", "CategoryID", "SubcategoryID",
                "Notes", "InformationOnly", "SpID"},
               {n(m_accountOf[propertyId]), n(2), deposit, d(start), n(tenant), n(315), n(-1),
                t("Refundable deposit received"), n(1), n(0)});
        return id;
    }

    // The next monthly date on or after today for a rent that started on `start`.
    QDate nextMonthly(const QDate& start) const
    {
        // Steps month by month and stops at today if a rent falls due today; a start in the future
        // is returned unchanged.
        QDate due = start;
        while (due < m_today)
            due = due.addMonths(1);
        return due;
    }

    // Adds one row to an account. Amounts are stored positive and the type tells the direction:
    // here 2 is used for money in, 3 for money out and 4 for a purchase. A counterparty or
    // subcategory of -1 means none. `parent` goes into SpID: 0 for a row of its own, or the id of
    // the payment that this row is a part of.
    long long transaction(int account, int type, double amount, const QDate& day, long long counterparty,
                          int category, int subcategory, const char* notes, long long parent = 0,
                          const char* payment = "", const char* status = "")
    {
        return insert("tblTransactions",
                      {"AccountID", "Type", "Amount", "VAT", "TransactionDate", "CounterpartyID", "CategoryID",
                       "SubcategoryID", "ProjectID", "PaymentType", "Notes", "Subaccount", "ReconciledStatus", "SpID"},
                      {n(account), n(type), round2(amount), 0.0, d(day), n(counterparty), n(category),
                       n(subcategory), n(0), t(payment), t(notes), t(""), t(status), n(parent)});
    }
    // Records what a holding is worth on a day, or what is still owed on a loan. Type 6 and the
    // "Reval" subaccount set these rows apart from money that moved.
    void valuation(int account, double value, const QDate& day)
    {
        insert("tblTransactions",
               {"AccountID", "Type", "Amount", "TransactionDate", "CounterpartyID", "CategoryID", "SubcategoryID",
                "Subaccount", "SpID"},
               {n(account), n(6), round2(value), d(day), n(-1), n(schema::kCategoryValuation), n(-1), t("Reval"), n(0)});
    }

    // Creates the properties, tenancies, bank account, investment, mortgage and portfolio, in an
    // order where each row's references already exist. It also works out the mortgage's position a
    // year ago, which money() carries forward to today.
    void holdings()
    {
        const QDate yearAgo = m_today.addYears(-1);
        m_cherry = property("14 Cherry Tree Road", "14 Cherry Tree Road", "Harrogate", "North Yorkshire", "HG1 5QT",
                            5, 3, true, QDate(2015, 6, 12), 145000, 212000, 850);
        m_quayside = property("Flat 2, 8 Quayside", "Flat 2, 8 Quayside", "Leeds", "West Yorkshire", "LS1 4DT", 2, 2,
                              false, QDate(2018, 3, 2), 118000, 131500, 725);
        m_station = property("27 Station Approach", "27 Station Approach", "Knaresborough", "North Yorkshire",
                             "HG5 9AB", 4, 3, true, QDate(2021, 9, 20), 189500, 201000, 950);

        // The tenants' addresses repeat the property addresses above as plain text; the link by id
        // comes from agreement().
        m_tenant1 = contact("Tom and Ellie Barker", "Tom", "Barker", kTenantType, "07700 900456",
                            "tom.barker@example.com", "14 Cherry Tree Road", "Harrogate", "HG1 5QT");
        m_tenant2 = contact("Grace Okafor", "Grace", "Okafor", kTenantType, "07700 900789", "grace.o@example.com",
                            "Flat 2, 8 Quayside", "Leeds", "LS1 4DT");
        m_tenant3 = contact("Daniel Price", "Daniel", "Price", kTenantType, "07700 900321",
                            "dan.price@example.com", "27 Station Approach", "Knaresborough", "HG5 9AB");
        // The day offset moves the start to the rent day. With today at 20 June 2025, yearAgo is
        // 20 June 2024, four months earlier is 20 February, and adding 3 - 20 days gives 3
        // February 2024. The rent days 3, 15 and 1, and the rents themselves, are repeated in the
        // two lists in money() and must match them.
        agreement(m_cherry, m_tenant1, yearAgo.addMonths(-4).addDays(3 - yearAgo.day()), 850, 980);
        agreement(m_quayside, m_tenant2, yearAgo.addMonths(2).addDays(15 - yearAgo.day()), 725, 835);
        agreement(m_station, m_tenant3, yearAgo.addMonths(-20).addDays(1 - yearAgo.day()), 950, 1095);
        // property() stores no manager. This let has one, which is why money() books a management
        // fee for it alone.
        exec("UPDATE tblProperties SET ManagedByID=? WHERE PropertyID=?", {n(m_agent), n(m_quayside)});

        // A bank account for the rents (its value is its balance) and an investment.
        m_bankAccount = nextAccount();
        // The current value of 0 is provisional: money() replaces it once the year's movements are
        // added up. The opening balance of 4500 is repeated there as the starting figure, so
        // change both together.
        m_bank = insert("tblAssets",
                        {"AssetName", "AssetType", "TransactionAccountID", "CurrentValue", "CurrentValueDate",
                         "PurchaseCost", "OpeningBalance", "AquisitionDate", "Currency", "OwnerID", "ProviderID",
                         "AccountNumber", "SortCode", "Notes"},
                        {t("Property deposit account"), n(4), n(m_bankAccount), 0.0, d(m_today), 0.0, 4500.0,
                         d(yearAgo), n(24), n(m_owner), n(m_lender), t("40012345"), t("20-45-77"),
                         t("Holds tenants' deposits and a repairs reserve")});
        // A local is enough, as the rows of this account are all written in this method.
        const int isaAccount = nextAccount();
        // The value 23850 and its date are those of the last valuation written below.
        insert("tblAssets",
               {"AssetName", "AssetType", "TransactionAccountID", "CurrentValue", "CurrentValueDate", "PurchaseCost",
                "AquisitionDate", "Currency", "OwnerID", "CapitalAppreciation", "DividendIncome", "EstimatedIncome"},
               {t("Stocks and shares ISA"), n(2), n(isaAccount), 23850.0, d(m_today.addMonths(-1)), 20000.0,
                d(QDate(2019, 4, 6)), n(24), n(m_owner), kInvestmentGrowth, 640.0, 640.0});
        transaction(isaAccount, 4, 20000, QDate(2019, 4, 6), -1, schema::kCategoryCapitalCost, -1,
                    "Cash spent to acquire asset");
        valuation(isaAccount, 20000, QDate(2019, 4, 6));
        valuation(isaAccount, 23850, m_today.addMonths(-1));

        // The mortgage on Cherry Tree Road, taken out in 2015 and entered a year ago as the program enters a
        // running loan: its balance then is repaid over the months left of its term, and its payments since
        // are recorded automatically.
        m_loanAccount = nextAccount();
        const QDate loanStart(2015, 7, 1);
        const double principal = 108750, rate = 0.042;
        const int term = 300;
        // Must be set before the first call to annuity(), which reads it; money() uses it again
        // for the interest of each payment.
        m_monthlyRate = rate / 12;
        // Used just to find how far the balance had fallen by a year ago; the payment that gets
        // stored is worked out again below.
        const double lendersPayment = round2(annuity(principal, term));
        int paid = 0;
        double balance = principal;
        QDate due = loanStart.addMonths(1);
        // Replays the payments up to and including yearAgo. Each takes the month's interest out of
        // the payment, and the rest reduces the balance. Afterwards `due` is the first payment
        // date after yearAgo. With today at 15 March 2025 that is 1 April 2024, with 104 payments
        // made and 196 left.
        while (due <= yearAgo) {
            balance -= lendersPayment - round2(balance * m_monthlyRate);
            due = due.addMonths(1);
            ++paid;
        }
        // These members are the hand-over to money(), which continues from exactly this balance,
        // date and count.
        m_loanBalance = round2(balance);
        m_loanDue = due;
        m_loanPaid = paid;
        m_loanTerm = term - paid;
        // Spreads the rounded balance over the remaining months, so it comes out close to the
        // lender's original payment.
        m_payment = round2(annuity(m_loanBalance, m_loanTerm));
        // InitialLoanAmount and Term keep the original loan, while the current payment basis and
        // term hold the position a year ago, from which m_payment was worked out.
        // AmountOutstanding starts at that balance too and is brought up to date by money().
        m_loan = insert(
            "tblLoans",
            {"DisplayName", "TransactionAccountID", "LenderID", "PropertyID", "InitialLoanAmount", "AmountOutstanding",
             "InterestRate", "Term", "StartDate", "CurrentPaymentTerm", "CurrentPaymentBasis", "LoanStyle",
             "InterestNature", "InterestCalculationPeriod", "PaymentDayNumber", "Currency", "CanOverpayFlag",
             "AutoEnterPaymentsFlag", "Active", "TotalStartupFees", "AccountNumber", "Notes", "OwnerID"},
            {t("Cherry Tree Road mortgage"), n(m_loanAccount), n(m_lender), n(m_cherry), principal, m_loanBalance,
             rate, n(term), d(loanStart), n(m_loanTerm), m_loanBalance, n(2), n(1), n(12), n(1), n(24), n(1), n(1),
             n(1), 999.0, t("NG-7781-2204"), t("Variable rate, no early repayment charge"), n(m_owner)});
        // Opening point of the loan's balance history; money() adds one valuation after each
        // payment.
        valuation(m_loanAccount, m_loanBalance, yearAgo);

        // Portfolio.
        const long long portfolio = insert("tblPortfolioList", {"PortfolioName"}, {t("Yorkshire lets")});
        // A contents row names either a property or a loan, so the mortgage gets its own insert
        // below.
        for (long long p : {m_cherry, m_quayside, m_station})
            insert("tblPortfolioContents", {"PortfolioID", "PropertyID"}, {n(portfolio), n(p)});
        insert("tblPortfolioContents", {"PortfolioID", "LoanID"}, {n(portfolio), n(m_loan)});
        // The loan stores its portfolio as well. It was inserted before the portfolio existed,
        // hence the update.
        exec("UPDATE tblLoans SET PortfolioID=? WHERE LoanID=?", {n(portfolio), n(m_loan)});
    }

    // Fills the accounts with the year up to today, then adds the items expected next. Relies on
    // holdings() for the account numbers, the tenants and the mortgage's position. Totals that
    // depend on these rows, the loan's outstanding amount and the bank account's value, are
    // written back once their rows are complete.
    void money()
    {
        const QDate yearAgo = m_today.addYears(-1);
        // A year of rent and running costs.
        struct Let { long long property; long long tenant; double rent; int day; };
        for (const Let& let : {Let{m_cherry, m_tenant1, 850, 3}, Let{m_quayside, m_tenant2, 725, 15},
                               Let{m_station, m_tenant3, 950, 1}}) {
            const int account = static_cast<int>(m_accountOf[let.property]);
            // Finds the first rent after yearAgo. With today at 20 June 2025 and rent day 3, 3
            // June 2024 is not after 20 June 2024, so the run starts on 3 July 2024 and ends on 3
            // June 2025, twelve rents.
            QDate due(yearAgo.year(), yearAgo.month(), let.day);
            if (due <= yearAgo)
                due = due.addMonths(1);
            int month = 0;
            while (due <= m_today) {
                // One late payment for variety: the eighth rent of the flat (`month` counts from
                // 0) is booked nine days after it was due, for example on 24 February instead of
                // 15 February. The date check keeps it from landing after today.
                const bool late = let.property == m_quayside && month == 7 && due.addDays(9) <= m_today;
                // Rents due more than a month ago are marked "R" as reconciled; the latest ones
                // are left open.
                transaction(account, 2, let.rent, late ? due.addDays(9) : due, let.tenant, 12, -1,
                            late ? "Paid late after reminder" : "Monthly rent", 0, "Direct deposit",
                            due < m_today.addMonths(-1) ? "R" : "");
                // The agent's fee is 12 percent of the rent, 87.00 for 725, booked two days after
                // the due date. It is left out while that day is still ahead, so no row is dated
                // after today.
                if (let.property == m_quayside && due.addDays(2) <= m_today)
                    transaction(account, 3, round2(let.rent * 0.12), due.addDays(2), m_agent, 4, 14,
                                "Management fee 12%", 0, "Direct deposit");
                due = due.addMonths(1);
                ++month;
            }
            // Still inside the loop: each of the three properties gets its own insurance and gas
            // certificate row.
            transaction(account, 3, 412.80, yearAgo.addMonths(3), m_insurer, 3, 10, "Buildings insurance renewal", 0,
                        "Debit card");
            transaction(account, 3, 78.00, m_today.addMonths(-10), m_plumber, 9, 24, "Gas safety certificate", 0,
                        "Cheque");
        }
        const int cherry = static_cast<int>(m_accountOf[m_cherry]);
        const int quayside = static_cast<int>(m_accountOf[m_quayside]);
        const int station = static_cast<int>(m_accountOf[m_station]);
        transaction(cherry, 3, 186.50, m_today.addMonths(-8), m_plumber, 2, 1, "Replaced kitchen tap and washers", 0,
                    "Cheque");
        transaction(cherry, 3, 2450.00, m_today.addMonths(-5), m_plumber, 2, 3, "New combination boiler", 0,
                    "Bank cheque");
        transaction(quayside, 3, 96.00, m_today.addMonths(-6), m_electrician, 2, 2, "Repaired extractor fan", 0,
                    "Debit card");
        transaction(quayside, 3, 1340.00, m_today.addMonths(-4), -1, 7, -1, "Service charge and ground rent", 0,
                    "Direct deposit");
        transaction(station, 3, 240.00, m_today.addMonths(-9), m_electrician, 9, 25, "Electrical installation check",
                    0, "Debit card");
        // A split: one payment to the decorator covering two kinds of work.
        const long long split = transaction(station, 3, 1150.00, m_today.addMonths(-3), -1, -2, -1,
                                            "Decorating between lets", 0, "Cheque");
        exec("UPDATE tblTransactions SET SpID=-1 WHERE TransactionID=?", {n(split)});
        transaction(station, 3, 820.00, m_today.addMonths(-3), -1, 2, 4, "Hall, stairs and landing", split);
        transaction(station, 3, 330.00, m_today.addMonths(-3), -1, 2, 6, "Garden clearance", split);

        // Mortgage payments of the last year, each stored as the loan-payment run stores it: the whole payment,
        // its capital and interest parts under it, and the loan's new balance as a valuation.
        double balance = m_loanBalance;
        QDate due = m_loanDue;
        int paid = m_loanPaid;
        // Continues from the first payment after yearAgo, so no month is missed or booked twice.
        // When it ends, `due` is the next payment after today and `paid` the number made so far;
        // the scheduled payment below needs both.
        while (due <= m_today) {
            // Interest is charged on what is still owed, and the rest of the payment is capital,
            // capped at the balance so that a final payment cannot take it below zero. At a
            // balance of 80000 and a payment of 586.10, interest is 280.00, capital 306.10, and
            // 79693.90 remains.
            const double interest = round2(balance * m_monthlyRate);
            const double capital = round2(std::min(m_payment - interest, balance));
            // The whole is capital + interest rather than m_payment, so it equals its two parts
            // even when the capital is capped. It is inserted first because the parts need its id.
            const long long parent = transaction(m_loanAccount, 3, capital + interest, due, m_lender,
                                                 schema::kCategoryLoanPayment, -1, "");
            transaction(m_loanAccount, 3, capital, due, m_lender, schema::kCategoryLoanPayment,
                        schema::kSubcategoryLoanCapital, "", parent);
            transaction(m_loanAccount, 3, interest, due, m_lender, schema::kCategoryLoanPayment,
                        schema::kSubcategoryLoanInterest, "", parent);
            balance = round2(balance - capital);
            valuation(m_loanAccount, balance, due);
            due = due.addMonths(1);
            ++paid;
        }
        // Ends up equal to the last valuation written in the loop.
        exec("UPDATE tblLoans SET AmountOutstanding=? WHERE LoanID=?", {balance, n(m_loan)});

        // The bank account: interest, a transfer into reserve, and its balance as its current value.
        double bankBalance = 4500.0;
        // Twelve monthly interest rows, oldest first, falling from 8.55 to 7.45 and adding up to
        // 96.00. With today at 20 June 2025 they run from 1 July 2024 to 1 June 2025.
        for (int m = 11; m >= 0; --m) {
            transaction(m_bankAccount, 2, 7.45 + m * 0.1, m_today.addMonths(-m).addDays(-m_today.day() + 1), m_lender,
                        14, -1, "Interest");
            bankBalance += 7.45 + m * 0.1;
        }
        // Money the owner moves in from an account of their own is a transfer, not income: it carries the
        // transfer category the QIF import gives such rows, which no category report lists.
        const long long transfer = insert("tblCategory", {"Display", "CategoryType"}, {t("Account Transfer"), n(8)});
        transaction(m_bankAccount, 2, 1000.0, m_today.addMonths(-6), m_owner, static_cast<int>(transfer), -1,
                    "Repairs reserve top-up from the owner's current account");
        bankBalance += 1000.0;
        // The balance is opening amount, interest and top-up: 4500 + 96 + 1000 = 5596.00. A new
        // row on this account must also be added to bankBalance, or the stored value no longer
        // agrees with the account.
        exec("UPDATE tblAssets SET CurrentValue=?, CurrentValueDate=? WHERE AssetID=?",
             {round2(bankBalance), d(m_today), n(m_bank)});

        // What is expected next: the rents, the insurance and the mortgage payment.
        struct Sched { long long property; long long tenant; double rent; int day; };
        for (const Sched& s : {Sched{m_cherry, m_tenant1, 850, 3}, Sched{m_quayside, m_tenant2, 725, 15},
                               Sched{m_station, m_tenant3, 950, 1}}) {
            QDate next(m_today.year(), m_today.month(), s.day);
            // Strictly after today: a rent due today has already been booked by the loop above and
            // would otherwise appear twice.
            if (next <= m_today)
                next = next.addMonths(1);
            insert("tblScheduledItems",
                   {"Type", "AccountID", "CounterpartyID", "CategoryID", "SubcategoryID", "Amount", "Outstanding",
                    "TransactionDate", "Notes", "Invoice", "Frequency", "RemainingInstances", "Currency"},
                   {n(2), n(m_accountOf[s.property]), n(s.tenant), n(12), n(-1), s.rent, s.rent, d(next),
                    t("Monthly rent"), t(""), n(12), n(-2), n(24)});
        }
        // Falls a year after the renewal booked for this property above, three months from now.
        // Frequency counts payments a year: 1 here, 12 for the monthly items.
        insert("tblScheduledItems",
               {"Type", "AccountID", "CounterpartyID", "CategoryID", "SubcategoryID", "Amount", "Outstanding",
                "TransactionDate", "Notes", "Invoice", "Frequency", "RemainingInstances", "Currency"},
               {n(3), n(m_accountOf[m_cherry]), n(m_insurer), n(3), n(10), 425.0, 425.0, d(m_today.addMonths(3)),
                t("Buildings insurance"), t(""), n(1), n(-2), n(24)});
        // Unlike the rents, the mortgage has a known number of payments left: the term as of a
        // year ago minus those booked since. With 196 left then and 12 made, 184 remain.
        insert("tblScheduledItems",
               {"Type", "AccountID", "CounterpartyID", "CategoryID", "SubcategoryID", "Amount", "Outstanding",
                "TransactionDate", "Notes", "Invoice", "Frequency", "RemainingInstances", "Currency"},
               {n(9), n(m_loanAccount), n(m_lender), n(schema::kCategoryLoanPayment), n(-1), m_payment, m_payment,
                d(due), t(""), t(""), n(12), n(m_loanTerm - (paid - m_loanPaid)), n(24)});
    }

    // Adds a task that starts a week before it is due. An invalid `reminder` means none and is
    // stored as 0; a property, project or assignee of 0 also means none.
    long long task(const char* description, int priority, int status, int complete, const QDate& due,
                   const QDate& reminder, long long propertyId, long long projectId = 0, long long assignedTo = 0,
                   double estimate = 0)
    {
        return insert("tblTasks",
                      {"Description", "Priority", "Status", "Completed", "DueDateTime", "StartDateTime",
                       "ReminderDateTime", "PropertyID", "ProjectID", "AssignedTo", "EstimatedCost", "TaskColour",
                       "Duration", "DurationQualifier"},
                      {t(description), n(priority), n(status), n(complete), d(due), d(due.addDays(-7)),
                       reminder.isValid() ? d(reminder) : V(0.0), n(propertyId), n(projectId), n(assignedTo),
                       estimate, n(0xE6D4B7), 1.0, n(2)});
    }

    // Adds the tasks, journal, inventory and keys. It comes after holdings() because the gas
    // reminders read the property rows back and nearly all the other rows point to a property.
    void work()
    {
        // Reminder tasks of the properties' dates, as the register makes them (30 days ahead).
        for (long long p : {m_cherry, m_quayside, m_station}) {
            // Reads the name and gas date from the stored row, so the reminder follows the date
            // that property() worked out without repeating its formula.
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(m_db, "SELECT PropertyName, GasCompliantDate FROM tblProperties WHERE PropertyID=?", -1,
                               &stmt, nullptr);
            sqlite3_bind_int64(stmt, 1, p);
            QString name;
            double gas = 0;
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                // Copies the text; SQLite's pointer is no longer valid once the statement is
                // finalized.
                name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
                gas = sqlite3_column_double(stmt, 1);
            }
            sqlite3_finalize(stmt);
            const QDate due = qm::oleDateToDate(gas);
            const QString text = QStringLiteral("Gas safety check due at %1").arg(name);
            // The temporary UTF-8 buffer lives until the call ends, and task() copies the text
            // before that. For a three-bedroom property the check is due in 105 days and the
            // reminder comes in 75.
            const long long id = task(text.toUtf8().constData(), 3, 1, 0, due, due.addDays(-30), p, 0, m_plumber, 78);
            // Stores the link back, so the property knows which task belongs to its gas date.
            exec("UPDATE tblProperties SET GasCompliantReminderID=? WHERE PropertyID=?", {n(id), n(p)});
        }
        const long long project = insert("tblProjects", {"ProjectName", "Currency", "ProjectType", "Archived"},
                                         {t("Kitchen refit at Station Approach"), n(24), t(""), n(0)});
        // Dates are relative to today: the first step of the refit lies behind, the others ahead,
        // so the project looks under way whenever the file is made. An empty QDate means no
        // reminder.
        task("Get three quotes for the kitchen", 2, 6, 100, m_today.addDays(-20), QDate(), m_station, project);
        task("Order units and worktops", 2, 2, 40, m_today.addDays(10), QDate(), m_station, project, 0, 3200);
        task("Fit kitchen", 2, 1, 0, m_today.addDays(40), m_today.addDays(33), m_station, project, m_plumber, 2800);
        task("Renew landlord licence", 3, 1, 0, m_today.addDays(60), m_today.addDays(30), m_quayside);
        task("Repaint garden fence", 1, 3, 0, m_today.addMonths(4), QDate(), m_cherry);
        task("Send annual figures to accountant", 2, 1, 0, m_today.addDays(25), m_today.addDays(18), 0);

        // Journal.
        struct Entry { int daysAgo; int importance; long long property; int category; long long contact; const char* notes; };
        // The boiler entries, 200 and 198 days ago, come before the new boiler that money() books
        // five months ago; keep that order when changing the dates.
        for (const Entry& e : {Entry{200, 2, m_cherry, 45, m_tenant1, "Tenant reported the boiler losing pressure."},
                               Entry{198, 2, m_cherry, 46, m_plumber, "Boiler inspected; replacement recommended."},
                               Entry{150, 3, m_quayside, 40, m_tenant2, "Noise complaint about the flat above."},
                               Entry{90, 2, m_station, 42, m_tenant3, "Mid-term inspection: property well kept."},
                               Entry{30, 1, m_quayside, 43, m_agent, "Agent sent the renewal terms."}}) {
            // The time is part of the stored number: 10:30 adds 0.4375 to the day.
            insert("tblJournal", {"Timestamp", "Importance", "PropertyID", "CategoryID", "SubcategoryID", "ContactID", "Notes"},
                   {qm::toOleDate(QDateTime(m_today.addDays(-e.daysAgo), QTime(10, 30))), n(e.importance),
                    n(e.property), n(e.category), n(-1), n(e.contact), t(e.notes)});
        }

        // Inventory of the furnished flat.
        struct Item { const char* room; const char* what; double cost; int monthsAgo; };
        for (const Item& i : {Item{"Kitchen", "Fridge freezer", 429, 40}, Item{"Kitchen", "Washing machine", 349, 28},
                              Item{"Living room", "Three-seat sofa", 699, 52}, Item{"Bedroom 1", "Double bed and mattress", 520, 52}}) {
            // Straight-line loss of 15 percent of the cost a year, never below zero: the fridge
            // freezer at 40 months has lost half, so 429 becomes 214.50. The same 0.15 is stored
            // as Depreciator and should change along with the formula.
            const double years = i.monthsAgo / 12.0;
            insert("tblInventory",
                   {"PropertyID", "Description", "Room", "Condition", "Value", "Currency", "DepreciationType",
                    "Depreciator", "UsefulLife", "PurchaseDate", "PurchaseCost", "RegulationsCompliant"},
                   {n(m_quayside), t(i.what), t(i.room), n(2), round2(i.cost * std::max(0.0, 1 - 0.15 * years)), n(24),
                    n(2), 0.15, 7.0, d(m_today.addMonths(-i.monthsAgo)), i.cost, n(1)});
        }
        insert("tblKeys", {"PropertyID", "KeyNumber", "KeyType", "AlarmCode", "PresentLocation", "KeyOut", "Notes"},
               {n(m_cherry), t("K1"), t("Chubb"), t(""), t("Key safe at home"), n(0), t("Front and back door")});
        // Marked as out because it is held by the agent who manages this flat.
        insert("tblKeys", {"PropertyID", "KeyNumber", "KeyType", "AlarmCode", "PresentLocation", "KeyOut", "Notes"},
               {n(m_quayside), t("K2"), t("Yale"), t(""), t("Harbour Lettings"), n(1), t("Flat and communal door")});
    }

    // Must run last: NextTranAcc has to be the first number no holding uses, or the next holding
    // added would share an account. It is an UPDATE, so the settings row must already be there
    // from the template.
    void settings()
    {
        exec("UPDATE tblSettings SET DefaultOwnerID=?, NextTranAcc=?", {n(m_owner), n(m_nextAccount)});
    }

    // Borrowed from the caller, which opens and closes it.
    sqlite3* m_db;
    QDate m_today;
    std::string m_error;
    int m_nextAccount = 1;
    // Property id to transaction account number. Looking up an id that was never added would yield
    // 0, so property() has to run first.
    std::map<long long, long long> m_accountOf;
    long long m_owner = 0, m_lender = 0, m_plumber = 0, m_electrician = 0, m_agent = 0, m_insurer = 0;
    long long m_tenant1 = 0, m_tenant2 = 0, m_tenant3 = 0;
    long long m_cherry = 0, m_quayside = 0, m_station = 0, m_bank = 0, m_loan = 0;
    int m_bankAccount = 0, m_loanAccount = 0, m_loanPaid = 0, m_loanTerm = 0;
    // Mortgage state set by holdings() and read by money(): the rate per month as a fraction, the
    // regular payment, and the balance a year ago. They are not changed while the payments are
    // booked.
    double m_monthlyRate = 0, m_payment = 0, m_loanBalance = 0;
    QDate m_loanDue;
};

} // namespace

// The account counter starts at 1 instead of being read from the file, so the file must not
// contain holdings yet. It opens no transaction of its own; rows written before an error are left
// to the caller.
std::string addSampleRows(sqlite3* db, const QDate& today)
{
    return SampleWriter(db, today).run();
}

// The text returned by the callback tells writeDataFile whether the rows went in. `today` is
// captured by reference, so the callback has to run before this call returns.
std::string writeSampleFile(const std::string& path, const std::string& password, const QDate& today)
{
    return schema::writeDataFile(path, password, [&](sqlite3* db) { return addSampleRows(db, today); });
}

} // namespace qm::sample
