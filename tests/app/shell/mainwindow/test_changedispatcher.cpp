// Change signals through the main window: which pages hear of a change, in which order, and forced or not.
#include "mainwindowfixture.h"

#include "mainwindow/changedispatcher.h"

namespace qm::shell::test {
namespace {

using DispatcherTest = MainWindowTest;

// Keeps the entries of the shared call log that hold ":Signal(", in the order they came and with
// repeats, so a test can compare order without the reloads logged in between. "Loans:Signal(0)"
// stays, "Loans:RefreshData" is dropped. The digit is 1 for a forced signal and 0 for one that
// leaves a hidden page stale.
QStringList signalsOnly()
{
    QStringList out;
    for (const QString& c : calls())
        if (c.contains(QLatin1String(":Signal(")))
            out << c;
    return out;
}

TEST_F(DispatcherTest, ContactsChangeWhileHomeForcesOnlyTransactionsAndOverview)
{
    show(QStringLiteral("Home"));
    // Showing Home logs calls of its own; they have to go before the change is sent, or they would
    // mix with what the change causes.
    calls().clear();
    window->NotifyOfUpdate(QStringLiteral("CONT"));
    EXPECT_EQ(signalsOnly(), (QStringList{"Contacts:Signal(0)", "Properties and Assets:Signal(0)", "Loans:Signal(0)",
                                          "Transactions:Signal(1)", "Property Overview:Signal(1)"}));
    // The forced pages reloaded although hidden; the others only marked themselves stale.
    EXPECT_TRUE(calls().contains("Transactions:RefreshData"));
    EXPECT_TRUE(calls().contains("Property Overview:RefreshData"));
    // Contacts was signalled with 0 while hidden, so it must not reload now; the stale flag
    // checked next is what makes it reload when it is shown.
    EXPECT_FALSE(calls().contains("Contacts:RefreshData"));
    EXPECT_TRUE(window->UserForm(QStringLiteral("Contacts"))->IsStale());
}

// The section on show is part of each row because it can decide the digit: Transactions gets 1 for
// TRAN when it is the active section, but 0 for LOAN when Loans is. Property Overview gets 1 in
// each row that names it, whichever section is active.
TEST_F(DispatcherTest, EveryCodeSignalsItsPagesInOrder)
{
    // Active section, code, expected signals.
    const struct {
        const char* active;
        const char* code;
        QStringList expected;
    } cases[] = {
        {"Journal", "JOUR", {"Property Overview:Signal(1)"}},
        {"Home", "TASK", {"Property Overview:Signal(1)", "Home:Signal(1)"}},
        {"Home", "DEFA", {"Home:Signal(1)"}},
        {"Tasks", "HOME", {"Tasks:Signal(1)"}},
        {"Inventory", "INVE", {"Inventory:Signal(1)"}},
        {"Loans", "SCHE", {"Schedule:Signal(0)"}},
        {"Loans", "LOAN",
         {"Property Overview:Signal(1)", "Properties and Assets:Signal(0)", "Transactions:Signal(0)", "Home:Signal(0)"}},
        {"Transactions", "TRAN",
         {"Property Overview:Signal(1)", "Properties and Assets:Signal(0)", "Transactions:Signal(1)"}},
        {"Properties and Assets", "ASSE",
         {"Properties and Assets:Signal(1)", "Property Overview:Signal(1)", "Loans:Signal(0)", "Transactions:Signal(0)",
          "Home:Signal(0)"}},
        {"Tasks", "CATE",
         {"Properties and Assets:Signal(0)", "Loans:Signal(0)", "Journal:Signal(0)", "Transactions:Signal(0)",
          "Contacts:Signal(0)", "Tasks:Signal(1)"}},
        {"Contacts", "PROP",
         {"Properties and Assets:Signal(0)", "Loans:Signal(0)", "Journal:Signal(0)", "Property Overview:Signal(1)",
          "Transactions:Signal(0)", "Home:Signal(0)", "Contacts:Signal(1)", "Inventory:Signal(0)", "Tasks:Signal(0)"}},
        {"Home", "PORT",
         {"Properties and Assets:Signal(0)", "Loans:Signal(0)", "Journal:Signal(0)", "Property Overview:Signal(1)",
          "Transactions:Signal(0)", "Home:Signal(1)"}},
    };
    // One window serves all the rows, so the order show, clear, notify matters: the log then holds
    // what this row's code caused and nothing from the switch or the row before.
    for (const auto& c : cases) {
        show(QString::fromLatin1(c.active));
        calls().clear();
        window->NotifyOfUpdate(QString::fromLatin1(c.code));
        EXPECT_EQ(signalsOnly(), c.expected) << c.code;
    }
}

TEST_F(DispatcherTest, TransactionsWhileACalculatorIsShownForcesOnlyTheOverview)
{
    show(QStringLiteral("Analysis"));
    // A dynamic page leaves no section active, so Transactions is signalled with 0 here, where the
    // table above expects 1 with Transactions on show. The window takes over the widget, so the
    // test does not delete it.
    window->DisplayDynamicLoadUserForm(new QWidget);
    calls().clear();
    window->NotifyOfUpdate(QStringLiteral("TRAN"));
    EXPECT_EQ(signalsOnly(), (QStringList{"Property Overview:Signal(1)", "Properties and Assets:Signal(0)",
                                          "Transactions:Signal(0)"}));
}

TEST_F(DispatcherTest, AllMarksEveryPageThenReloadsThePageOnShow)
{
    show(QStringLiteral("Loans"));
    calls().clear();
    window->NotifyOfUpdate(QStringLiteral("ALLI"));
    // Loans comes twice in the expected list: with 0 in its place among all the sections, then
    // with 1 at the end as the page on show.
    QStringList expected;
    for (const QString& key : SectionKeys())
        expected << key + QStringLiteral(":Signal(0)");
    expected << QStringLiteral("Loans:Signal(1)");
    EXPECT_EQ(signalsOnly(), expected);
    // Counted rather than looked up: the page on show gets two signals but must reload once.
    EXPECT_EQ(calls().count("Loans:RefreshData"), 1);
    EXPECT_EQ(calls().count("Home:RefreshData"), 0);
    // The stale pages reload when next shown.
    calls().clear();
    show(QStringLiteral("Home"));
    EXPECT_TRUE(calls().contains("Home:RefreshData"));
}

TEST_F(DispatcherTest, UnknownCodeSignalsNothingAndIsLogged)
{
    show(QStringLiteral("Home"));
    calls().clear();
    // Codes are matched with their case, so "alli" is as unknown as "XYZW" although "ALLI" reaches
    // all the pages.
    window->NotifyOfUpdate(QStringLiteral("alli"));
    window->NotifyOfUpdate(QStringLiteral("XYZW"));
    EXPECT_TRUE(signalsOnly().isEmpty());
    const QStringList log = errorLogLines();
    // Stops the test here if a line is missing, since both lines are indexed below.
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].contains("Unrecognised signal was sent to message despatcher: 'alli'. Request was ignored")) << log[0].toStdString();
    EXPECT_TRUE(log[1].contains("'XYZW'"));
}

