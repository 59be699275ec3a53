// Finding and loading report plug-ins (see reportplugin.h).
#include "reportplugin.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

namespace qm {

QStringList ReportPluginClassIds(const QString& file)
{
    const QJsonObject meta = QPluginLoader(file).metaData();
    // Other Qt plug-ins, and files that are none, fail this test and offer no classes.
    if (meta.value(QStringLiteral("IID")).toString() != QLatin1String(QM_REPORT_PLUGIN_IID))
        return {};
    QStringList ids;
    // Qt puts the plug-in's own JSON below "MetaData", beside the "IID" it adds itself.
    const QJsonArray list = meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("ClassIds")).toArray();
    for (const QJsonValue& id : list)
        if (id.isString())
            ids << id.toString();
    return ids;
}

QWidget* CreateReportControlFrom(const QString& folder, const QString& classId, QWidget* parent)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.so")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString path = dir.absoluteFilePath(file);
        for (const QString& id : ReportPluginClassIds(path)) {
            if (id.compare(classId, Qt::CaseInsensitive) != 0)
                continue;
            QPluginLoader loader(path);
            // The loader's destructor does not unload the library, so the control's code stays
            // available after this returns.
            auto* factory = qobject_cast<ReportPluginFactory*>(loader.instance());
            // The search ends at the first plug-in listing the class, even if it fails to load.
            // The factory gets the identifier as its metadata spells it, not as the caller did.
            return factory ? factory->CreateReport(id, parent) : nullptr;
        }
    }
    return nullptr;
}

} // namespace qm
