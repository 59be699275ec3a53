// usrTaskCalGrid: the month task calendar ("TaskCalGrid.usrTaskCalGrid"). One month as 42 day cells under a
// year line, a month line with arrows and seven weekday headings; each cell lists the rows of the host's query
// that fall on its day. A click selects a day inside the control; it raises no events.
//
// The host hands its data-access and currency objects, sets the query contract (SQLCall with its bound values
// SQLParams, SQLDisplayField, SQLDateField, SQLCurrencyField, SQLImportanceField) and calls RefreshBlobData
// and Refresh when it shows current data. A failing query throws qm::QmError to the host.
#pragma once
#include <QDate>
#include <QPointer>
#include <QVariantList>
#include <QWidget>
#include <array>
#include <memory>

#include "calgridlayout.h"
#include "clsdayblob.h"

class QLabel;
namespace qm {
class PropertyBag;
}

class usrTaskCalGrid : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QDate SelectedDate READ SelectedDate WRITE setSelectedDate)
    Q_PROPERTY(int MonthShown READ MonthShown WRITE setMonthShown)
    Q_PROPERTY(int YearShown READ YearShown WRITE setYearShown)
    Q_PROPERTY(int WeekStart READ WeekStart WRITE setWeekStart)
    Q_PROPERTY(QString SQLCall READ SQLCall WRITE setSQLCall)
    Q_PROPERTY(QVariantList SQLParams READ SQLParams WRITE setSQLParams)
    Q_PROPERTY(QString SQLDisplayField READ SQLDisplayField WRITE setSQLDisplayField)
    Q_PROPERTY(QString SQLImportanceField READ SQLImportanceField WRITE setSQLImportanceField)
    Q_PROPERTY(QString SQLDateField READ SQLDateField WRITE setSQLDateField)
    Q_PROPERTY(QString SQLCurrencyField READ SQLCurrencyField WRITE setSQLCurrencyField)

public:
    explicit usrTaskCalGrid(QWidget* parent = nullptr);
    ~usrTaskCalGrid() override;

    QDate SelectedDate() const { return m_selectedDate; }
    void setSelectedDate(const QDate& day);
    int MonthShown() const { return m_month; }
    void setMonthShown(int month);
    // Writing the year also runs the layout pass.
    int YearShown() const { return m_year; }
    void setYearShown(int year);
    // 1 = Sunday to 7 = Saturday.
    int WeekStart() const { return m_weekStart; }
    void setWeekStart(int weekday);

    // The query contract; new values reach the cells at the next SetDBConnection or month step.
    QString SQLCall() const { return m_query.sqlCall; }
    void setSQLCall(const QString& sql);
    QVariantList SQLParams() const { return m_query.params; }
    void setSQLParams(const QVariantList& params);
    QString SQLDisplayField() const { return m_query.displayField; }
    void setSQLDisplayField(const QString& field);
    QString SQLImportanceField() const { return m_query.importanceField; }
    void setSQLImportanceField(const QString& field);
    QString SQLDateField() const { return m_query.dateField; }
    void setSQLDateField(const QString& field);
    QString SQLCurrencyField() const { return m_query.currencyField; }
    void setSQLCurrencyField(const QString& field);

    // Keeps the data-access object and hands it with the query settings to every cell; runs no query.
    Q_INVOKABLE void SetDBConnection(QObject* New_Connection);
    // Keeps the currency object and hands it to every cell.
    Q_INVOKABLE void SetExRateConnection(QObject* New_Connection);
    // Drop the control's own reference; the cells keep theirs.
    Q_INVOKABLE void ReleaseDB();
    Q_INVOKABLE void ReleaseExRate();
    // The layout pass.
    Q_INVOKABLE void Refresh();
    // Every cell reads its day again (one query over the 42 days, its rows shared out by day).
    Q_INVOKABLE void RefreshBlobData();

    // The steps of the arrows: the date pass (which reads the data again) and the layout pass.
    void StepMonth(int months);

    // The five query texts, as the host form saves them.
    void WriteProperties(qm::PropertyBag& bag) const;
    void ReadProperties(const qm::PropertyBag& bag);

    // What the control holds: the cell models, the selected index and the layout in scale units.
    const clsDayBlob& DayBlob(int index) const { return *m_blobs[index]; }
    CalBlob* Blob(int index) const { return m_cells[index]; }
    int SelectedIndex() const { return m_selectedIndex; }
    const qm::planning::CalendarLayout& Layout() const { return m_layout; }

    // The resize steps: the first one creates the cells and loads today's month; later ones lay out.
    void Resize();

signals:
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initialise();
    void handConnections();
    void datePass();
    void layoutPass();
    void daySelected(int blobId, const QDate& day);
    void arrowClicked(int months);

    QDate m_selectedDate;
    int m_month = 1;
    int m_year = 2000;
    int m_weekStart = 2;
    qm::planning::DayQuery m_query;
    QPointer<QObject> m_db;
    QPointer<QObject> m_exRate;
    bool m_initialised = false;
    int m_selectedIndex = 0;
    qm::planning::CalendarLayout m_layout;
    std::array<std::unique_ptr<clsDayBlob>, qm::planning::kCellCount> m_blobs;
    std::array<CalBlob*, qm::planning::kCellCount> m_cells{};
    QLabel* m_lblYear = nullptr;
    QLabel* m_lblMonth = nullptr;
    QLabel* m_monthLeft = nullptr;
    QLabel* m_monthRight = nullptr;
    QLabel* m_yearBack = nullptr;
    QLabel* m_yearAdvance = nullptr;
    std::array<QLabel*, 7> m_headings{};
};
