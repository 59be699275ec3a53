// The program by keys alone, in the real main window on the sample data, with the keys sent where the
// keyboard sends them (the focused widget): a record added in the register with a typed date, the wizards
// from their first step to Finish, side-bar links, galleries and the report browser followed by keys, and the
// windows that Esc closes.
#include "keysfixture.h"

#include "clsadoaccess.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "home/datareports.h"
#include "home/frmuserreports.h"
#include "oledate.h"
#include "settings/appstate.h"
#include "userinput.h"
#include "wizard/wizardframe.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>
#include <QTreeView>

namespace {

using Keys = qm::test::KeysTest;

// A transaction added in the register by keys alone: Insert in the list, the inputs reached by Tab, a date
// typed in the UK's order, Split..., Enter and Cancel as Tab stops in reading order, Return on Enter; Esc
// then cancels a new entry and gives the focus back to the list.
TEST_F(Keys, RegisterRecordByKeys)
{
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Assets"));
    auto* holdings = page()->findChild<QTreeView*>(QStringLiteral("lstProperties"));
    ASSERT_NE(holdings, nullptr);
    clickOn(holdings->viewport(), holdings->visualRect(holdings->model()->index(0, 1)).center());
    clickSideBarLink(QStringLiteral("View transactions"));
    auto* grid = page()->findChild<QAbstractItemView*>(QStringLiteral("flxTransactionGrid"));
    ASSERT_NE(grid, nullptr);
    const int accountRows = value(QStringLiteral("SELECT COUNT(*) AS v FROM tblTransactions WHERE Amount=? AND TransactionDate>=? AND TransactionDate<?"),
                                  {125.5, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 2), QTime(0, 0))})
                                .toInt();
    grid->setFocus(Qt::OtherFocusReason);
    pressKey(Qt::Key_Insert);
    settle();
    QWidget* holder = page()->findChild<QWidget*>(QStringLiteral("fraInputHolder"));
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(focused() && holder->isAncestorOf(focused())) << "Insert leaves the focus on " << focusName().toStdString();

    ASSERT_TRUE(tabTo(QStringLiteral("txtInputAmount")));
    typeKeys(QStringLiteral("125.50"));
    ASSERT_TRUE(tabTo(QStringLiteral("txtInputDate")));
    typeKeys(QStringLiteral("01/03/2024"));
    pressKey(Qt::Key_Tab);
    auto* date = page()->findChild<QDateTimeEdit*>(QStringLiteral("txtInputDate"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->date(), QDate(2024, 3, 1));
    EXPECT_NE(focused(), date) << "the date box is one Tab stop";
    // The buttons in the order they stand.
    ASSERT_TRUE(tabTo(QStringLiteral("cmdSplit")));
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("cmdEnter"));
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("cmdCancel"));
    pressKey(Qt::Key_Backtab);
    ASSERT_EQ(focusName(), QStringLiteral("cmdEnter"));
    pressKey(Qt::Key_Return);
    settle();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) AS v FROM tblTransactions WHERE Amount=? AND TransactionDate>=? AND TransactionDate<?"),
                    {125.5, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 2), QTime(0, 0))})
                  .toInt(),
              accountRows + 1);

    // Esc cancels a new entry and the list has the focus again.
    grid->setFocus(Qt::OtherFocusReason);
    pressKey(Qt::Key_Insert);
    settle();
    ASSERT_TRUE(tabTo(QStringLiteral("txtInputAmount")));
    typeKeys(QStringLiteral("9"));
    pressKey(Qt::Key_Escape);
    settle();
    EXPECT_EQ(focused(), grid);
}

// A contact added by keys alone: the side-bar link reached by Tab and followed with Return, the name typed,
// Return enters it.
TEST_F(Keys, ContactByKeysFromTheSideBarLink)
{
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Contacts"));
    auto* list = page()->findChild<QTreeView*>(QStringLiteral("lstContacts"));
    ASSERT_NE(list, nullptr);
    list->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(tabTo(QStringLiteral("lblSideBarActions_0"), 200)) << "Tab never reaches the side bar's first link";
    pressKey(Qt::Key_Return);
    settle();
    auto* name = page()->findChild<QLineEdit*>(QStringLiteral("txtInputName"));
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(tabTo(QStringLiteral("txtInputName")));
    typeKeys(QStringLiteral("Zoe Keyboard"));
    pressKey(Qt::Key_Return);
    settle();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) AS v FROM tblContacts WHERE DisplayName=?"), {QStringLiteral("Zoe Keyboard")}).toInt(), 1);
}

