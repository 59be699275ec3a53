// Rectangle shape and arrow pictures shared by the custom controls.
#include "controlparts.h"

#include "visual.h"

#include <QPainter>
#include <QPixmap>

namespace qm {

ShapeRect::ShapeRect(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeRect::setBackColor(int colour)
{
    if (m_backColor != colour) {
        m_backColor = colour;
        update();
    }
}

void ShapeRect::setBorderColor(int colour)
{
    if (m_borderColor != colour) {
        m_borderColor = colour;
        update();
    }
}

void ShapeRect::setBorderWidth(int width)
{
    if (m_borderWidth != width) {
        m_borderWidth = width;
        update();
    }
}

void ShapeRect::setOpaque(bool opaque)
{
    if (m_opaque != opaque) {
        m_opaque = opaque;
        update();
    }
}

void ShapeRect::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_opaque)
        p.fillRect(rect(), colorFromVb(m_backColor));
    const int w = qMax(0, m_borderWidth);
    if (w > 0) {
        const QColor border = colorFromVb(m_borderColor);
        const QRect r = rect();
        // The border lies inside the shape, so a wider border never spills over the neighbours.
        p.fillRect(QRect(r.left(), r.top(), r.width(), w), border);
        p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), border);
        p.fillRect(QRect(r.left(), r.top(), w, r.height()), border);
        p.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), border);
    }
}

QPixmap arrowPixmap(bool up, const QColor& colour)
{
    QImage img(7, 4, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int row = 0; row < 4; ++row) {
        // The widest row (7 pixels) is the base of the arrow.
        const int half = up ? row : 3 - row;
        for (int x = 3 - half; x <= 3 + half; ++x)
            img.setPixelColor(x, row, colour);
    }
    return QPixmap::fromImage(img);
}

} // namespace qm
