// The program by keys alone, in the real main window on the sample data, with the keys sent where the
// keyboard sends them (the focused widget): a record added in the register with a typed date, the wizards
// from their first step to Finish, side-bar links, galleries and the report browser followed by keys, and the
// windows that Esc closes.
#include "keysfixture.h"

#include "clsadoaccess.h"
#include "controls/datepicker.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "home/datareports.h"
#include "home/frmuserreports.h"
#include "oledate.h"
#include "settings/appstate.h"
#include "keyboardtyping.h"
#include "userinput.h"
#include "wizard/wizardframe.h"

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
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

// The register's date box by keys: a date with a month name typed as the keyboard types it keeps its day;
// Alt+Down and F4 open the calendar and leave the date; a day chosen there by keys is the one stored.
TEST_F(Keys, TheRegistersDateBoxByKeys)
{
    QAbstractItemView* grid = openRegister();
    ASSERT_NE(grid, nullptr);
    grid->setFocus(Qt::OtherFocusReason);
    pressKey(Qt::Key_Insert);
    settle();
    ASSERT_TRUE(tabTo(QStringLiteral("txtInputAmount")));
    typeKeys(QStringLiteral("77.25"));
    ASSERT_TRUE(tabTo(QStringLiteral("txtInputDate")));
    auto* date = qobject_cast<QDateTimeEdit*>(focused());
    ASSERT_NE(date, nullptr);
    qm::test::typeOnKeyboard(QStringLiteral("5 Jan 2027"));
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(date->date(), QDate(2027, 1, 5));
    ASSERT_TRUE(tabTo(QStringLiteral("txtInputDate"), 20, true));
    for (const QKeyCombination& open : {QKeyCombination(Qt::AltModifier, Qt::Key_Down), QKeyCombination(Qt::Key_F4)}) {
        pressKey(Qt::Key_Right); // a later part, where Alt+Down stepped the day back
        pressKey(open.key(), open.keyboardModifiers());
        settle();
        ASSERT_NE(date->calendarWidget(), nullptr);
        EXPECT_TRUE(date->calendarWidget()->isVisible()) << "no calendar";
        EXPECT_EQ(date->date(), QDate(2027, 1, 5));
        pressKey(Qt::Key_Escape);
        settle();
        EXPECT_EQ(date->date(), QDate(2027, 1, 5));
        ASSERT_EQ(focused(), date) << "Esc leaves the focus in the box";
    }
    pressKey(Qt::Key_F4);
    settle();
    ASSERT_TRUE(date->calendarWidget()->isVisible());
    pressKey(Qt::Key_Right);
    pressKey(Qt::Key_Return);
    settle();
    EXPECT_EQ(date->date(), QDate(2027, 1, 6));
    ASSERT_TRUE(tabTo(QStringLiteral("cmdEnter")));
    pressKey(Qt::Key_Return);
    settle();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) AS v FROM tblTransactions WHERE Amount=? AND TransactionDate>=? AND TransactionDate<?"),
                    {77.25, QDateTime(QDate(2027, 1, 6), QTime(0, 0)), QDateTime(QDate(2027, 1, 7), QTime(0, 0))})
                  .toInt(),
              1);
}

