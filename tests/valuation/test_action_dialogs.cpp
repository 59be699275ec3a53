// The settings dialogs of the depreciation and revaluation actions: what a new action stores, what an edited
// one shows and keeps, the keys, the failure boxes, and every named control with its handler.
#include "valuationtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

#include "clsinvdep.h"
#include "clsreval.h"
#include "controls/vbuflattextbutton.h"
#include "frminputdep.h"
#include "frminputrev.h"
#include "lists/listroutines.h"

using qm::test::ValuationTest;

namespace {

// The clock is fixed at an afternoon hour, so a default start of "tomorrow at midnight"
// (kTomorrow) can be told apart from one that adds 24 hours, which would give 15:20 on 11 January.
const QDateTime kNow(QDate(2027, 1, 10), QTime(15, 20));
const QDateTime kTomorrow(QDate(2027, 1, 11), QTime(0, 0));

// Matches on the object name alone, hidden windows included, and returns null when no top-level
// widget carries it.
QWidget* openForm(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

class ActionDialogTest : public ValuationTest {
protected:
    // Alphabetical order and id order agree here, but the ids differ from the list positions:
    // Birch Lane is the second property with id 7, South the second portfolio with id 4. A test
    // that reads back 7 or 4 has therefore read the id and not an index.
    void SetUp() override
    {
        ValuationTest::SetUp();
        setNow(kNow);
        addProperty(5, QStringLiteral("Alder Road"), 1000, 1);
        addProperty(7, QStringLiteral("Birch Lane"), 1000, 1);
        addProperty(9, QStringLiteral("Cedar Close"), 1000, 1);
        addPortfolio(3, QStringLiteral("North"));
        addPortfolio(4, QStringLiteral("South"));
    }
    // Runs DisplayInput of the depreciation (TaskType 1) or revaluation class.
    int display(int taskType, int id)
    {
        // The action object lives for one call, so whatever a reopened dialog shows has come back
        // through tblAutoTasks. Any taskType other than 1 goes to the revaluation class.
        if (taskType == 1) {
            clsInvDep dep;
            dep.setDBAccess(&db);
            const int result = dep.DisplayInput(id);
            EXPECT_EQ(dep.DBAccess(), &db);
            return result;
        }
        clsReval reval;
        reval.setDBAccess(&db);
        return reval.DisplayInput(id);
    }
    // Gives the stored action as field name to value. An id without a row yields an empty map, in
    // which a lookup converts to 0 or an empty string.
    QVariantMap row(int id)
    {
        QVariantMap m;
        EXPECT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblAutoTasks WHERE AutoTaskID=?"), {id}), 0);
        clsRecordset* rs = db.RecordSet();
        if (rs->Eof())
            return m;
        // Copying the fields lets a test keep one row's values while further commands run on the
        // same db.
        for (int i = 0; i < rs->FieldCount(); ++i)
            m.insert(rs->FieldName(i), rs->Fields(i));
        return m;
    }
    // Takes the highest id as the action just inserted. On an empty table MAX gives NULL, which
    // reads as 0.
    int lastId() { return scalar(QStringLiteral("SELECT MAX(AutoTaskID) FROM tblAutoTasks")).toInt(); }
    // Answers the next dialog by working the open form, then with OK (unless the form was closed meanwhile).
    void answerWith(const std::function<void(QWidget*)>& work, const QVariantMap& values = {})
    {
        // The handler holds copies of work and values, but the callers' lambdas capture their
        // locals by reference, so display must run while those locals still exist.
        dialogs->setHandler([work, values](const qm::DialogRequest& request) {
            qm::DialogAnswer answer;
            answer.value = values;
            // The request's kind doubles as the form's object name. If no such form is open, work
            // is skipped and the answer is still returned, leaving the caller's locals at their
            // initial values.
            if (QWidget* form = openForm(request.kind))
                work(form);
            return answer;
        });
    }
};

// Both the name and the type T must match. EXPECT is used because ASSERT needs a function
// returning void; on a mismatch the failure names the control and null is returned.
template <typename T> T* child(QWidget* form, const char* name)
{
    T* w = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

} // namespace

TEST_F(ActionDialogTest, NewActionsStoreTheirDefaults)
{
    // The answer is queued before display, which needs it while it runs. An empty map changes no
    // control, so the row stored for id 0, a new action, holds the form's own defaults.
    dialogs->push(QVariantMap());
    ASSERT_EQ(display(1, 0), 0);
    QVariantMap dep = row(lastId());
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("frmInputDep"));
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Depreciate Inventory Task"));
    EXPECT_EQ(dep.value("TaskType").toInt(), 1);
    EXPECT_EQ(dep.value("Param1").toDouble(), 0);
    EXPECT_EQ(dep.value("Param2").toDouble(), 0);
    EXPECT_EQ(dep.value("Param3").toInt(), 1); // the first depreciation type
    EXPECT_EQ(dep.value("Param4").toInt(), 0);
    // Depreciation marks "all properties" with -1, whereas revaluation marks "all portfolios" with
    // 0 in Param2.
    EXPECT_EQ(dep.value("Param5").toInt(), -1);
    EXPECT_EQ(qm::fromOleDate(dep.value("NextRunDate").toDouble()), kTomorrow);
    EXPECT_EQ(dep.value("Frequency").toInt(), 12);
    EXPECT_EQ(dep.value("Active").toInt(), 1);

    dialogs->push(QVariantMap());
    ASSERT_EQ(display(2, 0), 0);
    QVariantMap rev = row(lastId());
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Revalue Properties & Assets Task"));
    EXPECT_EQ(rev.value("TaskType").toInt(), 2);
    EXPECT_EQ(rev.value("Param1").toDouble(), 0);
    EXPECT_EQ(rev.value("Param2").toInt(), 0);
    EXPECT_EQ(qm::fromOleDate(rev.value("NextRunDate").toDouble()), kTomorrow);
    EXPECT_EQ(rev.value("Frequency").toInt(), 12);
    EXPECT_EQ(rev.value("Active").toInt(), 1);
}

TEST_F(ActionDialogTest, DepreciationSettingsReopenAsStoredAndKeepTheDueTime)
{
    // The answer's keys are control names. The rate is typed as a percentage and stored as a
    // fraction: 12.5 becomes 0.125 in Param1. Unticking the "all" box lets property 7 reach
    // Param5.
    dialogs->push(QVariantMap{{"txtInputDepreciator", "12.5"},
                              {"chkOverrideDefaults", true},
                              {"cmbInputDepreciationType", 2},
                              {"chkApplyToAllProperties", false},
                              {"cmbInputProperty", 7},
                              {"txtNotes", "Kitchen"}});
    ASSERT_EQ(display(1, 0), 0);
    const int id = lastId();
    QVariantMap stored = row(id);
    EXPECT_DOUBLE_EQ(stored.value("Param1").toDouble(), 0.125);
    EXPECT_EQ(stored.value("Param3").toInt(), 2);
    EXPECT_EQ(stored.value("Param4").toInt(), 1);
    EXPECT_EQ(stored.value("Param5").toInt(), 7);

    // Differs from the default start in both date and time of day, so an update that reset the due
    // time or cut it to midnight would fail the comparison below.
    const QDateTime due(QDate(2027, 3, 3), QTime(10, 0));
    exec(QStringLiteral("UPDATE tblAutoTasks SET NextRunDate=? WHERE AutoTaskID=?"), {due, id});
    QString rate, notes, okText;
    // These start out opposite to the expected values, so the checks fail if the lambda never ran.
    bool allTicked = true, listEnabled = false;
    int property = 0;
    answerWith([&](QWidget* form) {
        rate = child<QLineEdit>(form, "txtInputDepreciator")->text();
        notes = child<QLineEdit>(form, "txtNotes")->text();
        allTicked = child<QCheckBox>(form, "chkApplyToAllProperties")->isChecked();
        listEnabled = child<QComboBox>(form, "cmbInputProperty")->isEnabled();
        property = GetComboItemData(child<QComboBox>(form, "cmbInputProperty"));
        okText = child<vbuFlatTextButton>(form, "cmdOK")->ButtonText();
    });
    ASSERT_EQ(display(1, id), 0);
    EXPECT_EQ(rate, QStringLiteral("12.5"));
    EXPECT_EQ(notes, QStringLiteral("Kitchen"));
    EXPECT_FALSE(allTicked);
    EXPECT_TRUE(listEnabled);
    EXPECT_EQ(property, 7);
    EXPECT_EQ(okText, QStringLiteral("Update"));
    // OK was given with no changes, so the row must survive a load and save unaltered, including
    // the conversion from 0.125 to "12.5" and back.
    stored = row(id);
    EXPECT_EQ(qm::fromOleDate(stored.value("NextRunDate").toDouble()), due);
    EXPECT_EQ(stored.value("Param5").toInt(), 7);
    EXPECT_DOUBLE_EQ(stored.value("Param1").toDouble(), 0.125);

    // The yearly amount of rule 3.
    dialogs->setHandler({});
    // The amount is stored in Param2 as typed, 120, without the division by 100 that the rate
    // gets.
    dialogs->push(QVariantMap{{"chkOverrideDefaults", true}, {"cmbInputDepreciationType", 3}, {"txtInputUsefulLife", "120"}});
    ASSERT_EQ(display(1, id), 0);
    EXPECT_DOUBLE_EQ(row(id).value("Param2").toDouble(), 120);
    EXPECT_EQ(row(id).value("Param3").toInt(), 3);
}

TEST_F(ActionDialogTest, RevaluationSettingsReopenAsStored)
{
    // A fall in value is entered as a negative percentage: -2.5 is stored as -0.025.
    dialogs->push(QVariantMap{{"txtInputDepreciator", "-2.5"}, {"chkApplyToAllPortfolios", false}, {"cmbInputPortfolio", 4}});
    ASSERT_EQ(display(2, 0), 0);
    const int id = lastId();
    EXPECT_DOUBLE_EQ(row(id).value("Param1").toDouble(), -0.025);
    EXPECT_EQ(row(id).value("Param2").toInt(), 4);

    QString change;
    bool allTicked = true;
    int portfolio = 0;
    // The lambda reads the controls before the answer's values are handed back, so it sees the
    // stored portfolio 4 although the same answer then ticks the "all" box.
    answerWith([&](QWidget* form) {
        change = child<QLineEdit>(form, "txtInputDepreciator")->text();
        allTicked = child<QCheckBox>(form, "chkApplyToAllPortfolios")->isChecked();
        portfolio = GetComboItemData(child<QComboBox>(form, "cmbInputPortfolio"));
    }, QVariantMap{{"chkApplyToAllPortfolios", true}});
    ASSERT_EQ(display(2, id), 0);
    EXPECT_EQ(change, QStringLiteral("-2.5"));
    EXPECT_FALSE(allTicked);
    EXPECT_EQ(portfolio, 4);
    EXPECT_EQ(row(id).value("Param2").toInt(), 0); // all portfolios now
}

TEST_F(ActionDialogTest, KeysCancelOrSave)
{
    struct Case {
        const char* name;
        QList<int> keys; // 0 closes the window
        bool saved;
    };
    // The expected results treat OK as the starting choice: one Tab or Right moves to Cancel, and
    // a second Tab returns to OK. The closing key comes last in each list, so nothing is sent to a
    // form already closed.
    const Case cases[] = {
        {"Enter saves", {Qt::Key_Return}, true},
        {"Tab, Enter cancels", {Qt::Key_Tab, Qt::Key_Return}, false},
        {"Tab, Tab, Enter saves", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, true},
        {"Right, Enter cancels", {Qt::Key_Right, Qt::Key_Return}, false},
        {"Esc cancels", {Qt::Key_Escape}, false},
        {"the close box cancels", {0}, false},
    };
    for (int taskType : {1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (taskType == 1 ? " (depreciation)" : " (revaluation)"));
            // Emptying the table makes the row count below speak for this case alone: 1 if saved,
            // 0 if cancelled.
            exec(QStringLiteral("DELETE FROM tblAutoTasks"));
            answerWith([&](QWidget* form) {
                for (int key : c.keys) {
                    if (key == 0)
                        form->close();
                    else
                        QTest::keyClick(form, Qt::Key(key));
                }
            });
            // Cancelling returns 0 just as saving does; the row count is what tells them apart.
            EXPECT_EQ(display(taskType, 0), 0);
            EXPECT_EQ(rowCount(QStringLiteral("tblAutoTasks")), c.saved ? 1 : 0);
        }
    }
}

