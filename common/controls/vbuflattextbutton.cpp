// The flat text button: layout in twips, hover look, clicks from any mouse button, saved properties.
#include "vbuflattextbutton.h"

#include "controlparts.h"
#include "dialogs/entrykeys.h"
#include "factory.h"
#include "visual.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>

// Builds one button out of child parts (background shape, caption, focus frame, picture and two
// arrows) that layoutButton places and shows or hides. Several setters only store a value and
// announce it, so the screen follows at the next layoutButton, which runs on a resize, a change of
// text, a move of the focus mark or a load. Enter and move events light the button through
// lightUp, and a leave or a hide ends that, with m_lit as the shared state. Mouse releases, keys
// and access keys all meet in click, the one place that raises Click.
QM_REGISTER_COMPONENT("QM2003.vbuFlatTextButton", vbuFlatTextButton)

namespace {
QLabel* makeImage(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    // The labels let mouse events fall through to the button, so a press or release over the
    // picture or an arrow arrives in the button's own handlers.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->hide();
    return l;
}

// Cuts twice: first to a whole pixel, then to a whole twip. At 15 twips per pixel, 10.7 becomes 10
// and then 150.
int tx(double pixels) { return static_cast<int>(qm::pixelsToTwipsX(static_cast<int>(pixels))); }
} // namespace

vbuFlatTextButton::vbuFlatTextButton(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("vbuFlatTextButton"));
    // The pointer can enter at the margin and reach the caption later; without tracking no move
    // would arrive until a mouse button is held, and the button would stay unlit.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(kMenuColour));
    setPalette(pal);

    // Siblings stack in the order they are created, so the background comes first and stays under
    // the caption, the focus frame and the arrows.
    m_background = new qm::ShapeRect(this);
    m_background->setObjectName(QStringLiteral("shpButtonBackground"));
    m_background->setBackColor(kWindowColour);
    m_background->setBorderColor(kWindowTextColour);
    m_background->setBorderWidth(1);

    m_image = makeImage(this, "ButtonImage");
    // The same text is the default in WriteProperties and ReadProperties; change all three
    // together, or an untouched caption no longer counts as the default.
    m_caption = new QLabel(QStringLiteral("<text>"), this);
    m_caption->setObjectName(QStringLiteral("lblButtonText"));
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    applyCaptionColour(kWindowTextColour);

    m_focusRect = new qm::ShapeRect(this);
    m_focusRect->setObjectName(QStringLiteral("shpFocusRect"));
    m_focusRect->setOpaque(false);
    m_focusRect->setBorderColor(kFocusColour);
    m_focusRect->hide();

    m_upArrow = makeImage(this, "imgUpArrow");
    m_upArrow->setPixmap(qm::arrowPixmap(true));
    m_downArrow = makeImage(this, "imgDownArrow");
    m_downArrow->setPixmap(qm::arrowPixmap(false));

    // A widget that is not yet shown gets its resize event only when it is shown, so the parts are
    // placed here by a direct call.
    resize(sizeHint());
    layoutButton();
}

vbuFlatTextButton::~vbuFlatTextButton() = default;

QSize vbuFlatTextButton::sizeHint() const
{
    return {qm::twipsToPixelsX(1830), qm::twipsToPixelsY(420)};
}

QSize vbuFlatTextButton::minimumSizeHint() const
{
    const QSize caption = m_caption->sizeHint();
    // Leaves 120 twips on either side and 45 above and below. At 15 twips per pixel that is 8 and
    // 3 pixels, so a caption of 60 by 16 asks for 76 by 22.
    return {caption.width() + 2 * qm::twipsToPixelsX(120), caption.height() + 2 * qm::twipsToPixelsY(45)};
}

void vbuFlatTextButton::applyCaptionColour(int colour)
{
    m_captionColour = colour;
    QPalette pal = m_caption->palette();
    // Every colour group: the grey of a disabled look is the colour set here, not the platform's.
    pal.setColor(QPalette::All, QPalette::WindowText, qm::colorFromVb(colour));
    m_caption->setPalette(pal);
}

// Look and input are set apart from each other: (true) gives a grey button that still clicks,
// (true, true) a grey one that does not. Because eventDisable defaults to false, a call with one
// argument also enables a button that was disabled before. The flag is written directly, so no
// PropertyChanged is raised.
void vbuFlatTextButton::SetDisabledColor(bool setting, bool eventDisable)
{
    m_disabledColorEffect = setting;
    const int colour = setting ? kDisabledColour : 0;
    m_background->setBorderColor(colour);
    applyCaptionColour(colour);
    QWidget::setEnabled(!eventDisable);
}

void vbuFlatTextButton::setForeColor(int colour)
{
    qm::storeProperty(this, m_foreColor, colour, QStringLiteral("ForeColor"));
}

