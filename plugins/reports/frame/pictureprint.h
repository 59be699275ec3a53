// The print of a report that is no list (the property summary, the rent cover worksheet): its title line, then
// a picture of the control as it shows, scaled down to the rest of the page where it is larger.
#pragma once
#include <QString>

class QWidget;

namespace qm::reports {

// After the printer dialog (cancel: nothing printed, 0): `title` in Tahoma 18 bold at the top margin (a long
// title is set smaller, never cut), then `control` painted by itself below it, then the end of the job. 0 when
// printed or cancelled; after a failure the error is logged as in procedure PrintControl of `reportName`, the
// user is told, and the error's number comes back.
int PrintTitledPicture(QWidget* control, const QString& title, const QString& reportName);

} // namespace qm::reports