TEST_F(ActionDialogTest, AMissingActionReportsLoadAndSaveFailures)
{
    for (int taskType : {1, 2}) {
        dialogs->setHandler({});
        // Three answers are queued in the order the boxes appear, because a failed load still
        // opens the settings dialog and its OK then leads to a failed save.
        dialogs->push(1);            // the load failure box
        dialogs->push(QVariantMap()); // OK
        dialogs->push(1);            // the save failure box
        EXPECT_EQ(display(taskType, 99), 6);
        const auto requests = dialogs->requests();
        ASSERT_GE(requests.size(), 3);
        // Counting back from the end keeps the indexes right in the second round, when requests
        // from the first may still be in the list.
        const auto load = requests[requests.size() - 3];
        const auto save = requests[requests.size() - 1];
        EXPECT_EQ(load.title, QStringLiteral("Problem"));
        EXPECT_TRUE(load.text.startsWith(
            QStringLiteral("There was a problem retrieving the information for automated task id 99. The error reported was: ")))
            << load.text.toStdString();
        EXPECT_EQ(save.title, QStringLiteral("Problem"));
        EXPECT_TRUE(save.text.startsWith(QStringLiteral("There was a problem saving automated task id 99. The error reported was: ")))
            << save.text.toStdString();
    }
    // Saving an unknown id must not insert a new action in its place.
    EXPECT_EQ(rowCount(QStringLiteral("tblAutoTasks")), 0);
}

