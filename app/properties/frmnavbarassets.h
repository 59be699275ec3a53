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

    // Runs the valuation service's revaluation by region; true when the run failed (its error shown), false
    // when it was done or cancelled. Raises qm::QmError when the service cannot be created or called.
    bool StartRevalueByRegion(bool Quiet);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runAction(int Index);
    // The selection of the register at the moment of a click.
    int selectedId() const;
    QString selectedType() const;
    int selectedAccount() const;
    QString selectedName() const;
    void presetTransaction(int category, const QString& notes, int direction);
};
