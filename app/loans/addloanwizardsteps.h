// The add-loan wizard's rules without widgets: the way from step to step, which association options a data
// file allows, and the carrying of the wizard's controls into the loans register's controls of the same names.
#pragma once
#include <QString>
#include <QStringList>
#include <array>

class QWidget;

namespace qm::loans {

// The options of step 1 ("Associate with:"), as the option array numbers them.
enum WizardAssociation { WizardProperty = 1, WizardAsset = 2, WizardPortfolio = 3, WizardNothing = 4 };

inline constexpr int kWizardSteps = 10;
inline constexpr int kLenderStep = 5;
inline constexpr int kFinancialStep = 7; // the amounts, the rate and the term
inline constexpr int kLastWizardStep = 9;

// The step Next leads to from `step` with `association` chosen on step 1.
int NextWizardStep(int step, int association);
// The step Back leads to: steps 2 to 5 go back to step 1.
int PreviousWizardStep(int step);

// Options 1 to 3 that have something to choose, and the option selected when the wizard opens: each empty
// list disables its option; "A property" stays selected unless it is disabled, and a disabled option hands the
// selection on to the next one that is not ("Nothing (no association)" when all three lists are empty).
struct AssociationOptions {
    std::array<bool, 5> enabled{false, true, true, true, true}; // by option number; [0] unused
    int selected = WizardProperty;
    bool nothingToAssociate = false; // all three lists are empty
};
AssociationOptions ChooseAssociationOptions(int properties, int assets, int portfolios);

// Carries every control of `wizard` whose "Tag" is not empty into the control of `target` with the same name
// (and, for a control array, the same "Index"): a date picker its date, a list the entry with the same item data (its position when it has none), a check
// box its state, any other control its text. A control that cannot take the value is passed over.
// `skip` names controls carried differently by the caller. Returns the number of controls carried.
int CarryTaggedControls(const QWidget* wizard, QWidget* target, const QStringList& skip = {});

} // namespace qm::loans
