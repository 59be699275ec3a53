// The printing library every printed list and report goes through: a printable text (CText), a page
// description (CPage) and the routines that apply a page to the printer, print a text aligned between the
// margins with "<pag>" filled in, print the captions and one row of a list, test whether a row still fits,
// copy a font onto the printer and turn a window caption into printable text. Positions are twips; the
// routines work on the program's printer unless given another canvas. None of them starts or ends a document.
#pragma once
#include <QFont>
#include <QString>

#include "printablelist.h"
#include "printcanvas.h"

// One printable text: its text (which may hold "<pag>"), its font and its alignment (0 left, 1 right,
// 2 centred; other values leave the horizontal position alone).
class CText {
public:
    CText();
    // The text's own font, changed in place by its users.
    QFont& Font() { return m_font; }
    const QFont& Font() const { return m_font; }
    // Copies name, size, bold, italic, strikethrough and underline of the given font; the font is not shared.
    void setFont(const QFont& font);
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment) { m_alignment = alignment; }
    QString Text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

private:
    QFont m_font;
    int m_alignment = 0;
    QString m_text;
};

// A page description: paper size, orientation, margins in whole centimetres, and a header and a footer text.
class CPage {
public:
    // Paper size and orientation are taken from the printer once, here.
    explicit CPage(const qm::PrintCanvas& printer = qm::Printer());
    CText& Footer() { return m_footer; }
    const CText& Footer() const { return m_footer; }
    CText& Header() { return m_header; }
    const CText& Header() const { return m_header; }
    int Orientation() const { return m_orientation; }
    void setOrientation(int v) { m_orientation = v; }
    int PaperSize() const { return m_paperSize; }
    void setPaperSize(int v) { m_paperSize = v; }
    int BottomMargin() const { return m_bottom; }
    void setBottomMargin(int v) { m_bottom = v; }
    int TopMargin() const { return m_top; }
    void setTopMargin(int v) { m_top = v; }
    int RightMargin() const { return m_right; }
    void setRightMargin(int v) { m_right = v; }
    int LeftMargin() const { return m_left; }
    void setLeftMargin(int v) { m_left = v; }

private:
    CText m_header;
    CText m_footer;
    int m_paperSize = 9;
    int m_orientation = 1;
    int m_top = 15, m_bottom = 15, m_left = 15, m_right = 15;
};

namespace modPrintFunctions {

// Paper size, then orientation, from the page onto the printer.
void ApplyPageSetup(const CPage& page, qm::PrintCanvas& printer = qm::Printer());
// Prints the text on one line at the current vertical position, placed by its alignment (by the width of the
// text as stored, before "<pag>" is filled in); an empty text prints nothing and changes nothing.
void PrintText(const CText& text, int leftMargin, int rightMargin, qm::PrintCanvas& printer = qm::Printer());
// The captions of the shown columns, each with a rule under it across the column (a caption wider than its column
// wraps inside it, and the rules go under the tallest); rows start two screen pixels below.
void PrintColumnHeaders(const qm::PrintableList& list, int leftMargin, int rightMargin,
                        qm::PrintCanvas& printer = qm::Printer());
// One row: the small icon, the item text and the sub-item texts, each inside its column and vertically centred
// in the row's height. A text wider than its column wraps onto further lines (a word too long for the column
// breaks inside itself) and the row grows to hold them all (PrintedRowHeight). Printing the first column needs an
// image list (error 91 without one).
void PrintListItem(int item, const qm::PrintableList& list, const qm::ImageList* imageList, int leftMargin,
                   int rightMargin, qm::PrintCanvas& printer = qm::Printer());
// The height PrintListItem gives the row in the printer's current font: the list's own row height, or more
// where a cell's text wraps.
double PrintedRowHeight(int item, const qm::PrintableList& list, const qm::ImageList* imageList, int leftMargin,
                        const qm::PrintCanvas& printer = qm::Printer());
// True when a row of Height still ends above the bottom margin (strictly).
bool FitsOnPage(double height, int bottomMargin, const qm::PrintCanvas& printer = qm::Printer());
void SetPrinterFont(const QFont& font, qm::PrintCanvas& printer = qm::Printer());
// Replaces the first "<pag>" by the printer's page number.
void ReplacePageNumber(QString& text, const qm::PrintCanvas& printer = qm::Printer());
// Trims the blanks around a caption and turns every "&&" into "&".
QString CaptionToText(const QString& caption);

} // namespace modPrintFunctions
