// The shared frame of the calculator and planner pages (see calculatorpage.h).
#include "calculatorpage.h"

#include "controls/vbuflattextbutton.h"
#include "controls/focusinview.h"
#include "controls/windowsize.h"
#include "visual.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>
#include <algorithm>

namespace qm::analysis {

namespace {
// The bar's range is 16-bit.
constexpr int kMaxRange = 32767;
constexpr int kBarWidthTwips = 255;
} // namespace

// Builds an empty shell: a container that derived pages fill with controls, and two bars with
// empty ranges. The derived page has to size the container before the first ResizeStep, which
// remembers that width as the content's own.
CalculatorPage::CalculatorPage(const QString& formName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(formName);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(qm::kFormBackColour));
    setPalette(pal);

    m_container = new QFrame(this);
    m_container->setObjectName(QStringLiteral("fraFormContainer"));
    m_container->setFrameShape(QFrame::NoFrame);
    // Taller than the page where it needs to be: the scroll bar brings the rest into view.
    m_container->setProperty("qmScrolledArea", true);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("scrFormContainer"));
    m_scroll->setRange(0, 0);
    // A page narrower than the content scrolls it sideways.
    m_sideways = new QScrollBar(Qt::Horizontal, this);
    m_sideways->setObjectName(QStringLiteral("hscFormContainer"));
    m_sideways->setRange(0, 0);
    m_sideways->setSingleStep(20);
    m_sideways->hide();
    qm::ScrollsWithBars(m_container, m_scroll, m_sideways);
    // Both the position change and the drag move the content.
    auto move = [this] {
        // The two bars count in different units: the sideways one in pixels, the upright one in
        // twips, so only the latter is converted. The minus signs slide the content up and left as
        // the bars advance.
        m_container->move(-m_sideways->value(), -qm::twipsToPixelsY(m_scroll->value()));
    };
    for (QScrollBar* bar : {m_scroll, m_sideways}) {
        connect(bar, &QScrollBar::valueChanged, this, move);
        connect(bar, &QScrollBar::sliderMoved, this, move);
    }
}

// Callers pass the height of their own layout; the growth found by showEvent's text fitting is
// added here on each call. ResizeStep must follow for the bar's range to match the new height.
void CalculatorPage::setContainerHeightTwips(int twips)
{
    // Texts that took more lines than designed made the content that much taller.
    m_containerTwips = twips + m_fitExtraTwips;
    m_container->resize(m_container->width(), qm::twipsToPixelsY(m_containerTwips));
}

// Works sideways first, because a sideways bar takes height from the page and so changes the
// upright range. Example at 15 twips a pixel: a page 600 pixels wide has a 17 pixel bar and room
// for 583, so content of 625 pixels gives a sideways range of 0 to 42.
void CalculatorPage::ResizeStep()
{
    const int bar = qm::twipsToPixelsX(kBarWidthTwips);
    // The content keeps the width it was laid out for; a wider page gives it the page's width.
    if (m_contentWidth == 0)
        m_contentWidth = m_container->width();
    const int room = std::max(0, width() - bar);
    const bool sideways = m_contentWidth > room;
    const int barHeight = sideways ? qm::twipsToPixelsY(kBarWidthTwips) : 0;
    m_scroll->setGeometry(width() - bar, 0, bar, height() - barHeight);
    m_sideways->setGeometry(0, height() - barHeight, room, barHeight);
    // An empty range also pulls the value back to 0, so a page that becomes wide enough shows its
    // left edge again.
    m_sideways->setRange(0, sideways ? m_contentWidth - room : 0);
    m_sideways->setPageStep(std::max(1, room));
    m_sideways->setVisible(sideways);
    if (m_container->width() != std::max(m_contentWidth, room))
        m_container->resize(std::max(m_contentWidth, room), m_container->height());
    const int pageTwips = int(std::lround(qm::pixelsToTwipsY(height() - barHeight)));
    // Content of 14000 twips on a page of 9000 gives a range of 5000; content that fits gives 0,
    // and a result above 32767 is cut to that.
    const int range = m_containerTwips >= pageTwips ? std::min(m_containerTwips - pageTwips, kMaxRange) : 0;
    m_scroll->setMaximum(range);
    // The bars signal only when their value changes, so the content is moved here as well, to
    // follow a resize that leaves both values alone.
    m_container->move(-m_sideways->value(), -qm::twipsToPixelsY(m_scroll->value()));
    m_scroll->raise();
    m_sideways->raise();
}

// The caption is the only record of the state, so a new button must start with kShowHelpNotes
// while its notes are hidden; with another text the first click would count as hiding them.
bool CalculatorPage::ToggleNotesButton(vbuFlatTextButton* button)
{
    const bool show = button->ButtonText() == kShowHelpNotes;
    button->setButtonText(show ? kHideHelpNotes : kShowHelpNotes);
    return show;
}

// Only the pointer to the list is captured, so the list has to live as long as the button can be
// clicked, as a member of the page does.
void CalculatorPage::connectNotesButton(vbuFlatTextButton* button, const QList<QLabel*>* notes)
{
    connect(button, &vbuFlatTextButton::Click, this, [button, notes] {
        const bool show = ToggleNotesButton(button);
        for (QLabel* l : *notes)
            l->setVisible(show);
    });
}

