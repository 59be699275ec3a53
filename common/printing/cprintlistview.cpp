// The list printer and the house layout of printed lists.
#include "cprintlistview.h"

#include "clock.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "printjobfailure.h"

#include <QApplication>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <limits>

using namespace modPrintFunctions;

namespace {
// A margin in twips as the list printer forms it: a 16-bit number, so a margin above 57 cm overflows.
int marginTwips(int centimetres)
{
    // 57 cm gives 32319 and fits, while 58 cm gives 32886, above 32767, and raises the error that
    // PrintControl turns into a failed job.
    const long twips = static_cast<long>(centimetres) * 567;
    if (twips > std::numeric_limits<qint16>::max() || twips < std::numeric_limits<qint16>::min())
        qm::RaiseError(6, QStringLiteral("Overflow"), QStringLiteral("PrintControl"));
    return static_cast<int>(twips);
}
} // namespace

CPrintListView::CPrintListView(qm::PrintCanvas& printer) : CPrintJob(printer) {}

// Only the pointer is kept, so the list must outlive the printing. Both fonts are replaced here,
// so changes to HeaderFont() or FontItem() must come after this call. A null list clears the
// control and leaves the fonts as they were.
void CPrintListView::setControl(const qm::PrintableList* list)
{
    m_control = list;
    if (!list)
        return;
    CText copy;
    copy.setFont(list->font());
    m_fontItem = copy.Font();
    m_headerFont = copy.Font();
}

// Leaves the row font set on the printer, because the row heights and rows that follow are
// measured and printed with it.
void CPrintListView::printCaptions(int L)
{
    SetPrinterFont(m_headerFont, m_printer);
    PrintColumnHeaders(*m_control, L, 0, m_printer);
    SetPrinterFont(m_fontItem, m_printer);
}

bool CPrintListView::PrintControl(bool /*showDialog*/, clsError* cErr, bool printTitle, bool noPageSetup)
{
    try {
        // Raised inside the try block, so a missing list is reported like any other failure and
        // does not reach the caller as an exception.
        if (!m_control)
            qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"),
                           QStringLiteral("PrintControl"));
        // All four margins are converted before this method prints, so an overflow stops it before
        // it adds anything to the page.
        const int L = marginTwips(m_page.LeftMargin());
        const int R = marginTwips(m_page.RightMargin());
        const int T = marginTwips(m_page.TopMargin());
        const int B = marginTwips(m_page.BottomMargin());

        if (printTitle) {
            if (!noPageSetup)
                ApplyPageSetup(m_page, m_printer);
            m_printer.Print(QStringLiteral(" "));
            m_printer.setCurrentY(0);
            PrintText(m_page.Header(), L, R, m_printer);
            m_printer.setCurrentX(L);
            m_printer.setCurrentY(T);
            PrintText(m_title, L, R, m_printer);
        }
        // Half a centimetre (567 / 2 twips) below the title, or below wherever the caller left the
        // position when no title is printed.
        m_printer.setCurrentY(m_printer.CurrentY() + 283.5);
        printCaptions(L);

        // Counts the rows of this run only; rows skipped as unselected are not counted, and after
        // a failure it holds the rows printed up to then.
        m_printedItems = 0;
        for (int i = 0; i < m_control->itemCount(); ++i) {
            if (m_onlySelected && !m_control->itemSelected(i))
                continue;
            const double height = PrintedRowHeight(i, *m_control, m_imageList, L, m_printer);
            // The height is tested before the row is drawn, so a row moves to the next page whole.
            // The test is not repeated after the break: a row taller than a page is still printed
            // there instead of causing endless new pages. Header and captions are repeated on the
            // new page, the title is not.
            if (!FitsOnPage(height, B, m_printer)) {
                // The footer stands one row height below the last row of the page.
                m_printer.setCurrentY(m_printer.CurrentY() + height);
                PrintText(m_page.Footer(), L, R, m_printer);
                m_printer.NewPage();
                PrintText(m_page.Header(), L, R, m_printer);
                m_printer.setCurrentY(T);
                printCaptions(L);
            }
            PrintListItem(i, *m_control, m_imageList, L, R, m_printer);
            ++m_printedItems;
        }
        return true;
    } catch (const std::exception& e) {
        // Nothing of a failed job is printed.
        FailPrintJob(m_printer, e, cErr);
        return false;
    }
}