QString vbuFlatTextButton::ButtonText() const
{
    return m_caption->text();
}

void vbuFlatTextButton::setButtonText(const QString& text)
{
    m_caption->setText(text);
    // A slot that reacts here reads the new text but still finds the parts where they were; the
    // caption is centred for its new width just after.
    emit PropertyChanged(QStringLiteral("ButtonText"));
    layoutButton();
}

void vbuFlatTextButton::setIsDefault(bool value)
{
    qm::storeProperty(this, m_isDefault, value, QStringLiteral("IsDefault"));
}

// Announces the write even when the state stays the same. Enabled reads isEnabled, which is also
// false while a parent widget is disabled.
void vbuFlatTextButton::setEnabledState(bool value)
{
    QWidget::setEnabled(value);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void vbuFlatTextButton::setNormalColour(int colour)
{
    // The background's fill is transparent, so the fill colour is kept but never seen.
    qm::storeProperty(this, m_normalColour, colour, QStringLiteral("NormalColour"));
}

void vbuFlatTextButton::setHighlightColour(int colour)
{
    qm::storeProperty(this, m_highlightColour, colour, QStringLiteral("HighlightColour"));
}

QFont vbuFlatTextButton::Font() const
{
    return m_caption->font();
}

void vbuFlatTextButton::setCaptionFont(const QFont& font)
{
    m_caption->setFont(font);
    emit PropertyChanged(QStringLiteral("Font"));
}

void vbuFlatTextButton::setToolTipText(const QString& text)
{
    qm::storeProperty(this, m_toolTipText, text, QStringLiteral("ToolTipText"));
}

void vbuFlatTextButton::setDisabledColorEffect(bool value)
{
    qm::storeProperty(this, m_disabledColorEffect, value, QStringLiteral("DisabledColorEffect"));
}

void vbuFlatTextButton::setShowUpArrow(bool value)
{
    qm::storeProperty(this, m_showUpArrow, value, QStringLiteral("ShowUpArrow"));
}

void vbuFlatTextButton::setShowDownArrow(bool value)
{
    qm::storeProperty(this, m_showDownArrow, value, QStringLiteral("ShowDownArrow"));
}

void vbuFlatTextButton::setButtonPicture(const QPixmap& picture)
{
    m_picture = picture;
    // m_hasPicture must follow m_picture at every write, since layoutButton and WriteProperties
    // test the flag and not the pixmap. A null pixmap removes the picture.
    m_hasPicture = !picture.isNull();
    emit PropertyChanged(QStringLiteral("ButtonPicture"));
}

void vbuFlatTextButton::clearButtonPicture()
{
    setButtonPicture(QPixmap());
}

// Not QWidget::setFocus: this only switches the mark on or off and moves no keyboard focus. The
// form calls it for its own marking, and the focus events below call it when the real focus comes
// or goes.
void vbuFlatTextButton::SetFocus(bool focus)
{
    m_focus = focus;
    layoutButton();
}

void vbuFlatTextButton::AccessKeyPress(int keyAscii)
{
    // The host calls this directly, past Qt's own blocking of input to disabled widgets, so the
    // enabled state has to be tested here.
    if (keyAscii == 13 && isEnabled())
        click();
}

// Does not look at the enabled state itself: the key paths test it before they call, and the mouse
// path relies on Qt.
void vbuFlatTextButton::click()
{
    // The button takes no focus, so the box that has it has not been checked yet.
    // A box that refuses what it holds (a date that is no date) stops the click: nothing is saved from it.
    if (m_causesValidation && !qm::FinishFocusedCheck(this))
        return;
    emit Click();
}

int vbuFlatTextButton::BackgroundColour() const
{
    return m_background->BackColor();
}

int vbuFlatTextButton::BorderColour() const
{
    return m_background->BorderColor();
}

int vbuFlatTextButton::BorderWidth() const
{
    return m_background->BorderWidth();
}

// Lays the parts out in twips: background over the whole control, caption centred, focus mark inset, arrows at
// the right, and the picture (when there is one and the button is enabled) before a left-aligned caption.
void vbuFlatTextButton::layoutButton()
{
    const int W = tx(width());
    const int H = static_cast<int>(qm::pixelsToTwipsY(height()));
    // Twips per pixel vertically, for instance 15; the picture's position below is worked out with
    // it.
    const double tppY = qm::pixelsToTwipsY(1);

    m_background->setGeometry(0, 0, width(), height());
    const int cx = qRound(W / 2.0);
    const int cy = qRound(H / 2.0);

    // Must come before the measuring, or the width of the previous text would be used. A button
    // 122 pixels wide at 15 twips per pixel has W 1830 and cx 915; a caption of 60 pixels is 900
    // twips, so capLeft is 465, or 31 pixels.
    m_caption->adjustSize();
    const int capW = tx(m_caption->width());
    const int capH = static_cast<int>(qm::pixelsToTwipsY(m_caption->height()));
    int capLeft = cx - capW / 2;
    const int capTop = cy - capH / 2;

    if (m_isDefault)
        m_background->setBorderWidth(3);

    const int focusLeft = 50, focusTop = 50;
    // The frame starts at 50 and is 90 shorter than the control, which leaves 40 at the far edges.
    // With W 1830 it runs from 50 to 1790, and the arrows start 200 before that end, at 1590.
    const int focusW = W - 90, focusH = H - 90;
    m_focusRect->setGeometry(qm::twipsToPixelsX(focusLeft), qm::twipsToPixelsY(focusTop), qm::twipsToPixelsX(focusW),
                             qm::twipsToPixelsY(focusH));
    m_focusRect->setVisible(m_focus);

    const int arrowH = static_cast<int>(qm::pixelsToTwipsY(m_upArrow->pixmap().height()));
    const int arrowLeft = focusLeft + focusW - 200;
    const int arrowTop = capTop + arrowH + 20;
    for (QLabel* arrow : {m_upArrow, m_downArrow}) {
        arrow->adjustSize();
        arrow->move(qm::twipsToPixelsX(arrowLeft), qm::twipsToPixelsY(arrowTop));
    }
    m_upArrow->setVisible(m_showUpArrow);
    m_downArrow->setVisible(m_showDownArrow);
    // Both arrows are moved to the same spot, so when both are switched on the down arrow covers
    // the up arrow.
    m_downArrow->raise();

    // A disabled button drops its picture and centres the caption as if it had none; the picture
    // comes back at the first layout after it is enabled.
    if (!isEnabled() || !m_hasPicture) {
        m_image->hide();
        m_caption->move(qm::twipsToPixelsX(capLeft), qm::twipsToPixelsY(capTop));
        return;
    }

    m_image->setPixmap(m_picture);
    m_image->adjustSize();
    const int imgW = tx(m_image->width());
    // The picture's own height in hundredths of a millimetre, over the screen's twips per pixel.
    const double pictureHimetric = m_picture.height() * 2540.0 / (1440.0 / tppY);
    // With cx 915, capW 900 and a picture of 16 by 16 pixels at 15 twips per pixel, imgW is 240
    // and imgLeft is 915 - (16 + 900 + 180) / 2 - 70 = 297. The caption then starts at 297 + 240 +
    // 90 = 627. A visible arrow shifts both 200 to the left, to 97 and 427.
    int imgLeft = static_cast<int>(cx - (imgW / tppY + capW + 180) / 2.0 - 70);
    if (m_showUpArrow || m_showDownArrow)
        imgLeft -= 200;
    // For the same picture pictureHimetric is about 423.3, and divided by 15 it adds 28.2 to the
    // 50 of the frame, giving 78 twips.
    const int imgTop = static_cast<int>(focusTop + pictureHimetric / tppY);
    m_image->move(qm::twipsToPixelsX(imgLeft), qm::twipsToPixelsY(imgTop));
    m_image->show();
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    capLeft = imgLeft + imgW + 90;
    m_caption->move(qm::twipsToPixelsX(capLeft), qm::twipsToPixelsY(capTop));
}

void vbuFlatTextButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutButton();
}

