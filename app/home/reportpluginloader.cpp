// Report plug-in loading (see reportpluginloader.h).
#include "home/reportpluginloader.h"

#include "qmglobal.h"
#include "reportplugin.h"

#include <QDir>

namespace qm::home {

// Ties the general plug-in loader to one folder, built as an absolute path from the program
// folder, so the working directory has no influence.
QString ReportPluginFolder()
{
    return QDir(qm::programFolder()).absoluteFilePath(QStringLiteral("plugins")) + QLatin1Char('/');
}

QWidget* CreateReportControl(const QString& classId, QWidget* parent)
{
    return qm::CreateReportControlFrom(ReportPluginFolder(), classId, parent);
}

} // namespace qm::home
