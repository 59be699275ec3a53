// The register's chart data, export and receipt (see registeroutputs.h).
#include "registeroutputs.h"

#include "analysis/modanalysis.h"
#include "bookrules.h"
#include "clsadoaccess.h"
#include "convert/conversions.h"
#include "convert/csvfile.h"
#include "convert/numbertext.h"
#include "errorlog.h"
#include "oledate.h"
#include "printing/printfunctions.h"

#include <QLocale>

#include <cmath>
#include <vector>

namespace qm::transactions {

namespace {
const QString kSource = QStringLiteral("frmUserTransactions");
constexpr int kMargin = 1134; // 2 cm

// The date, the two amounts and the three flags: written without the formula guard of the texts.
bool isFigure(int column)
{
    // These are positions in the SELECT list of ExportQuery: 0 to 2 are TransactionDate, Amount
    // and VAT, and 5 to 7 are InformationOnly, UnConfirmed and Flagged. A column moved or added
    // there has to be followed here and in fieldText.
    return column <= 2 || (column >= 5 && column <= 7);
}

// Chooses the text form by column position rather than by the value's own type. A null becomes an
// empty field, so a row without a category still has its full number of columns.
QString fieldText(const QVariant& value, int column)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (column) {
    case 0: {
        const double d = value.toDouble();
        // A stored date of 0 means no date and is exported as an empty field.
        return d == 0 ? QString() : DateToStr(qm::fromOleDate(d));
    }
    case 1:
    case 2: return PlainNumberText(value.toDouble());
    // Whatever is not 0 counts as set, so both 1 and -1 are written as True.
    case 5:
    case 6:
    case 7: return value.toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    default: return value.toString();
    }
}
} // namespace

namespace {
// Every account's months: one read of the thirteen months' rows, each in the home currency.
void sumEveryAccount(clsADOAccess& db, QList<ChartMonth>& months, const ToHomeCurrency& toHome)
{
    // The accounts are read before the transactions because both reads go through the same `db`,
    // and the recordset taken below must be the one of the transactions. The result supplies the
    // currency of each row's account.
    const QHash<int, HoldingAccount> holdings = ReadHoldingAccounts(db);
    const QDateTime from(months.first().start, QTime(0, 0));
    // The range closes on the last millisecond of the newest month. With today in March 2025 it
    // runs from 1 March 2024 to the end of 31 March 2025.
    const QDateTime to(months.last().start.addMonths(1).addDays(-1), QTime(23, 59, 59, 999));
    // Transfers between the owner's own accounts are no income or outgoing (SumAllTransactions leaves them out
    // of one account's months too).
    if (db.RunCommand(QStringLiteral("SELECT AccountID, Type, Amount, TransactionDate FROM tblTransactions WHERE SpID<=0 AND "
                                     "InformationOnly=0 AND (Type=2 OR Type=3) AND TransactionDate>=? AND TransactionDate<=? AND ")
                          + qm::books::NotTransferCondition(),
                      {qm::toOleDate(from), qm::toOleDate(to)})
        != 0)
        qm::RaiseError(CurrentError().number ? CurrentError().number : 102, QStringLiteral("The transactions could not be read."), kSource);
    const clsRecordset* rs = db.RecordSet();
    const int count = rs->RecordCount();
    // The sums gather unrounded and are rounded once at the end: three rows of 0.40 make 1.20 and
    // chart as 1, while rounding row by row would give 0. Type 2 rows go to income and the others
    // to outgoings, which the query limits to type 3.
    std::vector<double> income(months.size()), outgoings(months.size());
    const QDate first = months.first().start;
    for (int r = 0; r < count; ++r) {
        const QDate day = qm::oleDateToDate(rs->value(r, 3).toDouble());
        // Counts whole months from the first one. With a first month of March 2024, a row of 10
        // January 2025 gives 12 + 1 - 3 = 10, the eleventh entry.
        const int index = (day.year() - first.year()) * 12 + day.month() - first.month();
        // Keeps the index inside the two vectors; a row whose date falls in none of the months is
        // left out.
        if (index < 0 || index >= int(months.size()))
            continue;
        double amount = rs->value(r, 2).toDouble();
        // A row whose account is not among the holdings, or a call without a conversion function,
        // adds its amount unconverted.
        const auto owner = holdings.constFind(rs->value(r, 0).toInt());
        if (owner != holdings.cend() && toHome)
            amount = toHome(amount, owner->currency);
        (rs->value(r, 1).toInt() == 2 ? income : outgoings)[size_t(index)] += amount;
    }
    for (qsizetype i = 0; i < months.size(); ++i) {
        months[i].income = roundHalfEven(income[size_t(i)], 0);
        months[i].outgoings = roundHalfEven(outgoings[size_t(i)], 0);
    }
}
} // namespace

