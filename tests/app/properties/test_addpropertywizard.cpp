// The add-property wizard in a loaded main window: its steps and controls, the routing of a property and
// of another asset, the value question, and the hand-over to the register (a register whose Enter command
// records what reached its controls and adds a bare row), the chained agreement wizard and Finish.
#include "wizardfixture.h"

#include "controls/datepicker.h"
#include "controls/vbuflattextbutton.h"
#include "convert/conversions.h"
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "properties/frmuserassets.h"
#include "properties/frmwizardaddagreement.h"
#include "properties/frmwizardaddproperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

using namespace qm::properties::test;

namespace {

// The register with its real controls; its Enter records them and adds a property row with its current
// agreement (or nothing, when told to fail).
class RegisterStandIn : public frmUserAssets {
    Q_OBJECT
    Q_PROPERTY(int LastItemIDAdded MEMBER m_lastAdded)
public:
    // Q_INVOKABLE puts this in the meta-object, so it can be called by name, as LastItemIDAdded
    // can be read by name. The result of a run is read from that property, since nothing is
    // returned.
    Q_INVOKABLE void cmdEnter_Click(int Index)
    {
        Q_UNUSED(Index);
        // Start empty, so a second hand-over in the same test is not mixed with the entries of the
        // first.
        seen.clear();
        for (QWidget* c : FormControls(this)) {
            const QString name = c->objectName();
            // Controls that share a name are told apart by their Index property: the fifth
            // reminder box becomes "chkSetReminder(4)", while a control without an Index keeps its
            // bare name, such as "txtInputName". The tests look entries up by these keys.
            const QVariant index = c->property("Index");
            const QString key = index.isValid() ? QStringLiteral("%1(%2)").arg(name).arg(index.toInt()) : name;
            // Each kind of control is recorded as the value that matters for a record: an ISO date
            // or an empty string for a blank picker, the item data of a list instead of its
            // visible text, and 1 or 0 for a check box.
            if (auto* d = qobject_cast<QDateTimeEdit*>(c))
                seen[key] = qm::PickerHasDate(d) ? d->date().toString(Qt::ISODate) : QString();
            else if (auto* b = qobject_cast<QComboBox*>(c))
                seen[key] = QString::number(GetComboItemData(b));
            else if (auto* k = qobject_cast<QCheckBox*>(c))
                seen[key] = k->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            else {
                QString text;
                // A control for which ControlText reports no text gets no key at all.
                if (ControlText(c, text))
                    seen[key] = text;
            }
        }
        // Reset before the early return, so a failed run leaves 0 and not the ID of an earlier
        // property.
        m_lastAdded = 0;
        if (fail)
            return;
        // The name comes from what was just recorded, so the loop above has to run first. The
        // other entries can be checked in the seen map but not in the table, because only the name
        // and the active flag are written.
        gDBAccess->RunCommand(QStringLiteral("INSERT INTO tblProperties (PropertyName, Active) VALUES (?, 1)"), {seen.value("txtInputName")});
        QVariant id;
        // The highest PropertyID is taken as that of the row just inserted, which holds as long as
        // new IDs are given out in ascending order.
        gDBAccess->GetField(QStringLiteral("v"), id, QString(), QStringLiteral("SELECT Max(PropertyID) AS v FROM tblProperties"));
        // Filed = 0 marks the agreement as the current one. The chained agreement wizard fills in
        // such a row, so without this insert it would have nothing to write to.
        gDBAccess->RunCommand(QStringLiteral("INSERT INTO tblAgreements (PropertyID, Filed) VALUES (?, 0)"), {id});
        // The ID is published last, when both the property and its agreement are in the tables.
        m_lastAdded = id.toInt();
    }
    // Only logs the request in the shared call list; the Finish test then looks there for the new
    // ID together with the type PROP.
    void SetSelectedItem(int ItemID, const QString& ItemType) override
    {
        qm::shell::test::calls() << QStringLiteral("Register:SetSelectedItem(%1,%2)").arg(ItemID).arg(ItemType);
    }
    // What the last Enter found in the controls, by control key. It stays readable until the next
    // Enter.
    QHash<QString, QString> seen;
    // Set by a test before the hand-over to make Enter return after recording, with no row and no
    // ID.
    bool fail = false;
    // ID of the property added by the last Enter; 0 stands for none.
    int m_lastAdded = 0;
};

// Fixture that opens the wizard from the menu before each test, with RegisterStandIn in place of
// the real register. Tests set controls through ctl, move with runTo, and then compare what reg()
// recorded, what the tables hold and which dialogs and calls were logged.
class AddPropertyWizard : public WizardTest {
protected:
    void SetUp() override
    {
        pageMaker = [](const QString& key) -> SectionPage* {
            return key == QLatin1String("Properties and Assets") ? new RegisterStandIn : nullptr;
        };
        WizardTest::SetUp();
        // Inserted before the wizard opens, so the contact is in the table by the time the wizard
        // can read its lists.
        run(QStringLiteral("INSERT INTO tblContacts (ContactID, DisplayName) VALUES (9, 'Zoe Owner')"));
        w = fromMenu<frmWizardAddProperty>("mnuWizardsAddProperty", "frmWizardAddProperty");
        // A fatal failure in SetUp makes googletest skip the test body, which is why the tests use
        // w without checking it first.
        ASSERT_TRUE(w);
    }
    RegisterStandIn* reg() const { return qobject_cast<RegisterStandIn*>(window->UserForm(QStringLiteral("Properties and Assets"))); }
    // The search is confined to the wizard, because the register has controls of the same names,
    // such as txtInputName. An index of -1 asks for a control without one; a control of another
    // type than T gives null.
    template <typename T = QWidget> T* ctl(const char* name, int index = -1)
    {
        return qobject_cast<T*>(FindControl(QString::fromLatin1(name), w, index));
    }
    // Presses "Next >" until `stop` (or a step that does not move), filling what each step needs; returns the
    // steps seen.
    QList<int> runTo(int stop)
    {
        // The step it starts from is part of the result, so a run from 3 to 8 on the asset route
        // returns {3, 8}.
        QList<int> seen{w->CurrentStep()};
        // The wizard can close during a step, and w then turns null, so it is tested before each
        // use. If the wizard already stands on the stop step, nothing is pressed or filled.
        while (w && w->CurrentStep() != stop) {
            // Filled only when empty, so a name the test has entered itself is kept. The purchase
            // cost below follows the same rule.
            if (w->CurrentStep() == 2 && ctl<QLineEdit>("txtInputName")->text().isEmpty())
                ctl<QLineEdit>("txtInputName")->setText(QStringLiteral("51 The Avenue"));
            if (w->CurrentStep() == 8 && ctl<QLineEdit>("txtInputPurchaseCost")->text().isEmpty())
                ctl<QLineEdit>("txtInputPurchaseCost")->setText(QStringLiteral("150000"));
            const int before = w->CurrentStep();
            next(w);
            // A step that refuses to move would otherwise keep the loop running for good. The
            // refused step is not listed a second time.
            if (!w || w->CurrentStep() == before)
                break;
            seen << w->CurrentStep();
        }
        return seen;
    }
    // QPointer turns null once the form is deleted, which is how the tests see that the wizard has
    // really gone.
    QPointer<frmWizardAddProperty> w;
};

} // namespace

