// The program by keys alone, part three: a list's current row is the record its page shows. Rows are chosen with
// the arrows, Home/End and type-ahead in each section's list (and the invoice register's), the keys sent to the
// focused list as a keyboard sends them; the form then shows that row's record, edits change that record only, and
// the commands on "the selected item" (Delete, the side bar's links) act on it. Also: one Tab leaves the register's
// grid, Ctrl+Tab turns the contact's tabs from every input, the side bars' links are Tab stops in reading order, and
// choosing the section on show again puts the focus in its first control.
#include "keysfixture.h"

#include "oledate.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>

namespace {

class KeysLists : public qm::test::KeysTest {
protected:
    // What a box shows: a text box's text, a list box's chosen text, a notes box's text.
    static QString shown(const QWidget* w)
    {
        if (auto* line = qobject_cast<const QLineEdit*>(w))
            return line->text().trimmed();
        if (auto* combo = qobject_cast<const QComboBox*>(w))
            return combo->currentText().trimmed();
        if (auto* edit = qobject_cast<const QTextEdit*>(w))
            return edit->toPlainText().trimmed();
        if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
            return plain->toPlainText().trimmed();
        return QString();
    }
    // The texts a list shows on one row.
    static QStringList cells(const QAbstractItemView* list, int row)
    {
        QStringList texts;
        const QAbstractItemModel* model = list->model();
        for (int c = 0; c < model->columnCount(); ++c)
            texts << model->index(row, c).data(Qt::DisplayRole).toString().trimmed();
        return texts;
    }
    // Empty when the box shows a text of the list's current row (and, given `other`, none of that row's);
    // else what is wrong.
    static std::string showsCurrentRow(const QAbstractItemView* list, const QWidget* box, int other = -1)
    {
        const QModelIndex current = list->currentIndex();
        if (!current.isValid())
            return "the list has no current row";
        const QString text = shown(box);
        if (text.isEmpty())
            return "the form shows nothing for row " + std::to_string(current.row());
        if (!cells(list, current.row()).contains(text))
            return "the form shows \"" + text.toStdString() + "\", not the record of row " + std::to_string(current.row()) +
                   " (" + cells(list, current.row()).join(QStringLiteral(" | ")).toStdString() + ")";
        if (other >= 0 && other != current.row() && cells(list, other).contains(text))
            return "rows " + std::to_string(other) + " and " + std::to_string(current.row()) + " show the same \"" +
                   text.toStdString() + "\": the test cannot tell them apart";
        return std::string();
    }
    // A click on the list's row, on the cell of `column` (the first column shown when that one is not).
    void clickRow(QAbstractItemView* list, int row, int column = 1)
    {
        QModelIndex index = list->model()->index(row, column);
        list->scrollTo(index);
        settle();
        for (int c = 0; list->visualRect(index).width() < 4 && c < list->model()->columnCount(); ++c)
            index = list->model()->index(row, c);
        clickOn(list->viewport(), list->visualRect(index).center());
    }
    // View > Section > the section's command, clicked with the mouse.
    void chooseSectionFromMenu(const char* command)
    {
        auto* view = main()->findChild<QMenu*>(QStringLiteral("mnuView"));
        auto* sections = main()->findChild<QMenu*>(QStringLiteral("mnuViewSection"));
        ASSERT_TRUE(view && sections);
        QMenuBar* bar = main()->menuBar();
        clickOn(bar, bar->actionGeometry(view->menuAction()).center());
        ASSERT_TRUE(qm::test::waitFor([&] { return view->isVisible(); }));
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->actionGeometry(sections->menuAction()).center());
        settle();
        ASSERT_TRUE(qm::test::waitFor([&] { return sections->isVisible(); })) << "the Section menu did not open";
        QAction* action = main()->MenuAction(QLatin1String(command));
        ASSERT_NE(action, nullptr);
        QTest::mouseClick(sections, Qt::LeftButton, Qt::NoModifier, sections->actionGeometry(action).center());
        settle();
    }
    // The section reached by its toolbar button after Home; its list.
    QAbstractItemView* showList(const char* button, const char* list)
    {
        clickToolbar(QStringLiteral("Home"));
        clickToolbar(QLatin1String(button));
        return page()->findChild<QAbstractItemView*>(QLatin1String(list));
    }
};

