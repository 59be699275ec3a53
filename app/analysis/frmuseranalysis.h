// The "Analysis" section: the page that leads to the calculators and the rent cover worksheet, and its side
// bar with the same five destinations. Neither holds data.
#pragma once
#include "sections/sectionpage.h"
#include "analysis/sidebarlook.h"

#include <QList>

class vbuTransTextBox;

class frmUserAnalysis : public qm::shell::SectionPage {
    Q_OBJECT
public:
    explicit frmUserAnalysis(QWidget* parent = nullptr);

    // Forced, it brings this page back in place of a calculator on show; otherwise there is nothing to reload.
    Q_INVOKABLE void SignalRefreshRequired(bool ForceImmediate = false) override;
    Q_INVOKABLE void Form_Activate() override {}

    // The link clicks.
    void cmdLoanCalculator_Click();
    void cmdCompareLoans_Click();
    void cmdDepositCalculator_Click();
    void cmdROI_Click();
    void cmdHowMuchCanIPay_Click();
};

class frmNavbarAnalysis : public qm::sidebar::PlacedSideBar {
    Q_OBJECT
public:
    explicit frmNavbarAnalysis(QWidget* parent = nullptr);
    Q_INVOKABLE void lblSideBarActions_Click(int Index) override;
};