TEST_F(AddPropertyWizard, EveryStepHasItsCaptionAndControls)
{
    const QStringList captions{"Asset Type", "Asset sub-type", "Asset Name", "Acquisition", "Address details",
                               "Additional Property Details", "Due Dates", "Insurance Details", "Value & Appreciation Estimates",
                               "Income and Expenses", "Property Notes", "Ready To Add Property", "Tenancy Agreements", "Finished"};
    // Fatal, because the loop below asks for the captions of steps 0 to 13.
    ASSERT_EQ(w->StepCount(), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(w->StepCaption(i), captions.at(i));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Asset Type"));
    // One expected control. An index of -1 means it has none, and a maxLength of 0 means the
    // length is not checked.
    struct Row {
        int step;
        const char* name;
        int index;
        const char* tag;
        int maxLength;
    };
    const Row rows[] = {
        {0, "optInputBasicType", 1, "", 0}, {0, "optInputBasicType", 2, "", 0},
        {1, "cmbInputAssetType", -1, "DUMMY", 0},
        {2, "txtInputName", -1, "#TEXTINPUT", 50},
        {3, "txtInputAquisitionDate", -1, "DATEFIELD", 0}, {3, "cmbInputOwnerID", -1, "DUMMY", 0},
        {3, "cmbInputCurrency", -1, "DUMMY", 0}, {3, "lblCurrency", -1, "", 0},
        {4, "txtInputAddress1", -1, "TEXTINPUT", 50}, {4, "txtInputAddress2", -1, "TEXTINPUT", 50},
        {4, "txtInputCity", -1, "TEXTINPUT", 15}, {4, "txtInputCounty", -1, "TEXTINPUT", 15},
        {4, "txtInputPostcode", -1, "TEXTINPUT", 10}, {4, "cmbInputCountry", -1, "DUMMY", 0},
        {4, "lblCounty", -1, "", 0}, {4, "lblPostcode", -1, "", 0},
        {5, "cmbInputPropertyType", -1, "DUMMY", 0}, {5, "cmbInputHeatingType", -1, "DUMMY", 0},
        {5, "cmbInputCondition", -1, "DUMMY", 0}, {5, "cmbInputLeaseType", -1, "DUMMY", 0},
        {5, "txtInputRooms", -1, "INTEGERINPUT", 2}, {5, "chkInputGarden", -1, "CHKINPUT", 0},
        {6, "txtInputFireCompliantDate", -1, "DATEFIELD", 0}, {6, "txtInputGasCompliantDate", -1, "DATEFIELD", 0},
        {6, "txtInputElectricalCompliantDate", -1, "DATEFIELD", 0}, {6, "txtInputAvailableToRentFrom", -1, "DATEFIELD", 0},
        {6, "chkSetReminder", 0, "CHKINPUT", 0}, {6, "chkSetReminder", 3, "CHKINPUT", 0}, {6, "chkSkip", 0, "", 0},
        {7, "txtInputBuildingInsurance", -1, "TEXTINPUT", 50}, {7, "txtInputContentsInsurance", -1, "TEXTINPUT", 50},
        {7, "txtInputBuildingExpiryDate", -1, "DATEFIELD", 0}, {7, "txtInputContentsExpiryDate", -1, "DATEFIELD", 0},
        {7, "chkSetReminder", 4, "CHKINPUT", 0}, {7, "chkSetReminder", 5, "CHKINPUT", 0},
        {8, "txtInputPurchaseCost", -1, "#CURRENCYINPUT", 12}, {8, "txtInputCurrentValue", -1, "CURRENCYINPUT", 12},
        {8, "txtInputCashCost", -1, "CURRENCYINPUT", 30}, {8, "txtInputCapitalAppreciation", -1, "PERCENTINPUT", 7},
        {8, "txtInputIncomeAppreciation", -1, "PERCENTINPUT", 7},
        {9, "txtIncome", 0, "CURRENCYINPUT", 0}, {9, "txtIncome", 3, "CURRENCYINPUT", 0},
        {9, "txtCost", 0, "CURRENCYINPUT", 0}, {9, "txtCost", 3, "CURRENCYINPUT", 0},
        {9, "txtTotIncome", -1, "", 12}, {9, "txtTotCost", -1, "", 12},
        {9, "txtInputEstimatedIncome", -1, "DUMMY", 12}, {9, "txtInputEstimatedCosts", -1, "DUMMY", 12},
        {10, "txtInputNotes", -1, "TEXTINPUT", 0},
        {12, "optInputAgreements", 1, "", 0}, {12, "optInputAgreements", 2, "", 0},
        {13, "optInputRepeat", 1, "", 0}, {13, "optInputRepeat", 2, "", 0},
    };
    for (const Row& r : rows) {
        // Names the row in a failure message, for example "chkSetReminder(3)", since all rows
        // share the same checks.
        SCOPED_TRACE(QStringLiteral("%1(%2)").arg(QLatin1String(r.name)).arg(r.index).toStdString());
        QWidget* c = ctl(r.name, r.index);
        ASSERT_TRUE(c);
        // The control has to sit in the frame of its own step, not merely exist somewhere in the
        // wizard.
        EXPECT_EQ(ControlContainer(c), w->StepFrame(r.step));
        EXPECT_EQ(c->property("Tag").toString(), QString::fromLatin1(r.tag));
        if (auto* e = qobject_cast<QLineEdit*>(c); e && r.maxLength) {
            EXPECT_EQ(e->maxLength(), r.maxLength);
        }
    }
    // Defaults: today's acquisition, the due dates a year on, the growth rate, the lists' usual entries.
    EXPECT_EQ(qm::PickerDate(ctl<QDateTimeEdit>("txtInputAquisitionDate")), QDate(2024, 6, 10));
    EXPECT_EQ(qm::PickerDate(ctl<QDateTimeEdit>("txtInputFireCompliantDate")), QDate(2025, 6, 10));
    EXPECT_EQ(qm::PickerDate(ctl<QDateTimeEdit>("txtInputContentsExpiryDate")), QDate(2025, 6, 10));
    // Item data 2 is the starting choice because type 1, the property, is left out of this list;
    // the next check expects -1, not found, for it.
    EXPECT_EQ(GetComboItemData(ctl<QComboBox>("cmbInputAssetType")), 2);
    EXPECT_EQ(FindComboItemData(ctl<QComboBox>("cmbInputAssetType"), 1), -1) << "the property type is not an asset type";
    EXPECT_EQ(GetComboItemData(ctl<QComboBox>("cmbInputPropertyType")), 1);
    EXPECT_EQ(ctl<QLineEdit>("txtIncome", 2)->text(), QStringLiteral("0"));
    EXPECT_TRUE(ctl<QRadioButton>("optInputBasicType", 1)->isChecked());
    // While the wizard is open the main window is locked but the wizard itself must stay usable,
    // so both states are checked.
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(w->isEnabled());
    // The whole call list is compared: opening stops the task timer and logs nothing else.
    EXPECT_EQ(calls(), QStringList{"Tasks:TimerEnabled(0)"});
}

TEST_F(AddPropertyWizard, AnAssetAndAPropertyRunTheirOwnSteps)
{
    // The second argument is true for a property. Back from step 8 gives 3 for another asset,
    // which skips the steps from 4 to 7, and 7 for a property. Back from step 2 gives 1 or 0,
    // because a property never sees the sub-type step.
    EXPECT_EQ(qm::properties::AddPropertyPreviousStep(8, false), 3);
    EXPECT_EQ(qm::properties::AddPropertyPreviousStep(8, true), 7);
    EXPECT_EQ(qm::properties::AddPropertyPreviousStep(2, false), 1);
    EXPECT_EQ(qm::properties::AddPropertyPreviousStep(2, true), 0);

    // Chosen while still on step 0, since the route taken by "Next >" depends on it.
    ctl<QRadioButton>("optInputBasicType", 2)->setChecked(true);
    EXPECT_EQ(runTo(8), (QList<int>{0, 1, 2, 3, 8}));
    w->cmdNav_Click(WizardFrame::NavBack);
    EXPECT_EQ(w->CurrentStep(), 3);
    // Queued ahead of the run, because leaving step 8 with a blank current value asks a question.
    // 7 answers No and 6 answers Yes.
    dialogs->push(7);
    // Ticked although step 7 is not on this route, to show that the tick is not passed on.
    ctl<QCheckBox>("chkSetReminder", 4)->setChecked(true);
    // The list starts at 3 because Back was pressed before. Step 12 is missing, as tenancy
    // agreements belong to properties.
    EXPECT_EQ(runTo(13), (QList<int>{3, 8, 9, 10, 11, 13}));
    // Another asset's register takes no reminder, but its garden; its type by item data.
    EXPECT_EQ(reg()->seen.value("chkSetReminder(4)"), QStringLiteral("0"));
    EXPECT_EQ(reg()->seen.value("cmbInputAssetType"), QStringLiteral("2"));
    EXPECT_TRUE(reg()->seen.contains("chkInputGarden"));
    // The last step can only be finished: the record has been handed over by now, so neither going
    // back nor going on is offered.
    EXPECT_FALSE(w->NavButtonAt(WizardFrame::NavBack)->isEnabled());
    EXPECT_FALSE(w->NavButtonAt(WizardFrame::NavNext)->isEnabled());
    EXPECT_TRUE(w->NavButtonAt(WizardFrame::NavFinish)->isEnabled());
}

TEST_F(AddPropertyWizard, APropertyRunsEveryStepAndFinishShowsItSelected)
{
    // The second option goes from step 12 straight to 13 without opening the agreement wizard. It
    // can be set this early because the controls of later steps exist from the start.
    ctl<QRadioButton>("optInputAgreements", 2)->setChecked(true);
    dialogs->push(6);
    EXPECT_EQ(runTo(13), (QList<int>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    // Kept in a local, because w is null by the time the ID is compared.
    const int id = w->NewHoldingID();
    EXPECT_GT(id, 0);
    // Drops the calls logged so far, so those checked below come from Finish.
    calls().clear();
    w->cmdNav_Click(WizardFrame::NavFinish);
    // The form is deleted through a deferred event, which a test without a running event loop has
    // to deliver itself before w can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Properties and Assets"));
    EXPECT_TRUE(calls().contains(QStringLiteral("Register:SetSelectedItem(%1,PROP)").arg(id)));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(calls().contains(QStringLiteral("Tasks:TimerEnabled(1)")));
}

TEST_F(AddPropertyWizard, ABlankCurrentValueAsksAndYesTakesThePurchaseCost)
{
    // No comes first, then Yes, on the same wizard. The first pass walks from step 0 to 8; the
    // second already stands on 8 after Back, so runTo returns at once.
    for (int answer : {7, 6}) {
        runTo(8);
        // runTo stops on reaching step 8 without filling it, so the cost is entered here.
        ctl<QLineEdit>("txtInputPurchaseCost")->setText(QStringLiteral("150000"));
        // The first pass may leave text in the field, and the question is only expected for a
        // blank one.
        ctl<QLineEdit>("txtInputCurrentValue")->clear();
        dialogs->push(answer);
        next(w);
        EXPECT_EQ(w->CurrentStep(), 9);
        EXPECT_EQ(dialogs->last().title, QStringLiteral("Question"));
        EXPECT_EQ(dialogs->last().text, QStringLiteral("You have not entered a current valuation for this asset. The original cost will "
                                                       "be used as the current value.\n\nIs this OK?"));
        // No leaves the value as the form check left it (no value).
        EXPECT_EQ(StrToDbl(ctl<QLineEdit>("txtInputCurrentValue")->text()), answer == 6 ? 150000 : 0);
        w->cmdNav_Click(WizardFrame::NavBack);
    }
}

TEST_F(AddPropertyWizard, TheRegisterReceivesTheEntriesByNameAndItemData)
{
    // The register shows another holding's values; none of them reaches the new one.
    reg()->findChild<QLineEdit*>(QStringLiteral("txtInputDesiredRent"))->setText(QStringLiteral("900"));
    runTo(3);
    auto* owner = ctl<QComboBox>("cmbInputOwnerID");
    // The selection is cleared before typing, so the name is not tied to an entry of the list.
    // SetUp added only Zoe Owner, so this owner has to become a contact during the run.
    owner->setCurrentIndex(-1);
    owner->setEditText(QStringLiteral("Adam Able"));
    auto* currency = ctl<QComboBox>("cmbInputCurrency");
    currency->setCurrentIndex(FindComboItemData(currency, 68));
    runTo(4);
    // Entered in txtInputCounty but looked up below under the register's txtInputCountyUK, where
    // it arrives as 3 and not as the typed words.
    ctl<QLineEdit>("txtInputCounty")->setText(QStringLiteral("north west"));
    runTo(6);
    // Reminder 0 is ticked for a date that is blank and reminder 1 for one that keeps its default,
    // so the two results below can be told apart.
    qm::SetPickerDate(ctl<QDateTimeEdit>("txtInputFireCompliantDate"), QDate());
    ctl<QCheckBox>("chkSetReminder", 0)->setChecked(true);
    ctl<QCheckBox>("chkSetReminder", 1)->setChecked(true);
    runTo(9);
    // 6000 + 250 gives 6250, as the two amounts between them are still 0. The estimate shows the
    // plain number, the total the same sum formatted in currency 68.
    ctl<QLineEdit>("txtIncome", 0)->setText(QStringLiteral("6000"));
    ctl<QLineEdit>("txtIncome", 3)->setText(QStringLiteral("250"));
    EXPECT_EQ(ctl<QLineEdit>("txtInputEstimatedIncome")->text(), QStringLiteral("6250"));
    EXPECT_EQ(ctl<QLineEdit>("txtTotIncome")->text(), rates.FormatInCurrency(6250, 68, 0));
    // The hand-over has taken place by the time step 12 shows, so the register's record can be
    // read from here on.
    runTo(12);

    // Read from the table, because the ID of the added contact is not known beforehand.
    const QVariant contact = value(QStringLiteral("SELECT ContactID AS v FROM tblContacts WHERE DisplayName='Adam Able'"));
    ASSERT_TRUE(contact.isValid());
    const auto& seen = reg()->seen;
    EXPECT_EQ(seen.value("cmbInputOwnerID"), contact.toString()) << "a typed owner arrives as itself";
    EXPECT_EQ(seen.value("cmbInputCurrency"), QStringLiteral("68"));
    EXPECT_EQ(seen.value("cmbInputAssetType"), QStringLiteral("1"));
    EXPECT_EQ(seen.value("txtInputName"), QStringLiteral("51 The Avenue"));
    EXPECT_EQ(seen.value("txtInputCountyUK"), QStringLiteral("3")) << "the area typed picks its region";
    EXPECT_EQ(seen.value("txtInputFireCompliantDate"), QString());
    EXPECT_EQ(seen.value("chkSetReminder(0)"), QStringLiteral("0")) << "a blank date's reminder arrives unticked";
    EXPECT_EQ(seen.value("chkSetReminder(1)"), QStringLiteral("1"));
    EXPECT_EQ(seen.value("txtInputGasCompliantDate"), QStringLiteral("2025-06-10"));
    EXPECT_EQ(seen.value("txtInputAquisitionDate"), QStringLiteral("2024-06-10"));
    EXPECT_EQ(seen.value("txtInputPurchaseCost"), QStringLiteral("150000"));
    EXPECT_EQ(seen.value("txtIncome(0)"), QStringLiteral("6000"));
    EXPECT_EQ(seen.value("txtInputEstimatedIncome"), QStringLiteral("6250"));
    // The register showed 900 here before the run; the wizard has no such entry, so the field must
    // arrive empty.
    EXPECT_EQ(seen.value("txtInputDesiredRent"), QString());
}

TEST_F(AddPropertyWizard, SkippingTheDueDatesSendsFourEmptyUntickedDates)
{
    runTo(6);
    // Ticked before skipping, so the zeros expected at the end come from the skip and not from
    // boxes that were never ticked.
    for (int i = 0; i < 4; ++i)
        ctl<QCheckBox>("chkSetReminder", i)->setChecked(true);
    // click() also emits the clicked signal, as a user's click does; setChecked() would not.
    ctl<QCheckBox>("chkSkip", 0)->click();
    EXPECT_FALSE(ctl("txtInputGasCompliantDate")->isEnabled());
    dialogs->push(6);
    runTo(12);
    for (const char* name : {"txtInputFireCompliantDate", "txtInputGasCompliantDate", "txtInputElectricalCompliantDate",
                             "txtInputAvailableToRentFrom"})
        EXPECT_EQ(reg()->seen.value(QString::fromLatin1(name)), QString()) << name;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(reg()->seen.value(QStringLiteral("chkSetReminder(%1)").arg(i)), QStringLiteral("0"));
}

TEST_F(AddPropertyWizard, AHandOverWithoutAnIdShowsTheErrorAndCloses)
{
    // Enter then returns with LastItemIDAdded at 0, which the wizard has to take as a failed
    // hand-over.
    reg()->fail = true;
    dialogs->push(6);
    // The run ends early here: the wizard closes, so either w turns null or the step no longer
    // changes.
    runTo(12);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("There was a problem completing your request, and the wizard will now close. "
                                                   "Please contact support for further assistance."));
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(AddPropertyWizard, TheAgreementWizardRunsForTheNewPropertyWhileThisOneWaits)
{
    dialogs->push(6);
    runTo(12);
    const int id = w->NewHoldingID();
    bool ran = false;
    // Queued before "Next >", because that call does not return until the agreement wizard has
    // closed; the timer fires while it waits. The locals captured by reference live until then.
    QTimer::singleShot(0, [&] {
        auto* a = qobject_cast<frmWizardAddAgreement*>(window->NamedForm(QStringLiteral("frmWizardAddAgreement")));
        // A fatal check inside the lambda leaves only the lambda, so the test looks at the ran
        // flag afterwards.
        ASSERT_TRUE(a);
        ran = true;
        EXPECT_TRUE(a->Integrated());
        EXPECT_FALSE(w->isVisible());
        a->Form_Activate();
        // The property is passed in, so the choice of property on step 0 is left out.
        EXPECT_EQ(a->CurrentStep(), 1);
        a->cmdNav_Click(WizardFrame::NavNext);
        a->cmdNav_Click(WizardFrame::NavNext);
        ASSERT_EQ(a->CurrentStep(), 3);
        a->findChild<QLineEdit*>(QStringLiteral("txtInputRentalAmount"))->setText(QStringLiteral("700"));
        // Three presses lead from step 3 to 4, to the notes on 5, and then to the commit, since an
        // integrated run has no Finished step.
        for (int i = 0; i < 3; ++i)
            a->cmdNav_Click(WizardFrame::NavNext);
        // Still locked, because the property wizard behind it is open and gives the window back
        // itself.
        EXPECT_FALSE(window->isEnabled());
    });
    next(w);
    EXPECT_TRUE(ran);
    EXPECT_EQ(w->CurrentStep(), 13);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(value(QStringLiteral("SELECT RentalAmount AS v FROM tblAgreements WHERE PropertyID=?"), {id}).toDouble(), 700);
    // Monthly payments are preset, so 12 times 700 gives 8400. The bare row held no other income
    // to add.
    EXPECT_EQ(value(QStringLiteral("SELECT EstimatedIncome AS v FROM tblProperties WHERE PropertyID=?"), {id}).toDouble(), 8400);
}

TEST_F(AddPropertyWizard, EnterMoreRecordsStartsAgainFromDefaultsAndCancelWritesNothing)
{
    ctl<QRadioButton>("optInputAgreements", 2)->setChecked(true);
    dialogs->push(6);
    runTo(13);
    ctl<QRadioButton>("optInputRepeat", 2)->setChecked(true);
    w->cmdNav_Click(WizardFrame::NavFinish);
    // With the second repeat option Finish must keep the form, so w has to be alive here.
    ASSERT_TRUE(w);
    EXPECT_EQ(w->CurrentStep(), 0);
    EXPECT_EQ(w->NewHoldingID(), 0);
    EXPECT_TRUE(ctl<QLineEdit>("txtInputName")->text().isEmpty());
    EXPECT_EQ(ctl<QLineEdit>("txtIncome", 1)->text(), QStringLiteral("0")) << "as the wizard opens";
    EXPECT_TRUE(ctl<QRadioButton>("optInputRepeat", 1)->isChecked());
    EXPECT_EQ(ctl<QLineEdit>("txtInputEstimatedIncome")->text(), QStringLiteral("0"));
    EXPECT_FALSE(window->isEnabled());

    // Counted after the first property was added, so the comparison covers the cancelled run
    // alone.
    const int rows = value(QStringLiteral("SELECT Count(*) AS v FROM tblProperties")).toInt();
    // Stops at the notes, before the hand-over that takes place between steps 11 and 12.
    runTo(10);
    w->cmdNav_Click(WizardFrame::NavCancel);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) AS v FROM tblProperties")).toInt(), rows);
    EXPECT_TRUE(window->isEnabled());
}

#include "test_addpropertywizard.moc"
