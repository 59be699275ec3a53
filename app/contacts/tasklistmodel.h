// The rows of the task list: a tick box and priority icon, the hidden priority value, description,
// property, due date, per cent complete and reminder, with the row marks (task colour, grey when completed,
// a red due date when due today or earlier) and the list's own sort by a column's text.
#pragma once
#include "taskstore.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>

namespace qm::tasks {

class TaskListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TaskListModel(QObject* parent = nullptr);

    // PRIORITY, PRIORITY_VALUE, DESCRIPTION, PROPERTY, DUE, COMPLETED, REMINDER.
    static const QStringList& ColumnKeys();
    static int ColumnOfKey(const QString& key);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setRows(std::vector<TaskRow> rows);
    void setIcons(const QIcon& low, const QIcon& high);
    const TaskRow& row(int r) const { return m_rows[static_cast<size_t>(r)]; }
    int RowOfTask(int taskId) const;
    QString CellText(int r, int column) const;
    // The colour a cell's text shows (invalid: the normal colour).
    QColor CellColour(int r, int column) const;
    bool Ticked(int r) const;

    void setOwnSort(int column, bool ascending);
    int SortColumn() const { return m_sortColumn; }

signals:
    // The user ticked or cleared a row's box.
    void rowChecked(int row, bool ticked);

private:
    void applySort();

    std::vector<TaskRow> m_rows;
    QIcon m_low;
    QIcon m_high;
    int m_sortColumn = -1;
    bool m_ascending = true;
};

} // namespace qm::tasks
