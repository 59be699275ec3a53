// The invoices of the data file, read and written for the invoice register.
#include "invoicebook.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "oledate.h"
#include "transactionguard.h"

namespace qm::invoicing {
namespace {

// Both the raised errors and the transaction guards here carry this source name.
const QString kSource = QStringLiteral("frmInvoices");

// An invalid day becomes a null variant, so the column is written as NULL and not as a number.
QVariant dateValue(const QDate& day)
{
    return day.isValid() ? QVariant(qm::toOleDate(day)) : QVariant();
}

// A date column's day; numbers (as the data file stores dates) are read without a detour through a local
// date and time, since lists read thousands.
QDate dayOf(const QVariant& v)
{
    if (v.isNull())
        return QDate();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong: return qm::oleDateToDate(v.toDouble());
    default: return qm::dateFromField(v).date();
    }
}

// Turns a non-zero status into a raised error, so callers go straight on to their next statement
// without a test of their own. The current error's number wins; 102 is used only when none is set.
// SaveInvoice also passes 102 itself to fail on a result it can't accept.
void check(int status, clsADOAccess& db)
{
    if (status != 0)
        qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                       QStringLiteral("Failed to update database in form frmInvoices"), kSource);
    (void)db;
}

} // namespace

QString InvoiceListSql(const InvoiceFilter& filter, QVariantList& params)
{
    // ReadInvoices reads these columns by position, 0 to 7, so a change of order here must be made
    // there too. The LEFT JOIN keeps invoices that have no matching contact, such as those saved
    // with recipient -1; their name and address come back null.
    QString sql = QStringLiteral(
        "SELECT tblInvoices.InvoiceID, tblInvoices.InvoiceDate, tblInvoices.PaymentTermsDays, tblContacts.DisplayName, "
        "tblContacts.Address1, tblInvoices.Amount, tblInvoices.Currency, tblInvoices.PaymentReceivedDate"
        " FROM tblInvoices LEFT JOIN tblContacts ON tblInvoices.SentToID = tblContacts.ContactID");
    QStringList conditions;
    // Each value is appended together with its condition, so the list stays in the order of the
    // question marks. Contact 7 with a start date gives two marks and the values 7 and the start
    // day.
    params.clear();
    if (filter.contactId > 0) {
        conditions << QStringLiteral("tblInvoices.SentToID=?");
        params << filter.contactId;
    }
    // Unpaid is stored either as NULL or as 0, so both are tested; MarkInvoicePaid uses the same
    // pair.
    if (!filter.showPaid)
        conditions << QStringLiteral("(tblInvoices.PaymentReceivedDate IS NULL OR tblInvoices.PaymentReceivedDate=0)");
    if (filter.from.isValid()) {
        conditions << QStringLiteral("tblInvoices.InvoiceDate>=?");
        params << qm::toOleDate(filter.from);
    }
    // For 31 March 2024 (day 45382) the bound is 45383, so an invoice stored as 45382.75, six in
    // the evening, is still listed.
    if (filter.to.isValid()) {
        // The whole last day counts, whatever time of day an invoice carries.
        conditions << QStringLiteral("tblInvoices.InvoiceDate<?");
        params << qm::toOleDate(filter.to.addDays(1));
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // The ID settles the order of invoices that share a date, so the list doesn't shuffle between
    // refreshes.
    sql += QStringLiteral(" ORDER BY tblInvoices.InvoiceDate, tblInvoices.InvoiceID");
    return sql;
}

std::vector<InvoiceRow> ReadInvoices(clsADOAccess& db, const InvoiceFilter& filter)
{
    QVariantList params;
    const QString sql = InvoiceListSql(filter, params);
    if (db.RunCommand(sql, params) != 0)
        qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                       QStringLiteral("A problem occurred in refresh in form frmInvoices"), kSource);
    std::vector<InvoiceRow> rows;
    clsRecordset* rs = db.RecordSet();
    while (!rs->Eof()) {
        InvoiceRow row;
        row.id = rs->Fields(0).toInt();
        row.invoiceDate = dayOf(rs->Fields(1));
        row.termsDays = rs->Fields(2).toInt();
        row.name = rs->Fields(3).toString();
        row.address = rs->Fields(4).toString();
        row.amount = rs->Fields(5).toDouble();
        row.currency = rs->Fields(6).toInt();
        row.paid = dayOf(rs->Fields(7)).isValid();
        rows.push_back(std::move(row));
        rs->MoveNext();
    }
    return rows;
}