// The add-property wizard's due dates may be left blank: a date emptied with Ctrl+A, Backspace lets Tab and
// Shift+Tab leave it, stays blank through both, and the property is stored without it.
TEST_F(Keys, ADueDateEmptiedByKeysStaysBlank)
{
    qm::shell::WizardFrame* wizard = openWizard("mnuWizardsAddProperty", "frmWizardAddProperty");
    ASSERT_NE(wizard, nullptr);
    for (int i = 0; i < 10 && wizard->CurrentStep() < 6; ++i) {
        if (wizardFocus() == QLatin1String("txtInputName"))
            typeToWizard(QStringLiteral("7 Blank Row"));
        keyToWizard(Qt::Key_Return);
    }
    ASSERT_EQ(wizard->CurrentStep(), 6) << "Any dates to remember?";
    ASSERT_TRUE(wizardTabTo(QStringLiteral("txtInputFireCompliantDate")));
    auto* fire = qobject_cast<QDateTimeEdit*>(focused());
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(qm::PickerHasDate(fire));
    keyToWizard(Qt::Key_A, Qt::ControlModifier);
    keyToWizard(Qt::Key_Backspace);
    keyToWizard(Qt::Key_Tab);
    EXPECT_NE(wizardFocus(), QStringLiteral("txtInputFireCompliantDate")) << "Tab stays in the emptied box";
    EXPECT_FALSE(qm::PickerHasDate(fire));
    keyToWizard(Qt::Key_Backtab);
    ASSERT_EQ(wizardFocus(), QStringLiteral("txtInputFireCompliantDate"));
    keyToWizard(Qt::Key_Backtab);
    EXPECT_NE(wizardFocus(), QStringLiteral("txtInputFireCompliantDate")) << "Shift+Tab stays in the blank box";
    EXPECT_FALSE(qm::PickerHasDate(fire)) << "Shift+Tab put the old date back";
    // The same emptied again and left by Shift+Tab at once.
    auto* gas = wizard->findChild<QDateTimeEdit*>(QStringLiteral("txtInputGasCompliantDate"));
    ASSERT_NE(gas, nullptr);
    ASSERT_TRUE(wizardTabTo(QStringLiteral("txtInputGasCompliantDate")));
    keyToWizard(Qt::Key_A, Qt::ControlModifier);
    keyToWizard(Qt::Key_Backspace);
    keyToWizard(Qt::Key_Backtab);
    EXPECT_NE(wizardFocus(), QStringLiteral("txtInputGasCompliantDate"));
    EXPECT_FALSE(qm::PickerHasDate(gas));
    const QDate wiring = qm::PickerDate(wizard->findChild<QDateTimeEdit*>(QStringLiteral("txtInputElectricalCompliantDate")));
    ASSERT_TRUE(wiring.isValid());

    // On to Finish; the tenancy agreement is added later (the third option, chosen with the arrows).
    for (int i = 0; i < 16 && !gone("frmWizardAddProperty"); ++i) {
        if (wizardFocus() == QLatin1String("txtInputPurchaseCost"))
            typeToWizard(QStringLiteral("150000"));
        if (wizardFocus() == QLatin1String("optInputAgreements")) {
            QAbstractButton* later = nullptr;
            for (auto* option : wizard->findChildren<QAbstractButton*>(QStringLiteral("optInputAgreements")))
                if (option->property("Index").toInt() == 2)
                    later = option;
            for (int n = 0; n < 3 && later && !later->isChecked(); ++n)
                keyToWizard(Qt::Key_Down);
            ASSERT_TRUE(later && later->isChecked());
        }
        if (wizardFocus() == QLatin1String("txtInputNotes"))
            keyToWizard(Qt::Key_N, Qt::AltModifier);
        else
            keyToWizard(Qt::Key_Return);
    }
    ASSERT_TRUE(gone("frmWizardAddProperty")) << "stopped at step " << (m_wizard ? m_wizard->CurrentStep() : -1) << " on "
                                              << wizardFocus().toStdString();
    const QString sql = QStringLiteral("SELECT %1 AS v FROM tblProperties WHERE PropertyName=?");
    const QVariantList name{QStringLiteral("7 Blank Row")};
    EXPECT_EQ(value(sql.arg(QStringLiteral("COALESCE(FireCompliantDate, 0)")), name).toDouble(), 0.0);
    EXPECT_EQ(value(sql.arg(QStringLiteral("COALESCE(GasCompliantDate, 0)")), name).toDouble(), 0.0);
    EXPECT_EQ(value(sql.arg(QStringLiteral("ElectricalCompliantDate")), name).toDouble(), qm::toOleDate(wiring));
}

// The rows of the report's list, as shown.
int reportRows(QWidget* report)
{
    auto* list = report ? report->findChild<QAbstractItemView*>(QStringLiteral("lvwReport")) : nullptr;
    return list && list->model() ? list->model()->rowCount() : -1;
}

