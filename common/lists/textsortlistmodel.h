// The rows of a page's list held in memory, with the list's own sort: by one column's cell text, without
// letter case, stable, in either direction, kept in force over reloads until it is switched off (-1).
// A page's model derives from it, says what each cell shows (CellText) and adds its own roles and lookups.
#pragma once
#include <QAbstractTableModel>
#include <QCollator>
#include <algorithm>
#include <utility>
#include <vector>

namespace qm::shell {

template <typename Row>
class TextSortListModel : public QAbstractTableModel {
public:
    explicit TextSortListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }

    // Replaces the rows; the list's own sort, when on, orders them.
    void setRows(std::vector<Row> rows)
    {
        resetWith([&] { m_rows = std::move(rows); });
    }
    const Row& row(int r) const { return m_rows[static_cast<size_t>(r)]; }
    // The row whose `id` is `id`, or -1.
    int RowOfId(int id) const
    {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].id == id)
                return static_cast<int>(i);
        return -1;
    }
    virtual QString CellText(int r, int column) const = 0;

    // Puts the one row whose id is `id` right after a write without reloading the others: `found` says
    // whether the list's query still gives it, `row` is that row, and `queryBefore(a, b)` the query's own
    // order, which the rows follow. Only while the list's own sort is off (the caller reloads otherwise).
    template <typename Before>
    void updateRow(int id, bool found, Row row, Before queryBefore)
    {
        const int old = RowOfId(id);
        if (old >= 0) {
            beginRemoveRows(QModelIndex(), old, old);
            m_rows.erase(m_rows.begin() + old);
            endRemoveRows();
        }
        if (!found)
            return;
        const auto at = std::upper_bound(m_rows.begin(), m_rows.end(), row, queryBefore);
        const int r = static_cast<int>(at - m_rows.begin());
        beginInsertRows(QModelIndex(), r, r);
        m_rows.insert(at, std::move(row));
        endInsertRows();
    }

    // The list's own sort: column (-1 switches it off) and direction.
    void setOwnSort(int column, bool ascending)
    {
        resetWith([&] {
            m_sortColumn = column;
            m_ascending = ascending;
        });
    }
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_ascending; }

protected:
    // Runs a change of what the cells show inside one model reset, sorting again after it.
    template <typename Change>
    void resetWith(Change&& change)
    {
        beginResetModel();
        change();
        applySort();
        endResetModel();
    }

    std::vector<Row> m_rows;

private:
    void applySort()
    {
        if (m_sortColumn < 0)
            return;
        // Cell texts compare as texts: "100" comes before "25".
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(false);
        // Each cell's sort key is made once; two keys compare as bytes.
        std::vector<std::pair<QCollatorSortKey, size_t>> keys;
        keys.reserve(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i)
            keys.emplace_back(collator.sortKey(CellText(static_cast<int>(i), m_sortColumn)), i);
        std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
            const int c = a.first.compare(b.first);
            return m_ascending ? c < 0 : c > 0;
        });
        std::vector<Row> sorted;
        sorted.reserve(m_rows.size());
        for (const auto& k : keys)
            sorted.push_back(std::move(m_rows[k.second]));
        m_rows = std::move(sorted);
    }

    int m_sortColumn = -1;
    bool m_ascending = true;
};

} // namespace qm::shell
