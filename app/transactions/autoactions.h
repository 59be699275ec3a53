// The automated actions of tblAutoTasks as the schedule page lists them (a tick for Active, the kind, its
// frequency's name, the next and last run, the comment and the hidden kind number), and the actions the
// timer finds due.
#pragma once
#include <QAbstractTableModel>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class clsADOAccess;

namespace qm::transactions {

// Kinds of automated action.
inline constexpr int kActionDepreciateInventory = 1;
inline constexpr int kActionRevalueAssets = 2;

struct AutoTaskRow {
    int id = 0;
    int taskType = 0;
    bool active = false;
    int frequency = 0;
    QDateTime next; // invalid: none
    QDateTime last; // invalid: never ran
    QString notes;

    QString key() const { return QStringLiteral("A") + QString::number(id); }
};

// The list's statement; OrderBy names a column of tblAutoTasks (anything else gives the stored order).
QString AutoTaskListSql(const QString& OrderBy, bool Ascending);
bool ReadAutoTasks(clsADOAccess* db, const QString& OrderBy, bool Ascending, std::vector<AutoTaskRow>& rows);
// The ids of the actions due by `now`: switched on, with a next run date on or before it, in key order.
// False when the statement fails.
bool DueAutoTasks(clsADOAccess* db, const QDateTime& now, std::vector<int>& ids);

class AutoTaskListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // ACTION, FREQ, NEXT, LAST, NOTE, TYPE.
    static const QStringList& ColumnKeys();

    explicit AutoTaskListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The name of a frequency code (the page's frequency list).
    void setFrequencyNames(std::function<QString(int)> names) { m_frequencyName = std::move(names); }
    void setRows(std::vector<AutoTaskRow> rows);
    void clear() { setRows({}); }
    void removeRowAt(int row);
    // Sets a row's tick without telling anyone.
    void setActive(int row, bool active);

    const AutoTaskRow& row(int r) const { return m_rows[static_cast<size_t>(r)]; }
    int RowOfKey(const QString& key) const;
    QString CellText(int r, int column) const;

signals:
    // The user ticked or cleared a row's box.
    void rowChecked(int row, bool ticked);

private:
    std::vector<AutoTaskRow> m_rows;
    std::function<QString(int)> m_frequencyName;
};

} // namespace qm::transactions
