// The plug-in VellRptToDo: it offers the job sheet "VellRptToDo.ToDo".
#include "reportfactory.h"
#include "todo.h"

class VellRptToDoPlugin : public QObject, public qm::reports::ReportFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QM_REPORT_PLUGIN_IID FILE "vellrpttodo.json")
    Q_INTERFACES(ReportPluginFactory)
public:
    VellRptToDoPlugin() : ReportFactory({qm::reports::Offer<ToDo>("VellRptToDo.ToDo")}) {}
};

#include "vellrpttodo.moc"
