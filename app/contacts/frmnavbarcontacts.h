// The "Contacts" side bar: print and arrange links, the basic, financial and communication actions on the
// contact page's current contact, and the name search.
#pragma once
#include "sections/sectionpage.h"

class QLineEdit;

namespace qm::contacts {

class frmUserContacts;

class frmNavbarContacts : public qm::shell::NavBarForm {
    Q_OBJECT
public:
    explicit frmNavbarContacts(QWidget* parent = nullptr);

    Q_INVOKABLE void lblSideBarActions_Click(int Index) override;
    Q_INVOKABLE void lblSideBarViewActions_Click(int Index) override;

    QLineEdit* SearchBox() const { return m_search; }

private:
    // The "Contacts" page, or nullptr.
    frmUserContacts* page() const;
    void reportAction(int action);
    void message(const QString& title, const QString& text);

    QLineEdit* m_search = nullptr;
};

} // namespace qm::contacts
