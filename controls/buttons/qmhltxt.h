// QMHLTxt: the text link as the stand-alone control library ctlQMHLTxt offers it to plug-ins and services;
// it is the program's own text link under the library's class name.
#pragma once
#include "controls/vbutranstextbox.h"

class QMHLTxt : public vbuTransTextBox {
    Q_OBJECT
public:
    explicit QMHLTxt(QWidget* parent = nullptr);
};