// In each section's list, a row chosen by keys is loaded as a click loads it: after a click on the first row,
// Down, Up, End and Home each move the highlight and the form shows the highlighted row's record; the focus
// stays in the list for the next key. (The sample file has one loan: two more are added first.)
TEST_F(KeysLists, RowChosenByKeysIsTheRecordShown)
{
    const QVariant loan = value(QStringLiteral("SELECT LoanID AS v FROM tblLoans ORDER BY LoanID"));
    for (const char* name : {"Station Approach loan", "Quayside loan"})
        ASSERT_TRUE(gDBAccess->RunCommand(
                    QStringLiteral("INSERT INTO tblLoans (DisplayName, TransactionAccountID, LenderID, PropertyID, InitialLoanAmount, "
                                   "AmountOutstanding, InterestRate, Term, StartDate, CurrentPaymentTerm, CurrentPaymentBasis, LoanStyle, "
                                   "InterestNature, InterestCalculationPeriod, PaymentDayNumber, Currency, Active, OwnerID) "
                                   "SELECT ?, TransactionAccountID, LenderID, PropertyID, 40000, 38000, "
                                   "InterestRate, Term, StartDate, CurrentPaymentTerm, 38000, LoanStyle, InterestNature, "
                                   "InterestCalculationPeriod, PaymentDayNumber, Currency, Active, OwnerID FROM tblLoans WHERE LoanID=?"),
                    {QString::fromLatin1(name), loan}) == 0);
    const struct {
        const char* button;
        const char* list;
        const char* box; // a box of the form that shows a text the list shows too
    } sections[] = {
        {"Contacts", "lstContacts", "txtInputName"},         {"Assets", "lstProperties", "txtInputName"},
        {"Loans", "lstLoans", "txtDisplayName"},             {"Inventory", "lstInventory", "txtInputDescription"},
        {"Tasks", "lstTasks", "txtInputDescription"},        {"Journal", "lstJournal", "txtInputDescription"},
    };
    for (const auto& s : sections) {
        SCOPED_TRACE(s.button);
        QAbstractItemView* list = showList(s.button, s.list);
        ASSERT_NE(list, nullptr);
        const int rows = list->model()->rowCount();
        ASSERT_GE(rows, 3) << "too few rows to choose from";
        auto* box = page()->findChild<QWidget*>(QLatin1String(s.box));
        ASSERT_NE(box, nullptr);
        clickRow(list, 0);
        ASSERT_EQ(showsCurrentRow(list, box), "") << "after the click";
        pressKey(Qt::Key_Down);
        EXPECT_EQ(list->currentIndex().row(), 1);
        EXPECT_EQ(showsCurrentRow(list, box, 0), "") << "after Down";
        EXPECT_EQ(focused(), list) << "the focus left the list for " << focusName().toStdString();
        pressKey(Qt::Key_Down);
        EXPECT_EQ(showsCurrentRow(list, box, 1), "") << "after a second Down";
        pressKey(Qt::Key_Up);
        EXPECT_EQ(showsCurrentRow(list, box, 2), "") << "after Up";
        pressKey(Qt::Key_End);
        EXPECT_EQ(list->currentIndex().row(), rows - 1);
        EXPECT_EQ(showsCurrentRow(list, box, 1), "") << "after End";
        pressKey(Qt::Key_Home);
        EXPECT_EQ(showsCurrentRow(list, box, rows - 1), "") << "after Home";
        EXPECT_EQ(focused(), list);
    }
}

