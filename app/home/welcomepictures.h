// The pictures of the welcome page and of the welcome and home side bars, drawn by the program: the large
// picture buttons in their normal and highlighted states and the globe that marks a service on the Internet.
#pragma once
#include <QPixmap>
#include <QRect>
#include <QString>

namespace qm::home {

// A picture button of the welcome page, 7500 x 1575 twips, with its caption.
QPixmap WelcomeButtonPicture(const QString& caption, bool highlighted);
// Where on a welcome button picture its description goes: right of the arrow, under the caption.
QRect WelcomeButtonDescriptionArea();
// The globe beside an online link, `size` pixels square.
QPixmap GlobePicture(int size);

} // namespace qm::home
