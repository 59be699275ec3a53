// Forms that the dialog seam answers as a user would: the seam hands the real form over in the request's
// extra "form", and each answer works on it (presses a button, fills an input) until the form has closed.
#pragma once
#include "dialogseam.h"

#include <functional>

class QDialog;
class QWidget;

namespace qm {

// Asks `request` (its kind and title default to the form's object name and caption; extra "form" is added)
// until `closed` says the form has closed: each answer's value goes to `apply`, a cancelled answer to
// `cancel`, both only while the form is open. Without an answerer the form runs modally.
void AskFormUntilClosed(QDialog* form, DialogRequest request, const std::function<bool()>& closed,
                        const std::function<void(const QVariant&)>& apply, const std::function<void()>& cancel);

// Clicks the flat button (vbuFlatTextButton) called `name` on `form`; false when there is none. An empty name
// names no button.
bool PressFlatButton(QWidget* form, const QString& name);

} // namespace qm
