// The letter windows as a user meets them: the real main window at 1024x700 with the real contact page and
// asset register, reached by toolbar clicks; what the user typed reaches the letter; the letter selector
// shows whole and answers the mouse; the standing-order command fills the staged template with the owner's
// bank details.
#include "lettertest.h"

#include "mainwindowfixture.h"

#include "contacts/frmnavbarcontacts.h"
#include "contacts/frmusercontacts.h"
#include "controls/vbuflattextbutton.h"
#include "frmletterselector.h"
#include "lists/controlroutines.h"
#include "properties/frmuserassets.h"
#include "settings/appstate.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"
#include "settings/templatesfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

namespace qm::letters::test {
namespace {

using namespace qm::shell::test;

// Every visible control of a window lies inside the control that holds it and shows its text whole, and
// the window lies on the screen.
void expectShowsWhole(QWidget* window)
{
    // ASSERT_TRUE leaves only this helper, not the test that called it. A hidden window is
    // therefore recorded as a failure, the checks below are skipped and the calling test goes on.
    ASSERT_TRUE(window->isVisible());
    // geometry() leaves out the window frame, and availableGeometry() leaves out the parts of the
    // screen kept for panels, so it is the window's inner area that must fit the usable screen.
    if (QScreen* screen = window->screen()) {
        EXPECT_TRUE(screen->availableGeometry().contains(window->geometry())) << window->objectName().toStdString();
    }
    for (QWidget* c : window->findChildren<QWidget*>()) {
        // A child that is itself a window, such as a popup, has its geometry in screen
        // coordinates, so comparing it with its parent's rectangle would mean nothing. Controls
        // the window keeps hidden are passed over as well.
        if (!c->isVisibleTo(window) || c->isWindow())
            continue;
        // A control without an object name is reported under its class name, so that a failure
        // still says which kind of control it was.
        const QString name = c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName();
        // geometry() is measured from the parent's top left corner and rect() starts at 0,0, so
        // the two can be compared directly. The loop visits children at every depth, so each
        // holder is checked against the controls straight inside it.
        EXPECT_TRUE(c->parentWidget()->rect().contains(c->geometry())) << name.toStdString();
        // A wrapping label takes the width it is given and grows downwards, so its height is what
        // can fall short. A label on one line is cut at the side, so its width is checked instead.
        if (auto* label = qobject_cast<QLabel*>(c); label && !label->text().isEmpty()) {
            if (label->wordWrap())
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name.toStdString();
            else
                EXPECT_GE(label->width(), label->minimumSizeHint().width()) << name.toStdString();
        }
    }
}

// Whether the user sees the whole of a control of the main window to click it: no control that holds it
// cuts it off.
bool onScreen(QWidget* control, QWidget* window)
{
    // isVisible() is false as soon as one holder is hidden, for instance a control on a tab page
    // that is not the current one.
    if (!control->isVisible())
        return false;
    // The control's rectangle is mapped into each holder in turn up to the window. In a window
    // 1024 wide, a control 100 wide that starts at x 950 would end beyond the edge and count as
    // cut off, even if its direct parent holds it whole.
    for (QWidget* holder = control->parentWidget(); holder; holder = holder->parentWidget()) {
        if (!holder->rect().contains(QRect(control->mapTo(holder, QPoint(0, 0)), control->size())))
            return false;
        if (holder == window)
            return true;
    }
    // Reached when the chain of parents ends without meeting the window, which means the control
    // belongs to some other window.
    return false;
}

// A left click where the user sees the control: nothing else may lie over that point.
void leftClick(QWidget* w, const QPoint& at)
{
    // QTest sends the click straight to the widget it is given, whatever lies on top of it. The
    // lookup from the top window is what shows whether a user's mouse would have reached the
    // control.
    QWidget* top = w->window();
    QWidget* hit = top->childAt(w->mapTo(top, at));
    // A hit on a child of the control counts as a hit on the control. The check is an EXPECT, so a
    // covered control is reported and the click is still sent.
    EXPECT_TRUE(hit == w || w->isAncestorOf(hit))
        << w->objectName().toStdString() << " lies under " << (hit ? hit->objectName().toStdString() : std::string("nothing"));
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}
void leftClick(QWidget* w)
{
    leftClick(w, w->rect().center());
}

// Runs the real main window on a fresh data file. The tests act through the click helpers, and the
// dialog handler set by chooseInSelector writes what happened into the three lists and counters at
// the end of the class, which the tests then read. The application's globals point at this
// fixture's own members, so they hold only between SetUp and TearDown.
class LetterWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp runs, so that whatever is built there already finds it. Only
        // the two sections these tests visit get a real page; any other key gets nullptr.
        pageMaker = [](const QString& key) -> qm::shell::SectionPage* {
            if (key == QLatin1String("Contacts"))
                return new qm::contacts::frmUserContacts;
            if (key == QLatin1String("Properties and Assets"))
                return new frmUserAssets;
            return nullptr;
        };
        MainWindowTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without its data file. TearDown still runs then.
        ASSERT_FALSE(freshDataFile().isEmpty());
        qm::test::attachDataFile(db, folder());
        gDBAccess = &db;
        // The connection and the home currency are given before the rates are loaded. The 24 here
        // is the same number as in gDefaultCurrency and in the Currency of the property that
        // addLetProperty makes; change them together.
        rates.setWrkConn(&db);
        rates.setHomeCurrency(24);
        rates.LoadExchangeRates();
        gExRate = &rates;
        // folder() comes without a closing slash, so one is added to both paths.
        gDataFilePath = folder() + QLatin1Char('/');
        gDataFileName = QStringLiteral("qm.mdb");
        gDefaultDBPath = folder() + QLatin1Char('/');
        gDefaultCurrency = 24;
        // The fixed clock supplies the 2024-04-10 in the expected file names and decides which
        // rent date counts as the latest one.
        setNow(QDateTime(QDate(2024, 4, 10), QTime(9, 30)));
        // The staged program folder's templates, as the default data folder holds them.
        const QString staged = qm::test::stageDir() + QStringLiteral("/Data/Templates");
        // QFile::copy neither creates a missing folder nor overwrites a file, so the folder has to
        // be there first. TemplatesFolder() is joined to the name without a slash and so has to
        // end in one.
        QDir().mkpath(qm::shell::TemplatesFolder());
        for (const QString& name : QDir(staged).entryList(QDir::Files))
            QFile::copy(staged + QLatin1Char('/') + name, qm::shell::TemplatesFolder() + name);