// The Analysis and Projections galleries: a link reached by Tab opens its page with Return or Space.
TEST_F(Keys, GalleriesOpenByKeys)
{
    const struct {
        const char* button;
        Qt::Key key;
    } galleries[] = {{"Analysis", Qt::Key_Return}, {"Projections", Qt::Key_Space}};
    for (const auto& g : galleries) {
        SCOPED_TRACE(g.button);
        clickToolbar(QStringLiteral("Home"));
        clickToolbar(QLatin1String(g.button));
        QWidget* gallery = page();
        ASSERT_NE(gallery, nullptr);
        gallery->setFocus(Qt::OtherFocusReason);
        // The first link of the gallery that Tab reaches.
        auto* link = qobject_cast<vbuTransTextBox*>(focused());
        for (int i = 0; i < 80 && !(link && gallery->isAncestorOf(link)); ++i) {
            pressKey(Qt::Key_Tab);
            link = qobject_cast<vbuTransTextBox*>(focused());
        }
        ASSERT_TRUE(link && gallery->isAncestorOf(link)) << "Tab never reaches a link of the gallery";
        EXPECT_TRUE(link->CaptionUnderlined()) << "the link with the focus shows it";
        pressKey(g.key);
        settle();
        EXPECT_NE(main()->GetActiveDynamicForm(), nullptr) << "the link opens its page";
    }
}

// The report browser is reached by Tab; Return on a report opens it.
TEST_F(Keys, ReportBrowserByKeys)
{
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Reports"));
    auto* tree = sideBar()->findChild<QTreeView*>(QStringLiteral("tvwReportBrowser"));
    ASSERT_NE(tree, nullptr);
    page()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(tabTo(QStringLiteral("tvwReportBrowser"), 200)) << "Tab never reaches the report browser";
    // Down through the tree, each group opened with Right, to the report.
    ASSERT_TRUE(arrowToText(tree, QStringLiteral("Untenanted properties")));
    pressKey(Qt::Key_Return);
    settle();
    auto* reports = qobject_cast<frmUserReports*>(page());
    ASSERT_NE(reports, nullptr);
    EXPECT_NE(reports->InternalReport(), nullptr) << "Return leaves the report closed";
}

