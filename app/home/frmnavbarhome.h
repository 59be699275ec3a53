// The side bars of the start: the welcome side bar ("Welcome"), shown when the main window opens, with
// links to the member area's community, research and suppliers pages; the home side bar ("Home") with the
// day-to-day, financial and planning short cuts into the sections, calculators and reports; and the base
// bar ("WELCOME") with the product's picture under the side bars.
#pragma once
#include "sections/sectionpage.h"

#include <QHash>

class QLabel;

class frmNavbarWelcome : public qm::shell::NavBarForm {
    Q_OBJECT
public:
    explicit frmNavbarWelcome(QWidget* parent = nullptr);
    // 0 community, 1 research, 2 suppliers: Home comes forward and shows that member-area page.
    Q_INVOKABLE void lblSideBarActions_Click(int Index) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, int> m_globes; // globe picture -> the index of its link
};

class frmNavbarHome : public qm::shell::NavBarForm {
    Q_OBJECT
public:
    explicit frmNavbarHome(QWidget* parent = nullptr);
    // The activation: counts the holdings of "Properties and Assets" and words entry 2 to suit.
    Q_INVOKABLE void Form_Activate();
    // Entries 1 to 12 (0 is no entry).
    Q_INVOKABLE void lblSideBarActions_Click(int Index) override;
    bool NoAssets() const { return m_noAssets; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_backdrop = nullptr;
    QHash<QObject*, int> m_globes;
    bool m_noAssets = false;
};

class frmBase : public qm::shell::NavBarForm {
    Q_OBJECT
public:
    explicit frmBase(QWidget* parent = nullptr);
};
