// The text link: caption colours (normal, hover, current page, disabled), layout in twips, clicks from the
// caption only, saved properties.
#include "vbutranstextbox.h"

#include "controlparts.h"
#include "factory.h"
#include "visual.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QLabel>
#include <QMouseEvent>

// Shows a caption that works as a link: the label inside takes the mouse, and an event filter on
// it turns presses and releases into signals, while the widget round it holds the keyboard focus.
// layoutLink is the resting look that hover and ambient changes return to, so a colour set
// elsewhere on a dynamic link lasts only until the next layout. The current-page and
// dynamic-colour flags decide that look and whether hover may begin; m_lit records that it has.
QM_REGISTER_COMPONENT("QM2003.vbuTransTextBox", vbuTransTextBox)

namespace {
// An event names one button, so these values are not added up; side buttons give 0.
int vbButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// A sum of bits: Shift with Ctrl gives 3, all three keys give 7.
int vbShift(Qt::KeyboardModifiers m)
{
    return (m.testFlag(Qt::ShiftModifier) ? 1 : 0) | (m.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (m.testFlag(Qt::AltModifier) ? 4 : 0);
}

// Numbers other than 1 and 2 fall back to left. The text sits at the top because the label is
// stretched to the control's full height.
Qt::Alignment qtAlignment(int a)
{
    switch (a) {
    case 1: return Qt::AlignRight | Qt::AlignTop;
    case 2: return Qt::AlignHCenter | Qt::AlignTop;
    default: return Qt::AlignLeft | Qt::AlignTop;
    }
}
} // namespace

vbuTransTextBox::vbuTransTextBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("vbuTransTextBox"));
    setAutoFillBackground(true);
    m_caption = new QLabel(QStringLiteral("<text>"), this);
    m_caption->setObjectName(QStringLiteral("lblButtonText"));
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setMouseTracking(true);
    m_caption->setAlignment(qtAlignment(m_alignment));
    // From here on the label's events pass through eventFilter first; a click beside the caption
    // reaches the container and raises nothing.
    m_caption->installEventFilter(this);
    applyBackColor();
    applyCaptionColour(m_captionColour);
    resize(sizeHint());
    layoutLink();
    // Set last: font and palette changes during construction also arrive in changeEvent, which
    // must not react before the caption has been laid out.
    m_ready = true;
}

vbuTransTextBox::~vbuTransTextBox() = default;

QSize vbuTransTextBox::sizeHint() const
{
    return {qm::twipsToPixelsX(1125), qm::twipsToPixelsY(225)};
}

QSize vbuTransTextBox::minimumSizeHint() const
{
    return m_caption->sizeHint();
}

void vbuTransTextBox::applyBackColor()
{
    // setPalette delivers its change event before it returns. Without the flag changeEvent would
    // take it for a change from the container and recolour the caption.
    m_ownChange = true;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(m_backColor));
    setPalette(pal);
    m_ownChange = false;
}

void vbuTransTextBox::applyCaptionColour(int colour)
{
    m_captionColour = colour;
    QPalette pal = m_caption->palette();
    // The disabled group keeps the platform's grey, so a disabled caption looks disabled.
    pal.setColor(QPalette::Active, QPalette::WindowText, qm::colorFromVb(colour));
    pal.setColor(QPalette::Inactive, QPalette::WindowText, qm::colorFromVb(colour));
    // Seen only when BackStyle 1 makes the label fill itself; it is why setBackColor has to apply
    // the caption colour again.
    pal.setColor(QPalette::Window, qm::colorFromVb(m_backColor));
    m_caption->setPalette(pal);
}

void vbuTransTextBox::setUnderline(bool on)
{
    if (m_caption->font().underline() == on)
        return;
    QFont f = m_caption->font();
    f.setUnderline(on);
    m_caption->setFont(f);
    // Shrinks the label to its text in height as well, so layoutLink and the hover code stretch it
    // to the control's height again after calling this.
    m_caption->adjustSize();
}

bool vbuTransTextBox::CaptionUnderlined() const
{
    return m_caption->font().underline();
}

void vbuTransTextBox::setBackColor(int colour)
{
    m_backColor = colour;
    applyBackColor();
    applyCaptionColour(m_captionColour);
    emit PropertyChanged(QStringLiteral("BackColor"));
}

