// Inventory depreciation: the rules on one item, which items a run visits, cancel and refused second runs,
// and the class as the program creates it by name.
#include "valuationtest.h"

#include <QMetaObject>

#include "clsinvdep.h"
#include "controls/vbuflattextbutton.h"
#include "factory.h"

using qm::test::ValuationTest;

namespace {

// One row of the rule table. The item under test starts at a value of 100, so expected,
// reducedToZero and total all follow from that start.
struct DepCase {
    const char* name;
    // In the rows below, 2 takes a fraction of the value and 3 takes a fixed amount. With 1 or 0
    // the item is passed over and not counted.
    int type;          // the item's own rule
    double figure;     // the item's own figure
    bool override;
    int ovrType;
    double ovrAmt;
    // How many runs share the figure. An amount is divided by it, but a rate is spread so that the
    // runs compound to the yearly rate.
    int periods;
    int runs;
    double expected;
    int depreciated;   // per run
    int reducedToZero; // last run
    // Money taken by the last run alone, not the sum over the runs: the twelve-run row expects
    // 0.94 here although the item has lost 11.99.
    double total;      // last run
};

// The monthly rate compounds: 0.12 over 12 periods keeps 0.88^(1/12), about 0.9894, of the value,
// so 100 becomes 98.94 and not 99. Twelve such runs end at 88.01 instead of 88, because each
// result is rounded to two decimals. An amount larger than the value takes only what is left, so
// 150 off 100 reports 100 and ends at 0.
const DepCase kDepCases[] = {
    {"rate", 2, 0.1, false, 0, 0, 1, 1, 90, 1, 0, 10},
    {"amount", 3, 30, false, 0, 0, 1, 1, 70, 1, 0, 30},
    {"amount beyond the value", 3, 150, false, 0, 0, 1, 1, 0, 1, 1, 100},
    {"rate above one", 2, 1.5, false, 0, 0, 1, 1, 0, 1, 1, 100},
    {"own rate of zero counts", 2, 0, false, 0, 0, 1, 1, 100, 1, 0, 0},
    {"own rule none", 1, 0.5, false, 0, 0, 1, 1, 100, 0, 0, 0},
    {"own rule unknown", 0, 0.5, false, 0, 0, 1, 1, 100, 0, 0, 0},
    {"override replaces own rule", 1, 0, true, 2, 0.1, 1, 1, 90, 1, 0, 10},
    {"monthly rate, one run", 2, 0.12, false, 0, 0, 12, 1, 98.94, 1, 0, 1.06},
    {"monthly rate, a year of runs", 2, 0.12, false, 0, 0, 12, 12, 88.01, 1, 0, 0.94},
    {"monthly amount", 3, 120, false, 0, 0, 12, 1, 90, 1, 0, 10},
    {"periods below one count as one", 3, 30, false, 0, 0, 0, 1, 70, 1, 0, 30},
};

} // namespace

TEST_F(ValuationTest, DepreciationRulesOnOneItem)
{
    for (const DepCase& c : kDepCases) {
        SCOPED_TRACE(c.name);
        // Items of the previous row would be visited too and would spoil the counts, so each case
        // starts with an empty table.
        exec(QStringLiteral("DELETE FROM tblInventory"));
        const int id = addItem(3, 100, c.type, c.figure);
        for (int run = 0; run < c.runs; ++run) {
            // A new object for each run, working on the value the previous run stored. The
            // twelve-run case depends on that carry-over.
            clsInvDep dep;
            dep.setDBAccess(&db);
            ASSERT_EQ(dep.Start(-1, c.override, c.ovrType, c.ovrAmt, true, c.periods), 0);
            // A run that has taken place lets go of the data-access object, so another Start on
            // the same object needs setDBAccess again.
            EXPECT_EQ(dep.DBAccess(), nullptr);
            EXPECT_EQ(dep.ItemToBeRefreshed(), QStringLiteral("Inventory"));
            if (run == c.runs - 1) {
                EXPECT_EQ(dep.ItemsDepreciated(), c.depreciated);
                EXPECT_EQ(dep.ItemsReducedToZeroValue(), c.reducedToZero);
                EXPECT_DOUBLE_EQ(dep.TotalValueDepreciated(), c.total);
            }
        }
        EXPECT_DOUBLE_EQ(itemValue(id), c.expected);
    }
}