        // The size is set before the window is shown, so the first layout the tests see is already
        // the one for 1024x700.
        window->resize(1024, 700);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        // The globals are emptied before the base class takes its own things down, and the
        // connection is closed last, so the base teardown still runs with the data file open.
        gExRate = nullptr;
        gDBAccess = nullptr;
        gDataFilePath.clear();
        gDataFileName.clear();
        gDefaultDBPath.clear();
        MainWindowTest::TearDown();
        db.Disconnect();
    }

    // RunCommand answers 0 for success. A failure leaves only this helper, so the test continues
    // and may fail again later; the SQL in the first message shows the cause.
    void run(const QString& sql, const QVariantList& params = {}) { ASSERT_EQ(db.RunCommand(sql, params), 0) << sql.toStdString(); }
    // Gives the first field of the first row. A failed command and an empty result both come back
    // as an invalid QVariant, so a caller cannot tell them apart.
    QVariant scalar(const QString& sql, const QVariantList& params = {})
    {
        if (db.RunCommand(sql, params) != 0 || db.RecordSet()->Eof())
            return QVariant();
        return db.RecordSet()->Fields(0);
    }
    // A toolbar button, clicked.
    void toolbar(const char* button)
    {
        // The actions are named by a fixed prefix and the button, so toolbar("Home") looks for
        // tbrNav_Home.
        QAction* action = window->findChild<QAction*>(QStringLiteral("tbrNav_") + QLatin1String(button));
        ASSERT_TRUE(action) << button;
        // The click needs the widget that the toolbar made for the action. widgetForAction gives
        // null when the action is not on this toolbar, which the next check catches.
        QWidget* w = window->Toolbar()->widgetForAction(action);
        ASSERT_TRUE(w && onScreen(w, window.get())) << button;
        leftClick(w);
    }
    // A row of a page's list, clicked where the user sees it.
    void clickRow(QTreeView* list, int row)
    {
        // The null check lets callers pass the result of findChild without testing it themselves.
        ASSERT_TRUE(list && onScreen(list, window.get()));
        // visualRect() is given in the viewport's coordinates, and a view receives its mouse
        // events there, so both the search and the click use the viewport.
        QWidget* viewport = list->viewport();
        // Searches from the last column to the first, and in each cell from right to left in steps
        // of 8 pixels. A cell from x 0 to 99 is tried at 97, 89 and so on down to 1. A cell
        // scrolled out of view intersects to an empty rectangle and its inner loop does not run.
        for (int column = list->model()->columnCount() - 1; column >= 0; --column) {
            const QRect cell = list->visualRect(list->model()->index(row, column)).intersected(viewport->rect());
            for (int x = cell.right() - 2; x > cell.left(); x -= 8) {
                const QPoint at(x, cell.center().y());
                // childAt gives the innermost control at the point, so the viewport is the answer
                // only where nothing lies over the list.
                if (window->childAt(viewport->mapTo(window.get(), at)) == viewport) {
                    leftClick(viewport, at);
                    return;
                }
            }
        }
        ADD_FAILURE() << "no part of the row can be seen";
    }
    void clickTab(QTabWidget* tabs, int index)
    {
        ASSERT_TRUE(tabs);
        // The click goes to the tab's header in the tab bar, and the check after it proves that
        // the page really changed. Without it, later lookups could work on a page the user does
        // not see.
        leftClick(tabs->tabBar(), tabs->tabBar()->tabRect(index).center());
        ASSERT_EQ(tabs->currentIndex(), index);
    }
    // Answers the letter selector with real clicks on `entry` and "Select", after checking it shows whole.
    void chooseInSelector(const QString& entry)
    {
        // The handler is called later, when the click under test opens a dialog, so it keeps its
        // own copy of the entry. Install it before that click.
        dialogs->setHandler([this, entry](const qm::DialogRequest& r) -> qm::DialogAnswer {
            if (r.kind != QLatin1String("frmLetterSelector")) {
                // A document to be opened is only recorded by its path. Any other dialog is noted
                // as kind, title and text joined by bars, so a test can print or take apart what
                // came up unexpectedly. Both get their default answer.
                if (r.kind == QLatin1String("open-document"))
                    openedDocuments << r.text;
                else
                    others << r.kind + QLatin1Char('|') + r.title + QLatin1Char('|') + r.text;
                return {r.defaultAnswer};
            }
            auto* form = qobject_cast<frmLetterSelector*>(r.extra.value(QStringLiteral("form")).value<QObject*>());
            // The counter is compared before it goes up, so only the first showing is worked with
            // clicks. A second one is answered at once, which keeps a selector that reopens from
            // looping, and the count of 2 tells the test.
            if (!form || selectorShown++ > 0)
                return {QVariant(), true};
            form->show();
            expectShowsWhole(form);
            auto* list = form->findChild<QListView*>(QStringLiteral("lstTemplates"));
            // The position in Entries() is used as the row in the list, so the two must keep the
            // same order.
            const int row = form->Entries().indexOf(entry);
            EXPECT_GE(row, 0) << form->Entries().join(',').toStdString();
            if (row < 0)
                return {QVariant(), true};
            leftClick(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
            leftClick(form->findChild<vbuFlatTextButton*>(QStringLiteral("cmdSelect")));
            // No value is handed back, because the choice has already been made by the clicks in
            // the form itself.
            return {QVariant(), false};
        });
    }

    // A let property: tenant 5 of an active agreement, owner 8; and two more contacts the user may choose.
    void addLetProperty()
    {
        // Each contact has a bank, branch, sort code and account number of its own, so details
        // taken from the wrong person show up in the expected texts.
        run(QStringLiteral("INSERT INTO tblContacts (ContactID, DisplayName, BankName, BankBranch, BankSortCode, BankAccountNumber) VALUES "
                           "(5, 'Tom Tenant', 'Tenant Bank', 'Leeds', '11-22-33', '11112222'), "
                           "(6, 'Zoe Lodger', 'Lodger Bank', 'Hull', '77-88-99', '55556666'), "
                           "(8, 'Olive Owner', 'Owner Bank', 'York', '44-55-66', '33334444'), "
                           "(9, 'Pat Partner', 'Partner Bank', 'Ripon', '12-34-56', '77778888')"));
        // The agreement names property 7 and the property below names agreement 3, so the link
        // holds from both sides. It starts on 1 January 2024 with 12 payments a year, which makes
        // 1 April the latest rent date on the fixture's 10 April.
        run(QStringLiteral("INSERT INTO tblAgreements (AgreementID, PropertyID, Signatory1ContactID, AgreementActive, StartDate, "
                           "PaymentsPerYear, RentalAmount) VALUES (3, 7, 5, 1, ?, 12, 725)"),
            {qm::toOleDate(QDate(2024, 1, 1))});
        run(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName, AgreementID, OwnerID, Currency, Active) "
                           "VALUES (7, '51 The Avenue', 3, 8, 24, 1)"));
    }

    // The texts a letter's bookmarks were given.
    static void expectBookmarks(const QString& document, std::initializer_list<std::pair<const char*, const char*>> expected)
    {
        // Uses EXPECT so that one run reports every wrong bookmark. The texts are read as UTF-8
        // because the rent holds a pound sign.
        for (const auto& [bookmark, text] : expected)
            EXPECT_EQ(wordBookmarkText(document, QLatin1String(bookmark)), QString::fromUtf8(text)) << bookmark;
    }

    // Declared before the rates, which are given its address, so it is destroyed after them.
    clsADOAccess db;
    clsExchangeRates rates;
    // Counts the showings of the letter selector. A test that sends two letters sets it back to 0
    // in between, or the second selector would not be worked.
    int selectorShown = 0;
    QStringList openedDocuments;
    // Dialogs other than the selector and the opening of a document. A test that expects none
    // checks that this is empty.
    QStringList others;
};

