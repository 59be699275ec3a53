// The currency object: loading the currency table, conversion, money formatting and the currency updates of
// the exchange-rate download (see clsexchangerates.h).
#include "clsexchangerates.h"

#include "clsadoaccess.h"
#include "convert/moneyformat.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "factory.h"
#include "qmglobal.h"

#include <cmath>

QM_REGISTER_COMPONENT("VellQMServices.clsExchangeRates", clsExchangeRates)

namespace {

const QString kSource = QStringLiteral("clsExchangeRates");

// The comparison alone already turns away NaN, zero and negative rates; the finite test adds
// positive infinity, which would otherwise pass.
bool usableRate(double rate)
{
    return std::isfinite(rate) && rate > 0.0;
}

// A text column read for the table: Null stops the load, as the row cannot make a currency.
QString requiredText(const clsRecordset& rs, const QString& field)
{
    const QVariant v = rs.Fields(field);
    // QVariant::toString turns a Null into an empty text, so this test has to come first. A text
    // that is empty but not Null passes and is loaded as it is.
    if (v.isNull())
        qm::RaiseError(94, QStringLiteral("Invalid use of Null"), kSource);
    return v.toString();
}

} // namespace

clsExchangeRates::clsExchangeRates(QObject* parent) : QObject(parent) {}

clsExchangeRates::~clsExchangeRates() = default;

clsADOAccess* clsExchangeRates::wrkConn() const
{
    // m_conn is a QPointer, so it turns null by itself when the data-access object is destroyed;
    // callers then get null here instead of a dangling pointer.
    return qobject_cast<clsADOAccess*>(m_conn.data());
}

void clsExchangeRates::setWrkConn(clsADOAccess* db)
{
    m_conn = db;
}

QObject* clsExchangeRates::wrkConnObject() const
{
    return m_conn.data();
}

void clsExchangeRates::setWrkConnObject(QObject* db)
{
    // An object of another class is stored as null. Nothing is raised here; the mistake shows up
    // as error 91 at the next member that calls requireConn.
    m_conn = qobject_cast<clsADOAccess*>(db);
}

clsADOAccess& clsExchangeRates::requireConn(const QString& member) const
{
    clsADOAccess* db = wrkConn();
    if (!db)
        qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"), member);
    return *db;
}

// ---- conversion ----

double clsExchangeRates::CalcRate(int FixedCurrency, int FloatingCurrency) const
{
    // Tested before the lookups, so equal ids give 1 even when that id is not in the table.
    if (FixedCurrency == FloatingCurrency)
        return 1.0;
    // With rates of 0.8 for the fixed currency and 1.2 for the floating one the factor is 1.2 /
    // 0.8 = 1.5, so 10 units of the first become 15 of the second.
    const double fixedRate = m_table.Item(FixedCurrency)->DollarRate();
    const double floatingRate = m_table.Item(FloatingCurrency)->DollarRate();
    if (fixedRate == 0.0)
        return -1.0; // only reachable through an item changed by hand: the object stores no such rate
    const double rate = floatingRate / fixedRate;
    // Two finite rates can still give an infinite quotient, for example 1e300 / 1e-300.
    if (!std::isfinite(rate))
        qm::RaiseError(6, QStringLiteral("Overflow"), kSource);
    return rate;
}

double clsExchangeRates::ConvertToCurrency(double Amount, int CurrentCurrency, int RequiredCurrency) const
{
    const double rate = CalcRate(CurrentCurrency, RequiredCurrency);
    // Catches the -1 that CalcRate returns for a zero rate. A usable pair of rates gives a factor
    // that is not negative, so the sign is enough to tell the two apart.
    if (rate < 0.0) {
        // A rate that makes no sense would turn the amount into its negative: leave it unconverted.
        SetCurrentError(5, QStringLiteral("Currency %1 has no usable exchange rate").arg(CurrentCurrency), kSource, 0);
        LogCurrentError(QStringLiteral("Error in procedure ConvertToCurrency of Class Module clsExchangeRates: amount "
                                       "left unconverted"),
                        -1);
        return Amount;
    }
    return Amount * rate;
}

int clsExchangeRates::SetDollarRate(int CurrencyID, double NewRate)
{
    // The lookup comes before the rate test, so an unknown id throws even when the rate would have
    // been refused.
    CurrencyItemPtr item = m_table.Item(CurrencyID);
    if (!usableRate(NewRate))
        return RateRefused;
    item->setDollarRate(NewRate);
    return Done;
}

double clsExchangeRates::GetDollarRate(int CurrencyID) const
{
    return m_table.Item(CurrencyID)->DollarRate();
}

QString clsExchangeRates::GetDescription(int CurrencyID) const
{
    return m_table.Item(CurrencyID)->CurrencyName();
}

QString clsExchangeRates::GetSymbol(int CurrencyID) const
{
    return m_table.Item(CurrencyID)->CurrencySymbol();
}

void clsExchangeRates::Clear()
{
    m_table.Clear();
}

// ---- formatting ----