void vbuTransTextBox::setForeColor(int colour)
{
    m_foreColor = colour;
    applyCaptionColour(colour);
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

bool vbuTransTextBox::Enabled() const
{
    // The enabled state is the caption's, not the container's: setEnabledState leaves the
    // container enabled and disables the label alone.
    return m_caption->isEnabled();
}

void vbuTransTextBox::setEnabledState(bool value)
{
    m_caption->setEnabled(value);
    // Must follow the change of the label, whose state decides whether the link is a Tab stop.
    updateFocusPolicy();
    emit PropertyChanged(QStringLiteral("Enabled"));
}

QFont vbuTransTextBox::Font() const
{
    return m_caption->font();
}

void vbuTransTextBox::setCaptionFont(const QFont& font)
{
    m_caption->setFont(font);
    m_caption->adjustSize();
    emit PropertyChanged(QStringLiteral("Font"));
}

void vbuTransTextBox::setBackStyle(int style)
{
    m_backStyle = style;
    m_caption->setAutoFillBackground(style == 1);
    emit PropertyChanged(QStringLiteral("BackStyle"));
}

void vbuTransTextBox::setBorderStyle(int style)
{
    m_borderStyle = style;
    m_caption->setFrameStyle(style == 1 ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    m_caption->adjustSize();
    emit PropertyChanged(QStringLiteral("BorderStyle"));
}

void vbuTransTextBox::Refresh()
{
    m_caption->update();
}

QString vbuTransTextBox::Caption() const
{
    return m_caption->text();
}

void vbuTransTextBox::setCaption(const QString& text)
{
    m_caption->setText(text);
    m_caption->adjustSize();
    emit PropertyChanged(QStringLiteral("Caption"));
}

void vbuTransTextBox::setCurrentPage(bool value)
{
    m_currentPage = value;
    emit PropertyChanged(QStringLiteral("CurrentPage"));
    // Black, not the link's own colour, until the next layout puts that back.
    applyCaptionColour(!m_currentPage && m_dynamicColour ? 0 : kWhite);
}

void vbuTransTextBox::setAlignment(int value)
{
    m_alignment = value;
    // Places the text within the label only; the label itself is moved to the right edge in
    // layoutLink.
    m_caption->setAlignment(qtAlignment(value));
    emit PropertyChanged(QStringLiteral("Alignment"));
}

void vbuTransTextBox::setDynamicColour(bool value)
{
    qm::storeProperty(this, m_dynamicColour, value, QStringLiteral("DynamicColour"));
}

// Unlike setEnabledState this announces nothing to the host.
void vbuTransTextBox::SetEnabledStatus(bool enabled)
{
    if (!enabled) {
        applyCaptionColour(kDisabledColour);
        m_caption->setEnabled(false);
    } else {
        m_caption->setEnabled(true);
    }
    layoutLink();
}

// The order matters: on a dynamic link layoutLink replaces the colour set first with the link's
// own or the current-page colour, while a link that is not dynamic keeps the white.
void vbuTransTextBox::AmbientChanged()
{
    applyCaptionColour(!m_currentPage && m_dynamicColour ? 0 : kWhite);
    layoutLink();
}

// The caption fills the control's height; a right-aligned caption ends 20 twips short of the right edge; a
// dynamic link takes its normal or current-page colour without underline.
void vbuTransTextBox::layoutLink()
{
    m_caption->adjustSize();
    m_caption->resize(m_caption->width(), height());
    if (m_alignment == 1) {
        // With a control of 1125 twips and a caption of 450, left is 1125 - 450 - 20 = 655. A
        // caption wider than the control gets a negative left, so its beginning is cut off and its
        // end stays visible.
        const double left = qm::pixelsToTwipsX(width()) - qm::pixelsToTwipsX(m_caption->width()) - 20;
        m_caption->move(qm::twipsToPixelsX(left), m_caption->y());
    }
    if (m_dynamicColour) {
        applyCaptionColour(m_currentPage ? kWhite : m_foreColor);
        setUnderline(false);
        // Removing the underline may have shrunk the label to its text, so the full height is set
        // once more.
        m_caption->resize(m_caption->width(), height());
    }
}

void vbuTransTextBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutLink();
}

void vbuTransTextBox::endHover()
{
    if (!m_lit)
        return;
    layoutLink();
    // Falls before the signal, so a slot already finds the hover over. A pointer that never lit
    // the link leaves without MouseExit.
    m_lit = false;
    emit MouseExit();
}

// This is the leave of the whole control and not of the label: hover begins over the caption but
// lasts until the pointer has left the control.
void vbuTransTextBox::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    endHover();
}

void vbuTransTextBox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (!m_ready || m_ownChange)
        return;
    // A new font or palette of the container lands here. Changes made to the label's own font or
    // palette go to the label and do not come back through this path.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        AmbientChanged();
}