// Contacts: the first contact loaded by a click, Down to the next, its mobile number typed over and Return (Update):
// the second contact has the new number, the first keeps its own. Type-ahead then loads the contact it finds.
TEST_F(KeysLists, ContactChosenByArrowsIsTheOneUpdated)
{
    QAbstractItemView* list = showList("Contacts", "lstContacts");
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->model()->rowCount(), 2);
    const QString first = cells(list, 0).value(1), second = cells(list, 1).value(1);
    ASSERT_NE(first, second);
    const QString sql = QStringLiteral("SELECT MobilePhone AS v FROM tblContacts WHERE DisplayName=?");
    const QVariant firstPhone = value(sql, {first});
    clickRow(list, 0);
    pressKey(Qt::Key_Down);
    ASSERT_EQ(shown(page()->findChild<QWidget*>(QStringLiteral("txtInputName"))), second);
    ASSERT_TRUE(tabTo(QStringLiteral("txtInputMobilePhone"))) << "stops on " << focusName().toStdString();
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeKeys(QStringLiteral("07700 900555"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(value(sql, {second}).toString(), QStringLiteral("07700 900555")) << "the contact chosen by Down";
    EXPECT_EQ(value(sql, {first}), firstPhone) << "the contact loaded by the click before";

    // Type-ahead: the first letter of a name further down moves the highlight there and loads that contact.
    clickRow(list, 0);
    int target = -1;
    for (int r = 1; r < list->model()->rowCount() && target < 0; ++r)
        if (!cells(list, r).value(1).isEmpty() && cells(list, r).value(1).at(0).toUpper() != first.at(0).toUpper())
            target = r;
    ASSERT_GE(target, 0);
    const QString name = cells(list, target).value(1);
    typeKeys(name.left(1));
    ASSERT_TRUE(list->currentIndex().isValid());
    EXPECT_TRUE(cells(list, list->currentIndex().row()).value(1).startsWith(name.left(1), Qt::CaseInsensitive));
    EXPECT_EQ(showsCurrentRow(list, page()->findChild<QWidget*>(QStringLiteral("txtInputName")), 0), "") << "after typing "
                                                                                                           << name.left(1).toStdString();
}

// The register: a row chosen by Down is the entry in the form (its date and amount), Delete in the grid deletes
// that entry and no other, and so does the side bar's "Delete selected item" for a row chosen by keys. One Tab
// leaves the grid.
TEST_F(KeysLists, RegisterRowChosenByKeys)
{
    QAbstractItemView* grid = openRegister();
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->model()->rowCount(), 4);
    const int refColumn = 9; // "[Ref]": the entry's TransactionID
    auto idOf = [&](int row) { return grid->model()->index(row, refColumn).data().toInt(); };
    auto rows = [&](int id) { return value(QStringLiteral("SELECT COUNT(*) AS v FROM tblTransactions WHERE TransactionID=?"), {id}).toInt(); };
    auto* amount = page()->findChild<QLineEdit*>(QStringLiteral("txtInputAmount"));
    auto* date = page()->findChild<QDateTimeEdit*>(QStringLiteral("txtInputDate"));
    ASSERT_TRUE(amount && date);
    // The form shows the entry of the grid's current row: its amount and its date as the data file holds them.
    auto formShowsCurrentRow = [&]() -> std::string {
        const int id = idOf(grid->currentIndex().row());
        const double stored = value(QStringLiteral("SELECT Amount AS v FROM tblTransactions WHERE TransactionID=?"), {id}).toDouble();
        const QDate day = qm::oleDateToDate(value(QStringLiteral("SELECT TransactionDate AS v FROM tblTransactions WHERE TransactionID=?"), {id}).toDouble());
        if (std::abs(amount->text().toDouble() - stored) > 0.005 || date->date() != day)
            return "the form shows " + amount->text().toStdString() + " on " + date->date().toString(Qt::ISODate).toStdString() +
                   ", entry " + std::to_string(id) + " is " + std::to_string(stored) + " on " + day.toString(Qt::ISODate).toStdString();
        return std::string();
    };
    // A click loads the row and puts the focus on Update, as before; the keys go on from the grid.
    clickRow(grid, 0, 5);
    ASSERT_EQ(formShowsCurrentRow(), "");
    int kept = idOf(0);
    grid->setFocus(Qt::OtherFocusReason);
    pressKey(Qt::Key_Down);
    ASSERT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(formShowsCurrentRow(), "") << "after Down";
    ASSERT_EQ(focused(), grid) << "the focus went to " << focusName().toStdString();

    // Delete in the grid, answered Yes: the entry chosen by Down goes, the one clicked before stays.
    int chosen = idOf(1);
    dialogs->push(6);
    pressKey(Qt::Key_Delete);
    EXPECT_EQ(rows(chosen), 0) << "Delete left the chosen entry";
    EXPECT_EQ(rows(kept), 1) << "Delete took the entry loaded before";

    // The side bar's "Delete selected item" for a row chosen by keys.
    clickRow(grid, 0, 5);
    kept = idOf(0);
    grid->setFocus(Qt::OtherFocusReason);
    pressKey(Qt::Key_Down);
    chosen = idOf(1);
    ASSERT_NE(chosen, kept);
    dialogs->push(6);
    clickSideBarLink(QStringLiteral("Delete selected item"));
    EXPECT_EQ(rows(chosen), 0) << "the link left the chosen entry";
    EXPECT_EQ(rows(kept), 1) << "the link took the entry loaded before";

    // One Tab leaves the grid; Shift+Tab comes back to it.
    grid->setFocus(Qt::TabFocusReason);
    settle();
    pressKey(Qt::Key_Tab);
    EXPECT_NE(focused(), grid) << "Tab stays in the grid";
    EXPECT_FALSE(grid->isAncestorOf(focused()));
    pressKey(Qt::Key_Backtab);
    EXPECT_EQ(focused(), grid) << "Shift+Tab goes to " << focusName().toStdString();
}

