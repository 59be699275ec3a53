// The add-property wizard with the real register, transaction, task and contact pages: what its hand-over
// writes is what the register's own add writes, and nothing of the holding the register showed goes with it.
#include "registerfixture.h"

#include "controls/datepicker.h"
#include "properties/frmwizardaddproperty.h"
#include "wizard/wizardframe.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRadioButton>

using namespace qm::properties::test;

namespace {

// Walks the add-property wizard from the menu to Finish over the real register and compares the
// rows it leaves with what was typed. A first holding with a different currency, a rent and a
// scheduled item is selected beforehand, so a value carried over from the shown holding would be
// seen in the new one. The rows are checked before Finish, because the holding is already written
// by then; Finish only has to close the wizard and select it.
class AddPropertyIntoRegister : public RegisterTest {
protected:
    template <typename T = QWidget> T* wiz(const char* name, int index = -1)
    {
        return qobject_cast<T*>(FindControl(QString::fromLatin1(name), w, index));
    }
    void next() { w->cmdNav_Click(WizardFrame::NavNext); }
    QPointer<frmWizardAddProperty> w;
};

} // namespace

TEST_F(AddPropertyIntoRegister, ItsCommitGivesTheRowsOfTheRegistersAddAndFinishSelectsIt)
{
    // Another holding is shown, in US dollars, with a scheduled item on its account.
    const int other = addProperty(QStringLiteral("Mill Cottage"));
    ASSERT_GT(other, 0);
    const int otherAccount = scalar(QStringLiteral("SELECT TransactionAccountID FROM tblProperties WHERE PropertyID=?"), {other}).toInt();
    // The new property must show neither of these values: it is expected with currency 24 and a
    // rent of 0.
    run(QStringLiteral("UPDATE tblProperties SET Currency=68, DesiredRent=875 WHERE PropertyID=?"), {other});
    run(QStringLiteral("INSERT INTO tblScheduledItems (AccountID, Amount, Currency) VALUES (?, 50, 68)"), {otherAccount});
    page()->RefreshData();
    page()->SetSelectedItem(other, QStringLiteral("PROP"));
    // Read after the first property has taken its number, so this is the account the wizard's
    // property must get.
    const int account = nextAccount();

    window->MenuAction(QStringLiteral("mnuWizardsAddProperty"))->trigger();
    QCoreApplication::processEvents();
    w = qobject_cast<frmWizardAddProperty*>(window->NamedForm(QStringLiteral("frmWizardAddProperty")));
    ASSERT_TRUE(w);
    next();
    wiz<QLineEdit>("txtInputName")->setText(QStringLiteral("51 The Avenue"));
    next();
    qm::SetPickerDate(wiz<QDateTimeEdit>("txtInputAquisitionDate"), QDate(2024, 3, 1));
    auto* owner = wiz<QComboBox>("cmbInputOwnerID");
    // Clears the selection first, so the owner is only a typed name with no contact chosen from
    // the list.
    owner->setCurrentIndex(-1);
    owner->setEditText(QStringLiteral("Jane Doe"));
    while (w->CurrentStep() < 8)
        next();
    wiz<QLineEdit>("txtInputPurchaseCost")->setText(QStringLiteral("150000"));
    wiz<QLineEdit>("txtInputCashCost")->setText(QStringLiteral("20000"));
    dialogs->push(6);
    next();
    ASSERT_EQ(w->CurrentStep(), 9);
    next();
    next();
    next();
    ASSERT_EQ(w->CurrentStep(), 12);
    // The id is there at step 12, before Finish, so the rows can be read while the wizard is still
    // open.
    const int id = w->NewHoldingID();
    ASSERT_GT(id, 0);

    const QString prop = QStringLiteral("SELECT %1 FROM tblProperties WHERE PropertyID=?");
    EXPECT_EQ(scalar(prop.arg("PropertyName"), {id}).toString(), QStringLiteral("51 The Avenue"));
    EXPECT_EQ(scalar(prop.arg("PurchaseCost"), {id}).toDouble(), 150000);
    // No value was typed apart from the price, so the current value starts at the purchase cost.
    EXPECT_EQ(scalar(prop.arg("CurrentValue"), {id}).toDouble(), 150000);
    EXPECT_EQ(scalar(prop.arg("TransactionAccountID"), {id}).toInt(), account);
    EXPECT_EQ(scalar(prop.arg("Currency"), {id}).toInt(), 24);
    EXPECT_EQ(scalar(prop.arg("DesiredRent"), {id}).toDouble(), 0);
    // The typed owner has become a contact, and the property refers to it by id and not by name.
    const int jane = scalar(QStringLiteral("SELECT ContactID FROM tblContacts WHERE DisplayName='Jane Doe'")).toInt();
    EXPECT_GT(jane, 0);
    EXPECT_EQ(scalar(prop.arg("OwnerID"), {id}).toInt(), jane);
    const int agreement = scalar(prop.arg("AgreementID"), {id}).toInt();
    // The link runs both ways: the property names the agreement and the agreement names the
    // property.
    EXPECT_EQ(count(QStringLiteral("tblAgreements"), QStringLiteral("AgreementID=? AND PropertyID=? AND Filed=0"), {agreement, id}), 1);
    EXPECT_EQ(count(QStringLiteral("tblTransactions"), QStringLiteral("AccountID=? AND Type=6 AND Amount=150000"), {account}), 1);
    // The cash paid is dated with the acquisition, 1 March, and not with the clock's 1 April.
    EXPECT_EQ(count(QStringLiteral("tblTransactions"), QStringLiteral("AccountID=? AND Type=4 AND Amount=20000 AND TransactionDate=?"),
                    {account, ole(QDate(2024, 3, 1))}),
              1);
    EXPECT_EQ(count(QStringLiteral("tblScheduledItems"), QStringLiteral("Currency=68")), 1) << "no scheduled item changes currency";

    wiz<QRadioButton>("optInputAgreements", 2)->setChecked(true);
    next();
    ASSERT_EQ(w->CurrentStep(), 13);
    w->cmdNav_Click(WizardFrame::NavFinish);
    // Deferred deletes are not carried out by ordinary event processing at this level, so they are
    // sent explicitly; the QPointer then turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Properties and Assets"));
    // The register's key for a property is "P" followed by its id.
    EXPECT_EQ(page()->SelectedKey(), QStringLiteral("P%1").arg(id));
}
