// Sums over the data file: the transactions of one account and its balance, the worth of the holdings
// (properties, financial assets, loans, portfolios) today or projected ahead, and the retirement age.
//
// Every routine takes the recordset slot to use, selects it on the data-access object and leaves it selected;
// a caller walking its own query in slot 0 passes another slot and selects slot 0 again afterwards. Values
// go into the SQL as bound parameters.
#pragma once

#include <QDateTime>
#include <QString>

class clsADOAccess;
class clsError;
class clsExchangeRates;

// Sums the amounts of one transaction account: money received (type 2) adds, money paid out (type 3)
// subtracts, any other type adds. ByType True selects TransactionType 2, 3 or 4 alone, any other code the
// income and expenses; ByType False selects the valuation rows (TransactionType 6) or every row. Only
// top-level rows that are not information-only count. An empty Subaccount means every sub-account; an
// invalid FromDate or ToDate (or one at the date 0) means no bound on that side, and both bounds include the
// moment given. A non-empty FileName / FilePath becomes the data-access object's for its next connection.
// A failure fills ErrObj (when given), logs one line and gives 0, never a partial sum.
double SumAllTransactions(clsADOAccess& db, int AccountID, bool ByType, const QString& Subaccount,
                          clsError* ErrObj, int TransactionType, const QString& FileName, const QString& FilePath,
                          int CurrentRecordset, const QDateTime& FromDate = QDateTime(),
                          const QDateTime& ToDate = QDateTime());

// One transaction type summed over the account of a property (SumPropertyTransactions) or of an asset
// (SumAssetTransactions): the holding's TransactionAccountID is read in CurrentRecordset, then the sum is
// SumAllTransactions' over that account (slot 0) with the other arguments as given. A holding id without a row
// gives 0 and one log line; failures of the sum itself are handled by SumAllTransactions.
double SumPropertyTransactions(clsADOAccess& db, int PropertyID, bool ByType, const QString& Subaccount,
                               clsError* ErrObj, int TransactionType, const QString& FileName, const QString& FilePath,
                               int CurrentRecordset, const QDateTime& FromDate = QDateTime(),
                               const QDateTime& ToDate = QDateTime());
double SumAssetTransactions(clsADOAccess& db, int AssetID, bool ByType, const QString& Subaccount, clsError* ErrObj,
                            int TransactionType, const QString& FileName, const QString& FilePath, int CurrentRecordset,
                            const QDateTime& FromDate = QDateTime(), const QDateTime& ToDate = QDateTime());

// The interest paid on a loan: the amounts of its account's rows on the loan-interest sub-category (291) that
// are not information-only, ordinary rows and the parts of splits (never a split's parent), in the loan's own
// currency. Date bounds as SumAllTransactions. A failure (a loan id without a row) fills ErrObj when given,
// logs one line and gives 0.
double SumLoanTransactions(clsADOAccess& db, int LoanID, clsError* ErrObj, int CurrentRecordset,
                           const QDateTime& FromDate = QDateTime(), const QDateTime& ToDate = QDateTime());

// The balance of an account: its income less its expenses (slot 0, every date and sub-account) plus the
// OpeningBalance of its owner: the asset AssetID when above 0, else the property PropertyID when above 0;
// with both 0 the owner found from the account (property, asset or loan); with a negative id the sum alone.
double CalcAccountBalance(clsADOAccess& db, int AccountID, int AssetID, int PropertyID);


// ---- Holding sums ---------------------------------------------------------------------------------------
//
// Amounts are converted from each row's Currency into CurrencyID. MonthsAhead projects from today (0 gives
// today's values). With IgnoreInflation False the inflation is taken off every growth rate (loans are
// discounted by it), so results are in today's money; with True the inflation is 0 and InflationRate is not
// read. IncludeInactive False reads only active rows. A Null number in a holding row counts as 0 for that
// row with one log line. A failure (a failed query, an unknown currency) fills ErrObj where the routine says,
// logs one line and gives 0, never a partial sum.

