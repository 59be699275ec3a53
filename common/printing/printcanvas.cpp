// The twips printing canvas: records pages of text, lines, pictures and drawings and sends them to a QPrinter
// or a print preview when the document ends.
#include "printcanvas.h"

#include "dialogseam.h"
#include "errorlog.h"
#include "visual.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <variant>

namespace qm {

namespace {
// Records output as steps on pages measured in twips and replays them when the document ends.
// Print, Line, PaintPicture and Draw append a step to the last page, creating the first page if
// there is none, while NewPage closes one page and opens another. EndDoc hands the pages to
// sendTo, directly or through a preview, and sendTo scales the painter from twips to device dots
// and lets renderPage replay each page. EndDoc and KillDoc both finish in reset, so position, page
// number and pages start afresh while the font and printer settings carry over.
struct PaperCode {
    int code;
    QPageSize::PageSizeId id;
};
// The paper-size codes the program stores, and Qt's sizes for them.
const PaperCode kPapers[] = {
    {1, QPageSize::Letter},    {3, QPageSize::Tabloid}, {4, QPageSize::Ledger},    {5, QPageSize::Legal},
    {6, QPageSize::Statement}, {7, QPageSize::Executive}, {8, QPageSize::A3},      {9, QPageSize::A4},
    {10, QPageSize::A4},       {11, QPageSize::A5},      {12, QPageSize::B4},      {13, QPageSize::B5},
    {14, QPageSize::Folio},    {20, QPageSize::Comm10E}, {27, QPageSize::DLE},     {28, QPageSize::C5E},
};
constexpr int kUserPaper = 256;

// Takes the first table entry with the same id, so the order of kPapers matters: codes 9 and 10
// both set A4, and either reads back as 9.
int codeForPageSize(const QPageSize& size)
{
    for (const auto& p : kPapers)
        if (p.id == size.id())
            return p.code;
    // A size outside the table reads back as 256, which setPaperSize does not accept in return.
    return kUserPaper;
}

// 1440 twips to the inch divided by 72 points to the inch.
const double kTwipsPerPoint = 20.0;
} // namespace

struct PrintCanvas::Step {
    struct Text {
        QPointF at;
        QFont font;
        QString text;
    };
    struct Line {
        QPointF from, to;
        int colour;
    };
    struct Picture {
        QPointF at;
        QPixmap picture;
        QSizeF size;
    };
    struct Drawing {
        std::function<void(QPainter&)> paint;
    };
    // renderPage tests these alternatives one by one, so a new kind of step needs its own branch
    // there or it is silently not drawn.
    std::variant<Text, Line, Picture, Drawing> what;
};

// The layout is copied when the page begins; a later change of paper or orientation therefore
// shows from the next page on, and pages of one document may differ.
struct PrintCanvas::PageRecord {
    QPageLayout layout;
    std::vector<Step> steps;
};

PrintCanvas::PrintCanvas() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPointSizeF(10);
}

// Defined here, where PageRecord and QPrinter are complete types, because the unique_ptr members
// need that to delete them.
PrintCanvas::~PrintCanvas() = default;

QPrinter& PrintCanvas::printer()
{
    return *m_printer;
}

void PrintCanvas::setPaperSize(int code)
{
    for (const auto& p : kPapers) {
        if (p.code == code) {
            m_printer->setPageSize(QPageSize(p.id));
            return;
        }
    }
    RaiseError(380, QStringLiteral("Invalid property value"), QStringLiteral("Printer"));
}