TEST_F(ActionDialogTest, DepreciationDialogControlsAndHandlers)
{
    // The form is used directly, without the action class or a dialog answer. It needs its data
    // access before RefreshDropdowns can fill the lists.
    frmInputDep form;
    form.setMvarDBAccess(&db);
    form.RefreshDropdowns();
    for (const char* name : {"fraItems", "fraWhen", "cmbInputProperty", "chkApplyToAllProperties", "chkOverrideDefaults",
                             "cmbInputDepreciationType", "lblDepreciationPercent", "txtInputDepreciator", "lblPerYear",
                             "lblUsefulLife", "txtInputUsefulLife", "lblYears", "cmbInputFrequency", "dtFirstRun", "txtNotes",
                             "chkActive", "cmdOK", "cmdCancel"})
        EXPECT_NE(form.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    auto* property = child<QComboBox>(&form, "cmbInputProperty");
    EXPECT_EQ(GetComboItemData(property), 7); // the second by name
    EXPECT_FALSE(property->isEnabled());
    child<QCheckBox>(&form, "chkApplyToAllProperties")->setChecked(false);
    EXPECT_TRUE(property->isEnabled());

    auto* depreciator = child<QLineEdit>(&form, "txtInputDepreciator");
    auto* amount = child<QLineEdit>(&form, "txtInputUsefulLife");
    EXPECT_FALSE(depreciator->isEnabled());
    child<QCheckBox>(&form, "chkOverrideDefaults")->setChecked(true);
    EXPECT_TRUE(depreciator->isEnabled() && amount->isEnabled() && child<QComboBox>(&form, "cmbInputDepreciationType")->isEnabled());

    auto* type = child<QComboBox>(&form, "cmbInputDepreciationType");
    // Pairs a depreciation type with the input it shows: 2 the rate, 3 the yearly amount, 1
    // neither. Type 1 comes last to prove that inputs shown earlier are hidden again.
    const struct {
        int code;
        bool rate, amount;
    } shown[] = {{2, true, false}, {3, false, true}, {1, false, false}};
    for (const auto& s : shown) {
        type->setCurrentIndex(FindComboItemData(type, s.code));
        // The form is never shown, so isVisible would be false throughout; isHidden reports
        // whether the control itself was hidden.
        EXPECT_EQ(!depreciator->isHidden(), s.rate) << s.code;
        EXPECT_EQ(!child<QWidget>(&form, "lblPerYear")->isHidden(), s.rate) << s.code;
        EXPECT_EQ(!amount->isHidden(), s.amount) << s.code;
        EXPECT_EQ(!child<QWidget>(&form, "lblYears")->isHidden(), s.amount) << s.code;
    }
    EXPECT_EQ(GetComboItemData(child<QComboBox>(&form, "cmbInputFrequency")), 12);
    EXPECT_EQ(child<QDateTimeEdit>(&form, "dtFirstRun")->dateTime(), kTomorrow);

    // Emitting the signal runs the connected handler without a visible button to click.
    emit form.cmdCancel()->Click();
    EXPECT_TRUE(form.UserCancel());
}

TEST_F(ActionDialogTest, RevaluationDialogControlsAndHandlers)
{
    frmInputRev form;
    form.setMvarDBAccess(&db);
    form.RefreshDropdowns();
    for (const char* name : {"fraItems", "fraWhen", "cmbInputPortfolio", "chkApplyToAllPortfolios", "txtInputDepreciator",
                             "cmbInputFrequency", "dtFirstRun", "txtNotes", "chkActive", "cmdOK", "cmdCancel"})
        EXPECT_NE(form.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    auto* portfolio = child<QComboBox>(&form, "cmbInputPortfolio");
    EXPECT_EQ(GetComboItemData(portfolio), 4); // the second by name
    EXPECT_FALSE(portfolio->isEnabled());
    child<QCheckBox>(&form, "chkApplyToAllPortfolios")->setChecked(false);
    EXPECT_TRUE(portfolio->isEnabled());
    // Unlike the depreciation rate, this box is enabled from the start, with no override to tick
    // first.
    EXPECT_TRUE(child<QLineEdit>(&form, "txtInputDepreciator")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(&form, "txtInputDepreciator")->maxLength(), 10);

    // Both handlers run on one form, so Cancel has to set the flag that OK left clear.
    emit form.cmdOK()->Click();
    EXPECT_FALSE(form.UserCancel());
    emit form.cmdCancel()->Click();
    EXPECT_TRUE(form.UserCancel());
}
