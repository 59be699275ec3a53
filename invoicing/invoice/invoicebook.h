// The invoices of the data file (tblInvoices), read and written for the invoice register. Every value goes
// in bound; dates are stored as OLE dates of the day's start. Failures raise qm::QmError.
#pragma once
#include <QDate>
#include <QString>
#include <QVariantList>
#include <vector>

class clsADOAccess;

namespace qm::invoicing {

// What the register lists: one recipient (0: all), paid ones too or not, invoice dates within the bounds
// (an invalid date: no bound).
struct InvoiceFilter {
    int contactId = 0;
    bool showPaid = false;
    QDate from;
    QDate to;
};

// One listed invoice with its recipient's name and address (empty when it has none).
struct InvoiceRow {
    int id = 0;
    QDate invoiceDate;
    int termsDays = 0;
    QString name;
    QString address;
    double amount = 0;
    int currency = 0;
    bool paid = false;
};

// The list's query (the invoices joined to their recipients, oldest first) and its bound values.
QString InvoiceListSql(const InvoiceFilter& filter, QVariantList& params);
std::vector<InvoiceRow> ReadInvoices(clsADOAccess& db, const InvoiceFilter& filter);

// Whether an unpaid invoice's due day (invoice date plus terms) lies before `today`.
bool IsOverdue(const InvoiceRow& row, const QDate& today);

// One invoice as the input area holds it. Amounts and terms are the texts typed; dates invalid when empty.
struct InvoiceFields {
    QString regarding;
    int sentToId = -1;
    int propertyId = -1;
    QString total;
    QString tax;
    QString type;
    QString document;
    QString terms;
    bool cash = false;
    bool cheque = false;
    bool creditCard = false;
    QDate sent;
    QDate invoiceDate;
    QDate reminder1;
    QDate reminder2;
    QDate paid;
    QDate courtAction;
    QDate writtenOff;
    QString notes;
    int currency = 0;
};

// Saves the invoice: a new row when `id` is 0 (returns its number), else that row. Each value is converted
// to its column's type (empty numbers store 0); one transaction, so a refused write stores nothing.
int SaveInvoice(clsADOAccess& db, int id, const InvoiceFields& fields);
// The stored invoice; raises when there is no such row.
InvoiceFields LoadInvoice(clsADOAccess& db, int id);
// Deletes the invoice row (its document stays); raises when the data file refuses.
void DeleteInvoiceRow(clsADOAccess& db, int id);
// The stored recipient of an invoice, or -1.
int StoredRecipient(clsADOAccess& db, int id);
// Stamps the payment day of an unpaid invoice; false when the data file refused. A paid one is left as it is.
bool MarkInvoicePaid(clsADOAccess& db, int id, const QDate& day);
// Stamps the payment day of every invoice of `ids` in one transaction (a paid one is left as it is): all of
// them or, when the data file refuses one, none. 0 when written; else the id of the invoice refused.
int MarkInvoicesPaid(clsADOAccess& db, const std::vector<int>& ids, const QDate& day);

} // namespace qm::invoicing