QList<ChartMonth> ChartMonths(clsADOAccess& db, int accountId, const QDate& today, const ToHomeCurrency& toHome)
{
    QList<ChartMonth> months;
    // Starting from the first of the month keeps addMonths exact, as a day such as the 31st would
    // be shortened in some months and could not serve as a month's start.
    const QDate thisMonth(today.year(), today.month(), 1);
    // Counting down from 12 puts the oldest month first and today's month last, which
    // ChartPointTip depends on to name a row's month.
    for (int k = 12; k >= 0; --k) {
        ChartMonth m;
        m.start = thisMonth.addMonths(-k);
        m.label = QLocale().toString(m.start, QStringLiteral("MMM yy"));
        months << m;
    }
    if (accountId <= 0) {
        // The slot is chosen here because sumEveryAccount works on whichever recordset is current.
        db.setCurrentRecordset(2);
        sumEveryAccount(db, months, toHome);
        return months;
    }
    for (ChartMonth& m : months) {
        // The whole last day counts, whatever time of day a row carries.
        const QDateTime from(m.start, QTime(0, 0));
        const QDateTime to(m.start.addMonths(1).addDays(-1), QTime(23, 59, 59, 999));
        // One query per month and type, so a single account costs 26 sums. `toHome` plays no part
        // in this branch.
        m.income = roundHalfEven(SumAllTransactions(db, accountId, true, QString(), nullptr, 2, QString(), QString(), 2, from, to), 0);
        // The total of the paid out rows is negated before it is rounded, so a total of -250.40 is
        // charted as 250. sumEveryAccount adds the Amount column as it stands and needs no such
        // change.
        m.outgoings = roundHalfEven(-SumAllTransactions(db, accountId, true, QString(), nullptr, 3, QString(), QString(), 2, from, to), 0);
    }
    return months;
}

QString ChartPointTip(const QList<ChartMonth>& months, int series, int row, const QDate& today,
                      const std::function<QString(double)>& money)
{
    if (row < 0 || row >= months.size() || series < 0 || series > 1)
        return QString();
    const ChartMonth& m = months[row];
    const double v1 = series == 0 ? m.income : m.outgoings;
    const double v2 = series == 0 ? m.outgoings : m.income;
    // The last row is taken as today's month, so the list must end there. With 13 months and today
    // on 15 March 2025, row 10 moves by 10 - 13 + 1 = -2 months and reads Jan 2025.
    const QDate month = today.addMonths(row - int(months.size()) + 1);
    return QLocale().toString(month, QStringLiteral("MMM yyyy")) + QStringLiteral(": ") + money(v1) + QStringLiteral(" (")
        + money(std::abs(v1 - v2)) + QStringLiteral(" difference)");
}

// The left joins keep rows that have no category, subcategory or type name. Ordering by
// TransactionID after the date gives rows of the same date a fixed order, so repeated exports line
// up.
RegisterQuery ExportQuery(int accountId)
{
    return {QStringLiteral("SELECT tblTransactions.TransactionDate, tblTransactions.Amount, tblTransactions.VAT, tblCategory.Display AS "
                           "Category, tblSubcategory.Display AS Subcategory, tblTransactions.InformationOnly, tblTransactions.UnConfirmed, "
                           "tblTransactions.Flagged, tblTransactions.Notes, tblTransactions.Ref, tblTransactions.Invoice, "
                           "lutSelectionLookup.Display AS Type FROM ((tblTransactions LEFT JOIN tblCategory ON tblTransactions.CategoryID = "
                           "tblCategory.CategoryID) LEFT JOIN tblSubcategory ON tblTransactions.SubcategoryID = tblSubcategory.SubcategoryID) "
                           "LEFT JOIN lutSelectionLookup ON lutSelectionLookup.Value = tblTransactions.Type AND lutSelectionLookup.Type = 18 "
                           "WHERE tblTransactions.SpID<=0 AND tblTransactions.AccountID=? "
                           "ORDER BY tblTransactions.TransactionDate, tblTransactions.TransactionID"),
            {accountId}};
}

