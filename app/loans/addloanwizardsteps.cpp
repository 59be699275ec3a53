// The add-loan wizard's rules without widgets (see addloanwizardsteps.h).
#include "addloanwizardsteps.h"

#include "lists/controlroutines.h"

#include <algorithm>

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QStringList>
#include <QVariant>

namespace qm::loans {

// Decides the wizard's moves, its opening choice and the hand-over of its values, keeping no state
// between calls. From step 1 the association leads to step 2, 3 or 4, or straight to 5, where the
// branches meet again. The association options are chosen from the sizes of three lists.
// CarryTaggedControls then copies values from control to control, matching them by object name.
int NextWizardStep(int step, int association)
{
    switch (step) {
    case 1:
        switch (association) {
        case WizardPortfolio:
            return 4;
        case WizardAsset:
            return 3;
        case WizardProperty:
            return 2;
        default:
            return 5;
        }
    case 2:
    case 3:
    case 4:
        return 5;
    default:
        return std::min(step + 1, kLastWizardStep);
    }
}

int PreviousWizardStep(int step)
{
    // Step 5 goes to 1 as well, because the branch taken to reach it is not passed in.
    if (step >= 2 && step <= 5)
        return 1;
    return std::max(step - 1, 0);
}

AssociationOptions ChooseAssociationOptions(int properties, int assets, int portfolios)
{
    AssociationOptions o;
    // Slot 0 is padding, so that an option's number is also its index here.
    const int counts[4] = {0, properties, assets, portfolios};
    for (int option = WizardProperty; option <= WizardPortfolio; ++option)
        o.enabled[option] = counts[option] > 0;
    // The first option stays chosen while it can be; only a disabled option hands the choice on.
    o.selected = WizardNothing;
    // Counting down lets the lowest enabled option write last and win: with counts 0, 3 and 2 the
    // choice becomes 3, then 2.
    for (int option = WizardPortfolio; option >= WizardProperty; --option)
        if (o.enabled[option])
            o.selected = option;
    o.nothingToAssociate = properties <= 0 && assets <= 0 && portfolios <= 0;
    return o;
}

int CarryTaggedControls(const QWidget* wizard, QWidget* target, const QStringList& skip)
{
    int carried = 0;
    for (QWidget* from : FormControls(wizard)) {
        if (from->property("Tag").toString().isEmpty() || skip.contains(from->objectName()))
            continue;
        const QVariant index = from->property("Index");
        QWidget* to = FindControl(from->objectName(), target, index.isValid() ? index.toInt() : -1);
        if (!to)
            continue;
        // A control that cannot take the value is passed over; the others are still carried.
        if (auto* date = qobject_cast<QDateTimeEdit*>(from)) {
            if (auto* toDate = qobject_cast<QDateTimeEdit*>(to)) {
                toDate->setDate(date->date());
                ++carried;
            }
        } else if (from->objectName().startsWith(QLatin1String("cmb"))) {
            auto* list = qobject_cast<QComboBox*>(from);
            auto* toList = qobject_cast<QComboBox*>(to);
            if (list && toList) {
                // By item data, so a list whose entries lie in another order still gets the same record.
                const QVariant data = list->currentData();
                // findData gives -1 when the target has no such entry; its selection is then
                // cleared, and the control still counts as carried.
                toList->setCurrentIndex(list->currentIndex() < 0 ? -1
                                        : data.isValid()         ? toList->findData(data)
                                                                 : list->currentIndex());
                ++carried;
            }
        } else if (from->objectName().startsWith(QLatin1String("chk"))) {
            auto* box = qobject_cast<QAbstractButton*>(from);
            auto* toBox = qobject_cast<QAbstractButton*>(to);
            if (box && toBox && index == to->property("Index")) {
                // Reached only when both Index values agree, so a box never sets another member of
                // its array.
                toBox->setChecked(box->isChecked());
                ++carried;
            }
        } else {
            QString text;
            if (ControlText(from, text) && SetControlText(to, text))
                ++carried;
        }
    }
    return carried;
}

} // namespace qm::loans
