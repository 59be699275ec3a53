// Conversions of what users type (amounts, numbers, dates), dates stepped by the payment frequencies of the
// data file, e-mail address checks and small text chores. Every section page, wizard and many plug-ins use
// them. They hold no state and never throw: a converter that cannot read its text logs one line and
// answers 0.
//
// Regional settings are those of QLocale() (the default locale, which tests pin); data read from files and
// servers is not for these routines: parse it in the C locale.
//
// Dates: a "Date" is a QDateTime in local time; an invalid QDateTime is the empty date (the value 0 of the
// data file, see qm::toOleDate / qm::fromOleDate in oledate.h).
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

class clsError;

namespace qm {
// Rounds to `places` decimals with halves to the even neighbour (banker's rounding). A half is recognised
// with a tolerance of the double's own precision, so a typed 0.00015 (held as 0.000149999...) is a half too.
double roundHalfEven(double value, int places);
} // namespace qm

// ---- Amounts and numbers -------------------------------------------------------------------------------

// Expands the amount suffixes K (thousand), M (million) and B (billion), in either case, that follow a
// number: "250K" -> "250000", "1.5k" -> "1500", "2.5M" -> "2500000". The number is scaled exactly (its
// decimal point moves), so no rounding is involved; the result uses the regional decimal separator and no
// group separators. A letter that does not follow a digit is left alone ("abc" stays "abc").
// The overload taking a non-const reference also stores the result in `text`, as the converters do.
QString ExpandNumberSuffixes(QString& text);
QString ExpandNumberSuffixes(const QString& text);

// Currency amount (4 decimal places, halves to even) from a regional text: group separators and the
// regional currency symbol are accepted, "(5)" reads as -5, "" gives 0. A text that is no amount (or out of
// the Currency range) gives 0 and logs "Error <n> (<description>) in procedure StrToCur of Module
// modUtility. Data was: <expanded text>". Suffixes are expanded first; the reference overload leaves the
// expanded text in `text` (pass a copy of a control's text).
double StrToCur(QString& text);
double StrToCur(const QString& text);

// Double from a regional text; "" and a lone "-" give 0 without a log line. Failures log "Error <n>
// (<description>) in procedure StrToDbl of Module modUtility" and give 0.
double StrToDbl(QString& text);
double StrToDbl(const QString& text);

// Long (32-bit) from a regional text, rounded to the nearest whole number with halves to even (2.5 -> 2,
// 3.5 -> 4). "" gives 0. Failures and values out of range log "Error <n> (<description>) in procedure
// StrToLng of Module modUtility" and give 0.
int StrToLng(QString& text);
int StrToLng(const QString& text);

// ---- Dates ---------------------------------------------------------------------------------------------

// "mm/dd/yyyy hh:mm:ss" (24-hour clock) with the regional date and time separators; the empty date means
// now. With `delimit` the text is enclosed in "#". For display and logs only: SQL takes dates as bound
// values (qm::toOleDate), never as text.
QString FormatSqlDate(const QDateTime& dateValue, bool delimit);

// The regional short date, followed by the time when the time of day is not midnight; "" for the empty
// date.
QString DateToStr(const QDateTime& dateValue);

// Reads a regional date text (numbers in the regional day/month/year order, month names, ISO yyyy-mm-dd,
// an optional time "14:05", "14:05:09", "2:05 PM"). With `useCDate` the time is kept, otherwise only the
// date part is taken. "" or a text that is no date gives the empty date; nothing is logged.
QDateTime StrToDate(const QString& text, bool useCDate = false);

// Payment-frequency codes (the payment-frequency lookup list of the data file) and their date steps.
enum FrequencyCode : int {
    FreqYearly = 1,       // 1 year
    FreqHalfYearly = 2,   // 6 months
    FreqTwoMonthly = 3,   // 2 months
    FreqFortnightly = 7,  // 2 weeks
    FreqMonthly = 12,     // 1 month
    FreqFourWeekly = 13,  // 4 weeks
    FreqWeekly = 52,      // 1 week
    FreqDaily = 365,      // 1 day
};

// True when the code steps a date (1, 2, 3, 7, 12, 13, 52, 365).
bool FrequencyHasStep(int frequency);

// StartDate plus one step of `frequency`; months and years keep the day of the month or take the last day
// of a shorter month (31 Jan 2024 monthly -> 29 Feb 2024; 29 Feb 2024 yearly -> 28 Feb 2025); the time of
// day is kept. The empty date for a code without a step or a start that is no date. `startDate` may hold a
// QDateTime, a QDate, an OLE date number or a regional date text. With `steps` above 1 the steps are counted
// from the start at once, so a 31st stays the month's last day (31 Jan 2024 monthly, 2 steps -> 31 Mar 2024).
QDateTime GetNextDate(const QVariant& startDate, int frequency, int steps = 1);

// How many steps from `startDate` it takes to reach today (the step dated today or later counts), at most
// maxCount + 1. maxCount -2 means 999 and `maxCount` is set to 999. A code without a step counts the start
// date once (1).
int CountInstancesDue(const QDateTime& startDate, int frequency, int& maxCount);

// Period codes of the date-window filters.
enum PeriodCode : int {
    PeriodEndDate = 0,
    PeriodOneWeek = 1,
    PeriodOneMonth = 2,
    PeriodSixMonths = 3,
    PeriodOneYear = 4,
    PeriodNoStart = 5,
};

// The start of a date window ending at `endDate`: a QVariant holding a QDateTime for codes 0 to 4, a null
// QVariant (valid, isNull()) for 5, an invalid QVariant (empty) for any other code.
QVariant GetPeriodStart(const QDateTime& endDate, int period);

// Payments a year of a frequency code: 1->1, 2->2, 3->6, 7->26, 12->12, 13->13, 52->52, 365->365, any
// other code 0. Use it wherever an amount is multiplied "by its frequency" to make a yearly figure; the
// stored codes stay as they are.
int PaymentsPerYear(int frequency);

// ---- Checks and small text chores ----------------------------------------------------------------------

// Checks an e-mail address: not empty, one "@", not first or last, at least 6 characters. On failure
// `errObj` (when given) gets the user's message as Description and "ValidateEmail" as Source; its Number
// is left alone. Nothing else about the address is examined.
bool ValidateEmail(const QString& address, clsError* errObj = nullptr);
bool ValidateEmail(const QString& address, clsError& errObj);

// Text colour (&HBBGGRR) for a signed figure: red (&HFF) below 0, else black (0). Every "%" is removed
// from `text` (the reference overload keeps the result) before it is read with StrToCur.
int PercentTextColour(QString& text);
int PercentTextColour(const QString& text);

// `text` without any double-quote character.
QString StripQuotes(const QString& text);
// `text` without any space.
QString RemoveSpaces(const QString& text);
