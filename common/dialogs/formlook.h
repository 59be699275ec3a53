// The look every small window of the program shares: background &H00E7EFEF& and Tahoma 8.25.
#pragma once

class QWidget;

namespace qm {

void applyFormLook(QWidget* window);

} // namespace qm
