// Widgets printed as pictures (see widgetpicture.h).
#include "widgetpicture.h"

#include "printcanvas.h"
#include "visual.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace qm {

QSizeF PrintWidgetPicture(PrintCanvas& canvas, QWidget* widget, double x, double y)
{
    return PrintWidgetPicture(canvas, widget, x, y, QSizeF());
}

QSizeF PrintWidgetPicture(PrintCanvas& canvas, QWidget* widget, double x, double y, const QSizeF& fitTwips)
{
    if (!widget)
        return {};
    widget->ensurePolished();
    const QSize size = widget->size();
    if (size.isEmpty())
        return {};
    constexpr qreal kScale = 2.0;
    QPixmap picture(size * kScale);
    picture.setDevicePixelRatio(kScale);
    picture.fill(widget->palette().color(widget->backgroundRole()));
    // The widget paints itself into the picture: what covers it on screen does not matter.
    widget->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // From here on the picture is plain pixels, scaled onto the page's area as a whole.
    picture.setDevicePixelRatio(1.0);
    QSizeF twips(pixelsToTwipsX(size.width()), pixelsToTwipsY(size.height()));
    if (fitTwips.width() > 0 && fitTwips.height() > 0 &&
        (twips.width() > fitTwips.width() || twips.height() > fitTwips.height()))
        twips.scale(fitTwips, Qt::KeepAspectRatio);
    canvas.PaintPicture(picture, x, y, twips.width(), twips.height());
    return twips;
}

} // namespace qm
