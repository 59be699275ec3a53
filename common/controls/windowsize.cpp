// Window sizes from layouts (see windowsize.h).
#include "controls/windowsize.h"

#include "visual.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QRegularExpression>
#include <QMargins>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace qm {

void SizeWindowToLayout(QWidget* window, double designWidthTwips, double designHeightTwips)
{
    QSize size(twipsToPixelsX(designWidthTwips), twipsToPixelsY(designHeightTwips));
    if (QLayout* layout = window->layout()) {
        layout->setSizeConstraint(QLayout::SetMinimumSize);
        layout->activate();
        size = size.expandedTo(layout->totalMinimumSize());
        // Wrapped texts take more lines in a narrower window.
        if (layout->hasHeightForWidth())
            size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
    }
    window->resize(size);
}

namespace {

// Whether `rect` (in the parent's coordinates) lies inside the parent and clear of every other placed control;
// a control that lies under the whole of `w` (a backdrop, a cover) does not count.
bool roomFor(const QWidget* w, const QRect& rect, const QRect& room)
{
    const QWidget* parent = w->parentWidget();
    if (!parent || !room.contains(rect))
        return false;
    for (const QObject* o : parent->children()) {
        const auto* other = qobject_cast<const QWidget*>(o);
        if (!other || other == w || other->isWindow() || other->isHidden())
            continue;
        if (other->geometry().contains(w->geometry()))
            continue;
        if (other->geometry().intersects(rect))
            return false;
    }
    return true;
}

// Makes room on `w`'s row for it to grow right to `right` (parent coordinates): the controls after it on its
// row move right as far as they must to keep a gap of a few pixels, each one pushing the next; a control
// farther away stays. False (nothing moved) when one would leave the room.
bool pushRowRight(const QWidget* w, int right, const QRect& room)
{
    const QWidget* parent = w->parentWidget();
    const QRect own = w->geometry();
    QList<QWidget*> row;
    for (QObject* o : parent->children()) {
        auto* other = qobject_cast<QWidget*>(o);
        if (!other || other == w || other->isWindow() || other->isHidden() || other->geometry().contains(own))
            continue;
        const QRect g = other->geometry();
        if (g.top() > own.bottom() || g.bottom() < own.top())
            continue;
        if (g.left() <= own.right() && g.right() >= own.left())
            return false; // lies over the text's own place
        if (g.left() > own.right())
            row << other;
    }
    std::sort(row.begin(), row.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    constexpr int kGap = 4;
    QList<std::pair<QWidget*, int>> moves;
    int reach = right;
    for (QWidget* other : std::as_const(row)) {
        const int x = std::max(other->x(), reach + kGap + 1);
        const QRect moved(QPoint(x, other->y()), other->size());
        if (!room.contains(moved))
            return false;
        if (x != other->x())
            moves.append({other, x});
        reach = std::max(reach, moved.right());
    }
    for (const auto& [other, x] : moves)
        other->move(x, other->y());
    return true;
}

// Makes `w` `by` pixels taller: whatever lies below it in its parent moves down by as much, and a parent that no
// longer holds its controls grows, pushing down what lies below it in turn, up to `root`.
void pushDown(QWidget* w, int by, QWidget* root)
{
    QWidget* parent = w->parentWidget();
    const int bottom = w->geometry().bottom();
    int lowest = 0;
    for (QObject* o : parent->children()) {
        auto* other = qobject_cast<QWidget*>(o);
        if (!other || other == w || other->isWindow())
            continue;
        if (other->y() > bottom)
            other->move(other->x(), other->y() + by);
        if (!other->isHidden())
            lowest = std::max(lowest, other->geometry().bottom());
    }
    w->resize(w->width(), w->height() + by);
    lowest = std::max(lowest, w->geometry().bottom());
    if (lowest < parent->height())
        return;
    const int grow = lowest + 1 - parent->height() + 4;
    // A scrolled area grows itself (its scroll range follows); the root ends the push.
    if (parent->property("qmScrolledArea").toBool()) {
        parent->resize(parent->width(), parent->height() + grow);
        return;
    }
    if (parent != root && parent->parentWidget())
        pushDown(parent, grow, root);
}

// The room a placed text needs: its one line, or (wrapped) its lines at the width it has.
QSize oneLine(const QWidget* w, const QString& text)
{
    const int frame = w->width() - w->contentsRect().width();
    const QFontMetrics fm(w->font());
    const QSize line = fm.size(0, text);
    return {line.width() + frame + 1, std::max(w->height(), line.height())};
}

void fitText(QWidget* w, const QRect& room, QWidget* root)
{
    // Measured in the look it will be shown with.
    w->ensurePolished();
    QSize single;
    int wrappedHeight = 0;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().trimmed().isEmpty() || !label->pixmap().isNull() || label->textFormat() == Qt::RichText)
            return;
        single = oneLine(w, label->text());
        if (label->wordWrap()) {
            wrappedHeight = label->heightForWidth(w->width());
            int widestWord = 0;
            const QFontMetrics fm(w->font());
            for (const QString& word : label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                widestWord = std::max(widestWord, fm.horizontalAdvance(word));
            if (wrappedHeight <= w->height() && widestWord <= w->contentsRect().width())
                return;
        } else if (single.width() <= w->width()) {
            return;
        }
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        // Its width only: a box and its caption draw centred in whatever height it has.
        single = QSize(w->sizeHint().width(), w->height());
        if (single.width() <= w->width())
            return;
    } else {
        return;
    }
    // On one line, where the row has room, or where what follows on its row can move right by as much.
    const QRect wide(w->pos(), QSize(std::max(w->width(), single.width()), w->height()));
    if (single.height() <= w->height() && room.contains(wide) &&
        (roomFor(w, wide, room) || pushRowRight(w, wide.right(), room))) {
        w->setGeometry(wide);
        return;
    }
    if (wrappedHeight <= 0)
        return;
    auto* label = static_cast<QLabel*>(w);
    // Wrapped: wider up to the parent's edge, so that it takes no more lines than it has room for...
    const int edge = room.right() - w->x() - 8;
    for (int width = w->width() + 8; width <= edge; width += 8)
        if (label->heightForWidth(width) <= w->height()) {
            const QRect wider(w->pos(), QSize(width, w->height()));
            if (roomFor(w, wider, room))
                w->setGeometry(wider);
            return;
        }
    // ...or taller at its width, where the room below is free, else with what lies below moved down.
    const QRect tall(w->pos(), QSize(w->width(), wrappedHeight));
    if (roomFor(w, tall, room))
        w->setGeometry(tall);
    else
        pushDown(w, wrappedHeight - w->height(), root);
}

} // namespace

