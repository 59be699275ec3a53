// The "Loans" side bar: the view links (0 "Print", 1 "Arrange by property", 2 "Arrange by balance", 3 "Refresh
// grid"), the printer picture, and the actions 0 "Add new loan", 1 "Delete selected loan", 2 "Consider
// remortgaging", 4 "View transactions" and 5 "Get your loans reviewed" under their headings.
#pragma once
#include "sections/sectionpage.h"

class QLabel;

namespace qm::loans {

class frmUserLoans;

class frmNavbarLoans : public qm::shell::NavBarForm {
    Q_OBJECT
public:
    explicit frmNavbarLoans(QWidget* parent = nullptr);

    Q_INVOKABLE void lblSideBarActions_Click(int Index) override;
    Q_INVOKABLE void lblSideBarViewActions_Click(int Index) override;

private:
    frmUserLoans* page() const;
};

} // namespace qm::loans
