// frmNavbarPropertyViewer: the overview's side bar. The arrangements, the icon size and the links that act
// on the node selected in the overview ("Property Overview" in the main window's registry, reached by name).
#pragma once
#include "sections/sectionpage.h"

class QCheckBox;

class frmNavbarPropertyViewer : public qm::shell::NavBarForm {
    Q_OBJECT
public:
    explicit frmNavbarPropertyViewer(QWidget* parent = nullptr);

    void lblSideBarActions_Click(int Index) override;
    void lblSideBarViewActions_Click(int Index) override;
    Q_INVOKABLE void PortfolioSelected(bool IsSelected);
    Q_INVOKABLE void PropertySelected(bool IsSelected);
    void chkLargeIcons_Click();

private:
    int selected(const QString& type) const;

    QCheckBox* m_largeIcons = nullptr;
};