namespace qm {

bool StandardPrintHost::ShowPrinter(PrintCanvas& printer, int& orientation)
{
    DialogRequest req;
    req.kind = QStringLiteral("printer-dialog");
    req.title = QStringLiteral("Print");
    req.extra.insert(QStringLiteral("orientation"), orientation);
    // An answer from the seam replaces the dialog altogether. This comes before the application
    // check, so it also works where no widgets can be shown.
    if (auto answer = DialogSeam::intercept(req)) {
        if (answer->cancelled)
            return false;
        bool preview = m_preview;
        if (answer->value.metaType().id() == QMetaType::QVariantMap) {
            const QVariantMap m = answer->value.toMap();
            // An orientation of 0 means the page setup is kept, so it stays 0 whatever the answer
            // holds; a map without the entry keeps the preset.
            if (orientation != 0)
                orientation = m.value(QStringLiteral("orientation"), orientation).toInt();
            preview = m.value(QStringLiteral("preview"), preview).toBool();
            const QString file = m.value(QStringLiteral("outputFile")).toString();
            if (!file.isEmpty()) {
                printer.printer().setOutputFormat(QPrinter::PdfFormat);
                printer.printer().setOutputFileName(file);
            }
        } else if (orientation != 0) {
            // Anything but 1 or 2, including an answer that is no number (read as 0), leaves the
            // preset orientation.
            const int chosen = answer->value.toInt();
            if (chosen == 1 || chosen == 2)
                orientation = chosen;
        }
        printer.setPreview(preview);
        return true;
    }
    // A widget dialog needs a QApplication; without one the caller sees the same result as a
    // cancelled dialog.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    // The preset goes to the printer before the dialog is built, so the dialog starts from it; the
    // user's choice is read back after acceptance.
    if (orientation != 0)
        printer.setOrientation(orientation);
    QPrintDialog dlg(&printer.printer(), m_parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    if (orientation != 0)
        orientation = printer.Orientation();
    // Set only after acceptance, so a cancelled dialog leaves the printer's preview state alone.
    printer.setPreview(m_preview);
    printer.setPreviewParent(m_parent);
    return true;
}

} // namespace qm

namespace modFormUtility {

int PrintListView(qm::PrintListHost& frm, const QString& title, const qm::PrintableList& listView,
                  const qm::ImageList* imageList, CPrintListView& printer, bool addDate, bool endDoc,
                  bool showPrinter, bool portrait, bool noPageSetup)
{
    qm::PrintCanvas& canvas = printer.printer();
    // Must come before the caption font is made bold below, because it overwrites that font with
    // the list's own.
    printer.setControl(&listView);
    printer.setImageList(imageList ? imageList : frm.ToolbarImageList());
    CPage& page = printer.Page();
    page.setBottomMargin(2);
    page.setTopMargin(2);
    page.setLeftMargin(2);
    page.setRightMargin(2);
    page.Footer().setText(QStringLiteral("Page <pag>"));
    page.Footer().Font().setFamily(QStringLiteral("Tahoma"));
    page.Footer().Font().setPointSizeF(8);
    page.Footer().setAlignment(2);
    printer.Title().Font().setBold(true);
    printer.Title().setAlignment(2);
    printer.Title().Font().setItalic(false);
    printer.Title().Font().setFamily(QStringLiteral("Tahoma"));
    printer.Title().Font().setPointSizeF(10);
    printer.HeaderFont().setBold(true);
    // 0 tells both the host's dialog and the code below to leave the orientation alone; otherwise
    // 1 is portrait and 2 landscape.
    int orientation = noPageSetup ? 0 : (portrait ? 1 : 2);

    try {
        // The dialog runs before anything is printed, so a cancel leaves no job to undo.
        if (showPrinter && !frm.ShowPrinter(canvas, orientation))
            return 4;
        // Applied after the dialog because it may have changed the value: a landscape request (2)
        // answered with portrait (1) sets both page and canvas to 1.
        if (!noPageSetup) {
            page.setOrientation(orientation);
            canvas.setOrientation(orientation);
        }
        QString text = title;
        if (addDate)
            text += QStringLiteral(" as at ") + QLocale().toString(qm::Clock::today(), QLocale::LongFormat);
        printer.Title().setText(CaptionToText(text));
        // A failed print has been cancelled and logged by the list printer: no document to end.
        if (!printer.PrintControl(false, nullptr, true, noPageSetup))
            return 4;
        // Without endDoc the document stays open, so the caller can print more and must end it.
        if (endDoc)
            canvas.EndDoc();
        return 0;
    } catch (const std::exception&) {
        // PrintControl reports its own failures as false; this catches what the dialog, the setup
        // or EndDoc raises.
        return 4;
    }
}

} // namespace modFormUtility