// Properties: the value grows monthly at a twelfth of the yearly growth above inflation; with IncludeIncome,
// the whole years nearest the horizon (halves to even) add their income and take off their costs.
double SumAllProperties(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, bool IncludeInactive,
                        clsError* ErrObj, int MonthsAhead, bool IncludeIncome, bool IgnoreInflation,
                        double InflationRate, int CurrentRecordset);

// Financial assets, grown as properties without income. With StopAtMaturity an asset stops growing at its
// MaturityDate (it then only loses the inflation). IncludeIncome is accepted and adds nothing.
double SumAllAssets(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, bool IncludeInactive,
                    clsError* ErrObj, int MonthsAhead, bool IncludeIncome, bool StopAtMaturity, bool IgnoreInflation,
                    double InflationRate, int CurrentRecordset);

// What the loans will still be owed MonthsAhead months from now, discounted by the inflation. A repayment
// loan amortises its AmountOutstanding over what is left of its term; an interest-only loan (LoanStyle 1
// or 3) is owed in full until its term ends. With IncludeRepayments, the payments made over the horizon (and
// an interest-only loan's principal at its term's end) are added to AmountRepaid, which is never reset.
// ErrObj is left alone.
double SumAllLoans(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, bool IncludeInactive,
                   clsError* ErrObj, int MonthsAhead, bool IgnoreInflation, double InflationRate,
                   bool IncludeRepayments, double& AmountRepaid, int CurrentRecordset);

// The properties and assets of one portfolio (active or not), grown monthly. ErrObj is not used.
double SumPortfolioPropertyAssets(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, int PortfolioID,
                                  clsError* ErrObj, int MonthsAhead, bool IgnoreInflation, double InflationRate,
                                  int CurrentRecordset);

// What the portfolio's active loans are owed today.
double SumPortfolioLoans(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, int PortfolioID,
                         clsError* ErrObj, int CurrentRecordset);

// What the active loans of one property (or asset, IsAsset) cost over the horizon: the payments still due
// plus what they will still owe, deflated. AllHoldings takes the loans of every property (or asset).
double SumPropertyAssetLoans(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, int HoldingID,
                             bool AllHoldings, int MonthsAhead, bool IgnoreInflation, clsError* ErrObj,
                             double InflationRate, int CurrentRecordset, bool IsAsset);

// The yearly estimated income of all properties ("PROP") or all assets (any other text), inactive ones too
// unless ActiveOnly. Uses the selected slot; failures throw qm::QmError to the caller.
double SumEstimatedIncome(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, const QString& ItemType,
                          bool ActiveOnly = false);

// ---- Group worth and retirement age ---------------------------------------------------------------------

// The value YearsAhead years from now of one property ("PROP"), asset ("ASSE"), portfolio ("PORT") or all
// active holdings ("ALLI"); any other kind gives 0. With IgnoreInflation the caller's InflationRate is set
// to 0. A CurrentValue of 0 receives the property's or asset's value today. A holding that is not there (or
// inactive) gives 0 and one log line. After "PORT" and "ALLI" slot 0 is selected.
double CalcGroupWorth(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, const QString& ItemType,
                      int ItemID, int YearsAhead, bool IgnoreInflation, double GrowthForUnspecified,
                      double& InflationRate, clsError* ErrObj, double& CurrentValue, int CurrentRecordset);

// The loans of the same groups over that horizon ("PORT": owed today, whatever the horizon; "ALLI" adds the
// repayments to AmountRepaid).
double CalcGroupLoanWorth(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, const QString& ItemType,
                          int ItemID, int YearsAhead, bool IgnoreInflation, double& InflationRate,
                          clsError* ErrObj, int CurrentRecordset, double& AmountRepaid);

// The first year (1 to 50) in which the net worth of all active holdings, less what the loans will still be
// owed and what will have been repaid, pays RequiredIncome at AnnuityRate; -4 when 50 years do not; 0 when
// the income, the annuity rate or GrowthForUnspecified is 0, or on a failure (logged).
int CalcRetirementAge(clsADOAccess& db, clsExchangeRates& ExRate, int CurrencyID, double RequiredIncome,
                      double AnnuityRate, double GrowthForUnspecified, double InflationRate, int CurrentRecordset);
