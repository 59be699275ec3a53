// The rows of the scheduled-items list: one query reads every item whose frequency is a known payment
// frequency, with its payee, category, frequency name and (for a loan's payment item) the loan's name; the
// model shows them with their marks (red and bold when overdue, bold when due today, a red negative amount).
#pragma once
#include <QAbstractTableModel>
#include <QDate>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class clsADOAccess;

namespace qm::transactions {

struct ScheduleRow {
    int scheduleId = 0;
    int type = 0;
    int accountId = 0;
    int currency = 0;
    QDate due;          // invalid: no date
    QString payee;      // "Loan Payment: " and the loan's name for a loan's payment item
    QString category;
    QString frequency;
    QDate lastPaid;     // invalid: never paid
    double amount = 0;
    double outstanding = 0;
    int missed = 0;

    // "S" and the id, or "L" and the id for a loan's payment item.
    QString key() const;
    bool overdue(const QDate& today) const { return due.isValid() && due < today; }
    bool dueToday(const QDate& today) const { return due.isValid() && due == today; }
};

// The list's statement; OrderBy names one of the query's columns (anything else keeps the due-date order).
QString ScheduleListSql(const QString& OrderBy, bool Ascending);
// Reads the list. False (rows untouched) when the statement fails.
bool ReadScheduleRows(clsADOAccess* db, const QString& OrderBy, bool Ascending, std::vector<ScheduleRow>& rows);

class ScheduleListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // ICON, DUE, PAYEE, CATEGORY, FREQ, LAST, AMOUNT, OUTSTANDING, MISSEDINSTANCES.
    static const QStringList& ColumnKeys();
    static int ColumnOfKey(const QString& key);
    // The query column a header sorts by ("" for none).
    static QString SortColumnOfKey(const QString& key);

    explicit ScheduleListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Money as the currency object shows it (amount, currency id, decimals).
    void setMoneyFormat(std::function<QString(double, int, int)> format) { m_money = std::move(format); }
    void setIcons(const QIcon& overdue, const QIcon& due);
    // The rows and the day they are marked against.
    void setRows(std::vector<ScheduleRow> rows, const QDate& today);
    void clear();
    void removeRowAt(int row);

    const ScheduleRow& row(int r) const { return m_rows[static_cast<size_t>(r)]; }
    int RowOfKey(const QString& key) const;
    QString CellText(int r, int column) const;
    bool AnyOverdue() const;

private:
    QString money(double amount, int currency) const;

    std::vector<ScheduleRow> m_rows;
    QDate m_today;
    QIcon m_overdue;
    QIcon m_due;
    std::function<QString(double, int, int)> m_money;
};

} // namespace qm::transactions
