// Scrolling the focused control into view (see focusinview.h).
#include "focusinview.h"

#include "visual.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace qm {

namespace {

// Room left between the control and the edge it is scrolled to, so its label or frame shows too.
constexpr int kMargin = 12;

constexpr const char* kBarsProperty = "qmScrollingBars";

// How far the view moves so that [low, high] shows in [roomLow, roomHigh]: not at all when it shows; a
// control larger than the room only as far as its start needs (a wide list whose left edge shows stays).
int shift(int low, int high, int roomLow, int roomHigh, bool partly)
{
    if (low >= roomLow && high <= roomHigh)
        return 0;
    if (partly && high >= roomLow && low <= roomHigh)
        return 0;
    if (high - low > roomHigh - roomLow) {
        if (low >= roomLow && low <= roomHigh)
            return 0;
        return low - kMargin - roomLow;
    }
    if (low < roomLow)
        return low - kMargin - roomLow;
    return high + kMargin - roomHigh;
}

// A scroll area's view of `control`: its bars moved as little as shows the control.
void showInArea(QScrollArea* area, QWidget* control, bool partly)
{
    QWidget* inside = area->widget();
    const QRect at(control->mapTo(inside, QPoint(0, 0)), control->size());
    const QRect room(-inside->pos(), area->viewport()->size());
    if (const int by = partly ? 0 : shift(at.left(), at.right(), room.left(), room.right(), false); by != 0)
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + by);
    if (const int by = shift(at.top(), at.bottom(), room.top(), room.bottom(), partly); by != 0)
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + by);
}

// The bars that move a container; a child of the container, so it goes with it.
class ContainerBars : public QObject {
public:
    ContainerBars(QWidget* container, QScrollBar* down, QScrollBar* sideways)
        : QObject(container)
        , m_container(container)
        , m_down(down)
        , m_sideways(sideways)
    {
    }

    void bringIntoView(QWidget* control, bool partly) const
    {
        QWidget* page = m_container->parentWidget();
        if (!page)
            return;
        QRect room = page->rect();
        if (m_down && m_down->isVisibleTo(page) && m_down->geometry().left() > room.center().x())
            room.setRight(m_down->geometry().left() - 1);
        if (m_sideways && m_sideways->isVisibleTo(page) && m_sideways->geometry().top() > room.center().y())
            room.setBottom(m_sideways->geometry().top() - 1);
        const QRect at(control->mapTo(page, QPoint(0, 0)), control->size());
        if (m_down) {
            const int by = shift(at.top(), at.bottom(), room.top(), room.bottom(), partly);
            if (by != 0) {
                const int fromTop = -m_container->y() + by;
                m_down->setValue(static_cast<int>(std::lround(pixelsToTwipsY(std::max(0, fromTop)))));
            }
        }
        if (m_sideways) {
            const int by = partly ? 0 : shift(at.left(), at.right(), room.left(), room.right(), false);
            if (by != 0)
                m_sideways->setValue(-m_container->x() + by);
        }
    }

private:
    QWidget* m_container;
    QPointer<QScrollBar> m_down;
    QPointer<QScrollBar> m_sideways;
};

// Watches every focus change of the program: a control that takes the focus other than by a click is
// brought into view, now and once more when the window has laid itself out (a window that has just opened
// gives the focus before its layout has run).
class FocusWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A press of Tab or Shift+Tab being handled: the focus it moves is the user's (Qt also moves the focus
        // on with the Tab reason when the focused control is hidden, as a page is when another one shows).
        if (event->type() == QEvent::KeyPress && !m_tabKey) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                m_tabKey = true;
                QTimer::singleShot(0, this, [this] { m_tabKey = false; });
            }
        }
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()
            && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
            auto* control = static_cast<QWidget*>(watched);
            // Tab and Shift+Tab pressed by the user show the control whole; the focus the program gives (a page
            // showing, a refused field's message) scrolls only up or down, and only to a control wholly out of
            // sight: a page is never scrolled sideways, away from its start, as it shows.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            const bool partly = !m_tabKey || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason);
            BringIntoView(control, partly);
            QTimer::singleShot(0, control, [control = QPointer<QWidget>(control), partly] {
                if (control && control->hasFocus())
                    BringIntoView(control, partly);
            });
        }
        return false;
    }

private:
    bool m_tabKey = false;
};

} // namespace

void BringIntoView(QWidget* control, bool partly)
{
    if (!control || !control->isVisible())
        return;
    // From the inside out: an inner area scrolls the control into its own view first, the outer ones then
    // show where it now is.
    for (QWidget* child = control; child && !child->isWindow(); child = child->parentWidget()) {
        if (auto* bars = dynamic_cast<ContainerBars*>(child->property(kBarsProperty).value<QObject*>()))
            bars->bringIntoView(control, partly);
        QWidget* viewport = child->parentWidget();
        auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
        if (area && area->viewport() == viewport && area->widget() == child)
            showInArea(area, control, partly);
    }
}

void KeepFocusInView()
{
    static QPointer<FocusWatch> watch;
    if (watch || !qApp)
        return;
    watch = new FocusWatch(qApp);
    qApp->installEventFilter(watch);
}

void ScrollsWithBars(QWidget* container, QScrollBar* down, QScrollBar* sideways)
{
    if (container && !container->property(kBarsProperty).value<QObject*>())
        container->setProperty(kBarsProperty, QVariant::fromValue<QObject*>(new ContainerBars(container, down, sideways)));
}

} // namespace qm