// An override with rule 1, or with a figure of zero, ends Start early with status 0. The item's
// own 10 % rate is not used as a fallback, which is why the value stays at 100. An item's own rate
// of zero is different: it still counts as depreciated.
TEST_F(ValuationTest, DepreciationOverrideThatChangesNothingDoesNotRun)
{
    const int id = addItem(3, 100, 2, 0.1);
    // The zeros are written 0.0 so that the pairs share the type int and double; with a plain 0
    // the braced list would have no single element type.
    for (auto [type, amount] : {std::pair{1, 0.1}, std::pair{2, 0.0}, std::pair{3, 0.0}}) {
        clsInvDep dep;
        dep.setDBAccess(&db);
        // The last argument of Start is false here, which allows a progress window, so its absence
        // shows that the run never began.
        qm::test::ProgressWatcher watcher([](frmProcessing*) { ADD_FAILURE() << "a progress window was shown"; });
        EXPECT_EQ(dep.Start(-1, true, type, amount, false), 0);
        EXPECT_EQ(dep.DBAccess(), &db); // nothing ran, so the object is still held
        EXPECT_EQ(dep.ItemsDepreciated(), 0);
        EXPECT_EQ(dep.ItemToBeRefreshed(), QString());
    }
    EXPECT_DOUBLE_EQ(itemValue(id), 100);
}

// Follows four items through three runs. Property 7 is run first and changes only a and b; then -1
// and 0 each mean all properties. Item a goes 90, 80, 70, while other and none skip the first run
// and end at 80.
TEST_F(ValuationTest, DepreciationVisitsTheChosenPropertysValuedItems)
{
    const int a = addItem(7, 100, 3, 10);
    const int b = addItem(7, 10, 3, 10);  // reaches 0 on the first run
    const int other = addItem(8, 100, 3, 10);
    // Belongs to property 0. It is left out when property 7 is chosen and included when all are.
    const int none = addItem(0, 100, 3, 10);

    clsInvDep first;
    first.setDBAccess(&db);
    ASSERT_EQ(first.Start(7, false, 0, 0, true), 0);
    EXPECT_EQ(first.ItemsDepreciated(), 2);
    EXPECT_EQ(first.ItemsReducedToZeroValue(), 1);
    EXPECT_DOUBLE_EQ(itemValue(a), 90);
    EXPECT_DOUBLE_EQ(itemValue(b), 0);
    EXPECT_DOUBLE_EQ(itemValue(other), 100);

    // Passing 0 selects all properties, not just items stored under property 0: the count is 3 for
    // both arguments.
    for (int all : {-1, 0}) {
        clsInvDep dep;
        dep.setDBAccess(&db);
        ASSERT_EQ(dep.Start(all, false, 0, 0, true), 0);
        EXPECT_EQ(dep.ItemsDepreciated(), 3) << all; // the item at 0 is not visited again
        EXPECT_EQ(dep.ItemsReducedToZeroValue(), 0) << all;
    }
    EXPECT_DOUBLE_EQ(itemValue(a), 70);
    EXPECT_DOUBLE_EQ(itemValue(other), 80);
    EXPECT_DOUBLE_EQ(itemValue(none), 80);
}

