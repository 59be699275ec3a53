// clsExchangeRates ("VellQMServices.clsExchangeRates"): the one currency object of the program. It holds
// every currency of the data file's lutISOCurrency table with its rate against the US dollar, converts
// amounts between currencies and formats money amounts. The shell creates it once at start-up and hands
// the same instance to every component (an ExRate property or a SetExRate call).
//
// Calling order: setWrkConn(db), LoadExchangeRates(), setHomeCurrency(id); from then on any member. Only
// LoadExchangeRates and UpdateCurrency touch the data file; conversion and formatting use the in-memory
// table (a keyed lookup), so they are cheap enough for every amount of every list.
//
// Rates: DollarRate is the number of units of a currency that one US dollar buys, so an amount in A is
// (amount / rate(A)) * rate(B) in B. The table never holds a rate of 0 or below: such a rate in the data file
// loads as 1 (with a log line), and SetDollarRate / UpdateCurrency refuse one.
//
// Lookups by id (GetDollarRate, SetDollarRate, GetDescription, GetSymbol, CalcRate and ConvertToCurrency for
// two different ids, FormatInCurrency for ids of 1 or more) throw qm::QmError 5 when the id is not loaded.
#pragma once

#include "clscurrencyitem.h"

#include <QObject>
#include <QPointer>
#include <QString>

class clsADOAccess;

class clsExchangeRates : public QObject {
    Q_OBJECT
    Q_PROPERTY(int HomeCurrency READ HomeCurrency WRITE setHomeCurrency)
    Q_PROPERTY(int WorkCurrency READ WorkCurrency WRITE setWorkCurrency)
    Q_PROPERTY(QObject* wrkConn READ wrkConnObject WRITE setWrkConnObject)

public:
    // Statuses of UpdateCurrency and SetDollarRate.
    enum Status {
        Done = 0,
        NoISOCode = 3,      // UpdateCurrency: the ISO code was empty
        RateRefused = 4,    // a rate of 0 or below (or a new currency without a rate): nothing changed
        WriteFailed = 102,  // UpdateCurrency: the data file refused the row: nothing changed in memory
    };

    explicit clsExchangeRates(QObject* parent = nullptr);
    ~clsExchangeRates() override;

    // The currency table (the options dialog lists currencies and rates from it).
    CurrencyTable& mvarCurrency() { return m_table; }
    const CurrencyTable& mvarCurrency() const { return m_table; }
    void setMvarCurrency(const CurrencyTable& table) { m_table = table; }

    // The currency that FormatInCurrency uses for id 0.
    int HomeCurrency() const { return m_home; }
    void setHomeCurrency(int id) { m_home = id; }
    // Stored only.
    int WorkCurrency() const { return m_work; }
    void setWorkCurrency(int id) { m_work = id; }
    // The shared data-access object (not owned; never connected or disconnected here).
    clsADOAccess* wrkConn() const;
    void setWrkConn(clsADOAccess* db);

    // Amount in CurrentCurrency expressed in RequiredCurrency (the plain product; callers format it). Equal
    // ids give Amount without any lookup.
    Q_INVOKABLE double ConvertToCurrency(double Amount, int CurrentCurrency, int RequiredCurrency) const;
    // Number of currencies in the table.
    Q_INVOKABLE int CountCurrencies() const { return m_table.Count(); }
    // Sets the loaded currency's rate in memory only (callers write lutISOCurrency themselves). 0, or
    // RateRefused for a rate of 0 or below (the rate stays).
    Q_INVOKABLE int SetDollarRate(int CurrencyID, double NewRate);
    Q_INVOKABLE double GetDollarRate(int CurrencyID) const;
    // The factor that turns an amount in FixedCurrency into FloatingCurrency: rate(Floating) / rate(Fixed);
    // 1 for equal ids. Throws 6 on overflow.
    Q_INVOKABLE double CalcRate(int FixedCurrency, int FloatingCurrency) const;
    Q_INVOKABLE QString GetDescription(int CurrencyID) const;
    Q_INVOKABLE QString GetSymbol(int CurrencyID) const;
    // Empties the table.
    Q_INVOKABLE void Clear();

    // Money text: "-" when negative, the currency's symbol, the magnitude with the regional separators and
    // NumDecimals decimals ("£1,234.50", "-£1,234.50", "£1,235"). CurrencyID 0 means HomeCurrency; an id
    // below 1 gives the regional currency format whole. PrepForFormatString puts a backslash before every
    // character of the symbol (for number-format patterns).
    Q_INVOKABLE QString FormatInCurrency(double Amount, int CurrencyID = 0, int NumDecimals = 2,
                                         bool PrepForFormatString = false) const;
    // Data from its first digit to its end; "0" without a digit.
    Q_INVOKABLE QString StripNonNumber(const QString& Data) const;

    // Rebuilds the table from lutISOCurrency (ordered by Description) through wrkConn's current slot. A row
    // that cannot be read (a Null Description, Symbol, Display or Value, a second row with the same id)
    // stops the load with a message box; the currencies read before it stay. Throws qm::QmError 91 when
    // no data-access object was given.
    Q_INVOKABLE void LoadExchangeRates();

    // Adds or updates one currency by ISO code (letter case not counting) in lutISOCurrency and in the
    // table; used by the exchange-rate download. Omitted values are "" / 0.
    //  - unknown code: a new row with Value = *CurrencyID, or the highest Value + 1 when that is 0 (1 in an
    //    empty table), Symbol = the ISO code when Symbol is empty. USDRate must be above 0.
    //  - known code: *CurrencyID becomes its id; a non-empty Description / Symbol and a non-zero USDRate
    //    replace the stored ones, and the ISO code's letter case is taken from the argument.
    // Returns Done, NoISOCode, RateRefused (a new code without a rate above 0, or a negative rate: nothing
    // written) or WriteFailed (the row was refused: memory keeps the old values). Throws qm::QmError when
    // the table cannot be read, a known code's id is not loaded, or a new id is already loaded (nothing is
    // written then).
    Q_INVOKABLE int UpdateCurrency(const QString& ISOCode, const QString& Description = QString(),
                                   double USDRate = 0, const QString& Symbol = QString(), int* CurrencyID = nullptr);

private:
    QObject* wrkConnObject() const;
    void setWrkConnObject(QObject* db);
    clsADOAccess& requireConn(const QString& member) const;

    CurrencyTable m_table;
    int m_home = 0;
    int m_work = 0;
    QPointer<QObject> m_conn;
};
