// The side bar of the transaction register: arranging by date or category, adding and deleting a
// transaction, export and receipt, and the way to the property list and tree. Each link runs its action on
// the register page ("Transactions") by name.
#pragma once
#include "sections/sectionpage.h"

class QLabel;
class QTimer;
class QVBoxLayout;

namespace qm::transactions {

// A heading of a side bar's group of links (the bar's banded heading, white on &H00FF8080&, with a line of
// that colour under it), added to the bar's layout after a gap.
QLabel* AddSideBarHeading(qm::shell::NavBarForm* bar, const QString& text, QVBoxLayout* layout);

// A side bar that looks every 100 ms while it is shown (its timer "MouseOutTimer") which link the pointer is
// on, so a link the pointer has left goes back to normal even when the bar missed the pointer leaving.
class PolledLinksBar : public qm::shell::NavBarForm {
    Q_OBJECT
public:
    PolledLinksBar(const QString& key, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* MouseOutTimer;
};

class frmNavbarTransactions : public PolledLinksBar {
    Q_OBJECT
public:
    explicit frmNavbarTransactions(QWidget* parent = nullptr);

    Q_INVOKABLE void lblSideBarActions_Click(int Index) override;
    Q_INVOKABLE void lblSideBarViewActions_Click(int Index) override;
    Q_INVOKABLE void imgPrint_Click() override { lblSideBarActions_Click(5); }
};

} // namespace qm::transactions
