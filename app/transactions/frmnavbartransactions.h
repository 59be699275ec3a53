// The side bar of the transaction register: arranging by date or category, adding and deleting a
// transaction, export and receipt, and the way to the property list and tree. Each link runs its action on
// the register page ("Transactions") by name.
#pragma once
#include "sections/sectionpage.h"

class QLabel;
class QTimer;
class QVBoxLayout;

namespace qm::transactions {

// A heading of a side bar's group of links (white on the side bar's blue, with a line under it), added to
// the bar's layout.
QLabel* AddSideBarHeading(QWidget* parent, const QString& text, QVBoxLayout* layout);

class frmNavbarTransactions : public qm::shell::NavBarForm {
    Q_OBJECT
public:
    explicit frmNavbarTransactions(QWidget* parent = nullptr);

    Q_INVOKABLE void lblSideBarActions_Click(int Index) override;
    Q_INVOKABLE void lblSideBarViewActions_Click(int Index) override;
    Q_INVOKABLE void imgPrint_Click() { lblSideBarActions_Click(5); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* MouseOutTimer;
};

} // namespace qm::transactions
