// The scheduled-item dialog as a user fills it: the schedule page reached by its toolbar button, "Add new
// regular income" clicked, keys to the focused box and clicks on the controls. Return in an open list
// chooses the item; a typed payee completes; a typed new category is asked about before the item is stored
// and is what it stores.
#include "schedulefixture.h"
#include "userinput.h"

#include "controls/vbuflattextbutton.h"
#include "dialogs/entrykeys.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

using namespace qm::transactions;
using namespace qm::transactions::test;
using namespace qm::test;

namespace {

class TypedScheduleTest : public ScheduleWindowTest {
protected:
    void SetUp() override
    {
        ScheduleWindowTest::SetUp();
        load();
        ASSERT_TRUE(showActive(window.get()));
        ASSERT_TRUE(clickToolbarButton(window->Toolbar(), QStringLiteral("Contacts")));
        ASSERT_TRUE(clickToolbarButton(window->Toolbar(), QStringLiteral("Payments")));
        ASSERT_EQ(window->GetActiveUserForm(), QStringLiteral("Schedule"));
        dialogs->setHandler([this](const qm::DialogRequest& request) {
            qm::DialogAnswer answer;
            if (request.kind == QLatin1String("frmSchedInput")) {
                auto* form = window->findChild<QDialog*>(QStringLiteral("frmSchedInput"));
                EXPECT_TRUE(form && showActive(form));
                if (form && fill)
                    fill(form);
                if (form && form->isVisible()) // not closed by the test: cancelled
                    answer.cancelled = true;
                return answer;
            }
            if (request.title == QLatin1String("New category?")) {
                asked << request.title;
                storedWhenAsked << scalar(QStringLiteral("SELECT COUNT(*) FROM tblScheduledItems")).toInt();
            }
            answer.value = request.title == QLatin1String("New category?") ? QVariant(6) : request.defaultAnswer;
            return answer;
        });
    }

    // "Add new regular income" on the side bar, clicked; `fill` works the dialog.
    void addRegularIncome(std::function<void(QDialog*)> steps)
    {
        fill = std::move(steps);
        clickOn(window->NavBar(QStringLiteral("Schedule"))->lblSideBarActions().at(0));
    }
    template <typename T>
    static T* in(QDialog* form, const char* name)
    {
        return form->findChild<T*>(QLatin1String(name));
    }
    // The account, an amount and "No end date": what every new item needs besides payee and category.
    static void fillTheRest(QDialog* form)
    {
        // A click on a list that takes no typing opens it; the first entry is chosen with Return.
        clickInto(in<QComboBox>(form, "cmbAccountName"));
        ASSERT_TRUE(qm::KeyForOpenList(QApplication::focusWidget()));
        ASSERT_TRUE(chooseInOpenList(in<QComboBox>(form, "cmbAccountName"), QStringLiteral("Mill House")));
        EXPECT_EQ(in<QComboBox>(form, "cmbAccountName")->currentText(), QStringLiteral("Mill House"));
        clickOn(in<QLineEdit>(form, "txtInputAmount"));
        typeKeys(QStringLiteral("650"));
        clickOn(in<QWidget>(form, "chkRunForever"));
    }

    std::function<void(QDialog*)> fill;
    QStringList asked;
    QList<int> storedWhenAsked;
};

TEST_F(TypedScheduleTest, ReturnInAnOpenListChoosesTheItemAndATypedPayeeCompletes)
{
    bool stillOpen = false;
    QString chosen;
    addRegularIncome([&](QDialog* form) {
        auto* category = in<QComboBox>(form, "cmbInputCategory");
        clickInto(category);
        ASSERT_EQ(QApplication::focusWidget(), category);
        ASSERT_TRUE(openListAndChoose(category, QStringLiteral("Rent")));
        stillOpen = form->isVisible();
        chosen = category->currentText();
        clickInto(in<QComboBox>(form, "cmbInputCounterparty"));
        typeKeys(QStringLiteral("jo"));
        fillTheRest(form);
        clickOn(in<vbuFlatTextButton>(form, "cmdOK"));
    });
    EXPECT_TRUE(stillOpen) << "Return in the list did not press OK";
    EXPECT_EQ(chosen, QStringLiteral("Rent"));
    ExecOk(db, QStringLiteral("SELECT CategoryID, CounterpartyID, Amount, AccountID, Type FROM tblScheduledItems"));
    ASSERT_EQ(db.RecordSet()->RecordCount(), 1);
    EXPECT_EQ(db.RecordSet()->Fields(0).toInt(), 12); // Rent
    EXPECT_EQ(db.RecordSet()->Fields(1).toInt(), 5);  // Jo Tenant, completed from "jo"
    EXPECT_EQ(db.RecordSet()->Fields(2).toDouble(), 650);
    EXPECT_EQ(db.RecordSet()->Fields(4).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tblContacts")).toInt(), 1);
}

TEST_F(TypedScheduleTest, ATypedNewCategoryIsAskedAboutBeforeTheEnterKeyStoresTheItem)
{
    addRegularIncome([&](QDialog* form) {
        fillTheRest(form);
        clickInto(in<QComboBox>(form, "cmbInputCounterparty"));
        typeKeys(QStringLiteral("Jo"));
        clickInto(in<QComboBox>(form, "cmbInputCategory"));
        typeKeys(QStringLiteral("Garage rent"));
        pressKey(Qt::Key_Return); // Enter presses OK, after the box's own question
    });
    EXPECT_EQ(asked, QStringList{QStringLiteral("New category?")});
    EXPECT_EQ(storedWhenAsked, QList<int>{0});
    const int garage = scalar(QStringLiteral("SELECT CategoryID FROM tblCategory WHERE Display='Garage rent' AND CategoryType=2")).toInt();
    ASSERT_GT(garage, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CategoryID FROM tblScheduledItems")).toInt(), garage);
}

} // namespace