// The asset register: a holding chosen by Down, then "View transactions" opens that holding's register.
TEST_F(KeysLists, ViewTransactionsOfHoldingChosenByKeys)
{
    ASSERT_TRUE(chooseHolding());
    auto* list = page()->findChild<QTreeView*>(QStringLiteral("lstProperties"));
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->model()->rowCount(), 2);
    pressKey(Qt::Key_Down);
    const QString name = cells(list, list->currentIndex().row()).value(1);
    QVariant account = value(QStringLiteral("SELECT TransactionAccountID AS v FROM tblProperties WHERE PropertyName=?"), {name});
    if (account.isNull() || !account.isValid())
        account = value(QStringLiteral("SELECT TransactionAccountID AS v FROM tblAssets WHERE AssetName=?"), {name});
    ASSERT_GT(account.toInt(), 0) << name.toStdString();
    clickSideBarLink(QStringLiteral("View transactions"));
    ASSERT_EQ(main()->GetActiveUserForm(), QStringLiteral("Transactions")) << "the link did nothing";
    int shown = 0;
    ASSERT_TRUE(QMetaObject::invokeMethod(page(), "GetDisplayedAccount", Q_RETURN_ARG(int, shown)));
    EXPECT_EQ(shown, account.toInt()) << name.toStdString();
}

// The invoice register: two invoices entered by keys; Up and Down in the list open the invoice of the row they
// reach; Return on the list opens the chosen invoice with the focus in its first box (no message); Esc on the
// list closes the window.
TEST_F(KeysLists, InvoiceListByKeys)
{
    const QString first = value(QStringLiteral("SELECT DisplayName AS v FROM tblContacts ORDER BY ContactID")).toString();
    const QString second = value(QStringLiteral("SELECT DisplayName AS v FROM tblContacts ORDER BY ContactID DESC")).toString();
    ASSERT_NE(first, second);
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Contacts"));
    openWindowsOf({QStringLiteral("frmInvoices")});
    onModal(QStringLiteral("frmInvoices"), [&](QWidget* form) {
        auto* list = form->findChild<QAbstractItemView*>(QStringLiteral("lstInvoice"));
        auto* recipient = form->findChild<QComboBox*>(QStringLiteral("cmbInputContactID"));
        ASSERT_TRUE(list && recipient);
        for (const QString& who : {first, second}) {
            list->setFocus(Qt::OtherFocusReason);
            pressKey(Qt::Key_Insert);
            ASSERT_EQ(focusName(), QStringLiteral("txtInputDescription"));
            typeKeys(QStringLiteral("Garden clearance"));
            ASSERT_TRUE(tabTo(QStringLiteral("cmbInputContactID")));
            typeKeys(who);
            ASSERT_TRUE(tabTo(QStringLiteral("txtInputNetAmount")));
            typeKeys(QStringLiteral("240"));
            pressKey(Qt::Key_Return);
        }
        ASSERT_EQ(list->model()->rowCount(), 2);
        ASSERT_EQ(focused(), list);
        clickRow(list, 0, 3);
        ASSERT_EQ(showsCurrentRow(list, recipient), "");
        pressKey(Qt::Key_Down);
        EXPECT_EQ(showsCurrentRow(list, recipient, 0), "") << "after Down";
        pressKey(Qt::Key_Up);
        EXPECT_EQ(showsCurrentRow(list, recipient, 1), "") << "after Up";
        const int messages = dialogs->count();
        pressKey(Qt::Key_Return);
        EXPECT_EQ(dialogs->count(), messages) << "Return on the list said: " << dialogs->last().text.toStdString();
        EXPECT_EQ(focusName(), QStringLiteral("txtInputDescription")) << "Return opens the chosen invoice in its first box";
        EXPECT_EQ(showsCurrentRow(list, recipient), "");
        list->setFocus(Qt::OtherFocusReason);
        pressKey(Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible()) << "Esc on the list leaves the window open";
    });
    clickSideBarLink(QStringLiteral("View all invoices sent"));
    ASSERT_TRUE(modalDone()) << "the link opens no invoice register";
}

