// The invoice register's list: one row per invoice, the columns "Paid", "Date", "Inv #", "Contractor /
// Recipient", "Address" and "Amount". A paid invoice's row is ticked; the user ticks unpaid ones for "Mark as
// Paid". Overdue rows are red (255). Each row's key (KeyRole) is "I" followed by the invoice number.
#pragma once
#include "invoicebook.h"
#include "lists/textsortlistmodel.h"

#include <functional>

namespace qm::invoicing {

struct InvoiceListRow {
    int id = 0;
    QString date;
    QString recipient;
    QString address;
    double amount = 0;
    int currency = 0;
    mutable QString amountText; // made when first shown
    bool paid = false;
    bool overdue = false;
    bool ticked = false; // ticked by the user (paid rows are ticked regardless)
};

class InvoiceListModel : public qm::shell::TextSortListModel<InvoiceListRow> {
    Q_OBJECT
public:
    enum Column { ColPaid, ColDate, ColInvoiceId, ColContractor, ColAddress, ColAmount, ColumnCount };
    static constexpr int KeyRole = Qt::UserRole + 1;

    explicit InvoiceListModel(QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QString CellText(int r, int column) const override;

    // Money texts are made when a row is first shown (a long list formats only what is seen).
    void setMoneyFormatter(std::function<QString(double, int)> formatter) { m_money = std::move(formatter); }

    // The invoices ticked in list order, and whether each is already paid.
    std::vector<std::pair<int, bool>> TickedRows() const;

private:
    std::function<QString(double, int)> m_money;
};

} // namespace qm::invoicing
