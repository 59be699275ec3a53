// The side bar of the schedule page: new regular income and expense, invoicing the selected item's payee
// for what it owes, and printing the page's lists. Each link runs its action on the "Schedule" page.
#pragma once
#include "frmnavbartransactions.h"

namespace qm::transactions {

class frmNavbarSchedule : public PolledLinksBar {
    Q_OBJECT
public:
    explicit frmNavbarSchedule(QWidget* parent = nullptr);

    Q_INVOKABLE void lblSideBarActions_Click(int Index) override;
};

} // namespace qm::transactions
