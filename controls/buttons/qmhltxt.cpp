// Registers the stand-alone text link under its class identifier when the library is loaded.
#include "qmhltxt.h"

#include "factory.h"

QM_REGISTER_COMPONENT("ctlQMHLTxt.QMHLTxt", QMHLTxt)

QMHLTxt::QMHLTxt(QWidget* parent) : vbuTransTextBox(parent)
{
    setObjectName(QStringLiteral("QMHLTxt"));
}
