// Report plug-in loading (see reportpluginloader.h).
#include "home/reportpluginloader.h"

#include "errorlog.h"
#include "qmglobal.h"
#include "reportplugin.h"

#include <QDir>
#include <QPluginLoader>

namespace qm::home {

QString ReportPluginFolder()
{
    return QDir(qm::programFolder()).absoluteFilePath(QStringLiteral("plugins")) + QLatin1Char('/');
}

QWidget* CreateReportControl(const QString& classId, QWidget* parent)
{
    const QDir folder(ReportPluginFolder());
    const QStringList files = folder.entryList({QStringLiteral("*.so")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        QPluginLoader loader(folder.absoluteFilePath(file));
        auto* factory = qobject_cast<ReportPluginFactory*>(loader.instance());
        if (!factory)
            continue;
        for (const QString& id : factory->ClassIds())
            if (id.compare(classId, Qt::CaseInsensitive) == 0)
                return factory->CreateReport(id, parent);
    }
    return nullptr;
}

} // namespace qm::home
