// The transparent toolbar wrapper: takes a toolbar over, restyles it flat and transparent (and in list style),
// shows it in the band that holds the wrapper, sizes the band to its buttons and gives it back unchanged.
#include "transtbwrapper.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QToolBar>
#include <QToolButton>

namespace {
// The look of a flat, transparent toolbar without divider.
const QString kTransparentSheet = QStringLiteral(
    "QToolBar { border: none; background: transparent; }"
    "QToolButton { border: none; background: transparent; }"
    "QToolButton:hover { border: 1px solid palette(mid); }");
} // namespace

TransTBWrapper::TransTBWrapper(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TransTBWrapper"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

// A toolbar still held goes with the wrapper: its own parent may be going too (the main window gives it back
// at shut-down by writing none).
TransTBWrapper::~TransTBWrapper() = default;

// Null unless the wrapper's direct parent is a QToolBar; sizing is then skipped.
QToolBar* TransTBWrapper::band() const
{
    return qobject_cast<QToolBar*>(parentWidget());
}

// Falls back to the wrapper itself while no toolbar is held, so the result is never null.
QWidget* TransTBWrapper::hwnd() const
{
    return m_toolbar ? static_cast<QWidget*>(m_toolbar.data()) : const_cast<TransTBWrapper*>(this);
}

// Undoes a takeover from the values in m_saved. It leaves m_toolbar set, so the caller has to
// replace it.
void TransTBWrapper::giveBack()
{
    QToolBar* tb = m_toolbar;
    if (!tb)
        return;
    layout()->removeWidget(tb);
    tb->setToolButtonStyle(static_cast<Qt::ToolButtonStyle>(m_saved.buttonStyle));
    tb->setStyleSheet(m_saved.styleSheet);
    tb->setAutoFillBackground(m_saved.autoFill);
    tb->setParent(m_saved.parent.data());
    // The toolbar control stays hidden, as it was while held.
    tb->hide();
    tb->update();
}

// The held toolbar is given back before anything is saved, even when the same one is passed again;
// otherwise the wrapper's own style sheet would be saved as the original. Null just releases the
// toolbar and lets the band's minimum drop to 0.
void TransTBWrapper::setToolbar(QToolBar* toolbar)
{
    if (m_toolbar)
        giveBack();
    m_toolbar = toolbar;
    if (!toolbar) {
        fitBand();
        return;
    }
    // The style is read afresh at every takeover.
    m_saved.buttonStyle = toolbar->toolButtonStyle();
    m_saved.styleSheet = toolbar->styleSheet();
    m_saved.autoFill = toolbar->autoFillBackground();
    m_saved.parent = toolbar->parentWidget();
    toolbar->hide();
    toolbar->setParent(this);
    layout()->addWidget(toolbar);
    // setParent hides a widget, so it must be shown again.
    toolbar->show();
    applyStyles();
}

// Builds the look from m_saved each time, not from the toolbar's current state, so repeated calls
// never pile up sheets and switching a property off brings the saved button style or fill back.
void TransTBWrapper::applyStyles()
{
    QToolBar* tb = m_toolbar;
    if (!tb)
        return;
    const auto saved = static_cast<Qt::ToolButtonStyle>(m_saved.buttonStyle);
    tb->setToolButtonStyle(m_listStyle ? Qt::ToolButtonTextBesideIcon : saved);
    const QString sheet = m_transparent ? kTransparentSheet : QStringLiteral("QToolBar { border: none; }");
    // Setting a style sheet makes Qt restyle the widget, so an unchanged one is not set again.
    if (tb->styleSheet() != m_saved.styleSheet + sheet)
        tb->setStyleSheet(m_saved.styleSheet + sheet);
    tb->setAutoFillBackground(m_transparent ? false : m_saved.autoFill);
    fitBand();
}

// PropertyChanged goes out after the field is set but before the toolbar is restyled: a directly
// connected slot sees the new value with the old look.
void TransTBWrapper::setListStyle(bool value)
{
    if (value == m_listStyle)
        return;
    m_listStyle = value;
    emit PropertyChanged(QStringLiteral("ListStyle"));
    applyStyles();
}

void TransTBWrapper::setTransparent(bool value)
{
    if (value == m_transparent)
        return;
    m_transparent = value;
    emit PropertyChanged(QStringLiteral("Transparent"));
    applyStyles();
}

// The largest size hint across the band's direction: widths when vertical, heights when
// horizontal. Buttons 22 and 24 high give 24; no toolbar or no buttons gives 0.
int TransTBWrapper::buttonExtent(bool vertical) const
{
    if (!m_toolbar)
        return 0;
    // Brings pending layout work up to date, which also matters to firstButtonOffset, as it reads
    // geometry after this call.
    if (m_toolbar->layout())
        m_toolbar->layout()->activate();
    int extent = 0;
    for (QAction* a : m_toolbar->actions()) {
        if (QWidget* w = m_toolbar->widgetForAction(a)) {
            const QSize s = w->sizeHint();
            extent = qMax(extent, vertical ? s.width() : s.height());
        }
    }
    return extent;
}

int TransTBWrapper::firstButtonOffset(bool vertical) const
{
    if (!m_toolbar || m_toolbar->actions().isEmpty())
        return 0;
    QWidget* w = m_toolbar->widgetForAction(m_toolbar->actions().constFirst());
    if (!w)
        return 0;
    return vertical ? w->geometry().left() : w->geometry().top();
}

// Sets only the band's minimum thickness. When not transparent, the first button's offset is added
// on both sides: buttons 24 high at offset 3 give 24 + 2 * 3 = 30.
void TransTBWrapper::fitBand()
{
    QToolBar* b = band();
    if (!b)
        return;
    const bool vertical = b->orientation() == Qt::Vertical;
    int extent = 0;
    if (m_toolbar) {
        extent = buttonExtent(vertical);
        if (!m_transparent)
            extent += 2 * firstButtonOffset(vertical);
    }
    if (vertical)
        b->setMinimumWidth(extent);
    else
        b->setMinimumHeight(extent);
    b->updateGeometry();
    b->update();
}

// Keeps the length the band's layout gave and forces the thickness to that of the buttons, by the
// same sum as fitBand.
void TransTBWrapper::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_resizing || !m_toolbar)
        return;
    QToolBar* b = band();
    if (!b)
        return;
    const bool vertical = b->orientation() == Qt::Vertical;
    int extent = buttonExtent(vertical);
    if (!m_transparent)
        extent += 2 * firstButtonOffset(vertical);
    // resize() can re-enter this handler at once; the flag stops the nested call before it resizes
    // again.
    m_resizing = true;
    if (vertical)
        resize(extent, height());
    else
        resize(width(), extent);
    m_resizing = false;
}

void TransTBWrapper::WriteProperties(qm::PropertyBag& bag) const
{
    bag.WriteProperty(QStringLiteral("ListStyle"), m_listStyle, false);
    bag.WriteProperty(QStringLiteral("Transparent"), m_transparent, false);
}

// Goes through the setters, so a missing key resets its property to false, and signals and
// restyling happen only for values that change. The defaults must match those in WriteProperties.
void TransTBWrapper::ReadProperties(const qm::PropertyBag& bag)
{
    setListStyle(bag.ReadProperty(QStringLiteral("ListStyle"), false).toBool());
    setTransparent(bag.ReadProperty(QStringLiteral("Transparent"), false).toBool());
}
