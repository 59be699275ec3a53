// The colour chooser of the program, behind the dialog seam (kind "color-dialog"), so tests answer it and no
// unattended run blocks on it.
#pragma once
#include <QColor>

class QWidget;

namespace qm {

// Shows the chooser starting on `colour`; an accepted choice replaces `colour` and gives true, a cancel
// leaves it and gives false. The seam's answer is a QColor or an RGB number (0xRRGGBB).
bool ChooseColour(QWidget* parent, QColor& colour);

} // namespace qm
