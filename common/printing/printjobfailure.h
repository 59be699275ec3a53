// A print job that failed part-way: nothing of it is printed, and the failure is kept as the current error,
// handed back in the caller's error object (when given) and written to the error log.
#pragma once
#include <exception>

class clsError;
namespace qm {
class PrintCanvas;
}

namespace modPrintFunctions {

void FailPrintJob(qm::PrintCanvas& printer, const std::exception& e, clsError* cErr);

} // namespace modPrintFunctions
