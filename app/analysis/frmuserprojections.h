// The "Projections" section: the page that leads to the two planners (the retirement planner and the value
// estimator) and its side bar. Neither holds data.
#pragma once
#include "sections/sectionpage.h"
#include "analysis/sidebarlook.h"

#include <QList>

class frmUserProjections : public qm::shell::SectionPage {
    Q_OBJECT
public:
    explicit frmUserProjections(QWidget* parent = nullptr);

    // Forced, it brings this page back in place of a planner on show; otherwise there is nothing to reload.
    Q_INVOKABLE void SignalRefreshRequired(bool ForceImmediate = false) override;
    Q_INVOKABLE void Form_Activate() override {}

    void cmdWhenRetire_Click();
    void cmdPensionPot_Click();
    void cmdValuePredictor_Click();
};

class frmNavbarProjections : public qm::sidebar::PlacedSideBar {
    Q_OBJECT
public:
    explicit frmNavbarProjections(QWidget* parent = nullptr);
    Q_INVOKABLE void lblSideBarActions_Click(int Index) override;
};
