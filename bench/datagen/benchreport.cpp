// Report plug-ins for the benchmarks (see benchreport.h).
#include "benchreport.h"

#include "clsadoaccess.h"
#include "reportplugin.h"

#include <QDate>
#include <QVariant>

namespace qm::bench {

// Asks the plug-in loader for a control without a parent, so the returned pointer is its sole
// owner, then offers it each context value and sets a fixed size. A null control is returned
// before any of this.
std::unique_ptr<QWidget> makeReport(const QString& classId, clsADOAccess& db, QObject* rates)
{
    std::unique_ptr<QWidget> control(qm::CreateReportControlFrom(QStringLiteral(QM_PLUGIN_DIR), classId, nullptr));
    if (!control)
        return control;
    const int baseCurrency = rates ? rates->property("HomeCurrency").toInt() : 0;
    const QList<std::pair<const char*, QVariant>> context = {
        {"db", QVariant::fromValue<QObject*>(&db)},
        {"ExRate", QVariant::fromValue<QObject*>(rates)},
        {"MainForm", QVariant::fromValue<QObject*>(nullptr)},
        {"BaseCurrency", baseCurrency},
        {"TaxYearStart", QDate(QDate::currentDate().year(), 4, 6)},
    };
    // setProperty on an undeclared name would add a dynamic property, so the meta-object is asked
    // first.
    for (const auto& [name, value] : context)
        if (control->metaObject()->indexOfProperty(name) >= 0)
            control->setProperty(name, value);
    control->resize(800, 600);
    return control;
}

} // namespace qm::bench
