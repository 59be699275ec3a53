// What the house printers of a list or a chart share: the printer they draw on, the page layout (header,
// footer, margins), the title, the fonts and the image list of the first column.
#pragma once
#include <QFont>

#include "printfunctions.h"

class CPrintJob {
public:
    explicit CPrintJob(qm::PrintCanvas& printer) : m_printer(printer), m_page(printer) {}

    QFont& HeaderFont() { return m_headerFont; }
    const qm::ImageList* ImageList() const { return m_imageList; }
    void setImageList(const qm::ImageList* imageList) { m_imageList = imageList; }
    // No operation updates it.
    int CurrentPage() const { return 0; }
    bool PrintOnlySelectedItems() const { return m_onlySelected; }
    void setPrintOnlySelectedItems(bool v) { m_onlySelected = v; }
    CText& Title() { return m_title; }
    CPage& Page() { return m_page; }
    QFont& FontItem() { return m_fontItem; }

    qm::PrintCanvas& printer() { return m_printer; }

protected:
    qm::PrintCanvas& m_printer;
    const qm::ImageList* m_imageList = nullptr;
    CText m_title;
    CPage m_page;
    QFont m_headerFont;
    QFont m_fontItem;
    bool m_onlySelected = false;
};
