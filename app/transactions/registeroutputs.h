// What the transaction register gives out about the account it shows, without widgets: the thirteen months
// of its income and outgoings chart, the comma-separated export of its rows, and the lines of a receipt for
// money received with their printing on the program's printer.
#pragma once
#include "transactionregister.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class clsADOAccess;

namespace qm {
class PrintCanvas;
}

namespace qm::transactions {

// One month of the chart: its first day, its label ("mmm yy") and its whole sums (halves to even).
struct ChartMonth {
    QDate start;
    QString label;
    double income = 0;
    double outgoings = 0;
};

// The twelve months before today's month and today's month, oldest first: the account's top-level rows
// that are not information-only, received (type 2) and paid out (type 3), each month from its first day to
// the end of its last day. Runs on recordset slot 2 of `db`, which stays selected. With no account (0 or
// below) every account's rows count, each converted into the home currency by `toHome`.
QList<ChartMonth> ChartMonths(clsADOAccess& db, int accountId, const QDate& today, const ToHomeCurrency& toHome = {});

// The hover text of a chart point: the month (`today` moved by the row's distance from the last row) as
// "MMM yyyy", then ": ", the point's value and, in brackets, its difference from the other series' value in
// that month followed by " difference", both formatted by `money` (whole amounts).
QString ChartPointTip(const QList<ChartMonth>& months, int series, int row, const QDate& today,
                      const std::function<QString(double)>& money);

// The export's statement: one row per top-level row of the account, the twelve columns in the export's
// order, the type named from the coded list 18 (empty when the list has no name for it).
RegisterQuery ExportQuery(int accountId);

// Writes the account's export to `fileName` through qm::CsvFile (UTF-8, lines ended CR LF, texts with the
// formula guard): the column names, then one line per row. The number of rows written; raises qm::QmError
// when the query or the file fails (an earlier file of that name is then left as it was).
int WriteTransactionExport(clsADOAccess& db, int accountId, const QString& fileName);

// What a receipt shows of a row.
struct ReceiptData {
    QString payee;
    QDateTime date;
    double amount = 0;
    QString paymentType;
};

// Reads the top-level row `transactionId` with its payee's name; false when there is no such row.
bool ReadReceiptData(clsADOAccess& db, int transactionId, ReceiptData& data);

// The receipt's lines in order: the heading, payee, date, sum (already formatted), payment method, two blank
// lines, the signature line and, when not empty, the owner's name.
QStringList ReceiptLines(const ReceiptData& data, const QString& formattedSum, const QString& ownerName);

// Prints the lines on one page, 2 cm from the left and the top of the printable area: the heading in Tahoma
// 18 bold, the rest in Tahoma 11, each line one line of its font below the one before. Does not end the document.
void PrintReceiptLines(const QStringList& lines, qm::PrintCanvas& printer);

} // namespace qm::transactions