// The contact's details come from the data file: at 1024x700 the contact page's input panel is squeezed
// below its list (the section layout's own work), so no user could type them there yet.
TEST_F(LetterWindowTest, ALetterToAContactCarriesItsDetailsAsStored)
{
    // The address holds an ampersand and angle brackets, which have to be escaped inside the
    // document's XML and come back unchanged when the bookmark is read.
    run(QStringLiteral("INSERT INTO tblContacts (ContactID, DisplayName, Title, LastName, Address1, Postcode) "
                       "VALUES (5, 'Ann Shaw', 'Mrs', 'Shaw', '1 High & <Low> St', 'LS1 1AA')"));
    toolbar("Home");
    toolbar("Contacts");
    auto* page = qobject_cast<qm::contacts::frmUserContacts*>(window->UserForm(QStringLiteral("Contacts")));
    auto* bar = qobject_cast<qm::contacts::frmNavbarContacts*>(window->NavBar(QStringLiteral("Contacts")));
    ASSERT_TRUE(page && bar);
    ASSERT_EQ(window->GetActiveUserForm(), QStringLiteral("Contacts"));
    ASSERT_EQ(window->size(), QSize(1024, 700));

    // Without a contact chosen, "Send letter" says so.
    QLabel* sendLetter = bar->lblSideBarActions().value(8);
    ASSERT_TRUE(sendLetter && onScreen(sendLetter, window.get()));
    chooseInSelector(QStringLiteral("Letter.docx"));
    leftClick(sendLetter, QPoint(2, 2));
    EXPECT_EQ(selectorShown, 0);
    // value(0) gives an empty string when nothing was recorded, so a missing message fails here
    // instead of crashing.
    EXPECT_EQ(others.value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("frmMessageOK"));
    others.clear();

    // The user picks the contact; "Send letter" opens the selector on the templates' folder, and the template
    // clicked there is merged.
    clickRow(page->findChild<QTreeView*>(QStringLiteral("lstContacts")), 0);
    // The handler set above is still in place, and the refused click never reached the selector,
    // so this counts as its first showing. The selector, the merge and the opening all finish
    // before the click returns.
    leftClick(sendLetter, QPoint(2, 2));
    EXPECT_EQ(selectorShown, 1);
    ASSERT_EQ(openedDocuments.size(), 1) << others.join('\n').toStdString();
    const QString document = openedDocuments.first();
    EXPECT_EQ(document, folder() + QStringLiteral("/Documents/Letter - Ann Shaw - 2024-04-10.docx"));
    // Only the first address line and the postcode are stored, and the address block closes up
    // around the rest. It begins with the display name, while the salutation is made of title and
    // last name.
    EXPECT_EQ(wordBookmarkText(document, QStringLiteral("ContactAddress")), QStringLiteral("Ann Shaw\n1 High & <Low> St\nLS1 1AA"));
    EXPECT_EQ(wordBookmarkText(document, QStringLiteral("Salutation")), QStringLiteral("Dear Mrs Shaw"));

    // The page's own "Letter" button does the same; here the user chooses the .odt with the keyboard.
    vbuFlatTextButton* letter = nullptr;
    // The page's action buttons share one object name and are told apart by their Index property,
    // so a plain findChild could return the wrong one.
    for (auto* b : page->findChildren<vbuFlatTextButton*>(QStringLiteral("cmdContactAction")))
        if (b->property("Index").toInt() == 2)
            letter = b;
    ASSERT_TRUE(letter && onScreen(letter, window.get()));
    selectorShown = 0;
    dialogs->setHandler([this](const qm::DialogRequest& r) -> qm::DialogAnswer {
        if (r.kind == QLatin1String("open-document"))
            openedDocuments << r.text;
        if (r.kind != QLatin1String("frmLetterSelector") || selectorShown++ > 0)
            return {r.defaultAnswer, r.kind == QLatin1String("frmLetterSelector")};
        auto* form = qobject_cast<QWidget*>(r.extra.value(QStringLiteral("form")).value<QObject*>());
        form->show();
        // The form is made active so that focusWidget() finds the control in it that has the
        // focus. It is asked again for each key, since a key may move the focus.
        QApplication::setActiveWindow(form);
        expectShowsWhole(form);
        // Home goes to the first entry, Down to the second and Return chooses it. The test
        // therefore relies on Letter.odt being the second template in the list.
        for (Qt::Key k : {Qt::Key_Home, Qt::Key_Down, Qt::Key_Return})
            QTest::keyClick(QApplication::focusWidget(), k);
        return {QVariant(), false};
    });
    leftClick(letter);
    // The list still holds the first letter, so the new one is the second and last.
    ASSERT_EQ(openedDocuments.size(), 2);
    EXPECT_TRUE(openedDocuments.last().endsWith(QStringLiteral("/Letter - Ann Shaw - 2024-04-10.odt")));
    EXPECT_EQ(odfBookmarkText(openedDocuments.last(), QStringLiteral("ContactAddress")),
              QStringLiteral("Ann Shaw\n1 High & <Low> St\nLS1 1AA"));
}

