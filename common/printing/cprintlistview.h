// Printing the list a page shows, in the house layout: the product name at the top right of every page, a
// bold centred title on the first page, bold column captions with rules, one printed row per list row with its
// icon (each cell's text inside its column: a longer one wraps and the row grows to hold it whole), and a centred
// "Page n" footer under the last row of every page but the last.
//
// CPrintListView paginates one list; PrintListView sets it up in the house layout, asks the host's printer
// dialog and prints. The printer dialog belongs to the host (the main window) through PrintListHost.
#pragma once
#include <QFont>
#include <QString>

#include "cprintjob.h"

class clsError;
class QWidget;

class CPrintListView : public CPrintJob {
public:
    explicit CPrintListView(qm::PrintCanvas& printer = qm::Printer());

    int PrintedItems() const { return m_printedItems; }
    const qm::PrintableList* Control() const { return m_control; }
    // Takes the list to print; its font becomes the row font and the caption font.
    void setControl(const qm::PrintableList* list);

    // Prints the list onto the printer. PrintTitle starts the first page with page setup (unless NoPageSetup),
    // header and title; otherwise printing goes on at the printer's current position. The last page stays
    // open. A failure cancels the whole job, fills CErr (when given), logs one line and returns false.
    bool PrintControl(bool showDialog = false, clsError* cErr = nullptr, bool printTitle = true, bool noPageSetup = false);

private:
    void printRows(int L, int R, int T, int B);
    void printCaptions(int L);

    const qm::PrintableList* m_control = nullptr;
    int m_printedItems = 0;
};

namespace qm {

// What the window that prints provides: the printer dialog and its own image list.
class PrintListHost {
public:
    virtual ~PrintListHost() = default;
    // Shows the printer dialog for `printer`; the user's printer, paper and orientation apply to it.
    // `orientation` comes preset (1 portrait, 2 landscape; 0 when the page setup is kept) and returns the
    // chosen one. False when the user cancels.
    virtual bool ShowPrinter(PrintCanvas& printer, int& orientation) = 0;
    // Icons of the first column when the caller gives none.
    virtual const ImageList* ToolbarImageList() const { return nullptr; }
};

// The platform's printer dialog behind the dialog seam (kind "printer-dialog"; an answer of 1 or 2 is the
// orientation chosen, a map may add "preview" and "outputFile"). With preview on, the document ends in a
// print preview from which the user prints.
class StandardPrintHost : public PrintListHost {
public:
    explicit StandardPrintHost(QWidget* parent = nullptr) : m_parent(parent) {}
    bool ShowPrinter(PrintCanvas& printer, int& orientation) override;
    const ImageList* ToolbarImageList() const override { return m_imageList; }
    void setToolbarImageList(const ImageList* list) { m_imageList = list; }
    void setPreview(bool preview) { m_preview = preview; }

private:
    QWidget* m_parent;
    const ImageList* m_imageList = nullptr;
    bool m_preview = false;
};

} // namespace qm

namespace modFormUtility {

// Prints a list in the house layout: 2 cm margins, the product name as page header, the title (with
// " as at " and today's long date when AddDate) bold and centred, "Page n" footers. Returns 0 when done and 4
// when the user cancelled the printer dialog or the print failed (then no document is ended).
int PrintListView(qm::PrintListHost& frm, const QString& title, const qm::PrintableList& listView,
                  const qm::ImageList* imageList, CPrintListView& printer, bool addDate, bool endDoc,
                  bool showPrinter, bool portrait, bool noPageSetup);

} // namespace modFormUtility
