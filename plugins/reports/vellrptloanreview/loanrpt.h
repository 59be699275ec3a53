// The loan review "RptVellLoanRpt.LoanRpt": every property and then every other asset in scope with its
// current value, its loans and its loan-to-value ratio, then the loans of no holding. While it fills its
// list it writes the same holdings and loans as an XML fragment, which "Reduce your loan costs" sends to an
// advisor with the user's contact details. Filters: one portfolio or all, and one owner or any; both are
// reloaded each time the report comes into view.
#pragma once
#include "loanreviewdata.h"
#include "modxml.h"
#include "reportcontrol.h"

#include <QSet>

class QComboBox;
class QMFlButton;

class LoanRpt : public qm::reports::ReportControl {
    Q_OBJECT
    Q_PROPERTY(QObject* ExRate READ ExRate WRITE setExRate)
    Q_PROPERTY(int BaseCurrency READ BaseCurrency WRITE setBaseCurrency)
    Q_PROPERTY(QObject* MainForm READ MainForm WRITE setMainForm)
public:
    static constexpr const char* kAllAssets = "[All assets & properties]";
    static constexpr const char* kAnyOwner = "[Any]";

    explicit LoanRpt(QWidget* parent = nullptr);

    // The holdings fragment of the last Display.
    QString PortfolioData() const { return m_xml.Text(); }

    QComboBox* cmbAssets() const { return m_assets; }
    QComboBox* cmbOwner() const { return m_owner; }

    // "Reduce your loan costs": the send window over the report, with the fragment.
    void cmdEmail_Click();

protected:
    void BuildReport() override;
    QString PrintFilterText() const override;
    void showEvent(QShowEvent* event) override;

private:
    // Both filter lists anew, set to their "all" entries; the rows stay.
    void ReloadFilters();
    void AddHeading(const QString& key, const QString& text);
    void AddHoldings(qm::reports::loanreview::HoldingKind kind, const std::vector<clsAbstractAsset>& holdings,
                     const QHash<int, std::vector<qm::reports::loanreview::ReviewLoan>>& loans);
    // The loan's row and its "Loan" element; false when the loan is listed already.
    bool AddLoan(const qm::reports::loanreview::ReviewLoan& loan);
    void WriteLoanElement(const qm::reports::loanreview::ReviewLoan& loan);

    QComboBox* m_assets = nullptr;
    QComboBox* m_owner = nullptr;
    QMFlButton* m_email = nullptr;
    qm::reports::loanreview::XmlFragmentWriter m_xml;
    QSet<int> m_listedLoans;
    QSet<QString> m_listedHoldings;
};