// The add-portfolio wizard from its first step to Finish by keys alone; a name already taken is refused at
// Next, on its own step.
TEST_F(Keys, PortfolioWizardByKeys)
{
    const QString taken = value(QStringLiteral("SELECT PortfolioName AS v FROM tblPortfolioList ORDER BY PortfolioID")).toString();
    qm::shell::WizardFrame* wizard = openWizard("mnuWizardsAddPortfolio", "frmWizardAddPortfolio");
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(focusName(), QStringLiteral("txtPortfolioName")) << "the first step opens with the focus in its input";
    if (!taken.isEmpty()) {
        typeToWizard(taken);
        keyToWizard(Qt::Key_Return);
        settle();
        EXPECT_EQ(wizard->CurrentStep(), 0) << "a name already taken passes Next";
        ASSERT_GT(dialogs->count(), 0);
        EXPECT_EQ(dialogs->last().title, QStringLiteral("Invalid value entered"));
        wizardActive();
        EXPECT_EQ(focusName(), QStringLiteral("txtPortfolioName"));
        keyToWizard(Qt::Key_A, Qt::ControlModifier);
    }
    typeToWizard(QStringLiteral("Keyboard Portfolio"));
    keyToWizard(Qt::Key_Return);
    EXPECT_EQ(wizard->CurrentStep(), 1);
    // Back and Next by their letters, then Tab to "Next >" and Space.
    keyToWizard(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(wizard->CurrentStep(), 0);
    keyToWizard(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(wizard->CurrentStep(), 1);
    ASSERT_TRUE(wizardTabTo(QStringLiteral("cmdNav"), 20));
    for (int i = 0; i < 6 && focused() && focused()->property("Index").toInt() != qm::shell::WizardFrame::NavNext; ++i)
        keyToWizard(Qt::Key_Tab);
    keyToWizard(Qt::Key_Space);
    EXPECT_EQ(wizard->CurrentStep(), 2);
    for (int i = 0; i < 5 && !gone("frmWizardAddPortfolio"); ++i) {
        keyToWizard(Qt::Key_Return);
        settle();
    }
    EXPECT_TRUE(gone("frmWizardAddPortfolio"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) AS v FROM tblPortfolioList WHERE PortfolioName=?"), {QStringLiteral("Keyboard Portfolio")}).toInt(), 1);
}

// The add-loan wizard by keys alone: the name, Return through the steps, the amounts and a typed start date
// reached by Tab, out of the notes with Tab, Finish.
TEST_F(Keys, LoanWizardByKeys)
{
    qm::shell::WizardFrame* wizard = openWizard("mnuWizardsAddLoan", "frmWizardAddLoan");
    ASSERT_NE(wizard, nullptr);
    typeToWizard(QStringLiteral("Keyboard Loan"));
    // On to the financial details: a property chosen in its list with the arrow key on the way.
    for (int i = 0; i < 8 && wizard->CurrentStep() != 7; ++i) {
        if (wizard->CurrentStep() == 2)
            keyToWizard(Qt::Key_Down);
        keyToWizard(Qt::Key_Return);
    }
    ASSERT_EQ(wizard->CurrentStep(), 7);
    ASSERT_TRUE(wizardTabTo(QStringLiteral("txtInputAmountOutstanding"), 20));
    typeToWizard(QStringLiteral("90000"));
    ASSERT_TRUE(wizardTabTo(QStringLiteral("txtInputInterestRate"), 20));
    typeToWizard(QStringLiteral("4.5"));
    auto* start = wizard->findChild<QDateTimeEdit*>(QStringLiteral("txtInputStartDate"));
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(wizardTabTo(start->objectName(), 20));
    typeToWizard(QStringLiteral("1/3/2024"));
    keyToWizard(Qt::Key_Return);
    settle();
    EXPECT_EQ(start->date(), QDate(2024, 3, 1));
    ASSERT_EQ(wizard->CurrentStep(), 8) << "Return in the date box is Next";
    typeToWizard(QStringLiteral("Typed notes"));
    keyToWizard(Qt::Key_Tab);
    EXPECT_NE(focusName(), QStringLiteral("txtInputNotes")) << "Tab leaves the notes";
    keyToWizard(Qt::Key_N, Qt::AltModifier);
    settle();
    ASSERT_EQ(wizard->CurrentStep(), 9);
    keyToWizard(Qt::Key_Return);
    settle();
    EXPECT_TRUE(gone("frmWizardAddLoan"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) AS v FROM tblLoans WHERE DisplayName=?"), {QStringLiteral("Keyboard Loan")}).toInt(), 1);
}

// The add-asset wizard by keys alone: Tab leaves the option group for the buttons, an asset (not a property)
// goes through its steps with a typed acquisition date, and Finish.
TEST_F(Keys, AssetWizardByKeys)
{
    qm::shell::WizardFrame* wizard = openWizard("mnuWizardsAddProperty", "frmWizardAddProperty");
    ASSERT_NE(wizard, nullptr);
    wizardActive();
    EXPECT_EQ(wizardFocus(), QStringLiteral("optInputBasicType"));
    // Tab leaves the options: it reaches the buttons.
    ASSERT_TRUE(wizardTabTo(QStringLiteral("cmdNav"), 6)) << "Tab stays in the option group";
    ASSERT_TRUE(wizardTabTo(QStringLiteral("optInputBasicType"), 10));
    keyToWizard(Qt::Key_Down); // "Other asset type"
    keyToWizard(Qt::Key_Return);
    settle();
    ASSERT_EQ(wizard->CurrentStep(), 1);
    keyToWizard(Qt::Key_Return);
    settle();
    ASSERT_EQ(wizard->CurrentStep(), 2);
    EXPECT_EQ(wizardFocus(), QStringLiteral("txtInputName"));
    typeToWizard(QStringLiteral("Keyboard Fund"));
    keyToWizard(Qt::Key_Return);
    settle();
    ASSERT_EQ(wizard->CurrentStep(), 3);
    EXPECT_EQ(wizardFocus(), QStringLiteral("txtInputAquisitionDate"));
    typeToWizard(QStringLiteral("01/03/2024"));
    keyToWizard(Qt::Key_Return);
    settle();
    for (int i = 0; i < 12 && !gone("frmWizardAddProperty"); ++i) {
        if (wizardFocus() == QLatin1String("txtInputPurchaseCost"))
            typeToWizard(QStringLiteral("5000"));
        // Return in the notes box starts a new line: Alt+N goes on from there.
        if (wizardFocus() == QLatin1String("txtInputNotes"))
            keyToWizard(Qt::Key_N, Qt::AltModifier);
        else
            keyToWizard(Qt::Key_Return);
        settle();
    }
    EXPECT_TRUE(gone("frmWizardAddProperty")) << "stopped at step " << (m_wizard ? m_wizard->CurrentStep() : -1) << " on "
                                              << wizardFocus().toStdString() << " after " << dialogs->count() << " messages, last "
                                              << (dialogs->count() ? dialogs->last().text.toStdString() : std::string());
    EXPECT_EQ(value(QStringLiteral("SELECT AquisitionDate AS v FROM tblAssets WHERE AssetName=?"), {QStringLiteral("Keyboard Fund")}).toDouble(),
              qm::toOleDate(QDate(2024, 3, 1)));
}

// The Image Browser and a built-in report's preview close with Esc; the Tools menu has its Alt letter.
TEST_F(Keys, EscClosesToolWindows)
{
    QMenu* tools = nullptr;
    for (QAction* a : main()->menuBar()->actions())
        if (a->menu() && a->menu()->objectName() == QLatin1String("mnuTools"))
            tools = a->menu();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->title(), QStringLiteral("&Tools"));

    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Assets"));
    auto* holdings = page()->findChild<QTreeView*>(QStringLiteral("lstProperties"));
    ASSERT_NE(holdings, nullptr);
    clickOn(holdings->viewport(), holdings->visualRect(holdings->model()->index(0, 1)).center());
    clickGallery(QStringLiteral("Picture Browser..."));
    QWidget* browser = window(QStringLiteral("frmInput"));
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(qm::test::showActive(browser));
    pressKey(Qt::Key_Escape);
    settle();
    EXPECT_EQ(window(QStringLiteral("frmInput")), nullptr) << "Esc leaves the Image Browser open";
}

} // namespace
