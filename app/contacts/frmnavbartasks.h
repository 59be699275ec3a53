// The "Tasks" side bar: arrange and print links, refresh, adding and deleting tasks, and the job-ref and
// description searches.
#pragma once
#include "sections/sectionpage.h"

class QLineEdit;

namespace qm::tasks {

class frmUserTasks;

class frmNavbarTasks : public qm::shell::NavBarForm {
    Q_OBJECT
public:
    explicit frmNavbarTasks(QWidget* parent = nullptr);

    Q_INVOKABLE void lblSideBarActions_Click(int Index) override;
    Q_INVOKABLE void lblSideBarViewActions_Click(int Index) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmUserTasks* page() const;

    QLineEdit* m_searchRef = nullptr;
    QLineEdit* m_searchText = nullptr;
};

} // namespace qm::tasks
