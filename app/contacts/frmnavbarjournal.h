// The "Journal" side bar: arrange and print links, refresh, adding and deleting entries and the status
// check of a logged text message.
#pragma once
#include "sections/sectionpage.h"

namespace qm::journal {

class frmUserJournal;

class frmNavbarJournal : public qm::shell::NavBarForm {
    Q_OBJECT
public:
    explicit frmNavbarJournal(QWidget* parent = nullptr);

    Q_INVOKABLE void lblSideBarActions_Click(int Index) override;
    Q_INVOKABLE void lblSideBarViewActions_Click(int Index) override;

private:
    frmUserJournal* page() const;
};

} // namespace qm::journal