// The due day itself is not yet overdue: an invoice of 1 March with 30 days falls due on 31 March
// and is overdue from 1 April. Paid invoices never are.
bool IsOverdue(const InvoiceRow& row, const QDate& today)
{
    if (row.paid)
        return false;
    // An invoice without a date counts from the data file's day 0, so it is long overdue.
    const QDate start = row.invoiceDate.isValid() ? row.invoiceDate : QDate(1899, 12, 30);
    return start.addDays(row.termsDays) < today;
}

// Inserts when id is 0, otherwise updates that invoice, and returns the ID of the stored row. The
// column and value lists match by position, so a new column needs its value at the same place in
// both.
int SaveInvoice(clsADOAccess& db, int id, const InvoiceFields& f)
{
    const QStringList columns = {QStringLiteral("Regarding"), QStringLiteral("SentToID"), QStringLiteral("PropertyID"),
                                 QStringLiteral("Amount"), QStringLiteral("AmountTax"), QStringLiteral("InvoiceType"),
                                 QStringLiteral("DocumentLocation"), QStringLiteral("PaymentTermsDays"), QStringLiteral("PayByCash"),
                                 QStringLiteral("PayByCheque"), QStringLiteral("PayByCCard"), QStringLiteral("SentDate"),
                                 QStringLiteral("InvoiceDate"), QStringLiteral("Reminder1SentDate"),
                                 QStringLiteral("Reminder2SentDate"), QStringLiteral("PaymentReceivedDate"),
                                 QStringLiteral("CourtActionLetterDate"), QStringLiteral("DebtWrittenOffDate"),
                                 QStringLiteral("Notes"), QStringLiteral("Currency")};
    // Amount holds the total including tax, not the net sum. A recipient or property that isn't
    // positive is stored as -1. A missing invoice date is stored as day 0 because a NULL would
    // fail any date comparison in the list query, while day 0 still passes an upper bound.
    const QVariantList values = {f.regarding, f.sentToId > 0 ? f.sentToId : -1, f.propertyId > 0 ? f.propertyId : -1,
                                 StrToDbl(f.total), StrToDbl(f.tax), f.type, f.document, StrToLng(f.terms),
                                 f.cash ? 1 : 0, f.cheque ? 1 : 0, f.creditCard ? 1 : 0, dateValue(f.sent),
                                 dateValue(f.invoiceDate.isValid() ? f.invoiceDate : QDate(1899, 12, 30)),
                                 dateValue(f.reminder1), dateValue(f.reminder2), dateValue(f.paid), dateValue(f.courtAction),
                                 dateValue(f.writtenOff), f.notes, f.currency};
    // A check that raises leaves before the commit, and the guard then rolls the write back.
    qm::TransactionGuard transaction(&db, kSource);
    int saved = id;
    if (id == 0) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        check(db.RunCommand(QStringLiteral("INSERT INTO tblInvoices (%1) VALUES (%2)").arg(columns.join(','), marks.join(',')), values), db);
        // This must directly follow the INSERT on the same connection, since it reports the latest
        // inserted row.
        check(db.RunCommand(QStringLiteral("SELECT last_insert_rowid()")), db);
        saved = db.RecordSet()->Eof() ? 0 : db.RecordSet()->Fields(0).toInt();
        if (saved <= 0)
            check(102, db);
    } else {
        QStringList sets;
        for (const QString& c : columns)
            sets << c + QStringLiteral("=?");
        QVariantList bound = values;
        // The WHERE mark stands after all the SET marks, so the ID is bound last.
        bound << id;
        check(db.RunCommand(QStringLiteral("UPDATE tblInvoices SET %1 WHERE InvoiceID=?").arg(sets.join(',')), bound), db);
        // SQLite counts matched rows even if no value differs, so saving an unedited invoice gives
        // 1. A result of 0 means no invoice has this ID, and the save fails instead of passing
        // silently.
        check(db.RunCommand(QStringLiteral("SELECT changes()")), db);
        if (db.RecordSet()->Eof() || db.RecordSet()->Fields(0).toInt() != 1)
            check(102, db);
    }
    transaction.commit(QStringLiteral("Failed to update database in form frmInvoices"));
    return saved;
}

