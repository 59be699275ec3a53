// The "Inventory" side bar: arrange and print links, adding and deleting items, and the search.
#pragma once
#include "sections/sectionpage.h"

class QLineEdit;

namespace qm::inventory {

class frmUserInventory;

class frmNavbarInventory : public qm::shell::NavBarForm {
    Q_OBJECT
public:
    explicit frmNavbarInventory(QWidget* parent = nullptr);

    Q_INVOKABLE void lblSideBarActions_Click(int Index) override;
    Q_INVOKABLE void lblSideBarViewActions_Click(int Index) override;

private:
    frmUserInventory* page() const;
    QLineEdit* m_search = nullptr;
};

} // namespace qm::inventory
