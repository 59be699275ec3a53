// The tables of the data file: holdings, money, people and work, settings, the System row and the lookup
// tables. Number columns default to 0 and Yes/No columns to No (the Active flags of properties and assets to
// Yes): inserts set only some columns and the queries rely on those defaults. Text and date columns have no
// default, so a text never written reads as null.
#include "qmschema.h"

#include <algorithm>
#include <cctype>

namespace qm::schema {

namespace {

// Compares names without regard to case for the lookups by name below. SQLite also ignores the
// case of table and column names, so a lookup here accepts the spellings a query would.
bool sameName(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal is given no end for b and would read past it
    // if b were shorter.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               // The parameters are unsigned char because tolower is undefined for negative
               // values, which a plain char above 127 can be.
               return std::tolower(x) == std::tolower(y);
           });
}

// No default is given, since SQLite numbers the row itself when the insert leaves the key out.
// Numbering starts at 1, so 0 in a column that links to another table matches no generated key.
Column key(const char* n) { return {n, ColumnType::AutoNumber, 0, {}}; }
// The default is SQL text, not a number: createStatements pastes it after DEFAULT as it stands.
// Links to other tables use this kind too, so a link left out of an insert reads as 0 and a test
// for null does not find it.
Column lng(const char* n) { return {n, ColumnType::Long, 0, "0"}; }
Column intg(const char* n) { return {n, ColumnType::Integer, 0, "0"}; }
// The narrow kinds only declare their range. SQLite gives TINYINT and SMALLINT the same affinity
// as INTEGER and would store 300 in a Byte column unchanged, so the range has to be kept by
// whoever writes the value.
Column byt(const char* n) { return {n, ColumnType::Byte, 0, "0"}; }
Column dbl(const char* n) { return {n, ColumnType::Double, 0, "0"}; }
Column sgl(const char* n) { return {n, ColumnType::Single, 0, "0"}; }
// A default of 0 would be a real day here, 30 December 1899, so a date that was never written has
// to stay null.
Column date(const char* n) { return {n, ColumnType::Date, 0, {}}; }
Column yes(const char* n) { return {n, ColumnType::YesNo, 0, "0"}; }
// For flags that must be on when an insert does not mention them. With yes() instead, such a row
// would start switched off.
Column yesTrue(const char* n) { return {n, ColumnType::YesNo, 0, "1"}; }
// Keep sizes at 255 or below: kMaxSearchLength in likepattern.h is 255 on the ground that no text
// column is longer, and a longer column could hold text that a search cuts short.
Column txt(const char* n, int size) { return {n, ColumnType::Text, size, {}}; }

// The columns that properties and other assets share.
void addHoldingColumns(std::vector<Column>& c)
{
    // Appended after the caller's own columns, so the key stays first in both tables. A column
    // added here appears in tblProperties and tblAssets alike, with one name, type and default, so
    // that a query can treat both kinds of holding the same way.
    c.insert(c.end(), {
        lng("TransactionAccountID"), dbl("CurrentValue"), date("CurrentValueDate"), dbl("PurchaseCost"),
        dbl("OpeningBalance"), date("AquisitionDate"), lng("Currency"), lng("OwnerID"), lng("ProviderID"),
        lng("ManagedByID"), txt("AccountNumber", 20), txt("SortCode", 20), yes("TaxDeductable"),
        dbl("AgencySaleFee"), dbl("CapitalAppreciation"), dbl("IncomeAppreciation"), dbl("EstimatedIncome"),
        dbl("EstimatedCosts"), dbl("RentalIncome"), dbl("DividendIncome"), dbl("InterestIncome"),
        dbl("OtherIncome"), dbl("ServiceExpense"), dbl("RepairExpense"), dbl("LegalAdminExpense"),
        dbl("OtherExpense"), dbl("EstimatedExpenses"), txt("Notes", 255),
    });
}

