// The asset allocation "VellRptAssAlloc.AssAlloc": for every holding, or those of one portfolio, how the
// current value is spread over the asset types (a pie, one slice per type, labelled with its share), the
// totals of purchase cost and current value, the number of holdings, and the holdings whose valuation is
// missing or more than six months old. A double-click on a listed holding shows it in the main window.
#pragma once
#include "reportcontrol.h"

#include <QStringList>
#include <optional>
#include <vector>

class QComboBox;
class QFrame;
class QGroupBox;
class QTreeView;

namespace qm {
class QmChart;
}
namespace qm::reports {
class ReportRowModel;
}

class AssAlloc : public qm::reports::ReportControl {
    Q_OBJECT
    Q_PROPERTY(QObject* ExRate READ ExRate WRITE setExRate)
    Q_PROPERTY(int BaseCurrency READ BaseCurrency WRITE setBaseCurrency)
    // The main window can only be set: reading it gives nothing.
    Q_PROPERTY(QObject* MainForm READ NoMainForm WRITE setMainForm)
public:
    explicit AssAlloc(QWidget* parent = nullptr);

    // Prints the chart under its title, the two totals and the holdings to note, after the printer dialog.
    Q_INVOKABLE int PrintControl() override;

    QObject* NoMainForm() const { return nullptr; }

    QComboBox* cmbAssets() const { return m_portfolios; }
    qm::QmChart* chtAllocations() const { return m_chart; }
    QTreeView* lvwNoValuationData() const { return m_noValuation; }
    QTreeView* lvwNoPurchaseData() const { return m_noPurchase; }

protected:
    void BuildReport() override;
    void showEvent(QShowEvent* event) override;

private:
    static constexpr const char* kAllHoldings = "[All assets & properties]";
    void LoadPortfolios();
    void NavigateFrom(QTreeView* list);
    double converted(const std::optional<double>& amount, int currency, const QString& what, const QString& name) const;
    QTreeView* makeItemList(const char* name, qm::reports::ReportRowModel*& model);

    bool m_loadingPortfolios = false;
    QComboBox* m_portfolios = nullptr;
    qm::QmChart* m_chart = nullptr;
    QLabel* m_noData = nullptr;
    QLabel* m_totalPurchaseCost = nullptr;
    QLabel* m_totalValue = nullptr;
    QLabel* m_totalItems = nullptr;
    QLabel* m_points = nullptr;
    QLabel* m_none = nullptr;
    QLabel* m_noValuationCaption = nullptr;
    QLabel* m_noPurchaseCaption = nullptr;
    QFrame* m_separator = nullptr;
    QTreeView* m_noValuation = nullptr;
    QTreeView* m_noPurchase = nullptr;
    qm::reports::ReportRowModel* m_noValuationRows = nullptr;
    qm::reports::ReportRowModel* m_noPurchaseRows = nullptr;
    std::vector<double> m_slotValues;
    QStringList m_slotLabels;
    double m_totalCurrentValue = 0;
    double m_totalCost = 0;
};