// Cancels in the middle of a run and, while that run is still active, starts another on a second
// object. The first must end with status 4 and keep its finished items; the second must be turned
// away with status 1 and a text.
TEST_F(ValuationTest, DepreciationCancelKeepsTheItemsDoneAndRefusesASecondRun)
{
    QList<int> ids;
    for (int i = 0; i < 5; ++i)
        ids << addItem(2, 100, 3, 10);
    int secondStatus = -1;
    QString secondText;
    qm::test::ProgressWatcher watcher([&](frmProcessing* window) {
        // With five items, 60 is reached at the third. The Cancel test keeps the block from
        // running again if the watcher is called once more at the same figure.
        if (window->complete() == 60 && !window->Cancel()) { // the update for item 3 of 5
            emit window->findChild<vbuFlatTextButton*>(QStringLiteral("cmdCancel"))->Click();
            clsInvDep second;
            second.setDBAccess(&db);
            int number = 0;
            QString source;
            // An amount of 50 would show in the stored values if this run were let in: the items
            // would drop by 50 instead of 10.
            secondStatus = second.Start(-1, true, 3, 50, true, number, source, secondText);
        }
    });
    clsInvDep dep;
    dep.setDBAccess(&db);
    EXPECT_EQ(dep.Start(-1, false, 0, 0, false), 4);
    EXPECT_EQ(dep.ItemToBeRefreshed(), QString());
    EXPECT_EQ(dep.ItemsDepreciated(), 3);
    EXPECT_EQ(qm::test::progressWindow(), nullptr);
    // The item being updated when Cancel is pressed is still completed, hence three values of 90.
    const QList<double> expected = {90, 90, 90, 100, 100};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(itemValue(ids[i]), expected[i]) << i;
    EXPECT_EQ(secondStatus, 1);
    EXPECT_FALSE(secondText.isEmpty());
}

// A failed run is rolled back whole, unlike a cancelled one, which keeps what it did.
TEST_F(ValuationTest, DepreciationFailureChangesNothingAndFillsTheTrio)
{
    const int a = addItem(2, 100, 3, 10);
    const int b = addItem(2, 100, 3, 10);
    // ABORT undoes only the failing statement and leaves the transaction open. If a was updated
    // before b, its value returns to 100 only because the run itself rolls back.
    exec(QStringLiteral("CREATE TRIGGER failSecond BEFORE UPDATE ON tblInventory WHEN OLD.InventoryID=%1 "
                        "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END").arg(b));
    clsInvDep dep;
    dep.setDBAccess(&db);
    int number = 0;
    QString source, description;
    EXPECT_EQ(dep.Start(-1, false, 0, 0, true, number, source, description), 1);
    EXPECT_NE(number, 0);
    EXPECT_TRUE(description.contains(QStringLiteral("refused by the test"))) << description.toStdString();
    EXPECT_EQ(dep.ItemToBeRefreshed(), QStringLiteral("Inventory"));
    EXPECT_EQ(dep.DBAccess(), nullptr);
    EXPECT_DOUBLE_EQ(itemValue(a), 100);
    EXPECT_DOUBLE_EQ(itemValue(b), 100);
    // With the silent argument set, the failure is reported through the status and the three
    // references, without a dialog.
    EXPECT_EQ(dialogs->count(), 0);
    // A transaction left open here would swallow the work of whatever uses the connection next.
    EXPECT_EQ(db.TransactionLevel(), 0);
}

