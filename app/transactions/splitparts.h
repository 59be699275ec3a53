// The parts of a split transaction without widgets: the ordered collection the split editor keeps, its
// totals, and the rules the editor and the register apply to them (the direction of a part, comparing money
// in whole cents, what the editor's Finish does with the register's amount and tax).
#pragma once
#include "clstransaction.h"

#include <QList>

namespace qm::transactions {

// Two amounts of money agree when they round to the same whole cent (10.10 + 20.20 equals 30.30).
bool SameMoney(double a, double b);

// The type a part is stored with: 3 for a negative amount, else 2.
int SplitDirection(double amount);

// What Finish does with the register's amount box.
enum class SplitFinish {
    Ask,   // the totals differ: ask whether the register takes the parts' totals
    Fill,  // put the parts' totals into the register's amount and tax boxes
    Close, // leave the register as it is
};
// `amountText` is the register's amount box as typed; A and T its amount and tax, S and V the parts' totals,
// N the number of parts.
SplitFinish DecideSplitFinish(const QString& amountText, double A, double T, double S, double V, int N);

class SplitParts {
public:
    QList<clsTransaction>& SplitCol() { return m_parts; }
    const QList<clsTransaction>& SplitCol() const { return m_parts; }

    double CalcSplitTotal() const;
    double CalcSplitTotalVAT() const;
    int GetNumSplitItems() const { return int(m_parts.size()); }
    void AddItem(const clsTransaction& NewT) { m_parts.append(NewT); }
    void ClearTCollection() { m_parts.clear(); }

private:
    QList<clsTransaction> m_parts;
};

} // namespace qm::transactions
