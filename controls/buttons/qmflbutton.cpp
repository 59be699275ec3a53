// Registers the stand-alone flat button under its class identifier when the library is loaded.
#include "qmflbutton.h"

#include "factory.h"

QM_REGISTER_COMPONENT("ctlQMFlButton.QMFlButton", QMFlButton)

QMFlButton::QMFlButton(QWidget* parent) : vbuFlatTextButton(parent)
{
    setObjectName(QStringLiteral("QMFlButton"));
}