void FitPlacedTexts(QWidget* root)
{
    QList<QWidget*> parents{root};
    parents += root->findChildren<QWidget*>();
    for (QWidget* parent : std::as_const(parents)) {
        if (parent->layout())
            continue;
        // The part of the parent that its own parents (up to the root) leave in sight, in its coordinates.
        QRect room = parent->rect();
        QPoint offset;
        for (const QWidget* p = parent; p != root && p->parentWidget(); p = p->parentWidget()) {
            offset += p->pos();
            room &= p->parentWidget()->rect().translated(-offset);
        }
        // The root may be taller and wider than what holds it: it scrolls both ways.
        for (QObject* o : parent->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
                fitText(w, room, root);
    }
}

} // namespace qm

namespace qm {

void CentreOverMainWindow(QWidget* window)
{
    if (!window)
        return;
    const QWidget* main = nullptr;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != window && w->isVisible() && w->objectName() == QLatin1String("frmMain"))
            main = w;
    const QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen();
    if (screen)
        FitInsideRoom(window, screen->availableGeometry());
    QRect frame = window->frameGeometry();
    frame.moveCenter(main ? main->frameGeometry().center() : screen ? screen->availableGeometry().center() : frame.center());
    if (screen) {
        const QRect room = screen->availableGeometry();
        frame.moveLeft(std::max(room.left(), std::min(frame.left(), room.right() - frame.width() + 1)));
        frame.moveTop(std::max(room.top(), std::min(frame.top(), room.bottom() - frame.height() + 1)));
    }
    window->move(frame.topLeft());
}

} // namespace qm

namespace qm {

QRect PlacedClientRect(const QPoint& corner, const QSize& client, const QMargins& frame, const QRect& room, const QSize& least)
{
    const int across = frame.left() + frame.right();
    const int down = frame.top() + frame.bottom();
    QSize size = client;
    if (room.isValid()) {
        size.setWidth(std::max(std::min(size.width(), room.width() - across), least.width()));
        size.setHeight(std::max(std::min(size.height(), room.height() - down), least.height()));
    }
    QRect outer(corner, QSize(size.width() + across, size.height() + down));
    if (room.isValid()) {
        // The right and bottom edges first, then the top-left corner: a window larger than the room keeps its
        // title bar and its left edge in sight.
        outer.moveLeft(std::min(outer.left(), room.right() + 1 - outer.width()));
        outer.moveTop(std::min(outer.top(), room.bottom() + 1 - outer.height()));
        outer.moveLeft(std::max(outer.left(), room.left()));
        outer.moveTop(std::max(outer.top(), room.top()));
    }
    return QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), size);
}

void FitInsideRoom(QWidget* window, const QRect& room)
{
    if (!window || !room.isValid())
        return;
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const int across = frame.width() - inner.width();
    const int down = frame.height() - inner.height();
    const QSize fitted(std::max(std::min(inner.width(), room.width() - across), window->minimumWidth()),
                       std::max(std::min(inner.height(), room.height() - down), window->minimumHeight()));
    if (fitted != inner.size())
        window->resize(fitted);
}

bool TurnScrollBars(QWheelEvent* event, QScrollBar* vertical, QScrollBar* sideways)
{
    const bool across = std::abs(event->angleDelta().x()) > std::abs(event->angleDelta().y());
    QScrollBar* bar = across ? sideways : vertical;
    if (!bar || !bar->isVisible() || bar->maximum() <= bar->minimum())
        return false;
    QCoreApplication::sendEvent(bar, event);
    return true;
}

} // namespace qm