TEST_F(DispatcherTest, AFailingPageIsLoggedAndTheOthersStillHear)
{
    show(QStringLiteral("Home"));
    RecordingPage::failingKey = QStringLiteral("Loans");
    // For CONT the order is Contacts, Properties and Assets, Loans, Transactions, Property
    // Overview, so a signal to the last one proves that the round went on past the failing Loans.
    // For ALLI, Schedule does the same as the last section key.
    for (const char* code : {"CONT", "ALLI"}) {
        calls().clear();
        window->NotifyOfUpdate(QString::fromLatin1(code));
        // The pages after the failing one were still signalled.
        const QString after = QLatin1String(code) == QLatin1String("CONT") ? QStringLiteral("Property Overview:Signal(1)")
                                                                           : QStringLiteral("Schedule:Signal(0)");
        EXPECT_TRUE(calls().contains(after)) << code;
    }
    const QStringList log = errorLogLines();
    // One line for each of the two notifications: Home is active, so ALLI signals Loans a single
    // time.
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].contains("'CONT'") && log[0].contains("'Loans'") && log[0].contains("Object variable not set"))
        << log[0].toStdString();
}

TEST(DispatchTable, KnownCodesAreExactCapitals)
{
    for (const char* code : {"ALLI", "CATE", "CONT", "ASSE", "PROP", "TASK", "LOAN", "JOUR", "DEFA", "TRAN", "INVE",
                             "HOME", "SCHE", "PORT"})
        EXPECT_TRUE(ChangeDispatcher::IsKnownCode(QString::fromLatin1(code))) << code;
    // Wrong case, an empty code, a longer word and a leading blank are all refused: nothing is
    // trimmed, folded or matched by its beginning.
    for (const char* code : {"alli", "Cont", "", "PROPS", " TRAN"})
        EXPECT_FALSE(ChangeDispatcher::IsKnownCode(QString::fromLatin1(code))) << code;
}

} // namespace
} // namespace qm::shell::test