QString clsExchangeRates::FormatInCurrency(double Amount, int CurrencyID, int NumDecimals, bool PrepForFormatString) const
{
    // Id 0 becomes the home currency, which is itself 0 until setHomeCurrency is called. With a
    // home currency of 3, id 0 formats as currency 3; with none set it stays 0 and takes the
    // regional format below, where PrepForFormatString plays no part.
    const int id = CurrencyID == 0 ? m_home : CurrencyID;
    if (id < 1)
        return FormatRegionalCurrency(Amount, NumDecimals);
    return FormatMoneyWithSymbol(Amount, m_table.Item(id)->CurrencySymbol(), NumDecimals, PrepForFormatString);
}

QString clsExchangeRates::StripNonNumber(const QString& Data) const
{
    // The leading :: selects the free function; without it this member would call itself without
    // end.
    return ::StripNonNumber(Data);
}

// ---- the data file ----

void clsExchangeRates::LoadExchangeRates()
{
    // The table is emptied before the connection is checked, so a call without a data-access
    // object leaves it empty. That error 91 is raised outside the try block and reaches the
    // caller, unlike the errors of the load itself, which end in the message box.
    Clear();
    clsADOAccess& db = requireConn(QStringLiteral("LoadExchangeRates"));
    db.setCommandString(QStringLiteral("SELECT * FROM lutISOCurrency ORDER BY Description"));
    db.Execute(); // a failed query is logged by the data-access object and leaves the recordset closed
    try {
        clsRecordset& rs = *db.RecordSet();
        if (!rs.isOpen())
            qm::RaiseError(3704, QStringLiteral("Operation is not allowed when the object is closed."), kSource);
        while (!rs.Eof()) {
            // All columns are read and checked before Add, so a row that fails leaves no partial
            // currency in the table.
            const QString name = requiredText(rs, QStringLiteral("Description"));
            const QString symbol = requiredText(rs, QStringLiteral("Symbol"));
            const QString iso = requiredText(rs, QStringLiteral("Display"));
            const QVariant value = rs.Fields(QStringLiteral("Value"));
            if (value.isNull())
                qm::RaiseError(94, QStringLiteral("Invalid use of Null"), kSource);
            // Without the flag, a value that is not a number would silently become id 0, which
            // FormatInCurrency takes to mean the home currency.
            bool idOk = false;
            const int id = value.toInt(&idOk);
            if (!idOk)
                qm::RaiseError(13, QStringLiteral("Type mismatch"), kSource);

            // A Null rate keeps this 1 without a log line; only a rate that is present but
            // unusable is logged.
            double rate = 1.0;
            const QVariant rateValue = rs.Fields(QStringLiteral("DollarRate"));
            if (!rateValue.isNull()) {
                bool rateOk = false;
                rate = rateValue.toDouble(&rateOk);
                if (!rateOk || !usableRate(rate)) {
                    // Dividing by such a rate would give nonsense (or the amount's negative): use 1, as for
                    // a missing rate, and leave a trace.
                    SetCurrentError(5, QStringLiteral("Invalid exchange rate"), kSource, 0);
                    LogCurrentError(QStringLiteral("Currency %1 (%2) has the exchange rate %3 in lutISOCurrency; 1 is "
                                                   "used instead")
                                        .arg(iso)
                                        .arg(id)
                                        .arg(rateValue.toString()),
                                    -1);
                    // The row has been dealt with by using 1, so the error is not left behind as
                    // the current one for later code to find.
                    ClearCurrentError();
                    rate = 1.0;
                }
            }
            // The constructor takes the ISO code, rate, symbol, name and id, which is not the
            // order in which the columns are read above; three of them are texts, so the compiler
            // would not notice a swap.
            m_table.Add(std::make_shared<clsCurrencyItem>(iso, rate, symbol, name, id));
            rs.MoveNext();
        }
    } catch (const qm::QmError& e) {
        // The load returns normally after this message, so the caller gets neither an exception
        // nor a status. Both texts go into one arg call, so a percent sign in the error
        // description is not taken for a placeholder.
        qm::DialogSeam::message(nullptr, qm::kProductName,
                                QStringLiteral("A problem has occured that prevents %1 from starting properly - the "
                                               "error was '%2' in section LoadExchangeRates")
                                    .arg(qm::kProductName, e.description()),
                                {QStringLiteral("OK")}, 0, 3);
    }
}

namespace {

// Writes the currency's columns into the current row of db's current slot and saves it. False when a
// column or the save is refused; the pending change is then discarded.
bool writeCurrencyRow(clsADOAccess& db, const QString& iso, const QString& name, const QString& symbol, double rate,
                      const int* newId)
{
    clsRecordset& rs = *db.RecordSet();
    try {
        bool ok = true;
        // newId is given only for a new row; for an existing one it is null and the key column
        // stays untouched.
        if (newId)
            ok = db.SetField(QStringLiteral("Value"), *newId) == 0;
        // Each step runs only while ok holds, so the first refused column skips the rest and
        // control falls through to CancelUpdate.
        ok = ok && db.SetField(QStringLiteral("Display"), iso) == 0;
        ok = ok && db.SetField(QStringLiteral("Description"), name) == 0;
        ok = ok && db.SetField(QStringLiteral("Symbol"), symbol.isEmpty() ? iso : symbol) == 0;
        ok = ok && db.SetField(QStringLiteral("DollarRate"), rate) == 0;
        if (ok) {
            rs.Update();
            return true;
        }
    } catch (const qm::QmError&) {
    }
    // Reached after a refused column as well as after a failed Update. CancelUpdate may throw too;
    // that is swallowed so that the caller still gets a plain false.
    try {
        rs.CancelUpdate();
    } catch (const qm::QmError&) {
    }
    return false;
}

} // namespace