int WriteTransactionExport(clsADOAccess& db, int accountId, const QString& fileName)
{
    const RegisterQuery query = ExportQuery(accountId);
    // The query runs before the file is opened, so a failed read ends the export without touching
    // the file.
    if (db.RunCommand(query.sql, query.params) != 0)
        qm::RaiseError(102, CurrentError().description.isEmpty() ? QStringLiteral("The transactions could not be read.")
                                                                   : CurrentError().description,
                       kSource);
    clsRecordset* rs = db.RecordSet();
    qm::CsvFile file(fileName);
    if (!file.Open())
        qm::RaiseError(75, file.ErrorString(), kSource);
    const int columns = rs->FieldCount();
    QStringList fields;
    for (int c = 0; c < columns; ++c)
        fields << qm::CsvField(rs->FieldName(c));
    file.WriteFields(fields);
    int written = 0;
    // A write error only stops the loop; it is reported by the Commit below, which therefore has
    // to be checked before the count is returned.
    for (; !rs->Eof() && !file.Failed(); rs->MoveNext()) {
        fields.clear();
        for (int c = 0; c < columns; ++c)
            fields << qm::CsvField(fieldText(rs->Fields(c), c), isFigure(c) ? qm::CsvGuard::None : qm::CsvGuard::Formula);
        file.WriteFields(fields);
        ++written;
    }
    if (!file.Commit())
        qm::RaiseError(61, file.ErrorString(), kSource);
    return written;
}

// A failed query gives false just like a missing row, and `data` is then left as the caller passed
// it. PrintReceipt answers both by printing nothing.
bool ReadReceiptData(clsADOAccess& db, int transactionId, ReceiptData& data)
{
    if (db.RunCommand(QStringLiteral("SELECT tblTransactions.*, tblContacts.DisplayName, tblCategory.Display FROM (tblTransactions "
                                     "LEFT JOIN tblContacts ON tblTransactions.CounterpartyID = tblContacts.ContactID) LEFT JOIN "
                                     "tblCategory ON tblTransactions.CategoryID = tblCategory.CategoryID WHERE TransactionID=? AND SpID<=0"),
                      {transactionId})
            != 0
        || db.RecordSet()->Eof())
        return false;
    clsRecordset* rs = db.RecordSet();
    data.payee = rs->Fields(QStringLiteral("DisplayName")).toString();
    const double date = rs->Fields(QStringLiteral("TransactionDate")).toDouble();
    // A date of 0 becomes an invalid QDateTime, which ReceiptLines prints as an empty text after
    // its label.
    data.date = date == 0 ? QDateTime() : qm::fromOleDate(date);
    data.amount = rs->Fields(QStringLiteral("Amount")).toDouble();
    data.paymentType = rs->Fields(QStringLiteral("PaymentType")).toString();
    return true;
}

QStringList ReceiptLines(const ReceiptData& data, const QString& formattedSum, const QString& ownerName)
{
    // The order matters to the printing: PrintReceiptLines sets whichever line comes first as the
    // large bold heading, and it turns the empty entries into blank space above the signature.
    QStringList lines{QStringLiteral("Receipt for payment recieved"),
                      QStringLiteral("Received from: ") + data.payee,
                      QStringLiteral("Date: ") + (data.date.isValid() ? DateToStr(data.date) : QString()),
                      QStringLiteral("The sum of: ") + formattedSum,
                      QStringLiteral("Payment method: ") + data.paymentType,
                      QString(),
                      QString(),
                      QStringLiteral("Signed _____________________________________________ ")};
    if (!ownerName.isEmpty())
        lines << ownerName;
    return lines;
}

void PrintReceiptLines(const QStringList& lines, qm::PrintCanvas& printer)
{
    printer.setCurrentY(kMargin);
    for (int i = 0; i < lines.size(); ++i) {
        // A new text object for each line keeps the heading's size and weight from carrying over
        // to the lines below it.
        CText text;
        text.Font().setFamily(QStringLiteral("Tahoma"));
        text.Font().setPointSizeF(i == 0 ? 18 : 11);
        text.Font().setBold(i == 0);
        text.setAlignment(0);
        text.setText(lines[i]);
        if (lines[i].isEmpty()) {
            // A blank line still takes its height.
            modPrintFunctions::SetPrinterFont(text.Font(), printer);
            // The height comes from a sample letter in the font just set on the printer, so that
            // font has to be chosen before this measurement.
            printer.setCurrentY(printer.CurrentY() + printer.TextHeight(QStringLiteral("X")));
            continue;
        }
        modPrintFunctions::PrintText(text, kMargin, kMargin, printer);
    }
}

} // namespace qm::transactions
