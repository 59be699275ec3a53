// A failed print job (see printjobfailure.h).
#include "printjobfailure.h"

#include "errorlog.h"
#include "printcanvas.h"

namespace modPrintFunctions {

// Derives a number and text from the exception's dynamic type, kills the canvas's document, then
// passes that same pair to the current error, the optional error object and the log.
void FailPrintJob(qm::PrintCanvas& printer, const std::exception& e, clsError* cErr)
{
    long number = 0;
    QString description;
    if (const auto* qe = dynamic_cast<const qm::QmError*>(&e)) {
        number = qe->number();
        description = qe->description();
    } else {
        // Only QmError carries a number, so other exceptions all report 482.
        number = 482;
        description = QString::fromLocal8Bit(e.what());
    }
    printer.KillDoc();
    SetCurrentError(number, description, QStringLiteral("PrintControl"));
    if (cErr) {
        cErr->setNumber(number);
        cErr->setSource(QStringLiteral("PrintControl"));
        cErr->setDescription(description);
    }
    LogCurrentError(QStringLiteral("Error %1 (%2) in procedure PrintControl of Module CPage").arg(number).arg(description),
                    -2);
}

} // namespace modPrintFunctions
