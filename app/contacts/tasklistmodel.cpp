// The task list's rows (see tasklistmodel.h).
#include "tasklistmodel.h"

#include "clock.h"
#include "convert/conversions.h"
#include "visual.h"

#include <QColor>

namespace qm::tasks {

TaskListModel::TaskListModel(QObject* parent)
    : TextSortListModel(parent)
{
}

// A key's position is its column number. CellText, the header captions and the column tests below
// rely on this order, so they must change together.
const QStringList& TaskListModel::ColumnKeys()
{
    static const QStringList keys = {QStringLiteral("PRIORITY"), QStringLiteral("PRIORITY_VALUE"), QStringLiteral("DESCRIPTION"),
                                     QStringLiteral("PROPERTY"), QStringLiteral("DUE"),            QStringLiteral("COMPLETED"),
                                     QStringLiteral("REMINDER")};
    return keys;
}

// Ignores case and gives -1 for an unknown key.
int TaskListModel::ColumnOfKey(const QString& key)
{
    return ColumnKeys().indexOf(key.toUpper());
}

// A table's cells have no children, hence 0 under a valid parent.
int TaskListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ColumnKeys().size());
}

// Column 0 has no text; data() shows it as a check box and a priority icon.
QString TaskListModel::CellText(int r, int column) const
{
    const TaskRow& t = row(r);
    switch (column) {
    case 1: return QString::number(t.priority);
    case 2: return t.description;
    case 3: return t.propertyName;
    case 4: return t.dueDay().isValid() ? DateToStr(t.due()) : QString();
    case 5: return QString::number(t.completed);
    case 6: return t.reminderNull || t.reminderValue == 0 ? QString() : DateToStr(t.reminder());
    default: return QString();
    }
}

// Cancelled tasks count as ticked too, not only completed ones.
bool TaskListModel::Ticked(int r) const
{
    return row(r).status == kStatusCancelled || row(r).status == kStatusCompleted;
}

// The order sets the precedence: grey for a ticked task, then red for a due date of today or
// earlier, then the task's own colour. A ticked task is thus never shown as overdue.
QColor TaskListModel::CellColour(int r, int column) const
{
    const TaskRow& t = row(r);
    if (Ticked(r))
        return QColor(224, 224, 224);
    if (column == 4 && t.dueDay().isValid() && t.dueDay() <= qm::Clock::today())
        return QColor(255, 0, 0);
    // Red is in the lowest byte, so 0xFF8000 gives red 0, green 128 and blue 255. A stored 0 means
    // no colour of its own.
    if (t.colour != 0)
        return QColor(t.colour & 0xFF, (t.colour >> 8) & 0xFF, (t.colour >> 16) & 0xFF);
    // An invalid colour makes data() return an empty value, and the view then uses its normal text
    // colour.
    return {};
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int r = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return CellText(r, index.column());
    case Qt::CheckStateRole:
        if (index.column() == 0)
            return Ticked(r) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (index.column() == 0) {
            if (row(r).priority == 1)
                return m_low;
            if (row(r).priority == 3)
                return m_high;
        }
        return {};
    case Qt::ForegroundRole: {
        const QColor c = CellColour(r, index.column());
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return {};
    }
}

bool TaskListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    // The row itself is not changed here. The box is drawn from the task's status, so the receiver
    // of the signal has to update that for the new tick to show.
    emit rowChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TaskListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Without this flag the view would not let the user toggle the box, and setData would not be
    // reached.
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TaskListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // In the order of ColumnKeys; the first two columns have no caption.
    static const QStringList captions = {QString(), QString(), QStringLiteral("Task"), QStringLiteral("Property"),
                                         QStringLiteral("Due"), QStringLiteral("% Complete"), QStringLiteral("Reminder")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions.size())
        return captions.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TaskListModel::setIcons(const QIcon& low, const QIcon& high)
{
    m_low = low;
    m_high = high;
}

} // namespace qm::tasks
