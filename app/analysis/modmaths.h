// The financial formulas of the program: present and future values, loan payments, amortisation schedules,
// remaining balances, the annual percentage rate, the real cost of a loan, the amount repaid over a run of
// payments, months elapsed since a start date and the years a pot lasts under drawdown.
//
// The routines keep no state. Rates are fractions per period (a yearly percentage / 100 / 12 for a monthly
// loan), periods are numbered from 1, period 0 being the start of the loan. A calculation that has no value
// (a term of 0, a zero divisor) gives 0, never inf or NaN. The error carriers are accepted and left alone.
//
// Schedule, rate and cost arrays are indexed from 0; their last index (size - 1) is the "upper bound" that
// limits how many periods a routine fills or counts.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

class clsError;

// The number of a failed argument check.
inline constexpr long kInvalidParameterError = -2147220991L;

// "Value: <value> for parameter: <name> was invalid"; a Double is written with the regional decimal separator.
QString InvalidParameterText(const QString& ParameterName, const QVariant& Value);

// Amount / (1 + rate)^periods; more than 100 periods fold into 100 periods of a proportionally larger rate.
// Periods below 0 or a rate outside -99.99 .. 99.99 log the failed check and give 0.
double CalcPresentValue(double Amount, int PeriodsInFuture, double InterestRate, clsError* ErrObj = nullptr);

// Sum of CalcFutureValue(Amount, i, rate) for i = 1 .. NumPeriods: one amount put in at the start of every
// period. Periods below 0 or a rate not above -1 or above 99.99 log the failed check and give 0.
double CalcFutureValueSeries(double Amount, int NumPeriods, double InterestRate, clsError* ErrObj = nullptr);

// Amount × (1 + rate)^periods (the amount itself for 0 periods). A rate not above -99999 or above 99999 logs
// the failed check and gives 0.
double CalcFutureValue(double Amount, int Periods, double InterestRateAboveInflation, clsError* ErrObj = nullptr);

// The payment of one period. Repayment: the level payment (Principal / Term at a rate of 0). Interest only:
// Principal × Rate, or the principal alone when PaymentNumber equals Term. A principal of 0 gives 0.
double CalcLoanPayment(double Principal, int Term, double Rate, bool InterestOnly = false, clsError* ErrObj = nullptr,
                       int PaymentNumber = 0);

// The principal that a level payment repays over Term periods (Payment × Term at a rate of 0).
double CalcLoanFromPayment(double Payment, int Term, double Rate, clsError* ErrObj = nullptr);

// Fills the schedule of a loan: element i of each array receives the balance after period i, and the capital
// and interest parts of period i's payment; element 0 holds the principal and two zero parts. Periods 1 to
// DiscountPeriods run at Rate - Discount. Fills periods 1 .. min(Term, upper bound); adds the interest to
// TotalInterest. Always 0.
long AmortiseLoan(std::vector<double>& Balance, std::vector<double>& Capital, std::vector<double>& Interest,
                  double& TotalInterest, double Principal, int Term, double Rate, clsError* ErrObj = nullptr,
                  bool InterestOnly = false, int DiscountPeriods = 0, double Discount = 0.0);

// Interest of one period on the balance.
double CalcLoanRepaymentInterestPart(double Balance, double Rate, clsError* ErrObj = nullptr);

// Capital part of one period's payment: the level payment of Principal over Term at this rate, less the
// interest on Balance, never more than Balance.
double CalcLoanRepaymentCapitalPart(double Principal, double Balance, double Rate, int Term, clsError* ErrObj = nullptr);

// The balance still owed after PaymentNumber level payments (0 from the term on). A ReplacementPrincipal
// above 0 is used in place of Principal.
double CalcLoanRemainingPrincipalBalance(double Principal, double Rate, int Term, int PaymentNumber,
                                         clsError* ErrObj = nullptr, double ReplacementPrincipal = 0.0);

// The annual percentage rate (a yearly fraction, 0 to 1) that discounts every payment and fee to the
// principal, found by bisection to within Tolerance. RateArray(i) is the monthly rate of period i and sets how
// many payments count; CostArray(j) a fee paid at period j. PeriodsPerYear is not read (payments are monthly).
double CalcAPR(int Term, int PeriodsPerYear, double Principal, double LoanRate, const std::vector<double>& CostArray,
               const std::vector<double>& RateArray, bool InterestOnly, double Tolerance, clsError* ErrObj = nullptr);

// What all the payments and fees of a loan are worth in today's money at the yearly inflation rate; an
// interest-only loan adds its principal when the horizon reaches the term. Tolerance is not read.
double CalcLoanTrueCost(int Term, int Horizon, double Principal, const std::vector<double>& CostArray,
                        const std::vector<double>& RateArray, bool InterestOnly, double YearlyInflation,
                        double Tolerance = 0.0, clsError* ErrObj = nullptr);

// (LastPeriod - FirstPeriod) payments when FirstPeriod <= LastPeriod <= Term, else 0.
double CalcAmountRepaidToLoanProvider(double Principal, int FirstPeriod, int LastPeriod, double Rate, int Term,
                                      bool InterestOnly, clsError* ErrObj = nullptr);

// Calendar-month boundaries between StartDate and today (qm::Clock), the day of the month ignored; -3 when Term
// is above 0 and the months exceed it. An invalid date throws qm::QmError 13.
int CalcMonthsElapsed(const QDate& StartDate, int Term);

// Years that the pot pays the yearly income, the remainder growing each year; -4 for 50 years or more.
int CalcDrawdownLength(double Pot, double YearlyIncome, double YearlyGrowth);

namespace qm::analysis {
// Months between two dates counted as calendar-month boundaries (negative when `to` lies in an earlier month).
int monthsBetween(const QDate& from, const QDate& to);
} // namespace qm::analysis