TEST_F(LetterWindowTest, TheStandingOrderLetterCarriesTheOwnersBankDetails)
{
    addLetProperty();
    toolbar("Home");
    toolbar("Assets");
    auto* page = qobject_cast<frmUserAssets*>(window->UserForm(QStringLiteral("Properties and Assets")));
    ASSERT_TRUE(page);
    clickRow(page->findChild<QTreeView*>(QStringLiteral("lstProperties")), 0);
    // The inner tabs lie on a page of the outer ones, so the outer tab has to be opened first.
    clickTab(page->findChild<QTabWidget*>(QStringLiteral("tabInputSelection")), 4);
    clickTab(page->findChild<QTabWidget*>(QStringLiteral("tabCurTenant")), 3);
    auto* standingOrder = page->findChild<vbuFlatTextButton*>(QStringLiteral("cmdSendStandingOrder"));
    ASSERT_TRUE(standingOrder && onScreen(standingOrder, window.get()));
    // The selector should not come up here. The handler is needed to record the opened document,
    // and to count the selector if it does appear.
    chooseInSelector(QString());
    leftClick(standingOrder);

    EXPECT_EQ(selectorShown, 0) << "the command names its template";
    ASSERT_EQ(openedDocuments.size(), 1) << others.join('\n').toStdString();
    const QString document = openedDocuments.first();
    EXPECT_EQ(document, folder() + QStringLiteral("/Documents/Standing Order Setup - Tom Tenant - 2024-04-10.docx"));
    // The owner's side comes from contact 8 and the tenant's from contact 5. The landlord's bank
    // line joins name and branch, and the addressee line puts the manager in front of the
    // tenant's.
    expectBookmarks(document, {
        {"LandlordDisplayName", "Olive Owner"}, {"LandlordBank", "Owner Bank, York"},
        {"LandlordBankSortCode", "44-55-66"},   {"LandlordBankAccNum", "33334444"},
        {"TenantBankAddressee", "The Manager, Tenant Bank, Leeds"},
        {"TenantBankSortCode", "11-22-33"},     {"TenantBankAccNum", "11112222"},   {"RentAmount", "£725"},
        {"RentFrequency", "Monthly"},
    });
    // The expected date is written with the same locale call on the machine that runs the test, so
    // the check does not depend on its language.
    EXPECT_EQ(wordBookmarkText(document, QStringLiteral("RentDue")), QLocale().toString(QDate(2024, 4, 1), QLocale::LongFormat));
    EXPECT_TRUE(others.isEmpty()) << others.join('\n').toStdString();
}

