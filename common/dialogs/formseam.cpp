// Forms answered through the dialog seam (see formseam.h).
#include "dialogs/formseam.h"

#include "controls/vbuflattextbutton.h"

#include <QDialog>

namespace qm {

// Hands a live form to the dialog seam and lets each answer work on it until closed() reports the
// end. closed() is asked again after apply, because apply may itself have closed the form.
void AskFormUntilClosed(QDialog* form, DialogRequest request, const std::function<bool()>& closed,
                        const std::function<void(const QVariant&)>& apply, const std::function<void()>& cancel)
{
    if (request.kind.isEmpty())
        request.kind = form->objectName();
    if (request.title.isEmpty())
        request.title = form->windowTitle();
    request.extra.insert(QStringLiteral("form"), QVariant::fromValue<QObject*>(form));
    DialogSeam::askUntilDone(
        form, request,
        [&](const DialogAnswer& answer) {
            if (!closed())
                apply(answer.value);
            return closed();
        },
        [&] {
            if (!closed())
                cancel();
        });
}

bool PressFlatButton(QWidget* form, const QString& name)
{
    // findChild takes a null name as a match for any child of the type, so without this test the
    // first flat button found would be clicked.
    if (name.isEmpty())
        return false;
    auto* button = form->findChild<vbuFlatTextButton*>(name);
    if (!button)
        return false;
    emit button->Click();
    return true;
}

} // namespace qm
