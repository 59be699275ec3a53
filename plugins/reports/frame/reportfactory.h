// The root object of a report plug-in: it offers its report controls by class identifier. A plug-in's
// factory derives from it and lists its controls; its Q_PLUGIN_METADATA names the same identifiers in the
// JSON file beside it ({"ClassIds": ["VellRptToDo.ToDo"]}), which the loader reads before loading:
//
//   class VellRptToDoPlugin : public QObject, public qm::reports::ReportFactory {
//       Q_OBJECT
//       Q_PLUGIN_METADATA(IID QM_REPORT_PLUGIN_IID FILE "vellrpttodo.json")
//       Q_INTERFACES(ReportPluginFactory)
//   public:
//       VellRptToDoPlugin() : ReportFactory({qm::reports::Offer<ToDo>("VellRptToDo.ToDo")}) {}
//   };
#pragma once
#include "reportplugin.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <initializer_list>

namespace qm::reports {

// One report control a plug-in offers: its class identifier and how to make it.
struct ReportOffer {
    QString classId;
    std::function<QWidget*(QWidget* parent)> make;
};

template <typename Control>
ReportOffer Offer(const char* classId)
{
    return {QString::fromLatin1(classId), [](QWidget* parent) -> QWidget* { return new Control(parent); }};
}

class ReportFactory : public ReportPluginFactory {
public:
    explicit ReportFactory(std::initializer_list<ReportOffer> offers) : m_offers(offers) {}

    QStringList ClassIds() const override
    {
        QStringList ids;
        for (const ReportOffer& o : m_offers)
            ids << o.classId;
        return ids;
    }
    QWidget* CreateReport(const QString& classId, QWidget* parent) override
    {
        for (const ReportOffer& o : m_offers)
            if (o.classId.compare(classId, Qt::CaseInsensitive) == 0)
                return o.make(parent);
        return nullptr;
    }

private:
    QList<ReportOffer> m_offers;
};

} // namespace qm::reports