// A tenant known by a display name only (as the tenancy wizard makes one), with no bank on record: the letter
// greets it by that name, its address block has no empty lines, the standing order's bank line leaves no stray
// separators; both carry the day they were written as text, so opening them another day shows the same date.
TEST_F(LetterWindowTest, ALetterToATenantKnownByNameOnlyHasNoGapsAndKeepsItsDate)
{
    addLetProperty();
    run(QStringLiteral("UPDATE tblContacts SET BankName=NULL, BankBranch=NULL, BankSortCode=NULL, BankAccountNumber=NULL WHERE ContactID=5"));
    toolbar("Home");
    toolbar("Contacts");
    auto* contacts = qobject_cast<qm::contacts::frmUserContacts*>(window->UserForm(QStringLiteral("Contacts")));
    auto* bar = qobject_cast<qm::contacts::frmNavbarContacts*>(window->NavBar(QStringLiteral("Contacts")));
    ASSERT_TRUE(contacts && bar);
    auto* list = contacts->findChild<QTreeView*>(QStringLiteral("lstContacts"));
    ASSERT_TRUE(list);
    int tenantRow = -1;
    // The tenant is found by the name shown, as the list also holds the other contacts and its
    // order is not known here. The outer loop stops after the row that matched.
    for (int row = 0; row < list->model()->rowCount() && tenantRow < 0; ++row)
        for (int column = 0; column < list->model()->columnCount(); ++column)
            if (list->model()->index(row, column).data().toString() == QLatin1String("Tom Tenant"))
                tenantRow = row;
    ASSERT_GE(tenantRow, 0);
    clickRow(list, tenantRow);
    chooseInSelector(QStringLiteral("Letter.docx"));
    leftClick(bar->lblSideBarActions().value(8), QPoint(2, 2));
    ASSERT_EQ(openedDocuments.size(), 1) << others.join('\n').toStdString();
    const DocumentText letter = documentText(openedDocuments.first());
    const QString written = QLocale().toString(QDate(2024, 4, 10), QStringLiteral("d MMMM yyyy"));
    // Checked first, so that a letter that is too short stops here with a clear failure.
    ASSERT_GE(letter.paragraphs.size(), 5);
    // With no address stored, the address block is the name alone. One empty paragraph stands on
    // each side of the date, and the greeting uses the display name because there is no title or
    // last name.
    EXPECT_EQ(letter.paragraphs.mid(0, 5), (QStringList{QStringLiteral("Tom Tenant"), QString(), written, QString(),
                                                         QStringLiteral("Dear Tom Tenant,")}));
    EXPECT_FALSE(letter.hasFields) << "a field would show the day the letter is opened";

    // Both are reset so that the second letter is judged by itself.
    openedDocuments.clear();
    selectorShown = 0;
    toolbar("Assets");
    // The underscore is needed because register is a reserved word in C++.
    auto* register_ = qobject_cast<frmUserAssets*>(window->UserForm(QStringLiteral("Properties and Assets")));
    ASSERT_TRUE(register_);
    clickRow(register_->findChild<QTreeView*>(QStringLiteral("lstProperties")), 0);
    clickTab(register_->findChild<QTabWidget*>(QStringLiteral("tabInputSelection")), 4);
    clickTab(register_->findChild<QTabWidget*>(QStringLiteral("tabCurTenant")), 3);
    chooseInSelector(QString());
    leftClick(register_->findChild<vbuFlatTextButton*>(QStringLiteral("cmdSendStandingOrder")));
    ASSERT_EQ(openedDocuments.size(), 1) << others.join('\n').toStdString();
    const DocumentText order = documentText(openedDocuments.first());
    // With no bank on record only the manager is left of the addressee, and the comma that would
    // have joined the bank's name is gone too.
    EXPECT_TRUE(order.paragraphs.contains(QStringLiteral("To: The Manager"))) << order.paragraphs.join('|').toStdString();
    EXPECT_TRUE(order.paragraphs.contains(QStringLiteral("Bank: Owner Bank, York"))) << order.paragraphs.join('|').toStdString();
    EXPECT_EQ(order.paragraphs.value(2), written);
    EXPECT_FALSE(order.hasFields);
    // Looks for the two traces an empty field can leave: two separators in a row, or a comma at
    // the end of a line.
    for (const QString& line : order.paragraphs)
        EXPECT_FALSE(line.contains(QStringLiteral(", ,")) || line.trimmed().endsWith(QLatin1Char(','))) << line.toStdString();
}

