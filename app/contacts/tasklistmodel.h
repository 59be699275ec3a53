// The rows of the task list: a tick box and priority icon, the hidden priority value, description,
// property, due date, per cent complete and reminder, with the row marks (task colour, grey when completed,
// a red due date when due today or earlier) and the list's own sort by a column's text.
#pragma once
#include "taskstore.h"

#include "lists/textsortlistmodel.h"

#include <QIcon>
#include <QStringList>

namespace qm::tasks {

class TaskListModel : public qm::shell::TextSortListModel<TaskRow> {
    Q_OBJECT
public:
    explicit TaskListModel(QObject* parent = nullptr);

    // PRIORITY, PRIORITY_VALUE, DESCRIPTION, PROPERTY, DUE, COMPLETED, REMINDER.
    static const QStringList& ColumnKeys();
    static int ColumnOfKey(const QString& key);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setIcons(const QIcon& low, const QIcon& high);
    int RowOfTask(int taskId) const { return RowOfId(taskId); }
    QString CellText(int r, int column) const override;
    // The colour a cell's text shows (invalid: the normal colour).
    QColor CellColour(int r, int column) const;
    bool Ticked(int r) const;

signals:
    // The user ticked or cleared a row's box.
    void rowChecked(int row, bool ticked);

private:
    QIcon m_low;
    QIcon m_high;
};

} // namespace qm::tasks
