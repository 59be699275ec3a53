// The property summary "VellRptPropSum.PropSum": one property at a time, chosen in a drop-down list, shown in
// five panels (physical details, value history, tenancy, journal, finance). The first Display only fills the
// list; each later one with a property chosen refreshes every panel, and the first summary grows the control
// to its full height. It prints its title line and a picture of itself.
#pragma once
#include "reportcontrol.h"

class QComboBox;
class QLabel;
class vbuTransTextBox;

namespace qm::reports::propsum {
class SummaryPanel;
class usrHProj;
class usrPhysical;
class usrTen;
class usrJour;
class usrFinance;
} // namespace qm::reports::propsum

class PropSum : public qm::reports::ReportControl {
    Q_OBJECT
    Q_PROPERTY(QObject* ExRate READ ExRate WRITE setExRate)
    Q_PROPERTY(int BaseCurrency READ BaseCurrency WRITE setBaseCurrency)
public:
    // The control's heights in twips: before the first summary and from then on.
    static constexpr double kStartHeight = 4005;
    static constexpr double kSummaryHeight = 14895;

    explicit PropSum(QWidget* parent = nullptr);

    // First call: fills the property list. Later calls: the summary of the chosen property (nothing without
    // one). PluginBusy first; TaskComplete last, or PluginError "Sub: Display" after a failure.
    Q_INVOKABLE void Display() override;
    // The title line "Property Summary for <name> as at <long date>" and a picture of the control, after the
    // printer dialog. 0 when printed or cancelled; after a failure the user is told and its number comes back.
    Q_INVOKABLE int PrintControl() override;

    QComboBox* cmbProperty() const { return m_property; }

signals:
    // Declared for the host, which prints the whole page on it; the summary prints itself and never raises it.
    void PrintMe();

protected:
    void BuildReport() override {}
    void LayoutReport() override;

private:
    void refreshPanels(int propertyId);
    void hidePanelsExcept(const QList<qm::reports::propsum::SummaryPanel*>& keep);

    QLabel* m_title = nullptr;
    QLabel* m_caption = nullptr;
    QComboBox* m_property = nullptr;
    QLabel* m_start = nullptr;
    QLabel* m_picture = nullptr;
    vbuTransTextBox* m_print = nullptr;
    qm::reports::propsum::usrPhysical* m_physical = nullptr;
    qm::reports::propsum::usrHProj* m_history = nullptr;
    qm::reports::propsum::usrTen* m_tenancy = nullptr;
    qm::reports::propsum::usrJour* m_journal = nullptr;
    qm::reports::propsum::usrFinance* m_finance = nullptr;
    bool m_firstDisplay = true;
    bool m_loading = false;
};
