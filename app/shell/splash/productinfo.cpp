// The program's version and product picture (see productinfo.h).
#include "splash/productinfo.h"

#include "qmglobal.h"
#include "dialogs/formlook.h"
#include "visual.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace qm::shell {

// Gives the splash screen and the about box their version text and picture, and gives the shell's
// small windows one common look by way of applyFormLook.
QString versionNumberText()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

QPixmap productPicture()
{
    return QPixmap(qm::programFolder() + QStringLiteral("/images/product.png"));
}

void applyShellLook(QWidget* window)
{
    qm::applyFormLook(window);
}

} // namespace qm::shell