// Works only through QObject, properties and invokeMethod, so it fails if a class name, a property
// or a slot signature changes, even where direct C++ calls would still compile.
TEST_F(ValuationTest, ValuationClassesAnswerByName)
{
    const int id = addItem(2, 100, 2, 0.1);
    std::unique_ptr<QObject> dep(qm::ComponentFactory::create(QStringLiteral("qm_invdep.clsInvDep")));
    std::unique_ptr<QObject> reval(qm::ComponentFactory::create(QStringLiteral("qm_invdep.clsReval")));
    ASSERT_TRUE(dep && reval);

    // No data-access object: status 1 with the trio filled through the references.
    int status = -1, number = 0;
    QString source, description;
    // invokeMethod finds the slot by the text of its argument types, so the references must be
    // passed as int& and QString&. Its own result says only that the call was made; what Start
    // returned is in status.
    ASSERT_TRUE(QMetaObject::invokeMethod(dep.get(), "Start", Q_RETURN_ARG(int, status), Q_ARG(int, -1), Q_ARG(bool, false),
                                          Q_ARG(int, 0), Q_ARG(double, 0.0), Q_ARG(bool, true), Q_ARG(int&, number),
                                          Q_ARG(QString&, source), Q_ARG(QString&, description), Q_ARG(int, 12)));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(number, 91);
    EXPECT_FALSE(description.isEmpty());

    // The variant must hold a plain QObject pointer, the type under which the property accepts it.
    dep->setProperty("DBAccess", QVariant::fromValue<QObject*>(&db));
    ASSERT_TRUE(QMetaObject::invokeMethod(dep.get(), "Start", Q_RETURN_ARG(int, status), Q_ARG(int, -1), Q_ARG(bool, false),
                                          Q_ARG(int, 0), Q_ARG(double, 0.0), Q_ARG(bool, true), Q_ARG(int&, number),
                                          Q_ARG(QString&, source), Q_ARG(QString&, description), Q_ARG(int, 1)));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dep->property("ItemsDepreciated").toInt(), 1);
    EXPECT_EQ(dep->property("ItemToBeRefreshed").toString(), QStringLiteral("Inventory"));
    EXPECT_DOUBLE_EQ(itemValue(id), 90);

    reval->setProperty("DBAccess", QVariant::fromValue<QObject*>(&db));
    ASSERT_TRUE(QMetaObject::invokeMethod(reval.get(), "Start", Q_RETURN_ARG(int, status), Q_ARG(int, 0), Q_ARG(double, 0.05),
                                          Q_ARG(QDateTime, QDateTime(QDate(2027, 1, 1), QTime(0, 0))), Q_ARG(bool, true),
                                          Q_ARG(int&, number), Q_ARG(QString&, source), Q_ARG(QString&, description)));
    EXPECT_EQ(status, 0);

    // The settings dialogs, cancelled through the seam.
    for (QObject* o : {dep.get(), reval.get()}) {
        // Set again because the completed run above released it.
        o->setProperty("DBAccess", QVariant::fromValue<QObject*>(&db));
        // The answer is queued before the call, since the dialog is opened and answered inside
        // DisplayInput.
        dialogs->pushCancel();
        ASSERT_TRUE(QMetaObject::invokeMethod(o, "DisplayInput", Q_RETURN_ARG(int, status), Q_ARG(int, 0), Q_ARG(int&, number),
                                              Q_ARG(QString&, source), Q_ARG(QString&, description)));
        EXPECT_EQ(status, 0);
    }
    // A cancelled settings dialog returns 0 and must not have stored a task.
    EXPECT_EQ(rowCount(QStringLiteral("tblAutoTasks")), 0);

    // The regional revaluation, its dialog cancelled.
    std::unique_ptr<QObject> region(qm::ComponentFactory::create(QStringLiteral("qm_invdep.clsRevalByRegion")));
    ASSERT_TRUE(region);
    region->setProperty("DBAccess", QVariant::fromValue<QObject*>(&db));
    QString user, password;
    dialogs->pushCancel();
    ASSERT_TRUE(QMetaObject::invokeMethod(region.get(), "Start", Q_RETURN_ARG(int, status), Q_ARG(QString&, user),
                                          Q_ARG(QString&, password), Q_ARG(int, 36), Q_ARG(bool, false), Q_ARG(int&, number),
                                          Q_ARG(QString&, source), Q_ARG(QString&, description)));
    // Here a cancelled dialog gives 4, whereas DisplayInput gives 0 for the same act.
    EXPECT_EQ(status, 4);
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("frmRevalueByRegion"));
}
