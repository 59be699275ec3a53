// Colour and twips conversions.
#include "visual.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

namespace qm {

QFont formFont(double points, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The lowest byte is red, so 0xE7EFEF gives red EF, green EF and blue E7. A top byte of 0x80 marks
// a system colour, whose lowest byte picks the palette entry; an index not listed gets the window
// colour.
QColor colorFromVb(long value)
{
    // Keeping 32 bits makes a negative number work whatever the width of long: -2147483633 becomes
    // 0x8000000F, the button face.
    const quint32 v = static_cast<quint32>(value);
    if ((v & 0xFF000000u) == 0x80000000u) {
        const QPalette pal = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
        switch (v & 0xFFu) {
        case 0x05: return pal.color(QPalette::Base);            // window background
        case 0x08: return pal.color(QPalette::Text);            // window text
        case 0x0D: return pal.color(QPalette::Highlight);       // highlight
        case 0x0E: return pal.color(QPalette::HighlightedText); // highlight text
        case 0x0F: return pal.color(QPalette::Button);          // button face
        case 0x10: return pal.color(QPalette::Dark);            // button shadow
        case 0x11: return pal.color(QPalette::Disabled, QPalette::Text);
        case 0x12: return pal.color(QPalette::ButtonText);
        case 0x14: return pal.color(QPalette::Light);
        case 0x18: return pal.color(QPalette::ToolTipBase);
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

// Alpha is dropped and the top byte stays 0, so a system colour passed through colorFromVb comes
// back as the plain colour it had at that moment.
long colorToVb(const QColor& color)
{
    return static_cast<long>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

namespace {
// Without a GUI application or a screen, 96 dots per inch is assumed, so the conversions also work
// in a console program.
double dpiX()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = app->primaryScreen())
            return s->logicalDotsPerInchX();
    return 96.0;
}
double dpiY()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = app->primaryScreen())
            return s->logicalDotsPerInchY();
    return 96.0;
}
} // namespace

// At 96 dots per inch a pixel is 15 twips: 100 twips make 6.67, rounded to 7 pixels, and 7 pixels
// convert back to 105 twips. A round trip can therefore shift a size slightly.
int twipsToPixelsX(double twips)
{
    return qRound(twips * dpiX() / 1440.0);
}

int twipsToPixelsY(double twips)
{
    return qRound(twips * dpiY() / 1440.0);
}

double pixelsToTwipsX(int pixels)
{
    return pixels * 1440.0 / dpiX();
}

double pixelsToTwipsY(int pixels)
{
    return pixels * 1440.0 / dpiY();
}

} // namespace qm
