// Report plug-ins for the benchmarks: the control of a staged plug-in, made by class identifier from the
// build's plug-in folder and handed its context as the report page hands it.
#pragma once
#include <QString>
#include <QWidget>
#include <memory>

class clsADOAccess;
class QObject;

namespace qm::bench {

// A new report control of `classId`, with `db` (use a read-only object, or the large file itself), the
// currency object `rates` and its home currency as BaseCurrency, no main window and this year's 6 April as
// TaxYearStart, each where the control declares it; nullptr when no staged plug-in offers the class.
std::unique_ptr<QWidget> makeReport(const QString& classId, clsADOAccess& db, QObject* rates);

} // namespace qm::bench
