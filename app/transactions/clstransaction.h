// One part of a split transaction as the split editor holds it in memory; the register stores each part as
// a child row of the transaction it splits.
#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

class clsTransaction {
public:
    QDateTime TransactionDate; // the parent's date, set just before the part is stored
    int Direction = 0;         // 2 received, 3 paid out: the sign of Amount decides
    QVariant TransactionID;    // the stored child's id when loaded from the data file; empty for a new part
    double VAT = 0;
    QString TagString;
    int TagID = 0;             // 1, 2, ... in load order
    QString Notes;
    double Amount = 0;
    int SubcategoryID = 0;     // -1 for none
    int CategoryID = 0;        // -1 for none
    int CounterpartyID = 0;
};