// Builds the table list once for tables(). The order of the entries is the order of creation, and
// the order of columns in an entry is their order in the file. No foreign keys are declared, so
// the ID columns are plain numbers and SQLite does not stop a row from pointing at a deleted one.
std::vector<Table> buildTables()
{
    std::vector<Table> t;

    // --- System and lookup tables ---
    t.push_back({"System", {txt("Version", 20), txt("UIP", 255)}});
    // Value repeats from list to list: 1 is "Variable rate" in list 1 and "Current tenant" in list
    // 2. A row is therefore found by Type and Value together, and the unique index
    // ixLookupTypeValue enforces that pair, as the table has no key column.
    t.push_back({"lutSelectionLookup", {lng("Type"), lng("Value"), txt("Display", 100)}});
    // DollarRate holds units of the currency for one US dollar, as the starting rows show: 0.79
    // for GBP and 1.0 for USD. An amount is divided by it to get dollars, so the default of 0 must
    // not reach such a division.
    t.push_back({"lutISOCurrency", {lng("Value"), txt("Display", 10), txt("Description", 50), txt("Symbol", 10),
                                    dbl("DollarRate")}});
    t.push_back({"lutISOCountry", {lng("Value"), txt("Display", 50)}});
    t.push_back({"tblSMSCodes", {lng("ResponseCode"), txt("ResponseMeaning", 255)}});

    // --- Settings (one row) ---
    t.push_back({"tblSettings", {
        lng("DefaultCurrency"), lng("DefaultOwnerID"), lng("DefaultAutoRemindInterval"), date("DefaultTaxYearStart"),
        dbl("DefaultInflation"), dbl("DefaultAnnuityRate"), lng("DefaultRetirementYear"),
        dbl("DefaultDesiredRetirementIncome"), lng("DefaultRetirementAge"), intg("DefaultRetirementCurrentAge"),
        yes("DefaultShowTips"), txt("DefaultStartupForm", 50), dbl("DefaultGrowthForUnspecified"),
        yes("DefaultLastForm"), lng("DefaultCountry"), yes("DefaultViewerLargeIcons"), intg("DefaultLastTreeView"),
        lng("DefaultLastTransAcc"), yes("DefaultAutoInvoiceNumber"), lng("DefaultLastInvoiceNumber"),
        yes("DefaultHideTaxField"), lng("DefaultHomeCurrency"), dbl("DefaultVATRate"), txt("DefaultInvoicePrefix", 20),
        lng("DefaultPaymentTerms"), yes("DefaultBrowserInNewWindow"), yes("DefaultCopyLettersToDatastore"),
        txt("DefaultInvoiceTemplate", 255), dbl("DefaultLateRentReminder"), dbl("DefaultRepresentedCheque"),
        txt("SMSMyNumber", 20), txt("SMSUsername", 50), txt("SMSPassword", 255), yes("ProxyInUse"),
        txt("ProxyServerName", 255), txt("ProxyUsername", 50), txt("ProxyPassword", 255),
        txt("DefaultPhoneCountryCode", 10), txt("OnlineUsername", 50), txt("OnlinePassword", 255),
        lng("DefaultCompressionDays"), yes("DefaultCompressionActive"), date("DefaultLastCompressed"),
        sgl("FormStartupTop"), sgl("FormStartupLeft"), sgl("FormStartupWidth"), sgl("FormStartupHeight"),
        lng("NextTranAcc"), date("LastRegionValuationDate"),
    }});

    // --- Holdings ---
    {
        // The list is built in a local vector because the shared columns are added afterwards.
        // Active uses yesTrue, so a property inserted without the flag counts as active.
        std::vector<Column> c = {
            key("PropertyID"), txt("PropertyName", 50), txt("Address1", 50), txt("Address2", 50), txt("City", 15),
            txt("County", 25), txt("Postcode", 10), lng("Country"), lng("PropertyType"), lng("HeatingType"),
            lng("Condition"), lng("LeaseType"), byt("Bedrooms"), yes("Garden"), yes("IsContainer"),
            lng("SubUnitOfPropertyID"), date("FireCompliantDate"), date("GasCompliantDate"),
            date("ElectricalCompliantDate"), date("AvailableToRentFrom"), date("BuildingExpiryDate"),
            date("ContentsExpiryDate"), date("LeaseExpiryDate"), txt("BuildingInsurance", 50),
            txt("ContentsInsurance", 50), dbl("BuildingInsuranceAmount"), dbl("ContentsInsuranceAmount"),
            yes("BuildingInsuranceCertRec"), yes("ContentsInsuranceCertRec"), lng("BuildingInsuranceContactID"),
            lng("ContentsInsuranceContactID"), dbl("DesiredRent"), lng("DesiredRentFreq"),
            lng("FireCompliantReminderID"), lng("GasCompliantReminderID"), lng("ElectricalCompliantReminderID"),
            lng("AvailableToRentFromReminderID"), lng("ContentsExpiryReminderID"), lng("BuildingExpiryReminderID"),
            lng("AgreementID"), yesTrue("Active"),
        };
        addHoldingColumns(c);
        // The vector is moved into the table, which leaves c without its columns. Anything to be
        // added must go in before this line.
        t.push_back({"tblProperties", std::move(c)});
    }
    {
        std::vector<Column> c = {key("AssetID"), txt("AssetName", 50), lng("AssetType"), date("MaturityDate"),
                                 yesTrue("Active")};
        addHoldingColumns(c);
        t.push_back({"tblAssets", std::move(c)});
    }
    // Agreements and properties point at each other, through PropertyID here and AgreementID in
    // tblProperties. The schema does not keep the two in step, so code that changes one side has
    // to see to the other.
    t.push_back({"tblAgreements", {
        key("AgreementID"), lng("PropertyID"), yes("Filed"), yes("AgreementActive"), lng("AgreementType"),
        date("StartDate"), date("EndDate"), dbl("Notice"), yes("BreakClause"), dbl("RentalAmount"),
        lng("PaymentsPerYear"), yes("RentInAdvanceFlag"), date("NextRentDue"), lng("Signatory1ContactID"),
        lng("Signatory2ContactID"), lng("Referee1ContactID"), lng("Referee2ContactID"), date("Reference1TakenUp"),
        date("Reference2TakenUp"), date("Reference1Accepted"), date("Reference2Accepted"), dbl("StartGasReading"),
        dbl("StartElectricityReading"), dbl("OtherReading"), dbl("EndGasReading"), dbl("EndElectricityReading"),
        dbl("EndOtherReading"), txt("AgreementNotes", 200),
    }});
    t.push_back({"tblPortfolioList", {key("PortfolioID"), txt("PortfolioName", 50)}});
    // A row has a column for each kind of member, and those an insert leaves out read as 0. Each
    // has its own index, so the portfolios of a property, asset or loan can be found as quickly as
    // the contents of a portfolio.
    t.push_back({"tblPortfolioContents", {key("RecordID"), lng("PortfolioID"), lng("PropertyID"), lng("AssetID"),
                                          lng("LoanID")}});
    // Active defaults to No here, unlike in tblProperties and tblAssets, so an insert that leaves
    // it out adds an inactive loan.
    t.push_back({"tblLoans", {
        key("LoanID"), txt("DisplayName", 50), lng("TransactionAccountID"), lng("LenderID"), lng("PropertyID"),
        lng("AssetID"), lng("PortfolioID"), dbl("InitialLoanAmount"), dbl("AmountOutstanding"),
        dbl("OpeningBalance"), dbl("InterestRate"), lng("Term"), date("StartDate"), dbl("CurrentPaymentTerm"),
        dbl("CurrentPaymentBasis"), lng("LoanStyle"), lng("InterestNature"), lng("InterestCalculationPeriod"),
        lng("PaymentDayNumber"), lng("Currency"), yes("CanOverpayFlag"), yes("CanUnderpayFlag"),
        yes("AutoEnterPaymentsFlag"), yes("Active"), date("DiscountPeriodEnds"), dbl("DiscountRate"),
        txt("RedemptionPenaltyData", 255), dbl("TotalStartupFees"), dbl("TotalOtherCosts"), dbl("BalloonAmount"),
        dbl("CapRate"), dbl("LowerLimitRate"), txt("AccountNumber", 20), txt("Notes", 255),
        // The borrower, read by the loan review.
        lng("OwnerID"),
    }});
    t.push_back({"tblInventory", {
        key("InventoryID"), lng("PropertyID"), txt("Description", 100), txt("Room", 50), lng("Condition"),
        dbl("Value"), lng("Currency"), lng("DepreciationType"), dbl("Depreciator"), dbl("UsefulLife"),
        date("PurchaseDate"), dbl("PurchaseCost"), lng("PurchasedFromID"), lng("WarrantyProviderID"),
        txt("WarrantyContract", 20), txt("SerialNumber", 20), txt("Make", 20), txt("Model", 20),
        date("WarrantyExpires"), yes("RegulationsCompliant"), txt("Notes", 150),
    }});
    t.push_back({"tblKeys", {
        key("KeyID"), lng("PropertyID"), txt("KeyNumber", 20), txt("KeyType", 50), txt("KeySerial", 50),
        txt("AlarmCode", 15), txt("PresentLocation", 50), yes("KeyOut"), txt("Notes", 150),
    }});
    // AssociationID is indexed behind AssociationType, so a lookup should give both columns to
    // make full use of ixImagesAssociation.
    t.push_back({"tblImages", {
        key("ImageID"), txt("ImageName", 100), txt("ImageComments", 255), intg("AssociationType"),
        lng("AssociationID"), txt("ImageItemPath", 255),
    }});

    // --- Money ---
    t.push_back({"tblTransactions", {
        key("TransactionID"), lng("AccountID"), lng("Type"), dbl("Amount"), dbl("VAT"), date("TransactionDate"),
        lng("CounterpartyID"), lng("CategoryID"), lng("SubcategoryID"), lng("ProjectID"), txt("PaymentType", 20),
        txt("Notes", 50), txt("Invoice", 10), txt("Ref", 50), txt("Subaccount", 20), yes("InformationOnly"),
        yes("UnConfirmed"), yes("Flagged"), txt("ReconciledStatus", 1), lng("SpID"),
    }});
    // Display is just wide enough for the longest reserved names: "Acquisition cost[special]" has
    // 25 characters. The key also accepts given ids, and AUTOINCREMENT carries on above the
    // highest one used: after a row with id 438, the next generated id is 439, clear of the fixed
    // ids below it.
    t.push_back({"tblCategory", {key("CategoryID"), txt("Display", 25), lng("CategoryType"), yes("Reserved"),
                                 yes("TaxDeductable"), yes("PurchaseCostAdj")}});
    t.push_back({"tblSubcategory", {key("SubcategoryID"), lng("CategoryID"), txt("Display", 50), yes("Reserved"),
                                    yes("TaxDeductable")}});
    // Notes and Invoice have the same sizes as in tblTransactions, 50 and 10, so text that fits a
    // scheduled item also fits a transaction. Change them together.
    t.push_back({"tblScheduledItems", {
        key("ScheduleID"), lng("Type"), lng("AccountID"), lng("CounterpartyID"), lng("CategoryID"),
        lng("SubcategoryID"), dbl("Amount"), dbl("Outstanding"), dbl("VAT"), date("TransactionDate"),
        txt("Notes", 50), txt("Invoice", 10), yes("InformationOnly"), yes("UnConfirmed"), yes("Flagged"),
        lng("Frequency"), lng("RemainingInstances"), lng("MissedInstances"), date("LastPaid"), lng("Currency"),
    }});
    t.push_back({"tblAutoTasks", {
        key("AutoTaskID"), lng("TaskType"), yes("Active"), lng("Frequency"), date("NextRunDate"),
        date("LastRunDate"), txt("Notes", 255), dbl("Param1"), dbl("Param2"), dbl("Param3"), dbl("Param4"),
        dbl("Param5"),
    }});

    // --- People and work ---
    t.push_back({"tblContacts", {
        key("ContactID"), txt("DisplayName", 50), txt("Title", 20), txt("FirstName", 30), txt("LastName", 30),
        txt("Salutation", 50), txt("CompanyName", 50), txt("Address1", 25), txt("Address2", 25), txt("City", 15),
        txt("County", 15), txt("Postcode", 10), lng("Country"), txt("HomePhone", 20), txt("BusinessPhone", 20),
        txt("MobilePhone", 20), txt("Fax", 20), txt("Email1", 100), txt("Email2", 100), txt("WebSite", 100),
        lng("ContactType"), lng("TenantStatus"), lng("Quality"), yes("ContractorFlag"), yes("VATRegistered"),
        yes("SmokerFlag"), yes("PetsFlag"), yes("ChildrenFlag"), txt("VATNumber", 50), lng("PropertyID"),
        txt("BankName", 20), txt("BankBranch", 100), txt("BankSortCode", 12), txt("BankAccountNumber", 15),
        txt("Notes", 200),
    }});
    // Completed is a Long, not a Yes/No column, so it can hold a figure such as 100 and should not
    // be read as a plain flag.
    t.push_back({"tblTasks", {
        key("TaskID"), txt("Description", 100), lng("Priority"), lng("Status"), lng("Completed"),
        date("DueDateTime"), date("StartDateTime"), date("JobDateTime"), date("ReminderDateTime"),
        lng("PropertyID"), lng("ProjectID"), yes("Milestone"), lng("QuoteContactID1"), lng("QuoteContactID2"),
        lng("QuoteContactID3"), dbl("EstimatedCost1"), dbl("EstimatedCost2"), dbl("EstimatedCost3"),
        txt("QuoteComment1", 40), txt("QuoteComment2", 40), txt("QuoteComment3", 40), dbl("EstimatedCost"),
        dbl("ActualCost"), lng("AssignedTo"), txt("JobContact", 40), txt("JobAccess", 40),
        txt("ContractorRef", 40), txt("Notes", 150), lng("TaskColour"), dbl("Duration"),
        lng("DurationQualifier"),
    }});
    t.push_back({"tblProjects", {key("ProjectID"), txt("ProjectName", 50), lng("Currency"), txt("ProjectType", 50),
                                 yes("Archived"), yes("Milestone")}});
    t.push_back({"tblJournal", {
        key("JournalID"), date("Timestamp"), lng("Importance"), lng("PropertyID"), lng("CategoryID"),
        lng("SubcategoryID"), lng("ContactID"), txt("Notes", 200), txt("MessageRef", 100),
    }});
    // The dates of the later steps, such as reminders and payment, are null until written, so null
    // is how a query sees that a step has no date yet.
    t.push_back({"tblInvoices", {
        key("InvoiceID"), lng("SentToID"), lng("PropertyID"), txt("Regarding", 255), dbl("Amount"),
        dbl("AmountTax"), txt("InvoiceType", 20), lng("Currency"), txt("DocumentLocation", 255),
        lng("PaymentTermsDays"), yes("PayByCash"), yes("PayByCheque"), yes("PayByCCard"), date("SentDate"),
        date("InvoiceDate"), date("Reminder1SentDate"), date("Reminder2SentDate"), date("PaymentReceivedDate"),
        date("CourtActionLetterDate"), date("DebtWrittenOffDate"), txt("Notes", 255),
    }});
    return t;
}

