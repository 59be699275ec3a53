// QMFlButton: the flat text button as the stand-alone control library ctlQMFlButton offers it to plug-ins and
// services. It is the program's own button; only its focus members are named SetFocusDisplay and
// GetFocusDisplay here.
#pragma once
#include "controls/vbuflattextbutton.h"

class QMFlButton : public vbuFlatTextButton {
    Q_OBJECT
public:
    explicit QMFlButton(QWidget* parent = nullptr);

    Q_INVOKABLE void SetFocusDisplay(bool focus) { vbuFlatTextButton::SetFocus(focus); }
    bool GetFocusDisplay() const { return vbuFlatTextButton::GetFocus(); }
};
