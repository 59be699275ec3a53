// Centres newly shown windows over the main window (see windowplacer.h).
#include "windowplacer.h"

#include "controls/windowsize.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace qm::shell {

namespace {

class WindowPlacer : public QObject {
public:
    explicit WindowPlacer(QWidget* main)
        : QObject(main)
        , m_main(main)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event comes before the window appears on the desktop, so it opens in its place.
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || w == m_main || !m_main || !m_main->isVisible())
            return false;
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Window && type != Qt::Dialog)
            return false;
        // Never larger than the free area of the main window's screen, also when its own code placed it.
        const QScreen* screen = m_main->screen();
        if (screen)
            qm::FitInsideRoom(w, screen->availableGeometry());
        // A window placed by its own code (or already shown once) keeps its place, inside the screen.
        if (w->testAttribute(Qt::WA_Moved) || w->property(kPlaced).toBool()) {
            if (screen) {
                const QRect frame = w->frameGeometry();
                const QRect inside = qm::PlacedClientRect(frame.topLeft(), frame.size(), QMargins(), screen->availableGeometry(), QSize());
                if (inside.topLeft() != frame.topLeft())
                    w->move(inside.topLeft());
            }
            return false;
        }
        w->setProperty(kPlaced, true);
        qm::CentreOverMainWindow(w);
        return false;
    }

private:
    static constexpr const char* kPlaced = "qmPlacedOverMain";
    QPointer<QWidget> m_main;
};

} // namespace

void PlaceWindowsOver(QWidget* main)
{
    new WindowPlacer(main);
}

} // namespace qm::shell
