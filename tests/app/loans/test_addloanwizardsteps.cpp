// The add-loan wizard's rules: the way through the steps, the association options a data file allows, and
// the carrying of tagged controls into the register's controls of the same names.
#include "qmtest.h"

#include "loans/addloanwizardsteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace qm::loans::test {
namespace {

// From step 1 the way splits: property to 2, asset to 3, portfolio to 4, and nothing straight to
// 5. The three branches meet again at 5, and from there it goes on one step at a time until 9,
// where Next stays put.
TEST(AddLoanWizardSteps, NextAndBackFollowTheAssociation)
{
    struct Case {
        int step, association, next;
    } cases[] = {{0, WizardProperty, 1}, {1, WizardProperty, 2}, {1, WizardAsset, 3}, {1, WizardPortfolio, 4},
                 {1, WizardNothing, 5},  {2, WizardProperty, 5}, {3, WizardAsset, 5},  {4, WizardPortfolio, 5},
                 {5, WizardProperty, 6}, {8, WizardProperty, 9}, {9, WizardProperty, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(NextWizardStep(c.step, c.association), c.next) << c.step << "/" << c.association;
    // Back from 2, 3, 4 or 5 leads to the choice in step 1. Step 5 does not return to the branch
    // it was reached by, since the function is given the step alone and not the association.
    for (int step = 2; step <= 5; ++step)
        EXPECT_EQ(PreviousWizardStep(step), 1) << step;
    EXPECT_EQ(PreviousWizardStep(6), 5);
    EXPECT_EQ(PreviousWizardStep(1), 0);
    // Back stops at the first step and does not go below 0.
    EXPECT_EQ(PreviousWizardStep(0), 0);
}

TEST(AddLoanWizardSteps, EmptyListsDisableTheirOptionsAndOnlyADisabledOptionLosesTheSelection)
{
    // The arguments are the numbers of properties, assets and portfolios, in that order.
    const AssociationOptions none = ChooseAssociationOptions(0, 0, 0);
    EXPECT_TRUE(none.nothingToAssociate);
    EXPECT_EQ(none.selected, WizardNothing);
    // Indices 1 to 3 are the options that need a holding. The option for no association needs none
    // and stays enabled.
    for (int o = 1; o <= 3; ++o)
        EXPECT_FALSE(none.enabled[o]) << o;
    EXPECT_TRUE(none.enabled[WizardNothing]);

    // The gap lies in the middle: with two properties and one portfolio, just the asset option is
    // switched off and the choice stays on the property.
    const AssociationOptions noAssets = ChooseAssociationOptions(2, 0, 1);
    EXPECT_FALSE(noAssets.nothingToAssociate);
    EXPECT_TRUE(noAssets.enabled[WizardProperty]);
    EXPECT_FALSE(noAssets.enabled[WizardAsset]);
    EXPECT_TRUE(noAssets.enabled[WizardPortfolio]);
    EXPECT_EQ(noAssets.selected, WizardProperty) << "an empty list further on leaves the property chosen";

    // {properties, assets, portfolios} -> the option chosen on opening.
    const struct {
        int counts[3];
        int selected;
    } cases[] = {
        {{1, 0, 0}, WizardProperty}, // one property typed through the getting-started chain: its mortgage is the property's
        {{3, 1, 1}, WizardProperty},  {{1, 1, 0}, WizardProperty}, {{0, 1, 1}, WizardAsset},
        {{0, 1, 0}, WizardAsset},     {{0, 0, 4}, WizardPortfolio}, {{0, 0, 0}, WizardNothing},
    };
    // The choice falls on the first list that is not empty, in the order property, asset,
    // portfolio: {0, 1, 1} gives the asset. With no holdings it falls on no association.
    for (const auto& c : cases) {
        const AssociationOptions o = ChooseAssociationOptions(c.counts[0], c.counts[1], c.counts[2]);
        EXPECT_EQ(o.selected, c.selected) << c.counts[0] << "," << c.counts[1] << "," << c.counts[2];
        EXPECT_TRUE(o.enabled[o.selected]) << "the chosen option can be chosen";
    }
}

TEST(AddLoanWizardSteps, TaggedControlsAreCarriedByNameAndKind)
{
    QWidget wizard, target;
    // Gives the control to its parent, which deletes it, so the test frees nothing itself. A null
    // tag leaves the property unset, which differs from setting an empty one.
    auto add = [](QWidget* parent, QWidget* w, const char* name, const char* tag) {
        w->setParent(parent);
        w->setObjectName(QLatin1String(name));
        if (tag)
            w->setProperty("Tag", QLatin1String(tag));
        return w;
    };
    auto* name = static_cast<QLineEdit*>(add(&wizard, new QLineEdit, "txtDisplayName", "#TEXTINPUT"));
    auto* notes = static_cast<QLineEdit*>(add(&wizard, new QLineEdit, "txtInputNotes", nullptr));
    auto* type = static_cast<QComboBox*>(add(&wizard, new QComboBox, "cmbInputLoanType", "DUMMY"));
    auto* start = static_cast<QDateEdit*>(add(&wizard, new QDateEdit, "txtInputStartDate", "DATEFIELD"));
    auto* term = static_cast<QLineEdit*>(add(&wizard, new QLineEdit, "txtInputTerm", "VALUEINPUT"));
    // Tagged but without a partner of the same name on the target, so it must be passed over and
    // not counted.
    add(&wizard, new QLineEdit, "txtOnlyHere", "TEXTINPUT");
    name->setText(QStringLiteral("Mortgage"));
    notes->setText(QStringLiteral("untagged"));
    type->addItems({QStringLiteral("A"), QStringLiteral("B")});
    type->setCurrentIndex(1);
    start->setDate(QDate(2025, 4, 1));
    term->setText(QStringLiteral("25"));

    auto* toName = static_cast<QLineEdit*>(add(&target, new QLineEdit, "txtDisplayName", nullptr));
    auto* toNotes = static_cast<QLineEdit*>(add(&target, new QLineEdit, "txtInputNotes", nullptr));
    auto* toType = static_cast<QComboBox*>(add(&target, new QComboBox, "cmbInputLoanType", nullptr));
    // The same entries as in the wizard's box, because the choice is checked by its index: 1 has
    // to exist here before it can be set.
    toType->addItems({QStringLiteral("A"), QStringLiteral("B")});
    auto* toStart = static_cast<QDateEdit*>(add(&target, new QDateEdit, "txtInputStartDate", nullptr));
    auto* toTerm = static_cast<QLineEdit*>(add(&target, new QLineEdit, "txtInputTerm", nullptr));

    // Three are carried: the name, the loan type and the start date. The notes have no tag, the
    // term is on the list of exceptions, and txtOnlyHere has no counterpart. The different tag
    // texts show that the value of the tag does not limit the carrying to one kind of control.
    EXPECT_EQ(CarryTaggedControls(&wizard, &target, {QStringLiteral("txtInputTerm")}), 3);
    EXPECT_EQ(toName->text(), QStringLiteral("Mortgage"));
    EXPECT_EQ(toNotes->text(), QString()) << "an untagged control stays";
    EXPECT_EQ(toType->currentIndex(), 1);
    EXPECT_EQ(toStart->date(), QDate(2025, 4, 1));
    EXPECT_EQ(toTerm->text(), QString()) << "carried by the caller";
}

} // namespace
} // namespace qm::loans::test