// Table and column names are repeated here as plain text and are not checked against buildTables,
// so a rename has to be made in both places. Index names must differ from each other and from the
// table names, because SQLite keeps them in one namespace.
std::vector<Index> buildIndexes()
{
    // The last field marks a unique index, which makes SQLite refuse a second row with the same
    // values. In an index of several columns the leading one matters: ixTransactionsAccountDate
    // serves a search by account, with or without dates, but a search by date alone needs
    // ixTransactionsDate. Indexes on text take the NOCASE collation of their column.
    return {
        {"ixLookupTypeValue", "lutSelectionLookup", {"Type", "Value"}, true},
        {"ixCurrencyValue", "lutISOCurrency", {"Value"}, true},
        {"ixCountryValue", "lutISOCountry", {"Value"}, true},
        {"ixSMSCode", "tblSMSCodes", {"ResponseCode"}, false},
        {"ixPropertiesName", "tblProperties", {"PropertyName"}, false},
        {"ixPropertiesAccount", "tblProperties", {"TransactionAccountID"}, false},
        {"ixPropertiesAgreement", "tblProperties", {"AgreementID"}, false},
        {"ixPropertiesOwner", "tblProperties", {"OwnerID"}, false},
        {"ixPropertiesRegion", "tblProperties", {"County", "Country"}, false},
        {"ixAssetsAccount", "tblAssets", {"TransactionAccountID"}, false},
        {"ixAssetsName", "tblAssets", {"AssetName"}, false},
        {"ixAgreementsProperty", "tblAgreements", {"PropertyID", "Filed"}, false},
        {"ixPortfolioName", "tblPortfolioList", {"PortfolioName"}, false},
        {"ixPortfolioContentsPortfolio", "tblPortfolioContents", {"PortfolioID"}, false},
        {"ixPortfolioContentsProperty", "tblPortfolioContents", {"PropertyID"}, false},
        {"ixPortfolioContentsAsset", "tblPortfolioContents", {"AssetID"}, false},
        {"ixPortfolioContentsLoan", "tblPortfolioContents", {"LoanID"}, false},
        {"ixLoansAccount", "tblLoans", {"TransactionAccountID"}, false},
        {"ixLoansProperty", "tblLoans", {"PropertyID"}, false},
        {"ixLoansAsset", "tblLoans", {"AssetID"}, false},
        {"ixLoansPortfolio", "tblLoans", {"PortfolioID"}, false},
        {"ixLoansLender", "tblLoans", {"LenderID"}, false},
        {"ixInventoryProperty", "tblInventory", {"PropertyID"}, false},
        {"ixKeysProperty", "tblKeys", {"PropertyID"}, false},
        {"ixImagesAssociation", "tblImages", {"AssociationType", "AssociationID"}, false},
        {"ixTransactionsAccountDate", "tblTransactions", {"AccountID", "TransactionDate"}, false},
        {"ixTransactionsDate", "tblTransactions", {"TransactionDate"}, false},
        {"ixTransactionsSplit", "tblTransactions", {"SpID"}, false},
        {"ixTransactionsCategory", "tblTransactions", {"CategoryID", "SubcategoryID"}, false},
        {"ixTransactionsCounterparty", "tblTransactions", {"CounterpartyID"}, false},
        {"ixTransactionsProject", "tblTransactions", {"ProjectID"}, false},
        {"ixCategoryDisplay", "tblCategory", {"Display"}, false},
        {"ixCategoryType", "tblCategory", {"CategoryType"}, false},
        {"ixSubcategoryCategory", "tblSubcategory", {"CategoryID", "Display"}, false},
        {"ixScheduledAccount", "tblScheduledItems", {"AccountID"}, false},
        {"ixScheduledDate", "tblScheduledItems", {"TransactionDate"}, false},
        {"ixScheduledCategory", "tblScheduledItems", {"CategoryID"}, false},
        {"ixContactsName", "tblContacts", {"DisplayName"}, false},
        {"ixContactsType", "tblContacts", {"ContactType"}, false},
        {"ixContactsProperty", "tblContacts", {"PropertyID"}, false},
        {"ixTasksProperty", "tblTasks", {"PropertyID"}, false},
        {"ixTasksProject", "tblTasks", {"ProjectID"}, false},
        {"ixTasksDue", "tblTasks", {"DueDateTime"}, false},
        {"ixTasksReminder", "tblTasks", {"ReminderDateTime"}, false},
        {"ixTasksStatus", "tblTasks", {"Status"}, false},
        {"ixJournalProperty", "tblJournal", {"PropertyID", "Timestamp"}, false},
        {"ixJournalContact", "tblJournal", {"ContactID"}, false},
        {"ixJournalTimestamp", "tblJournal", {"Timestamp"}, false},
        {"ixInvoicesSentTo", "tblInvoices", {"SentToID"}, false},
        {"ixInvoicesProperty", "tblInvoices", {"PropertyID"}, false},
    };
}

} // namespace