bool vbuFlatTextButton::overCaption(const QPointF& pos) const
{
    // Child geometry is in the button's coordinates, as the event position is, so the two compare
    // without mapping.
    return m_caption->geometry().contains(pos.toPoint());
}

void vbuFlatTextButton::lightUp(const QPointF& pos)
{
    // The lit look begins only over the caption; it then lasts while the pointer stays over the button.
    if (m_lit || !overCaption(pos))
        return;
    m_lit = true;
    m_background->setBackColor(kHoverColour);
}

void vbuFlatTextButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    lightUp(event->position());
}

void vbuFlatTextButton::mouseMoveEvent(QMouseEvent* event)
{
    lightUp(event->position());
    QWidget::mouseMoveEvent(event);
}

void vbuFlatTextButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!m_lit)
        return;
    // Cleared before the signal, so a slot sees IsLit false, and a slot that hides the button does
    // not cause a second MouseExit from the Hide case. A pointer that only crossed the margin
    // never lit the button and raises nothing.
    m_lit = false;
    m_background->setBackColor(kWindowColour);
    emit MouseExit();
}

// Reached through QWidget::event, which drops mouse events for a disabled widget, hence no test of
// the enabled state. A press dragged off the button and released outside does not click.
void vbuFlatTextButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Any mouse button released over the caption, picture, arrows or surface clicks the button.
    if (rect().contains(event->position().toPoint()))
        click();
    event->accept();
}