// The tenant and the owner the user chooses in the register's boxes, by keys to the boxes themselves, are the
// ones the letter is written for, before anything is saved.
TEST_F(LetterWindowTest, TheStandingOrderLetterFollowsTheTenantAndOwnerChosen)
{
    addLetProperty();
    toolbar("Home");
    toolbar("Assets");
    auto* page = qobject_cast<frmUserAssets*>(window->UserForm(QStringLiteral("Properties and Assets")));
    ASSERT_TRUE(page);
    clickRow(page->findChild<QTreeView*>(QStringLiteral("lstProperties")), 0);
    auto* sections = page->findChild<QTabWidget*>(QStringLiteral("tabInputSelection"));

    clickTab(sections, 0);
    auto* owner = page->findChild<QComboBox*>(QStringLiteral("cmbInputOwnerID"));
    ASSERT_TRUE(owner && onScreen(owner, window.get()));
    ASSERT_EQ(owner->currentText(), QStringLiteral("Olive Owner"));
    // The key goes to the closed box and moves it to the next entry, so Pat Partner has to follow
    // Olive Owner in the list. Nothing is saved, so the data file still names contact 8 as the
    // owner.
    QTest::keyClick(owner, Qt::Key_Down);
    ASSERT_EQ(owner->currentText(), QStringLiteral("Pat Partner"));

    clickTab(sections, 4);
    clickTab(page->findChild<QTabWidget*>(QStringLiteral("tabCurTenant")), 0);
    auto* tenant = page->findChild<QComboBox*>(QStringLiteral("cmbInputSignatory1ContactID"));
    ASSERT_TRUE(tenant && onScreen(tenant, window.get()));
    ASSERT_EQ(tenant->currentText(), QStringLiteral("Tom Tenant"));
    // Typing the first letters picks the matching contact. The check that follows makes sure the
    // box really changed before the letter is sent.
    QTest::keyClicks(tenant, QStringLiteral("Zoe"));
    ASSERT_EQ(tenant->currentText(), QStringLiteral("Zoe Lodger"));

    clickTab(page->findChild<QTabWidget*>(QStringLiteral("tabCurTenant")), 3);
    chooseInSelector(QString());
    leftClick(page->findChild<vbuFlatTextButton*>(QStringLiteral("cmdSendStandingOrder")));

    ASSERT_EQ(openedDocuments.size(), 1) << others.join('\n').toStdString();
    const QString document = openedDocuments.first();
    EXPECT_EQ(document, folder() + QStringLiteral("/Documents/Standing Order Setup - Zoe Lodger - 2024-04-10.docx"));
    expectBookmarks(document, {
        {"LandlordDisplayName", "Pat Partner"}, {"LandlordBank", "Partner Bank, Ripon"}, {"LandlordBankAccNum", "77778888"},
        {"TenantBankAddressee", "The Manager, Lodger Bank, Hull"}, {"TenantBankAccNum", "55556666"},
    });
    // Searches the whole raw text part, not one bookmark, so the rent cannot have ended up
    // anywhere. The 725 belongs to the agreement of Tom Tenant, and Zoe Lodger has none.
    EXPECT_FALSE(partOf(document, QStringLiteral("word/document.xml")).contains("725")) << "the chosen tenant rents nothing here";
    EXPECT_TRUE(others.isEmpty()) << others.join('\n').toStdString();
}

} // namespace
} // namespace qm::letters::test