int clsExchangeRates::UpdateCurrency(const QString& ISOCode, const QString& Description, double USDRate,
                                     const QString& Symbol, int* CurrencyID)
{
    if (ISOCode.isEmpty())
        return NoISOCode;
    // 0 passes here because for a known currency it means "keep the stored rate"; the branch for a
    // new currency refuses it later.
    if (!std::isfinite(USDRate) || USDRate < 0.0)
        return RateRefused;
    clsADOAccess& db = requireConn(QStringLiteral("UpdateCurrency"));

    auto readFailed = [](int status) {
        qm::RaiseError(status, QStringLiteral("The currency table could not be read"), QStringLiteral("UpdateCurrency"));
    };
    // Display compares without letter case (the column is COLLATE NOCASE).
    int status = db.RunCommand(QStringLiteral("SELECT * FROM lutISOCurrency WHERE Display=?"), {ISOCode});
    if (status != 0)
        readFailed(status);
    clsRecordset* rs = db.RecordSet();

    if (rs->RecordCount() == 0) {
        // A new currency.
        if (USDRate <= 0.0)
            return RateRefused;
        // An id of 0 asks for the next free one: with 12 as the highest stored Value the new
        // currency gets 13.
        int id = CurrencyID ? *CurrencyID : 0;
        if (id == 0) {
            status = db.RunCommand(QStringLiteral("SELECT Value FROM lutISOCurrency ORDER BY Value DESC LIMIT 1"));
            if (status != 0)
                readFailed(status);
            rs = db.RecordSet();
            id = rs->Eof() ? 1 : rs->Fields(QStringLiteral("Value")).toInt() + 1;
        }
        // Checked before anything is written, so the file never receives a row that the in-memory
        // table could not take under this id.
        if (m_table.Contains(id))
            qm::RaiseError(457, QStringLiteral("This key is already associated with an element of this collection"),
                           QStringLiteral("UpdateCurrency"));
        // When the id was worked out above, the current recordset holds only the Value column.
        // This query opens one with all the columns that AddNew and writeCurrencyRow need.
        status = db.RunCommand(QStringLiteral("SELECT * FROM lutISOCurrency WHERE Value=?"), {id});
        if (status != 0)
            readFailed(status);
        rs = db.RecordSet();
        try {
            rs->AddNew();
        } catch (const qm::QmError&) {
            return WriteFailed;
        }
        if (!writeCurrencyRow(db, ISOCode, Description, Symbol, USDRate, &id))
            return WriteFailed;
        // The table gets what the row holds (texts cut to their column sizes).
        m_table.Add(std::make_shared<clsCurrencyItem>(rs->Fields(QStringLiteral("Display")).toString(),
                                                      rs->Fields(QStringLiteral("DollarRate")).toDouble(),
                                                      rs->Fields(QStringLiteral("Symbol")).toString(),
                                                      rs->Fields(QStringLiteral("Description")).toString(), id));
        // Set only after both the row and the table entry exist, so the caller's variable is
        // unchanged on every failure.
        if (CurrencyID)
            *CurrencyID = id;
        return Done;
    }

    // A known currency: its stored id wins over a given one.
    const int id = rs->Fields(QStringLiteral("Value")).toInt();
    // Throws for an id that is not loaded, and does so before the row is touched, so file and
    // memory stay as they were.
    CurrencyItemPtr item = m_table.Item(id);
    // Omitted values are filled from memory, so a call with only a code and the rate 0.92 writes
    // the old symbol and name back and changes just the rate.
    const QString symbol = Symbol.isEmpty() ? item->CurrencySymbol() : Symbol;
    const QString name = Description.isEmpty() ? item->CurrencyName() : Description;
    const double rate = USDRate != 0.0 ? USDRate : item->DollarRate();

    status = db.RunCommand(QStringLiteral("SELECT * FROM lutISOCurrency WHERE Value=?"), {id});
    // Tested from left to right: the query must have worked and the row must still exist before it
    // is written. The null id leaves Value as stored.
    if (status != 0 || db.RecordSet()->Eof() || !writeCurrencyRow(db, ISOCode, name, symbol, rate, nullptr))
        return WriteFailed;
    // Memory changes only after the row is saved, so WriteFailed leaves the item with its old
    // values.
    item->setCurrencySymbol(symbol);
    item->setCurrencyName(name);
    item->setDollarRate(rate);
    item->setISOCode(ISOCode);
    if (CurrencyID)
        *CurrencyID = id;
    return Done;
}