// In the category reports, Tab from a typed From date rebuilds the report and the focus stays where Tab put
// it, in To, ready for the next date.
TEST_F(Keys, TabFromATypedReportDateKeepsTheFocusOnTo)
{
    for (const char* title : {"Profit & Loss Sheet", "Transactions by category"}) {
        SCOPED_TRACE(title);
        QWidget* report = openReportFromBrowser(QLatin1String(title));
        ASSERT_NE(report, nullptr);
        auto* from = report->findChild<QDateTimeEdit*>(QStringLiteral("dtFrom"));
        auto* to = report->findChild<QDateTimeEdit*>(QStringLiteral("dtTo"));
        ASSERT_TRUE(from && to);
        const int everyDate = reportRows(report);
        ASSERT_GT(everyDate, 3);
        ASSERT_TRUE(tabTo(QStringLiteral("dtFrom"), 80));
        // The sample's rows are all of this year and the last: none from 2090 on.
        typeKeys(QStringLiteral("01/01/2090"));
        pressKey(Qt::Key_Tab);
        settle();
        EXPECT_EQ(focusName(), QStringLiteral("dtTo")) << "the rebuild took the focus from To";
        EXPECT_TRUE(to->isEnabled());
        EXPECT_LT(reportRows(report), everyDate) << "Tab from From rebuilt nothing";
        typeKeys(QStringLiteral("31/12/2095"));
        pressKey(Qt::Key_Return);
        settle();
        EXPECT_EQ(focusName(), QStringLiteral("dtTo"));
        EXPECT_EQ(qm::PickerDate(from), QDate(2090, 1, 1));
        EXPECT_EQ(qm::PickerDate(to), QDate(2095, 12, 31));
    }
}

// Where the focused control lies out of sight: "" when every scroll area around it shows it, and the report
// page (which scrolls its report with bars of its own) too. A control larger than the room shows a part.
QString outOfSight(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        QWidget* around = nullptr;
        QRect room;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p) {
            around = p;
            room = p->rect();
        } else if (p->property("qmScrolledArea").toBool() && p->parentWidget()) {
            around = p->parentWidget();
            room = around->rect();
            for (auto* bar : around->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (!bar->isVisible())
                    continue;
                if (bar->orientation() == Qt::Vertical)
                    room.setRight(std::min(room.right(), bar->x() - 1));
                else
                    room.setBottom(std::min(room.bottom(), bar->y() - 1));
            }
        } else {
            continue;
        }
        const QRect at(w->mapTo(around, QPoint(0, 0)), w->size());
        const bool fits = at.width() <= room.width() && at.height() <= room.height();
        if (fits ? !room.contains(at) : !room.intersects(at))
            return QStringLiteral("%1 at %2,%3 %4x%5 outside %6 (%7x%8)")
                .arg(w->objectName())
                .arg(at.x())
                .arg(at.y())
                .arg(at.width())
                .arg(at.height())
                .arg(around->objectName())
                .arg(room.width())
                .arg(room.height());
    }
    return {};
}

// At 800x600 the control Tab reaches is scrolled into view: the P&L's date range at the foot of its page, and
// every Tab stop of a scrolling section page.
TEST_F(Keys, TheFocusIsScrolledIntoViewAt800x600)
{
    resizeWindow({800, 600});
    QWidget* report = openReportFromBrowser(QStringLiteral("Profit & Loss Sheet"));
    ASSERT_NE(report, nullptr);
    auto* range = report->findChild<QWidget*>(QStringLiteral("cmbDateRange"));
    ASSERT_NE(range, nullptr);
    ASSERT_FALSE(outOfSight(range).isEmpty()) << "the date range shows at the start: the page is too short to tell";
    for (const char* name : {"cmbDateRange", "dtFrom", "dtTo"}) {
        ASSERT_TRUE(tabTo(QLatin1String(name), 80)) << name;
        auto* bar = page()->findChild<QScrollBar*>(QStringLiteral("scrFormContainer"));
        EXPECT_EQ(outOfSight(focused()).toStdString(), "") << name << " bar " << bar->minimum() << "-" << bar->maximum() << " at " << bar->value() << " visible " << bar->isVisible() << " report " << report->geometry().height() << " page " << page()->height();
    }
    // A date typed blind no more: and Shift+Tab back to the top of the report shows that too.
    ASSERT_TRUE(tabTo(QStringLiteral("cmbContacts"), 80, true));
    EXPECT_EQ(outOfSight(focused()).toStdString(), "");

    // A section page that scrolls: each of its Tab stops in view as Tab reaches it.
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Assets"));
    QWidget* assets = page();
    ASSERT_NE(assets, nullptr);
    page()->setFocus(Qt::OtherFocusReason);
    int inPage = 0;
    for (int i = 0; i < 60; ++i) {
        pressKey(Qt::Key_Tab);
        QWidget* w = focused();
        if (!w || !assets->isAncestorOf(w))
            continue;
        ++inPage;
        EXPECT_EQ(outOfSight(w).toStdString(), "") << "Tab " << i;
    }
    EXPECT_GT(inPage, 5);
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