bool vbuTransTextBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_caption)
        return QWidget::eventFilter(watched, event);
    // Returning false lets the label handle the event itself; a disabled caption thus neither
    // lights up nor raises a signal.
    if (!m_caption->isEnabled())
        return false;
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
        // The link of the current page and one without dynamic colour never light up. Moves are
        // watched as well as the enter, so a link that becomes eligible under a resting pointer
        // lights at the next move.
        if (!m_lit && !m_currentPage && m_dynamicColour) {
            applyCaptionColour(kRed);
            setUnderline(true);
            m_caption->resize(m_caption->width(), height());
            m_lit = true;
        }
        return false;
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        // The position counts from the caption's corner, not the control's, in twips: 10 pixels at
        // 15 twips per pixel are sent as 150.
        emit MouseDown(vbButton(me->button()), vbShift(me->modifiers()), float(qm::pixelsToTwipsX(me->position().x())),
                       float(qm::pixelsToTwipsY(me->position().y())));
        return true;
    }
    // Takes the place of the second press, so a double click raises MouseDown once, DblClick once,
    // and MouseUp and Click twice, once for each release.
    case QEvent::MouseButtonDblClick: {
        emit DblClick();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        emit MouseUp(vbButton(me->button()), vbShift(me->modifiers()), float(qm::pixelsToTwipsX(me->position().x())),
                     float(qm::pixelsToTwipsY(me->position().y())));
        // The label keeps the mouse after a press, so a release can come from outside it; then
        // MouseUp is raised without Click.
        if (m_caption->rect().contains(me->position().toPoint()))
            emit Click();
        return true;
    }
    default:
        return false;
    }
}

void vbuTransTextBox::connectNotify(const QMetaMethod& signal)
{
    QWidget::connectNotify(signal);
    // The first listener for Click turns plain text into a link that Tab can reach.
    if (signal == QMetaMethod::fromSignal(&vbuTransTextBox::Click))
        updateFocusPolicy();
}

void vbuTransTextBox::updateFocusPolicy()
{
    const bool link = isSignalConnected(QMetaMethod::fromSignal(&vbuTransTextBox::Click)) && m_caption->isEnabled();
    setFocusPolicy(link ? Qt::TabFocus : Qt::NoFocus);
}

void vbuTransTextBox::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    setUnderline(true);
}

void vbuTransTextBox::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // While the pointer lights the link the underline belongs to the hover, which takes it away
    // itself when it ends.
    if (!m_lit)
        setUnderline(false);
}

void vbuTransTextBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            // Accepted even when the caption is disabled, so the key does not travel on to a
            // parent. The test below is needed because the container, which gets the keys, can be
            // enabled while its caption is not.
            event->accept();
            if (m_caption->isEnabled())
                emit Click();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

// Keep the defaults equal to those in ReadProperties: an entry left out because it equals its
// default is restored from there, such as Alignment 1 or DynamicColour true.
void vbuTransTextBox::WriteProperties(qm::PropertyBag& bag)
{
    bag.WriteProperty(QStringLiteral("BackColor"), m_backColor, kWindowColour);
    bag.WriteProperty(QStringLiteral("ForeColor"), m_captionColour, kWindowTextColour);
    bag.WriteProperty(QStringLiteral("Enabled"), m_caption->isEnabled(), true);
    bag.WriteProperty(QStringLiteral("Font"), Font(), font());
    bag.WriteProperty(QStringLiteral("BackStyle"), m_backStyle, 0);
    bag.WriteProperty(QStringLiteral("BorderStyle"), m_borderStyle, 0);
    bag.WriteProperty(QStringLiteral("Caption"), Caption(), QStringLiteral("<text>"));
    bag.WriteProperty(QStringLiteral("CurrentPage"), m_currentPage, false);
    bag.WriteProperty(QStringLiteral("Alignment"), m_alignment, 1);
    bag.WriteProperty(QStringLiteral("DynamicColour"), m_dynamicColour, true);
}

void vbuTransTextBox::ReadProperties(const qm::PropertyBag& bag)
{
    // Loading applies what the host saved without announcing it again.
    const QSignalBlocker quiet(this);
    m_backColor = bag.ReadProperty(QStringLiteral("BackColor"), kWindowColour).toInt();
    // m_backColor has to be read before this and the next call, since both paint with it.
    applyBackColor();
    applyCaptionColour(bag.ReadProperty(QStringLiteral("ForeColor"), kWindowTextColour).toInt());
    // Makes the loaded colour the resting colour too, or the layout at the end would bring back
    // the former one on a dynamic link.
    m_foreColor = m_captionColour;
    m_caption->setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    const QVariant f = bag.ReadProperty(QStringLiteral("Font"));
    m_caption->setFont(f.isValid() ? f.value<QFont>() : QFont());
    setBackStyle(bag.ReadProperty(QStringLiteral("BackStyle"), 0).toInt());
    setBorderStyle(bag.ReadProperty(QStringLiteral("BorderStyle"), 0).toInt());
    m_caption->setText(bag.ReadProperty(QStringLiteral("Caption"), QStringLiteral("<text>")).toString());
    m_currentPage = bag.ReadProperty(QStringLiteral("CurrentPage"), false).toBool();
    setAlignment(bag.ReadProperty(QStringLiteral("Alignment"), 1).toInt());
    m_dynamicColour = bag.ReadProperty(QStringLiteral("DynamicColour"), true).toBool();
    // Runs last because it depends on the alignment, current-page and dynamic-colour values read
    // above.
    layoutLink();
}