// The result points into this table's own vector, so it is valid only while the table lives and
// its columns are not changed. For tables that come from tables() that means until the program
// ends.
const Column* Table::column(const std::string& n) const
{
    for (const Column& c : columns)
        if (sameName(c.name, n))
            return &c;
    return nullptr;
}

const std::vector<Table>& tables()
{
    // Built on the first call and kept until the program ends; C++ makes this first call safe from
    // several threads at once. Because the list is const and never rebuilt, pointers from table()
    // and column() can be kept.
    static const std::vector<Table> all = buildTables();
    return all;
}

// Tries the tables in order and returns the first match, so "TBLASSETS" finds tblAssets. Test the
// result before calling column() on it, as an unknown name gives nullptr.
const Table* table(const std::string& n)
{
    for (const Table& t : tables())
        if (sameName(t.name, n))
            return &t;
    return nullptr;
}

const std::vector<Index>& indexes()
{
    // Kept in the same way as the table list, so references to its entries also stay valid.
    static const std::vector<Index> all = buildIndexes();
    return all;
}

// SQLite derives a column's affinity from words within this text, so the spelling decides how
// values are stored as well as what a reader of the schema sees. The constraints are not part of
// it: createStatements adds the key, collation and default.
std::string declaredType(const Column& column)
{
    switch (column.type) {
    // Shares INTEGER with Long because SQLite accepts AUTOINCREMENT only on a column declared
    // exactly INTEGER PRIMARY KEY. The two kinds therefore differ in the file only by the key
    // clause.
    case ColumnType::AutoNumber:
    case ColumnType::Long: return "INTEGER";
    case ColumnType::Integer: return "SMALLINT";
    case ColumnType::Byte: return "TINYINT";
    case ColumnType::Double: return "DOUBLE";
    case ColumnType::Single: return "FLOAT";
    // The word REAL is what gives REAL affinity. DATETIME alone would give NUMERIC, which turns a
    // whole day such as 45000.0 into the integer 45000.
    case ColumnType::Date: return "DATETIME REAL";
    case ColumnType::YesNo: return "BOOLEAN";
    // SQLite does not enforce the size: text of 60 characters goes into a VARCHAR(50) whole. The
    // number serves code that reads the declared type, and limits must be applied before writing.
    case ColumnType::Text: return "VARCHAR(" + std::to_string(column.size) + ")";
    case ColumnType::Memo: return "TEXT";
    }
    // Reached only when type holds a value outside the enum. The switch has no default case, so a
    // compiler can warn when a new kind is not handled above.
    return "INTEGER";
}

