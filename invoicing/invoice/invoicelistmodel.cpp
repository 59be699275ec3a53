// The invoice register's list model.
#include "invoicelistmodel.h"

#include <QColor>

namespace qm::invoicing {

InvoiceListModel::InvoiceListModel(QObject* parent) : TextSortListModel(parent) {}

int InvoiceListModel::columnCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and a row has no columns below it.
    return parent.isValid() ? 0 : ColumnCount;
}

// The paid column falls to the default and gives no text, since its state is shown by the check
// box that data() reports. The row number is not checked here, so callers must pass one inside the
// list.
QString InvoiceListModel::CellText(int r, int column) const
{
    const InvoiceListRow& x = row(r);
    switch (column) {
    case ColDate: return x.date;
    case ColInvoiceId: return QString::number(x.id);
    case ColContractor: return x.recipient;
    case ColAddress: return x.address;
    case ColAmount:
        // A null text means not formatted yet. Once made, the text stays with the row, so a
        // formatter set later does not change amounts already shown. Without a formatter, 12.5
        // becomes "12.50" and the currency is left out.
        if (x.amountText.isNull())
            x.amountText = m_money ? m_money(x.amount, x.currency) : QString::number(x.amount, 'f', 2);
        return x.amountText;
    default: return QString();
    }
}

QVariant InvoiceListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const InvoiceListRow& x = row(index.row());
    switch (role) {
    case Qt::DisplayRole: return CellText(index.row(), index.column());
    case Qt::CheckStateRole:
        if (index.column() == ColPaid)
            return (x.paid || x.ticked) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        // The column is not looked at, so the whole row turns red.
        if (x.overdue)
            return QColor(255, 0, 0);
        return {};
    case KeyRole: return QStringLiteral("I") + QString::number(x.id);
    default: return {};
    }
}

bool InvoiceListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != ColPaid)
        return false;
    InvoiceListRow& x = m_rows[static_cast<size_t>(index.row())];
    // Only the user's tick is stored, never `paid`. Unticking a paid row therefore leaves its box
    // checked, because data() checks either flag.
    x.ticked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags InvoiceListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.isValid() && index.column() == ColPaid)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant InvoiceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The captions stand in the order of the Column enum; a column added or moved there must be
    // added or moved here too.
    static const char* captions[] = {"Paid", "Date", "Inv #", "Contractor / Recipient", "Address", "Amount"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(captions[section]) : QVariant();
}

// Paid rows are included along with the user's ticks, and the flag lets the caller tell them
// apart. With 7 paid, 8 unticked and 9 ticked, the result is (7, true), (9, false).
std::vector<std::pair<int, bool>> InvoiceListModel::TickedRows() const
{
    std::vector<std::pair<int, bool>> ids;
    for (int r = 0; r < rowCount(); ++r)
        if (row(r).paid || row(r).ticked)
            ids.emplace_back(row(r).id, row(r).paid);
    return ids;
}

} // namespace qm::invoicing
