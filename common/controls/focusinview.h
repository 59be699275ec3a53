// The control that takes the focus is in sight: a page or window taller or wider than the room it has
// scrolls whatever Tab, a window opening or a refused field's message puts the focus on into view, as a
// user reaching it by keys needs to see what he types.
#pragma once

class QScrollBar;
class QWidget;

namespace qm {

// Once for the program: from now on every focus change that the keyboard or the program makes scrolls the
// newly focused control into view in every scroll area around it, and in every container that its page
// moves with bars of its own (ScrollsWithBars). A click leaves the page where it is: what is clicked is in
// sight already.
void KeepFocusInView();

// Brings `control` into view in every scroll area and scrolled container around it. With `partly` (the focus
// the program gives, as a page shows) only up or down, and only a control wholly out of sight: a page scrolled
// sideways to a box at its right edge as it shows would hide its start.
void BringIntoView(QWidget* control, bool partly = false);

// `container` is moved inside its parent by the page's own bars: `down` counts twips from the top (the
// container at -twips), `sideways` pixels from the left; either may be null. The parent's room is its
// rectangle less the bars that show along its right and bottom edges.
void ScrollsWithBars(QWidget* container, QScrollBar* down, QScrollBar* sideways);

} // namespace qm
