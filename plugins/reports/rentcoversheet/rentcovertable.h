// The figures of the rent cover worksheet: from a rent, its payment frequency and the rate a lender uses in
// its rent-cover rule, the largest loan whose interest the yearly rent covers 1.25 and 1.3 times, at seven
// rates: the rate entered less 7.5, 5 and 2.5 points, the rate itself, and plus 2.5, 5 and 7.5 points.
#pragma once
#include <QString>
#include <array>

namespace qm::reports::rentcover {

inline constexpr int kColumns = 7;
// The column of the rate entered.
inline constexpr int kEnteredColumn = 3;
// The worksheet's text of a cell without a figure.
inline constexpr const char* kNoFigure = "?";

struct RentCoverColumn {
    double rate = 0;  // a fraction
    QString rateText; // one decimal, no leading zero: "10.0%", ".5%"
    QString cover125; // the locale's currency, no decimals; "?" when the rate shows as ".0%" or below
    QString cover130;
};

// The rate as the worksheet shows it: a percentage with one decimal, no leading zero before the decimal point,
// no digit grouping, a minus sign for a negative one.
QString RateText(double rate);

// The seven columns for a rent and a rate typed as the user typed them (K, M and B suffixes expanded; a text
// that is no number counts as 0) and the payments a year of the rent. The rates start at the entered rate less
// 7.5 points and grow by 2.5 points, added column by column.
std::array<RentCoverColumn, kColumns> RentCoverTable(const QString& rentText, int paymentsPerYear, const QString& rateText);

} // namespace qm::reports::rentcover
