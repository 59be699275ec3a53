// The loan comparison's arithmetic, apart from its page: the checks on the lengths and the comparison term,
// and for two loans over N months the payment, the balance owed month by month, the rate and fee schedules,
// the total repaid in today's money and the APR; also the fields an existing loan of the data file fills.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class clsADOAccess;

namespace qm::analysis {

struct ComparedLoanInput {
    double amount = 0;          // P: the principal
    double ratePercent = 0;     // the yearly nominal rate in percent
    double years = 0;           // the loan's length; fractions allowed
    bool interestOnly = false;
    double setupFee = 0;        // paid when the loan starts (F(0))
    double closureFee = 0;      // paid at the end of the comparison (F(N))
    double discountPercent = 0; // percentage points off the yearly rate ...
    double discountMonths = 0;  // ... for the first months typed (1 to D)
};

struct ComparedLoan {
    int term = 0;                 // n: months of the loan
    double payment = 0;           // M: at the loan's own rate, once a discount is over
    std::vector<double> balance;  // Bal: owed after each month, 0..N (element 0 is the principal)
    std::vector<double> rates;    // R: the monthly rate of each month, 0..N
    std::vector<double> fees;     // F: fees paid at each month, 0..N
    double trueCost = 0;          // T: payments and fees within N months, in today's money
    double apr = 0;               // A: a yearly fraction
};

struct LoanComparisonResult {
    int months = 0;           // N
    int labelSpacing = 3;     // rows per year label and tick
    QStringList rowLabels;    // row i (from 0): the year of the date (i + 1) / 12 years from today
    std::array<ComparedLoan, 2> loans;
};

class LoanComparison {
public:
    enum class Check { Ok, LengthBelowTerm, DifferentLengths, NoMonths };

    // Months of a length in years (halves to the even neighbour).
    static int monthsOf(double years);
    // The lengths of both loans against the comparison term (none: the loans must be equally long), and a
    // comparison of at least one month.
    static Check check(double length1, double length2, std::optional<double> term);
    // Compares over N months (N >= 1); `inflation` is the yearly fraction that discounts the total repaid.
    static LoanComparisonResult compare(const ComparedLoanInput& loan1, const ComparedLoanInput& loan2, int months,
                                        double inflation, const QDate& today);

    // The texts an existing loan puts in the fields (plain numbers): the balance owed, the rate, the term
    // still to run, the fees, the discount and the months it still runs; std::nullopt when the loan is not in
    // the data file (or the read fails).
    struct LoanFields {
        QString amount, rate, length, setupFee, closureFee, discount, discountMonths;
        bool interestOnly = false;
    };
    static std::optional<LoanFields> existingLoan(clsADOAccess& db, int loanId, const QDate& today);

    // The APR as the page shows it: per cent with one decimal, "6.2%".
    static QString aprText(double apr);
};

} // namespace qm::analysis
