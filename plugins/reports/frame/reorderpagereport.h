// The base of the valuation list reports (capital gains, inventory valuation): their list is sized by
// ReOrderPage, which starts from a list of height 0 on every rebuild, so an empty report takes no room. It
// also makes the "Order by:" options both put above their list (their column captions are the frame's
// MakeCaptionRow).
#pragma once
#include "reportcontrol.h"

#include <QStringList>

class QHBoxLayout;
class QRadioButton;

namespace qm::reports {

class ReOrderPageReport : public ReportControl {
    Q_OBJECT
public:
    using ReportControl::ReportControl;

    // Sets lvwReport's height to 0, grows it 500 twips at a time until its rows show (or it reaches the
    // control's bottom), then raises Resize with its width and height. An empty list stays 0 high.
    Q_INVOKABLE void ReOrderPage() { FitListHeightFromZero(); }

    // The order option of that index (the array optOrderBy), or nullptr.
    QRadioButton* optOrderBy(int index) const { return index >= 0 && index < m_order.size() ? m_order[index] : nullptr; }
    // The index of the chosen order option (0 when none is chosen).
    int OrderIndex() const;

protected:
    void SizeReportList() override { ReOrderPage(); }

    // "Order by:" and the option array optOrderBy (element 0 chosen) added to `row`; a click on an option
    // rebuilds the report.
    void MakeOrderOptions(QHBoxLayout* row, const QStringList& captions);

private:
    QList<QRadioButton*> m_order;
};

} // namespace qm::reports
