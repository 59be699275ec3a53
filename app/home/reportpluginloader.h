// Finds the report plug-in that offers a class identifier, only among the plug-ins in the program folder's
// "plugins" folder, and makes its report control.
#pragma once
#include <QString>

class QWidget;

namespace qm::home {

// The plug-in folder of the installation (ends with "/").
QString ReportPluginFolder();
// A new report control of `classId` (compared without regard to case), or nullptr when no plug-in there
// lists it in its metadata.
QWidget* CreateReportControl(const QString& classId, QWidget* parent);

} // namespace qm::home
