// The parts of a split transaction (see splitparts.h).
#include "splitparts.h"

#include "convert/conversions.h"

#include <cmath>

namespace qm::transactions {

bool SameMoney(double a, double b)
{
    // Comparing whole cents as integers absorbs the residue of added doubles.
    return std::llround(a * 100.0) == std::llround(b * 100.0);
}

int SplitDirection(double amount)
{
    return amount < 0 ? 3 : 2;
}

SplitFinish DecideSplitFinish(const QString& amountText, double A, double T, double S, double V, int N)
{
    // A tax difference alone is enough to ask: amounts 100 and 100 with taxes 20 and 15 give Ask.
    // Without parts, or with an amount that rounds to 0 whole units, the question is skipped and
    // the text decides.
    if (N > 0 && roundHalfEven(A, 0) != 0 && (!SameMoney(A, S) || !SameMoney(T, V)))
        return SplitFinish::Ask;
    return amountText.trimmed().isEmpty() ? SplitFinish::Fill : SplitFinish::Close;
}

double SplitParts::CalcSplitTotal() const
{
    double total = 0;
    for (const clsTransaction& part : m_parts)
        total += part.Amount;
    return total;
}

double SplitParts::CalcSplitTotalVAT() const
{
    double total = 0;
    for (const clsTransaction& part : m_parts)
        total += part.VAT;
    return total;
}

} // namespace qm::transactions