void PrintCanvas::setOrientation(int orientation)
{
    // Nothing returns after the error, so this check relies on RaiseError leaving by exception.
    if (orientation != 1 && orientation != 2)
        RaiseError(380, QStringLiteral("Invalid property value"), QStringLiteral("Printer"));
    m_printer->setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int PrintCanvas::PaperSize() const
{
    return codeForPageSize(m_printer->pageLayout().pageSize());
}

int PrintCanvas::Orientation() const
{
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

// Read from the printer's present layout, not from the recorded page: a printable width of 500
// points gives 10000 twips.
double PrintCanvas::ScaleWidth() const
{
    return m_printer->pageLayout().paintRect(QPageLayout::Point).width() * kTwipsPerPoint;
}

double PrintCanvas::ScaleHeight() const
{
    return m_printer->pageLayout().paintRect(QPageLayout::Point).height() * kTwipsPerPoint;
}

QFont PrintCanvas::twipsFont(const QFont& font)
{
    QFont t(font);
    // A font sized in pixels reports a point size of -1 and is converted from its pixel size
    // instead. A 10 point font becomes 200 pixels high, one pixel standing for one twip.
    const double twips = font.pointSizeF() > 0 ? font.pointSizeF() * kTwipsPerPoint : pixelsToTwipsY(font.pixelSize());
    t.setPixelSize(qMax(1, qRound(twips)));
    return t;
}

double PrintCanvas::TextWidth(const QString& text) const
{
    return QFontMetricsF(twipsFont(m_font)).horizontalAdvance(text);
}

double PrintCanvas::TextHeight(const QString&) const
{
    // One line of the font, whatever the text: the height a line end moves down.
    return QFontMetricsF(twipsFont(m_font)).height();
}

// Creating the first page leaves the position alone, so a CurrentX or CurrentY set before any
// output still holds for it.
PrintCanvas::PageRecord& PrintCanvas::currentPage()
{
    if (m_pages.empty()) {
        auto page = std::make_unique<PageRecord>();
        page->layout = m_printer->pageLayout();
        m_pages.push_back(std::move(page));
    }
    return *m_pages.back();
}

void PrintCanvas::Print(const QString& text)
{
    // The font is stored by value with the step, so later font changes do not touch text already
    // printed.
    currentPage().steps.push_back(Step{Step::Text{QPointF(m_x, m_y), m_font, text}});
    m_y += TextHeight(text);
    m_x = 0;
}

void PrintCanvas::Line(double x1, double y1, double x2, double y2, int colour)
{
    currentPage().steps.push_back(Step{Step::Line{QPointF(x1, y1), QPointF(x2, y2), colour}});
    // The position moves to the line's end point, whereas pictures and drawings leave it where it
    // was.
    m_x = x2;
    m_y = y2;
}

void PrintCanvas::PaintPicture(const QPixmap& picture, double x, double y)
{
    const QSizeF size(pixelsToTwipsX(picture.width()), pixelsToTwipsY(picture.height()));
    currentPage().steps.push_back(Step{Step::Picture{QPointF(x, y), picture, size}});
}

void PrintCanvas::Draw(std::function<void(QPainter&)> paint)
{
    currentPage().steps.push_back(Step{Step::Drawing{std::move(paint)}});
}

void PrintCanvas::PaintPicture(const QPixmap& picture, double x, double y, double widthTwips, double heightTwips)
{
    currentPage().steps.push_back(Step{Step::Picture{QPointF(x, y), picture, QSizeF(widthTwips, heightTwips)}});
}

void PrintCanvas::NewPage()
{
    // Makes sure there is a page to end: NewPage as the first call leaves a blank page 1 and goes
    // on to page 2, keeping m_page equal to the page count.
    currentPage();
    auto page = std::make_unique<PageRecord>();
    page->layout = m_printer->pageLayout();
    m_pages.push_back(std::move(page));
    ++m_page;
    m_x = 0;
    m_y = 0;
}

void PrintCanvas::renderPage(int index, QPainter& painter) const
{
    if (index < 0 || index >= pageCount())
        return;
    for (const Step& step : m_pages[static_cast<size_t>(index)]->steps) {
        if (const auto* t = std::get_if<Step::Text>(&step.what)) {
            const QFont f = twipsFont(t->font);
            painter.setFont(f);
            painter.setPen(Qt::black);
            // The recorded point is the text's top left corner, but drawText expects the baseline,
            // hence the shift down by the ascent.
            painter.drawText(t->at + QPointF(0, QFontMetricsF(f).ascent()), t->text);
        } else if (const auto* l = std::get_if<Step::Line>(&step.what)) {
            // The pen is 8 twips wide, or 0.4 point, and scales with the painter.
            painter.setPen(QPen(colorFromVb(l->colour), 8));
            painter.drawLine(l->from, l->to);
        } else if (const auto* p = std::get_if<Step::Picture>(&step.what)) {
            painter.drawPixmap(QRectF(p->at, p->size), p->picture, QRectF(p->picture.rect()));
        } else if (const auto* d = std::get_if<Step::Drawing>(&step.what)) {
            // Keeps the pen, font or transform set by the caller's function from leaking into the
            // steps after it.
            painter.save();
            d->paint(painter);
            painter.restore();
        }
    }
}

QList<PrintCanvas::PrintedPicture> PrintCanvas::pictures(int index) const
{
    QList<PrintedPicture> out;
    if (index < 0 || index >= pageCount())
        return out;
    for (const Step& step : m_pages[static_cast<size_t>(index)]->steps)
        if (const auto* p = std::get_if<Step::Picture>(&step.what))
            out.push_back({QRectF(p->at, p->size), p->picture});
    return out;
}

QList<PrintCanvas::PrintedText> PrintCanvas::texts(int index) const
{
    QList<PrintedText> out;
    if (index < 0 || index >= pageCount())
        return out;
    for (const Step& step : m_pages[static_cast<size_t>(index)]->steps)
        if (const auto* t = std::get_if<Step::Text>(&step.what))
            out.append({t->at, t->text, t->font});
    return out;
}

void PrintCanvas::sendTo(QPrinter& target) const
{
    QPainter painter;
    for (int i = 0; i < pageCount(); ++i) {
        // Must come before begin or newPage, since a layout set on the printer applies to the page
        // started next.
        target.setPageLayout(m_pages[static_cast<size_t>(i)]->layout);
        if (i == 0) {
            if (!painter.begin(&target))
                RaiseError(482, QStringLiteral("Printer error"), QStringLiteral("Printer"));
        } else if (!target.newPage()) {
            painter.end();
            RaiseError(482, QStringLiteral("Printer error"), QStringLiteral("Printer"));
        }
        painter.save();
        // At 600 dots per inch the factor is 600 / 1440, so 1440 twips cover 600 dots. The save
        // and restore around it stop the factor from multiplying from page to page.
        const double scale = target.resolution() / 1440.0;
        painter.scale(scale, scale);
        renderPage(i, painter);
        painter.restore();
    }
    if (!painter.end())
        RaiseError(482, QStringLiteral("Printer error"), QStringLiteral("Printer"));
}

void PrintCanvas::reset()
{
    m_pages.clear();
    m_page = 1;
    m_x = 0;
    m_y = 0;
}

void PrintCanvas::EndDoc()
{
    // With no page recorded nothing reaches the printer or the preview, but a position set
    // beforehand is still cleared.
    if (m_pages.empty()) {
        reset();
        return;
    }
    try {
        if (!m_preview) {
            sendTo(*m_printer);
        } else {
            DialogRequest req;
            req.kind = QStringLiteral("print-preview");
            req.title = QStringLiteral("Print Preview");
            req.extra.insert(QStringLiteral("pages"), pageCount());
            // An answer from the seam replaces the dialog altogether. Without an answer and
            // without a QApplication, nothing is shown and the document is dropped.
            if (auto answer = DialogSeam::intercept(req)) {
                // An answer of True prints from the preview; anything else closes it.
                if (!answer->cancelled && answer->value.toBool())
                    sendTo(*m_printer);
            } else if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
                QPrintPreviewDialog dlg(m_printer.get(), m_previewParent);
                // The signal can come several times, for the preview and again for the print, so
                // sendTo only reads the pages and they are kept until exec returns.
                QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, [this](QPrinter* p) { sendTo(*p); });
                dlg.exec();
            }
        }
    } catch (...) {
        // Drops the failed document before passing the error on, so its pages do not turn up in
        // the next one.
        reset();
        throw;
    }
    reset();
}

void PrintCanvas::KillDoc()
{
    reset();
}

PrintCanvas& Printer()
{
    // Made on first use (a printer needs the application) and kept to the end of the process: a printer torn
    // down after the application has gone can take the process with it.
    static PrintCanvas* canvas = new PrintCanvas;
    return *canvas;
}

} // namespace qm
