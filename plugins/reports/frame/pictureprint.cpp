// The title-and-picture print of a report (see pictureprint.h).
#include "pictureprint.h"

#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "printing/cprintlistview.h"
#include "printing/printcanvas.h"
#include "printing/printfunctions.h"
#include "printing/widgetpicture.h"
#include "visual.h"

#include <QFont>
#include <QWidget>

#include <algorithm>

namespace qm::reports {

namespace {
// Prints a title line and below it a picture of a control, all on one page. The title is fitted to
// the width first, because its height decides where the picture starts. Errors from any step meet
// in one handler, which logs them, tells the user and returns a number. The margin of 1134 twips,
// at 1440 to the inch, is about 2 cm.
constexpr double kMarginTwips = 1134;
} // namespace

int PrintTitledPicture(QWidget* control, const QString& title, const QString& reportName)
{
    try {
        qm::PrintCanvas& canvas = qm::Printer();
        qm::StandardPrintHost host(control);
        int orientation = 1;
        // The dialog comes before any drawing, so a cancel leaves no started page behind.
        if (!host.ShowPrinter(canvas, orientation))
            return 0;
        CText line;
        QFont font = qm::formFont(18, true);
        line.setFont(font);
        line.setAlignment(0);
        line.setText(title);
        // One line between the margins: a long title makes the type smaller, never cut.
        modPrintFunctions::SetPrinterFont(font, canvas);
        const double width = canvas.ScaleWidth() - 2 * kMarginTwips;
        // The size drops a point at a time from 18, and the floor of 8 ends the loop whatever the
        // title's length.
        while (font.pointSizeF() > 8 && canvas.TextWidth(line.Text()) > width) {
            font.setPointSizeF(font.pointSizeF() - 1);
            line.setFont(font);
            // TextWidth measures in the canvas's own font, so the smaller size must be set there
            // too before the next test.
            modPrintFunctions::SetPrinterFont(font, canvas);
        }
        canvas.setCurrentX(kMarginTwips);
        canvas.setCurrentY(kMarginTwips);
        modPrintFunctions::PrintText(line, static_cast<int>(kMarginTwips), static_cast<int>(kMarginTwips), canvas);
        modPrintFunctions::SetPrinterFont(font, canvas);
        // The control paints itself (never the screen or the clipboard), scaled down to the rest of the page.
        const double top = std::max(canvas.CurrentY(), kMarginTwips + canvas.TextHeight(line.Text())) + 120;
        // The top is the lower of two places, where the title left the canvas and one text height
        // under the margin, plus 120 twips of space. The picture's height is what remains above
        // the bottom margin.
        qm::PrintWidgetPicture(canvas, control, kMarginTwips, top,
                               QSizeF(canvas.ScaleWidth() - 2 * kMarginTwips, canvas.ScaleHeight() - top - kMarginTwips));
        canvas.EndDoc();
        return 0;
    } catch (const std::exception& e) {
        const auto* raised = dynamic_cast<const qm::QmError*>(&e);
        // A QmError keeps its own number and description; other standard exceptions are converted
        // first, so the lines below handle one type.
        const qm::QmError error = raised ? *raised : qm::ErrorFromException(e, QStringLiteral("PrintControl"));
        LogError(error.number(), QStringLiteral("Error %1 (%2) in procedure PrintControl of report %3")
                                     .arg(error.number())
                                     .arg(error.description(), reportName));
        qm::MessageOK(QStringLiteral("A problem has occurred"),
                      QStringLiteral("The report could not be printed. The details are: ") + error.description());
        return static_cast<int>(error.number() != 0 ? error.number() : 482);
    }
}

} // namespace qm::reports
