// Measures of rich-text documents: QTextDocument lays text out in screen pixels (fonts in points at the
// screen's resolution), rich-text files and the printer measure in twips. These convert between the two
// without rounding to whole pixels, so a measure read from a file is written back as it was.
#pragma once
#include "visual.h"

namespace qm {

inline double TwipsToDocumentX(double twips)
{
    return twips / pixelsToTwipsX(1);
}
inline double TwipsToDocumentY(double twips)
{
    return twips / pixelsToTwipsY(1);
}
inline double DocumentXToTwips(double pixels)
{
    return pixels * pixelsToTwipsX(1);
}
inline double DocumentYToTwips(double pixels)
{
    return pixels * pixelsToTwipsY(1);
}

} // namespace qm
