// The colour chooser (see colourdialog.h).
#include "colourdialog.h"

#include "dialogseam.h"

#include <QApplication>
#include <QColorDialog>

namespace qm {

// Asks the dialog seam for a colour first and opens the Qt chooser only when no answer comes back.
// Each path that ends without a valid colour returns false before colour is written.
bool ChooseColour(QWidget* parent, QColor& colour)
{
    DialogRequest req;
    req.kind = QStringLiteral("color-dialog");
    req.title = QStringLiteral("Color");
    req.defaultAnswer = colour;
    if (auto answer = DialogSeam::intercept(req)) {
        if (answer->cancelled)
            return false;
        const QVariant v = answer->value;
        // fromRgb ignores the alpha bits of a number, so 0x00FF0000 gives an opaque red.
        const QColor chosen = v.typeId() == QMetaType::QColor ? v.value<QColor>() : QColor::fromRgb(static_cast<QRgb>(v.toUInt()));
        if (!chosen.isValid())
            return false;
        colour = chosen;
        return true;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QColor chosen = QColorDialog::getColor(colour, parent);
    if (!chosen.isValid())
        return false;
    colour = chosen;
    return true;
}

} // namespace qm