InvoiceFields LoadInvoice(clsADOAccess& db, int id)
{
    // A failed query and an absent row raise the same message; 3021 stands in when no error number
    // is set.
    if (db.RunCommand(QStringLiteral("SELECT * FROM tblInvoices WHERE InvoiceID=?"), {id}) != 0 || db.RecordSet()->Eof())
        qm::RaiseError(CurrentError().number ? CurrentError().number : 3021, QStringLiteral("The invoice could not be read."), kSource);
    const clsRecordset* rs = db.RecordSet();
    // Null gives an empty box, not "0". Fifteen digits hide binary rounding: 0.1 + 0.2 shows as
    // 0.3.
    auto num = [](const QVariant& v) {
        if (v.isNull())
            return QString();
        return QString::number(v.toDouble(), 'g', 15);
    };
    InvoiceFields f;
    f.regarding = rs->Fields(QStringLiteral("Regarding")).toString();
    // Null is mapped to -1, the value SaveInvoice writes for no recipient; toInt alone would give
    // 0.
    f.sentToId = rs->Fields(QStringLiteral("SentToID")).isNull() ? -1 : rs->Fields(QStringLiteral("SentToID")).toInt();
    f.propertyId = rs->Fields(QStringLiteral("PropertyID")).isNull() ? -1 : rs->Fields(QStringLiteral("PropertyID")).toInt();
    f.total = num(rs->Fields(QStringLiteral("Amount")));
    f.tax = num(rs->Fields(QStringLiteral("AmountTax")));
    f.type = rs->Fields(QStringLiteral("InvoiceType")).toString();
    f.document = rs->Fields(QStringLiteral("DocumentLocation")).toString();
    f.terms = num(rs->Fields(QStringLiteral("PaymentTermsDays")));
    f.cash = rs->Fields(QStringLiteral("PayByCash")).toInt() != 0;
    f.cheque = rs->Fields(QStringLiteral("PayByCheque")).toInt() != 0;
    f.creditCard = rs->Fields(QStringLiteral("PayByCCard")).toInt() != 0;
    f.sent = dayOf(rs->Fields(QStringLiteral("SentDate")));
    f.invoiceDate = dayOf(rs->Fields(QStringLiteral("InvoiceDate")));
    f.reminder1 = dayOf(rs->Fields(QStringLiteral("Reminder1SentDate")));
    f.reminder2 = dayOf(rs->Fields(QStringLiteral("Reminder2SentDate")));
    f.paid = dayOf(rs->Fields(QStringLiteral("PaymentReceivedDate")));
    f.courtAction = dayOf(rs->Fields(QStringLiteral("CourtActionLetterDate")));
    f.writtenOff = dayOf(rs->Fields(QStringLiteral("DebtWrittenOffDate")));
    f.notes = rs->Fields(QStringLiteral("Notes")).toString();
    f.currency = rs->Fields(QStringLiteral("Currency")).toInt();
    return f;
}

// An ID that matches no row is not an error here: the statement succeeds and is committed.
void DeleteInvoiceRow(clsADOAccess& db, int id)
{
    qm::TransactionGuard transaction(&db, kSource);
    check(db.RunCommand(QStringLiteral("DELETE FROM tblInvoices WHERE InvoiceID=?"), {id}), db);
    transaction.commit(QStringLiteral("Failed to update database in form frmInvoices"));
}

// Returns -1 alike for a failed query, an absent invoice and an empty recipient, and raises
// nothing itself.
int StoredRecipient(clsADOAccess& db, int id)
{
    if (db.RunCommand(QStringLiteral("SELECT SentToID FROM tblInvoices WHERE InvoiceID=?"), {id}) != 0 || db.RecordSet()->Eof())
        return -1;
    const QVariant v = db.RecordSet()->Fields(0);
    return v.isNull() ? -1 : v.toInt();
}

// The condition keeps an existing payment date from being overwritten. True means the statement
// ran, so an invoice already paid also gives true.
bool MarkInvoicePaid(clsADOAccess& db, int id, const QDate& day)
{
    if (db.RunCommand(QStringLiteral("UPDATE tblInvoices SET PaymentReceivedDate=? WHERE InvoiceID=? AND "
                                     "(PaymentReceivedDate IS NULL OR PaymentReceivedDate=0)"),
                      {qm::toOleDate(day), id}) != 0)
        return false;
    return true;
}

// Stamps all the invoices or none, and returns 0 or the ID to report as refused. With 4, 7 and 9,
// a failure at 7 returns 7 and undoes the stamp on 4.
int MarkInvoicesPaid(clsADOAccess& db, const std::vector<int>& ids, const QDate& day)
{
    if (ids.empty())
        return 0;
    // Set before the guard exists, so an error on opening the transaction still has an ID to
    // report.
    int refused = ids.front();
    try {
        qm::TransactionGuard transaction(&db, kSource);
        for (const int id : ids) {
            refused = id;
            if (!MarkInvoicePaid(db, id, day))
                return id; // the guard rolls every stamp of this run back
        }
        // A failed commit belongs to no single invoice, so the first one is reported, not the last
        // one stamped.
        refused = ids.front();
        transaction.commit(QStringLiteral("Failed to update database in form frmInvoices"));
    } catch (const qm::QmError& e) {
        LogError(int(e.number()), e.description());
        return refused;
    }
    return 0;
}

} // namespace qm::invoicing
