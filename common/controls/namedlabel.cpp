// A named caption (see namedlabel.h).
#include "namedlabel.h"

#include <QLabel>

namespace qm {

QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text, bool wrap)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(wrap);
    return label;
}

} // namespace qm
