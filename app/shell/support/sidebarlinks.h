// The look of the side bars' text links: a link under the pointer is highlighted and underlined, the
// others show the normal link colour, and a disabled link keeps the disabled colour.
#pragma once
#include <QPoint>

class QLabel;

namespace qm::shell {

class NavBarForm;

// Link colours (&HBBGGRR numbers, as stored in the forms).
inline constexpr long kLinkColour = 15200239;        // &HE7EFEF
inline constexpr long kLinkHoverColour = 65535;      // &HFFFF
inline constexpr long kLinkDisabledColour = 14737632; // &HE0E0E0

// Turns a link on (any non-zero Enabled, -1 included) or off, with its colour.
void SetLinkEnabled(QLabel* Label, long Enabled);

// Turns action link Index of a side bar on or off; nothing happens without a side bar or such a link.
void SetActionLinkEnabled(NavBarForm* Bar, int Index, bool Enabled);

// Highlights the links of Form under the pointer and restores the others. The pointer is given in the side
// bar's own coordinates; the overload without it reads the pointer's position.
void HoverSideBarLinks(NavBarForm* Form, const QPoint& pointer);
void HoverSideBarLinks(NavBarForm* Form);

// The colour a link shows now, as an &HBBGGRR number.
long LinkColour(const QLabel* Label);

} // namespace qm::shell
