// Pieces the tenancy documents' controls share: the links used as buttons, event handlers that report their
// own failures, and the height that follows the report page.
#pragma once
#include "errorlog.h"

#include <QString>

class QWidget;
class vbuTransTextBox;

namespace qm::documents {

// A link of the form's look used as a button, named and captioned, never narrower than its caption.
vbuTransTextBox* DocumentLink(QWidget* parent, const QString& name, const QString& caption);

// Logs and shows a failure of an event handler ("A problem occurred in <where> in control <name>: ...").
void ReportHandlerFailure(QWidget* control, const QString& where, const qm::QmError& error);

// Runs an event handler; a failure is reported as every handler of the program reports its own.
template <typename Handler>
void RunHandler(QWidget* control, const QString& where, Handler&& handler)
{
    try {
        handler();
    } catch (const qm::QmError& e) {
        ReportHandlerFailure(control, where, e);
    }
}

// The control takes its host's height, or what its layout needs when that is more (the report page sets the
// width only).
void FollowHostHeight(QWidget* control);

} // namespace qm::documents