// Turns the two lists into SQL, one statement to a string and without a closing semicolon. Run
// them one by one in the order given, or add semicolons when joining them.
std::vector<std::string> createStatements()
{
    std::vector<std::string> out;
    for (const Table& t : tables()) {
        // Names are quoted so that one which is also an SQL keyword still parses. They are not
        // escaped, so a name in the lists must not contain a double quote.
        std::string sql = "CREATE TABLE \"" + t.name + "\" (";
        bool first = true;
        for (const Column& c : t.columns) {
            if (!first)
                sql += ", ";
            first = false;
            // The clauses follow the type, as SQL requires. Examples: "AssetID" INTEGER PRIMARY
            // KEY AUTOINCREMENT, "City" VARCHAR(15) COLLATE NOCASE and "Currency" INTEGER DEFAULT
            // 0.
            sql += "\"" + c.name + "\" " + declaredType(c);
            // The key is declared within the column, so a table can have at most one AutoNumber
            // column; SQLite rejects a second PRIMARY KEY.
            if (c.type == ColumnType::AutoNumber)
                sql += " PRIMARY KEY AUTOINCREMENT";
            // NOCASE makes comparison, sorting and indexes on the column ignore case, but only for
            // the letters A to Z: "É" and "é" remain different.
            if (c.type == ColumnType::Text || c.type == ColumnType::Memo)
                sql += " COLLATE NOCASE";
            // An empty text means no DEFAULT clause, and the column then reads as null when left
            // out. A default applies only to columns an insert does not name: binding null to one
            // stores null, since no column is declared NOT NULL.
            if (!c.defaultValue.empty())
                sql += " DEFAULT " + c.defaultValue;
        }
        sql += ")";
        out.push_back(std::move(sql));
    }
    // Indexes come after all the tables, because CREATE INDEX fails when its table does not exist
    // yet.
    for (const Index& ix : indexes()) {
        std::string sql = std::string(ix.unique ? "CREATE UNIQUE INDEX \"" : "CREATE INDEX \"") + ix.name + "\" ON \""
            + ix.table + "\" (";
        // The separator goes before every column but the first, which gives ("AccountID",
        // "TransactionDate") for ixTransactionsAccountDate. An empty column list would give "()",
        // which SQLite rejects, so every index needs at least one column.
        for (size_t i = 0; i < ix.columns.size(); ++i)
            sql += (i ? ", \"" : "\"") + ix.columns[i] + "\"";
        sql += ")";
        out.push_back(std::move(sql));
    }
    return out;
}

} // namespace qm::schema