void vbuFlatTextButton::focusInEvent(QFocusEvent* event)
{
    SetFocus(true);
    QWidget::focusInEvent(event);
}

void vbuFlatTextButton::focusOutEvent(QFocusEvent* event)
{
    SetFocus(false);
    QWidget::focusOutEvent(event);
}

void vbuFlatTextButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the number pad carries KeypadModifier and counts as plain. With Ctrl, Alt or
        // Shift the key goes to the base class, which ignores it, so a parent can use it.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            if (isEnabled())
                click();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool vbuFlatTextButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Accepted so that the release comes here; a double click clicks once more on its release only.
        event->accept();
        return true;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        // The text is kept in m_toolTipText and not in the widget's own tool tip, so it is shown
        // by hand, over the caption only.
        if (!m_toolTipText.isEmpty() && overCaption(help->pos()))
            QToolTip::showText(help->globalPos(), m_toolTipText, this);
        else
            QToolTip::hideText();
        return true;
    }
    case QEvent::Hide:
        // A button hidden while lit gets no leave: it returns to normal as if the pointer had gone.
        if (m_lit) {
            m_lit = false;
            m_background->setBackColor(kWindowColour);
            emit MouseExit();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void vbuFlatTextButton::WriteProperties(qm::PropertyBag& bag)
{
    // Raised before the first write and with the bag itself, so a slot can still set properties
    // that are then saved, or add entries of its own.
    emit WritePropertiesRequested(bag);
    // The button's own font is the default, so a caption that merely inherits it does not count as
    // changed.
    const QFont ambient = font();
    bag.WriteProperty(QStringLiteral("ForeColor"), m_foreColor, 0);
    bag.WriteProperty(QStringLiteral("ButtonText"), ButtonText(), QStringLiteral("<text>"));
    bag.WriteProperty(QStringLiteral("IsDefault"), m_isDefault, false);
    bag.WriteProperty(QStringLiteral("NormalColour"), m_normalColour, 0);
    bag.WriteProperty(QStringLiteral("HighlightColour"), m_highlightColour, 0);
    bag.WriteProperty(QStringLiteral("Font"), Font(), ambient);
    bag.WriteProperty(QStringLiteral("ToolTipText"), m_toolTipText, QString());
    bag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
    bag.WriteProperty(QStringLiteral("DisabledColorEffect"), m_disabledColorEffect, false);
    bag.WriteProperty(QStringLiteral("ShowUpArrow"), m_showUpArrow, false);
    bag.WriteProperty(QStringLiteral("ShowDownArrow"), m_showDownArrow, false);
    bag.WriteProperty(QStringLiteral("ButtonPicture"), m_hasPicture ? QVariant(m_picture) : QVariant(), QVariant());
}

// Writes the members directly instead of through the setters, which is why one layoutButton at the
// end has to bring the parts in line with them.
void vbuFlatTextButton::ReadProperties(const qm::PropertyBag& bag)
{
    // Loading applies the values without telling the host: they are what it saved.
    const QSignalBlocker quiet(this);
    m_foreColor = bag.ReadProperty(QStringLiteral("ForeColor"), 0).toInt();
    m_caption->setText(bag.ReadProperty(QStringLiteral("ButtonText"), QStringLiteral("<text>")).toString());
    m_isDefault = bag.ReadProperty(QStringLiteral("IsDefault"), false).toBool();
    m_normalColour = bag.ReadProperty(QStringLiteral("NormalColour"), 0).toInt();
    m_highlightColour = bag.ReadProperty(QStringLiteral("HighlightColour"), 0).toInt();
    const QVariant font = bag.ReadProperty(QStringLiteral("Font"));
    if (font.isValid())
        m_caption->setFont(font.value<QFont>());
    else
        m_caption->setFont(QFont()); // an empty font inherits the container's again
    m_toolTipText = bag.ReadProperty(QStringLiteral("ToolTipText"), QString()).toString();
    QWidget::setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    // The grey look is not applied on loading; a host that wants it calls SetDisabledColor.
    m_disabledColorEffect = bag.ReadProperty(QStringLiteral("DisabledColorEffect"), false).toBool();
    m_showUpArrow = bag.ReadProperty(QStringLiteral("ShowUpArrow"), false).toBool();
    m_showDownArrow = bag.ReadProperty(QStringLiteral("ShowDownArrow"), false).toBool();
    // A missing or unusable entry converts to a null pixmap, which the next line turns into no
    // picture.
    m_picture = bag.ReadProperty(QStringLiteral("ButtonPicture")).value<QPixmap>();
    m_hasPicture = !m_picture.isNull();
    layoutButton();
}
