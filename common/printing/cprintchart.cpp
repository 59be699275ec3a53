// The chart printer (see cprintchart.h).
#include "cprintchart.h"

#include "errorlog.h"
#include "printjobfailure.h"
#include "widgetpicture.h"

#include <algorithm>
#include <cmath>

using namespace modPrintFunctions;

namespace {
constexpr double kHalfCentimetre = 283.5;
constexpr double kTwoCentimetres = 1134;
constexpr double kNoLimit = 1e9;
} // namespace

CPrintChart::CPrintChart(qm::PrintCanvas& printer) : CPrintJob(printer) {}

bool CPrintChart::PrintControl(bool /*showDialog*/, clsError* cErr, bool printTitle)
{
    try {
        if (!m_control)
            qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"),
                           QStringLiteral("PrintControl"));
        const int L = m_page.LeftMargin() * 567;
        const int R = m_page.RightMargin() * 567;
        const int T = m_page.TopMargin() * 567;
        const int B = m_page.BottomMargin() * 567;

        ApplyPageSetup(m_page, m_printer);
        m_printer.Print(QStringLiteral(" "));
        if (printTitle) {
            m_printer.setCurrentY(0);
            PrintText(m_page.Header(), L, R, m_printer);
            m_printer.setCurrentX(L);
            m_printer.setCurrentY(T);
            PrintText(m_title, L, R, m_printer);
        }
        m_printer.setCurrentY(m_printer.CurrentY() + kHalfCentimetre);
        // The chart renders itself onto the page: the clipboard is never touched.
        // A chart wider than the space between the margins is scaled down to that width, keeping its
        // proportions; its height is left as it comes.
        const double room = m_printer.ScaleWidth() - L - R;
        const QSizeF printed =
            qm::PrintWidgetPicture(m_printer, m_control, L, m_printer.CurrentY(), QSizeF(std::max(room, 1.0), kNoLimit));
        // Below the whole printed chart, so that what follows never overlaps it.
        m_printer.setCurrentY(m_printer.CurrentY() + printed.height() + kTwoCentimetres);
        const double below = std::trunc(m_printer.CurrentY());
        m_printer.setCurrentY(m_printer.ScaleHeight() - B);
        PrintText(m_page.Footer(), L, R, m_printer);
        if (printTitle)
            m_printer.setCurrentY(below);
        return true;
    } catch (const std::exception& e) {
        FailPrintJob(m_printer, e, cErr);
        return false;
    }
}
