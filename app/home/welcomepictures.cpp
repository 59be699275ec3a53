// Pictures of the welcome page and side bars (see welcomepictures.h).
#include "home/welcomepictures.h"

#include "visual.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace qm::home {

// Paints the welcome page's buttons and the globe into pixmaps while the program runs, so no image
// file is loaded. The button picture and the rectangle for its description each work out the same
// width, height and arrow diameter, d = h - 24. A page lays its own text over the picture by that
// rectangle, so a change to size or arrow in one function must be made in the other too.
QPixmap WelcomeButtonPicture(const QString& caption, bool highlighted)
{
    const int w = qm::twipsToPixelsX(7500);
    const int h = qm::twipsToPixelsY(1575);
    QPixmap pixmap(w, h);
    pixmap.fill(qm::colorFromVb(qm::kFormBackColour));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0, highlighted ? QColor(255, 236, 170) : QColor(236, 240, 248));
    fill.setColorAt(1, highlighted ? QColor(246, 196, 96) : QColor(196, 208, 228));
    QPainterPath frame;
    frame.addRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), 12, 12);
    p.fillPath(frame, fill);
    p.setPen(QPen(highlighted ? QColor(176, 112, 0) : QColor(96, 112, 144), 2));
    p.drawPath(frame);
    // A round arrow on the left, the caption beside it.
    const int d = h - 24;
    p.setBrush(highlighted ? QColor(128, 0, 0) : QColor(0, 0, 128));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(14, 12, d, d));
    p.setBrush(Qt::white);
    const QPointF c(14 + d / 2.0, 12 + d / 2.0);
    // The points are offsets from the disc's centre in fractions of d, so the arrow grows with the
    // button: d = 60 gives (-10, -15), (15, 0) and (-10, 15).
    const QPointF arrow[3] = {c + QPointF(-d / 6.0, -d / 4.0), c + QPointF(d / 4.0, 0), c + QPointF(-d / 6.0, d / 4.0)};
    p.drawPolygon(arrow, 3);
    QFont f = qm::formFont(14.25, true);
    p.setFont(f);
    p.setPen(highlighted ? QColor(128, 0, 0) : QColor(0, 0, 128));
    // The caption takes the upper half beside the arrow; the page writes the button's description under it.
    p.drawText(QRect(28 + d, 0, w - 40 - d, h / 2 + 4), Qt::AlignBottom | Qt::AlignLeft | Qt::TextWordWrap, caption);
    return pixmap;
}

QRect WelcomeButtonDescriptionArea()
{
    const int w = qm::twipsToPixelsX(7500);
    const int h = qm::twipsToPixelsY(1575);
    const int d = h - 24;
    // The caption's box ends at h / 2 + 4, so this starts 2 pixels below it. Taking h / 2 from h
    // keeps odd heights exact: h = 105 gives top 58 and height 41, ending 6 pixels above the edge.
    return QRect(28 + d, h / 2 + 6, w - 40 - d, h - h / 2 - 12);
}

QPixmap GlobePicture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 1, size - 2, size - 2);
    p.setBrush(QColor(70, 140, 220));
    p.setPen(QPen(QColor(20, 60, 120), 1));
    p.drawEllipse(r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(230, 240, 255), 1));
    p.drawEllipse(r.adjusted(size / 4.0, 0, -size / 4.0, 0));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    return pixmap;
}

} // namespace qm::home