bool CalculatorPage::ToggleAdvancedFrame(QWidget* frame, vbuFlatTextButton* button)
{
    // isHidden reports the frame's own flag. isVisible would also be false while the page or
    // another parent is hidden, and would give the wrong answer before the first show.
    const bool show = frame->isHidden();
    frame->setVisible(show);
    button->setButtonText(show ? QStringLiteral("<< Advanced") : QStringLiteral("Advanced >>"));
    return show;
}

// Keeps one button and one function per page. The click goes through m_calculateRun, so click and
// Enter run the same thing, and a second call would redirect the first button too. The function
// must not be empty, since the click calls it untested.
vbuFlatTextButton* CalculatorPage::calculateButton(QWidget* parent, const QString& caption, int left, int top,
                                                   std::function<void()> calculate)
{
    m_calculate = flatButton(parent, QStringLiteral("cmdCalculate"), caption, left, top, 1455);
    m_calculate->setIsDefault(true);
    m_calculateRun = std::move(calculate);
    connect(m_calculate, &vbuFlatTextButton::Click, this, [this] { m_calculateRun(); });
    return m_calculate;
}

void CalculatorPage::EnterPressed()
{
    if (m_calculate && m_calculateRun && m_calculate->Enabled())
        m_calculateRun();
}

void CalculatorPage::shadeFrame(QFrame* frame)
{
    frame->setAutoFillBackground(true);
    QPalette shade = frame->palette();
    shade.setColor(QPalette::Window, qm::colorFromVb(0xCDD9DD));
    frame->setPalette(shade);
}

void CalculatorPage::place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(qm::twipsToPixelsX(left), qm::twipsToPixelsY(top), qm::twipsToPixelsX(width), qm::twipsToPixelsY(height));
}

// Converts the pixel position within the parent back to twips, so rounding can shift it: at 15
// twips a pixel, a top of 100 can come back as 105.
int CalculatorPage::topOf(const QWidget* w)
{
    return int(std::lround(qm::pixelsToTwipsY(w->y())));
}

int CalculatorPage::heightOf(const QWidget* w)
{
    return int(std::lround(qm::pixelsToTwipsY(w->height())));
}

int CalculatorPage::bottomOf(const QWidget* w)
{
    return topOf(w) + heightOf(w);
}

void CalculatorPage::setTop(QWidget* w, int top)
{
    w->move(w->x(), qm::twipsToPixelsY(top));
}

QLabel* CalculatorPage::label(QWidget* parent, const QString& text, int left, int top, int width, int height, const QString& name)
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(l, left, top, width, height);
    return l;
}

QLineEdit* CalculatorPage::input(QWidget* parent, const QString& name, const QString& tag, int maxLength, int left, int top,
                                 int width, int height)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (!tag.isEmpty())
        e->setProperty("Tag", tag);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    place(e, left, top, width, height);
    return e;
}

QLineEdit* CalculatorPage::result(QWidget* parent, const QString& name, int left, int top, int width, int height, bool bold)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFrame(false);
    e->setFocusPolicy(Qt::NoFocus);
    if (bold) {
        QFont f = e->font();
        f.setBold(true);
        e->setFont(f);
    }
    place(e, left, top, width, height);
    return e;
}

QCheckBox* CalculatorPage::tick(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height)
{
    auto* t = new QCheckBox(caption, parent);
    t->setObjectName(name);
    place(t, left, top, width, height);
    return t;
}

vbuFlatTextButton* CalculatorPage::flatButton(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                                              int width, int height)
{
    auto* b = new vbuFlatTextButton(parent);
    b->setObjectName(name);
    b->setButtonText(caption);
    place(b, left, top, width, height);
    return b;
}

QFrame* CalculatorPage::frame(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                              int height)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    place(f, left, top, width, height);
    if (!caption.isEmpty()) {
        auto* title = label(f, caption, 120, 60, width - 240, 255, name + QStringLiteral("Caption"));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
    }
    return f;
}

void CalculatorPage::keyPressEvent(QKeyEvent* event)
{
    // Key_Return is the main key and Key_Enter the keypad's. Presses arrive here when the focused
    // child leaves them unhandled; accepting stops them from travelling on to the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        EnterPressed();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CalculatorPage::wheelEvent(QWheelEvent* event)
{
    // The wheel over the page (where no input or list takes the turn) scrolls it, as its bars do.
    if (qm::TurnScrollBars(event, m_scroll, m_sideways))
        return;
    QWidget::wheelEvent(event);
}

void CalculatorPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ResizeStep();
}

void CalculatorPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The page is drawn in twips: a caption that needs more room with the desktop's fonts takes it where free.
    if (!m_textsFitted) {
        // Fitting runs on the first show only; a repeat would overwrite m_fitExtraTwips with just
        // the newest growth.
        m_textsFitted = true;
        const int before = m_container->height();
        qm::FitPlacedTexts(m_container);
        // A row that texts pushed right widens the content.
        m_contentWidth = std::max(m_contentWidth, m_container->childrenRect().right() + 1 + qm::twipsToPixelsX(120));
        if (m_container->height() > before) {
            m_fitExtraTwips = int(std::lround(qm::pixelsToTwipsY(m_container->height() - before)));
            // The height set so far lacks the growth, so it is added once here; later calls of
            // setContainerHeightTwips add it themselves.
            m_containerTwips += m_fitExtraTwips;
        }
        ResizeStep();
    }
    // Comes last, so a page that rearranges itself on activation works from the fitted sizes.
    Activated();
}

} // namespace qm::analysis
