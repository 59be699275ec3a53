// The program's version as the splash screen and the about box show it, and the product picture they carry.
#pragma once
#include <QPixmap>
#include <QString>

namespace qm::shell {

inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 0;

// "2.0.0": major, minor and revision.
QString versionNumberText();
// The product picture from the program folder's "images/product.png"; a null pixmap when it is missing.
QPixmap productPicture();
// Applies the look every small shell window shares: background &H00E7EFEF& and Tahoma 8.25.
void applyShellLook(QWidget* window);

} // namespace qm::shell
