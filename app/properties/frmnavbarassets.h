// frmNavbarAssets: the side bar of the asset register. Its links are the arrays lblSideBarViewActions
// (0 "Print", 1 "Arrange by value", 2 "Arrange by type") and lblSideBarActions (0 to 13), placed under four
// headings; the register switches links 1, 3, 4, 6, 7 and 9 on and off by index.
#pragma once
#include "sections/sectionpage.h"

class frmNavbarAssets : public qm::shell::NavBarForm {
    Q_OBJECT
public:
    explicit frmNavbarAssets(QWidget* parent = nullptr);

    Q_INVOKABLE void lblSideBarActions_Click(int Index) override;
    Q_INVOKABLE void lblSideBarViewActions_Click(int Index) override;

private:
    QWidget* registerPage() const;
};
