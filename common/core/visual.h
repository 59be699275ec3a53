// Colours written &HBBGGRR (and &H800000xx system colours) and sizes in twips, converted for Qt.
#pragma once
#include <QColor>
#include <QFont>

namespace qm {

// A colour number as the forms write it: blue-green-red, or a system colour from the palette.
QColor colorFromVb(long value);
long colorToVb(const QColor& color);

// Twips (1440 to the inch) to pixels at the screen's resolution, and back.
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(int pixels);
double pixelsToTwipsY(int pixels);

// The forms' typeface, Tahoma, at a size in points.
QFont formFont(double points = 8.25, bool bold = false);

// The look of every form: background &H00E7EFEF&, flat-button hover &HB7D4E6, disabled caption &HE0E0E0.
inline constexpr long kFormBackColour = 0xE7EFEF;
inline constexpr long kHoverColour = 0xB7D4E6;
inline constexpr long kDisabledCaptionColour = 0xE0E0E0;

} // namespace qm
