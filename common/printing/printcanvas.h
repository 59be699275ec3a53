// The program's printer: a page-by-page canvas in twips (1440 to the inch, 567 to the centimetre) with a
// current position, a current font and a line end that moves down one line of that font, like the printer
// object every printing routine of the program is written against.
//
// Output is kept as pages of drawing steps until the document is ended: EndDoc sends the pages to the QPrinter
// (a real printer or a PDF file) or, in preview mode, shows them in a print preview from which the user prints;
// KillDoc drops them, so a cancelled job prints nothing at all.
#pragma once
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

namespace qm {

class PrintCanvas {
public:
    PrintCanvas();
    ~PrintCanvas();
    PrintCanvas(const PrintCanvas&) = delete;
    PrintCanvas& operator=(const PrintCanvas&) = delete;

    // Where EndDoc sends the document (printer name, PDF output file, copies...).
    QPrinter& printer();
    // Preview mode: EndDoc shows a print preview (through the dialog seam) instead of printing at once.
    void setPreview(bool preview) { m_preview = preview; }
    bool preview() const { return m_preview; }
    void setPreviewParent(QWidget* parent) { m_previewParent = parent; }

    // Paper size code (9 is A4, 1 Letter, 5 Legal, 8 A3, 11 A5...) and orientation (1 portrait, 2 landscape).
    // An unknown code or orientation raises error 380 "Invalid property value".
    int PaperSize() const;
    void setPaperSize(int code);
    int Orientation() const;
    void setOrientation(int orientation);

    // The printable area of the page, in twips.
    double ScaleWidth() const;
    double ScaleHeight() const;

    double CurrentX() const { return m_x; }
    void setCurrentX(double x) { m_x = x; }
    double CurrentY() const { return m_y; }
    void setCurrentY(double y) { m_y = y; }

    // The current font (name, size in points, bold, italic, strikethrough, underline).
    const QFont& font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    void setFontName(const QString& name) { m_font.setFamily(name); }
    void setFontSize(double points) { m_font.setPointSizeF(points); }
    void setFontBold(bool on) { m_font.setBold(on); }
    void setFontItalic(bool on) { m_font.setItalic(on); }
    void setFontStrikethru(bool on) { m_font.setStrikeOut(on); }
    void setFontUnderline(bool on) { m_font.setUnderline(on); }

    // Text metrics in the current font, in twips.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;

    // The number of the page being printed (1 until the first NewPage of a document).
    int Page() const { return m_page; }

    // Prints Text at the current position followed by a line end: CurrentY moves down one line, CurrentX
    // returns to the left edge.
    void Print(const QString& text);
    // A line from (x1, y1) to (x2, y2) in the colour given as &HBBGGRR.
    void Line(double x1, double y1, double x2, double y2, int colour = 0);
    // A picture at its own size (screen pixels) with its top left corner at (x, y).
    void PaintPicture(const QPixmap& picture, double x, double y);
    // A picture scaled to widthTwips x heightTwips with its top left corner at (x, y).
    void PaintPicture(const QPixmap& picture, double x, double y, double widthTwips, double heightTwips);
    // A drawing of the caller's on the current page: `paint` draws on a painter whose unit is one twip, the
    // printable area's top left corner at the origin. It is kept, and run again for every output of the
    // document (the print and each page of a preview), so it must own what it draws.
    void Draw(std::function<void(QPainter&)> paint);
    // Ends the page and begins the next; the position returns to the top left.
    void NewPage();
    // Sends the document and starts afresh; raises error 482 "Printer error" when the printer refuses it.
    void EndDoc();
    // Drops the document: nothing of it is printed.
    void KillDoc();

    // Pages begun in the current document (0 before the first output).
    int pageCount() const { return static_cast<int>(m_pages.size()); }

    // The texts printed on page `index` (0-based) of the current document, where they stand, in order.
    struct PrintedText {
        QPointF at;
        QString text;
        QFont font;
    };
    QList<PrintedText> texts(int index) const;
    // The pictures printed on page `index` (0-based), each with the area it covers in twips, in order.
    struct PrintedPicture {
        QRectF area;
        QPixmap picture;
    };
    QList<PrintedPicture> pictures(int index) const;

    // Draws page `index` (0-based) of the current document on a painter whose unit is one twip.
    void renderPage(int index, QPainter& painter) const;

    // A font whose pixel size is its height in twips, for measuring and drawing on the twips canvas.
    static QFont twipsFont(const QFont& font);

private:
    struct Step;
    struct PageRecord;
    PageRecord& currentPage();
    void sendTo(QPrinter& target) const;
    void reset();

    std::unique_ptr<QPrinter> m_printer;
    std::vector<std::unique_ptr<PageRecord>> m_pages;
    QFont m_font;
    double m_x = 0;
    double m_y = 0;
    int m_page = 1;
    bool m_preview = false;
    QWidget* m_previewParent = nullptr;
};

// The program's one printer, as every printing routine uses it by default.
PrintCanvas& Printer();

} // namespace qm
