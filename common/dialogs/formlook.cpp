// The shared look of small windows (see formlook.h).
#include "dialogs/formlook.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

#include "visual.h"

namespace qm {

void applyFormLook(QWidget* window)
{
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, colorFromVb(kFormBackColour));
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    QFont font = qm::formFont();
    window->setFont(font);
}

} // namespace qm
