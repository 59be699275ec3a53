// The side bars of the start: the welcome side bar ("Welcome"), shown when the main window opens, with
// links to the member area's community, research and suppliers pages; the home side bar ("Home") with the
// day-to-day, financial and planning short cuts into the sections, calculators and reports; and the base
// bar ("WELCOME") with the product's picture under the side bars.
#pragma once
#include "sections/sectionpage.h"

#include <QHash>

class QLabel;
class QVBoxLayout;

// A side bar whose links to the member area's pages have a globe picture beside them: a left click on a
// globe runs its link's action.
class GlobeLinksBar : public qm::shell::NavBarForm {
    Q_OBJECT
public:
    using NavBarForm::NavBarForm;

protected:
    // Adds a row to the layout: the globe (named, with its tip) left of the action link of that index.
    void addGlobeRow(QVBoxLayout* layout, const char* globeName, const QString& globeTip, QLabel* link, int index);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, int> m_globes; // globe picture -> the index of its link
};

class frmNavbarWelcome : public GlobeLinksBar {
    Q_OBJECT
public:
    explicit frmNavbarWelcome(QWidget* parent = nullptr);
    // 0 community, 1 research, 2 suppliers: Home comes forward and shows that member-area page.
    Q_INVOKABLE void lblSideBarActions_Click(int Index) override;
};

class frmNavbarHome : public GlobeLinksBar {
    Q_OBJECT
public:
    explicit frmNavbarHome(QWidget* parent = nullptr);
    // The activation: counts the holdings of "Properties and Assets" and words entry 2 to suit.
    Q_INVOKABLE void Form_Activate();
    // Entries 1 to 12 (0 is no entry).
    Q_INVOKABLE void lblSideBarActions_Click(int Index) override;
    bool NoAssets() const { return m_noAssets; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_noAssets = false;
};

class frmBase : public qm::shell::NavBarForm {
    Q_OBJECT
public:
    explicit frmBase(QWidget* parent = nullptr);
};
