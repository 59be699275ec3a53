// The look of the section's small tool windows (the key list, the tenant property search, the revaluation
// box): a pale backdrop and, where the window has one, a heading of a title and a line under it.
#pragma once
#include <QString>

class QVBoxLayout;
class QWidget;

namespace qm::properties {

// The backdrop of a tool window (&H00E7EFEF&).
void PaintToolWindow(QWidget* window);
// Gives the window its vertical layout (margins 8, 6, 8, 6) headed by the title "lblTitle" (14.25 pt bold in
// &H00800000&) and the line under it; returns the layout for the rest of the window.
QVBoxLayout* AddToolWindowHeading(QWidget* window, const QString& title, const QString& intro);

} // namespace qm::properties
