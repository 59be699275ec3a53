// The performance summary "VellRptPerformance.Performance": for every holding, or those of one portfolio,
// grouped under one heading per asset type (properties first), its gross yield and basic return on cash over a
// chosen period and its total return since it was bought; with one portfolio chosen, the interest paid on each
// of its loans; and an "Overall" row with the three ratios of all listed holdings together. Every amount is
// converted into the base currency first. A double-click on a holding or loan shows it in the main window.
#pragma once
#include "dateranges.h"
#include "reportcontrol.h"

#include "performancedata.h"

#include <QDateTime>
#include <QSet>

class QComboBox;
class QDateTimeEdit;
class vbuFlatTextButton;

class Performance : public qm::reports::ReportControl {
    Q_OBJECT
    Q_PROPERTY(QObject* ExRate READ ExRate WRITE setExRate)
    Q_PROPERTY(int BaseCurrency READ BaseCurrency WRITE setBaseCurrency)
    Q_PROPERTY(QObject* MainForm READ MainForm WRITE setMainForm)
public:
    static constexpr const char* kAllHoldings = "[All assets & properties]";

    explicit Performance(QWidget* parent = nullptr);

    QComboBox* cmbAssets() const { return m_assets; }
    QComboBox* cmbDateRange() const { return m_dateRange; }
    QDateTimeEdit* dtFrom() const { return m_from; }
    QDateTimeEdit* dtTo() const { return m_to; }

protected:
    void BuildReport() override;
    QString FailureInfo() const override;
    QString PrintFilterText() const override;

private:
    // Sets the pickers to the named range (the tax year starting on 6 April); "Custom..." sets From to today
    // and keeps To.
    void ApplyDateRange(const QString& name);
    void DateRangeChosen();
    void LoadPortfolios();
    // Works out one holding's figures and adds its row; false when a conversion failed (its ratio cells stay
    // empty and it stays out of the totals).
    bool AddHolding(const QString& kind, const qm::reports::performance::Item& item,
                    qm::reports::performance::Figures& figures);
    void AddPortfolioLoans(int portfolioId);
    void AddOverallRow(const qm::reports::performance::Figures& totals);
    void SetRatioCells(qm::reports::ReportRow& row, const qm::reports::performance::Ratios& ratios, bool bold);
    void NavigateToSelectedRow();

    QComboBox* m_assets = nullptr;
    QComboBox* m_dateRange = nullptr;
    QDateTimeEdit* m_from = nullptr;
    QDateTimeEdit* m_to = nullptr;
    qm::reports::BuiltDates m_dates;
    vbuFlatTextButton* m_refresh = nullptr;
    // True from creation until the portfolio list has been filled at the end of the first Display.
    bool m_loadingFlag = true;
    int m_step = 0;
    QDateTime m_periodFrom;
    QDateTime m_periodTo;
    QSet<QString> m_listed;
};
