// Pieces of the tenancy documents' controls (see documentcontrols.h).
#include "documentcontrols.h"

#include "controls/vbutranstextbox.h"
#include "dialogs/messagedialogs.h"
#include "visual.h"

#include <QWidget>

#include <algorithm>

namespace qm::documents {

// Shared helpers for the document controls: a caption-sized link, the report of a failed handler
// and the height rule. RunHandler passes caught errors to the report, which logs them before
// showing them.
vbuTransTextBox* DocumentLink(QWidget* parent, const QString& name, const QString& caption)
{
    auto* l = new vbuTransTextBox(parent);
    l->setObjectName(name);
    l->setCaption(caption);
    l->setBackColor(qm::kFormBackColour);
    l->setMinimumSize(l->fontMetrics().horizontalAdvance(caption) + 8, l->fontMetrics().height() + 2);
    return l;
}

void ReportHandlerFailure(QWidget* control, const QString& where, const qm::QmError& error)
{
    // With where "cmdSave_Click", the text begins "A problem occurred in cmdSave_Click in
    // control", followed by the control's object name.
    const QString text = QStringLiteral("A problem occurred in %1 in control %2: Error %3 (%4)")
                             .arg(where, control->objectName())
                             .arg(error.number())
                             .arg(error.description());
    LogError(error.number(), text);
    qm::MessageOK(QStringLiteral("A problem has occurred"), text);
}

void FollowHostHeight(QWidget* control)
{
    const QWidget* host = control->parentWidget();
    const int needed = control->minimumSizeHint().height();
    // The larger value wins: a host 400 pixels high and a need of 520 give 520, while a host of
    // 600 gives 600.
    const int h = std::max(host ? host->height() : control->height(), needed);
    if (h != control->height())
        control->resize(control->width(), h);
}

} // namespace qm::documents