// Contacts: Ctrl+Tab turns the contact's tabs one on from every input of every tab, Ctrl+Shift+Tab one back.
TEST_F(KeysLists, CtrlTabTurnsContactTabsFromEveryInput)
{
    QAbstractItemView* list = showList("Contacts", "lstContacts");
    ASSERT_NE(list, nullptr);
    clickRow(list, 0);
    auto* tabs = page()->findChild<QTabWidget*>(QStringLiteral("tabInputSelection"));
    ASSERT_NE(tabs, nullptr);
    QStringList kept;
    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        settle();
        for (QWidget* w : tabs->widget(t)->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() ||
                qobject_cast<QAbstractScrollArea*>(w->parentWidget()) || w->inherits("QScrollBar"))
                continue;
            tabs->setCurrentIndex(t);
            w->setFocus(Qt::TabFocusReason);
            settle();
            pressKey(Qt::Key_Tab, Qt::ControlModifier);
            if (tabs->currentIndex() != (t + 1) % tabs->count())
                kept << qm::test::realwindow::WidgetPath(w);
            tabs->setCurrentIndex(t);
            w->setFocus(Qt::TabFocusReason);
            settle();
            pressKey(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            if (tabs->currentIndex() != (t + tabs->count() - 1) % tabs->count())
                kept << qm::test::realwindow::WidgetPath(w) + QStringLiteral(" (Ctrl+Shift+Tab)");
        }
    }
    EXPECT_THAT(kept, testing::IsEmpty());
}

// The side bars of Contacts, Home and Assets: from the first link, Tab goes through every link and box of the bar
// in reading order, top to bottom (left to right on one line).
TEST_F(KeysLists, SideBarLinksInReadingOrder)
{
    for (const char* button : {"Contacts", "Home", "Assets"}) {
        SCOPED_TRACE(button);
        clickToolbar(QLatin1String(button) == QLatin1String("Home") ? QStringLiteral("Contacts") : QStringLiteral("Home"));
        clickToolbar(QLatin1String(button));
        QWidget* bar = sideBar();
        ASSERT_NE(bar, nullptr);
        QList<QWidget*> stops;
        for (QWidget* w : bar->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
                stops << w;
        ASSERT_GE(stops.size(), 3);
        auto at = [bar](const QWidget* w) { return w->mapTo(bar, QPoint()); };
        auto before = [&](const QWidget* a, const QWidget* b) {
            const QPoint pa = at(a), pb = at(b);
            return std::abs(pa.y() - pb.y()) > 2 ? pa.y() < pb.y() : pa.x() < pb.x();
        };
        std::sort(stops.begin(), stops.end(), before);
        stops.first()->setFocus(Qt::TabFocusReason);
        settle();
        QStringList path{focusName()};
        QWidget* previous = focused();
        for (int i = 1; i < stops.size(); ++i) {
            pressKey(Qt::Key_Tab);
            QWidget* now = focused();
            path << (now ? now->objectName() : QStringLiteral("(none)"));
            ASSERT_TRUE(now && bar->isAncestorOf(now)) << "Tab left the side bar early: " << path.join(QStringLiteral(" > ")).toStdString();
            ASSERT_TRUE(before(previous, now)) << "out of reading order: " << path.join(QStringLiteral(" > ")).toStdString();
            previous = now;
        }
        EXPECT_EQ(previous, stops.last()) << path.join(QStringLiteral(" > ")).toStdString();
    }
}

// Choosing the section on show again (its toolbar button, View > Section) puts the focus in the page's first
// control, where showing it from another section puts it.
TEST_F(KeysLists, SectionChosenAgainFocusesItsFirstControl)
{
    const struct {
        const char* button;
        const char* menu;
    } sections[] = {{"Contacts", "mnuViewContacts"}, {"Tasks", "mnuViewTasks"}, {"Journal", "mnuViewJournal"}};
    for (const auto& s : sections) {
        SCOPED_TRACE(s.button);
        clickToolbar(QStringLiteral("Home"));
        clickToolbar(QLatin1String(s.button));
        QWidget* first = QApplication::focusWidget();
        ASSERT_TRUE(first && page()->isAncestorOf(first)) << "the page shown takes no focus: " << focusName().toStdString();
        // Somewhere else on the page, then the same section again.
        pressKey(Qt::Key_Tab);
        pressKey(Qt::Key_Tab);
        ASSERT_NE(focused(), first);
        clickToolbar(QLatin1String(s.button));
        EXPECT_EQ(focused(), first) << "the toolbar button left the focus on " << focusName().toStdString();
        pressKey(Qt::Key_Tab);
        chooseSectionFromMenu(s.menu);
        EXPECT_EQ(focused(), first) << "View > Section left the focus on " << focusName().toStdString();
    }
}

} // namespace
