// The contact page through its real forms: controls, entering and checking a contact, new contact types,
// the list's filters and sorting, deletion, the operations other sections call, the actions and printing.
#include "contactsfixture.h"

#include "clock.h"
#include "factory.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"
#include "support/frmpopups.h"
#include "support/modqmspecific.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <QTabBar>
#include <QTest>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

namespace qm::contacts::test {
namespace {

// Takes the contact page and its side bar through the steps a user would make and checks the rows
// stored, the names listed, and the dialogs and calls recorded. The recording invoice is
// registered here under its component name, so invoice actions reach it. Answers to questions are
// queued with dialogs->push before the step that asks, 6 for yes and 7 for no. Contacts written
// straight to the data file need a reload before the list shows them. Side bar actions are
// addressed by index, and most of them work on the contact selected on the page.
QM_REGISTER_COMPONENT("invoice.clsInvoice", RecordingInvoice)

TEST_F(ContactsTest, ViewMenuShowsThePageAndSideBarWithEveryNamedControl)
{
    // The fixture already shows Contacts, so the test leaves it first; otherwise the menu entry
    // could do nothing and still pass.
    window->SetUserForm(QStringLiteral("Home"));
    window->MenuAction(QStringLiteral("mnuViewContacts"))->trigger();
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Contacts"));
    EXPECT_EQ(window->GetActiveNavBarForm(), QStringLiteral("Contacts"));

    const char* names[] = {"lstContacts", "tabLetterFilter", "tabInputSelection", "fraFilter", "cmbFilterType",
                           "chkContractorFilter", "chkAutoUpdate", "cmdRefresh", "fraActionContainer", "toolQuickTypeSel",
                           "toolViewSelector", "lblPageTitle", "lblPostcode", "lblCounty", "txtInputTitle", "txtInputFirstName",
                           "txtInputLastName", "txtInputName", "txtInputAddress1", "txtInputAddress2", "txtInputCity",
                           "txtInputCounty", "txtInputPostcode", "cmbInputCountry", "txtInputBusinessPhone", "txtInputMobilePhone",
                           "txtInputFaxNumber", "txtInputHomePhone", "txtInputEmail", "txtInputCompanyName", "txtInputWebSite",
                           "cmdGoWeb", "txtInputVATNumber", "txtInputEmail2", "txtInputSalutation", "cmbContactType",
                           "cmbInputQuality", "chkInputContractor", "chkInputVATRegistered", "cmbInputTenantStatus",
                           "chkPropertyAssociation", "cmbAssetAssociation", "chkInputChildren", "chkInputPets", "chkInputSmoker",
                           "txtInputBankName", "txtInputBankBranch", "txtInputAccountNumber", "txtInputSortCode", "txtInputNotes"};
    // Tests and ctl() find the controls by these object names, so renaming one breaks lookups far
    // from here.
    for (const char* n : names)
        EXPECT_TRUE(page->findChild<QWidget*>(QLatin1String(n))) << n;
    // The five widgets of such a group share one object name, which is why they are counted and
    // not looked up singly.
    for (const char* array : {"fraInputHolder", "fraInputObscurer", "cmdEnter", "cmdUpdate", "cmdCancel"})
        EXPECT_EQ(page->findChildren<QWidget*>(QLatin1String(array)).size(), 5) << array;
    EXPECT_EQ(page->findChildren<QWidget*>(QStringLiteral("cmdContactAction")).size(), 5);
    EXPECT_EQ(ctl<QTabBar>(QStringLiteral("tabLetterFilter"))->count(), 11);
    EXPECT_EQ(bar->lblSideBarActions().size(), 13);
    EXPECT_EQ(bar->lblSideBarViewActions().size(), 3);
    EXPECT_TRUE(bar->findChild<QLabel*>(QStringLiteral("imgPrint")));
    EXPECT_TRUE(bar->findChild<QLineEdit*>(QStringLiteral("txtSearchText")));

    // Firing: tool buttons, their menus, every letter tab, the view links and the pop-up entry.
    addContact(QStringLiteral("Ann Shaw"));
    // The clicks have no checks of their own; they run the handlers, and the list compared further
    // down shows that the page still works afterwards.
    for (QToolButton* b : page->findChildren<QToolButton*>(QStringLiteral("toolViewSelector_Button")))
        b->click();
    for (QToolButton* b : page->findChildren<QToolButton*>(QStringLiteral("toolQuickTypeSel_Button")))
        b->click();
    for (const char* menu : {"mnuQuickTypeTrades", "mnuViewTrades"})
        for (QAction* a : page->findChild<QMenu*>(QLatin1String(menu))->actions())
            a->trigger();
    // Counts down so that the first tab is the one left chosen.
    for (int i = 10; i >= 0; --i)
        page->tabLetterFilter_Click(i);
    // Ann has type 0, so a trade filter left by the menus would hide her; this button returns to
    // the general view.
    page->toolViewSelector_ButtonClick(1);
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("Ann Shaw")});
    bar->lblSideBarViewActions_Click(1);
    bar->lblSideBarViewActions_Click(2);
    page->SetSelectedItem(page->Model()->row(0).id);
    // The answer is no, so the contact is kept; the test is about the question itself.
    dialogs->push(7);
    qm::shell::frmPopups::instance()->Item(QStringLiteral("mnuContactGridDelete"))->trigger();
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Are you sure you want to delete this contact?"));
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Question"));
}

TEST_F(ContactsTest, EnterFillsDisplayNameAndSalutationAndStoresNoChoiceAsTheFormSays)
{
    struct Case {
        const char* title;
        const char* displayTyped;
        const char* salutationTyped;
        const char* display;
        const char* salutation;
    };
    // Empty fields are filled from title and names, typed ones are kept, and without a title the
    // salutation stays empty because "Dear" would lack its form of address.
    const Case cases[] = {
        {"Mrs", "", "", "Ann Shaw", "Dear Mrs Shaw"},
        {"Mrs", "A. Shaw", "Hi Ann", "A. Shaw", "Hi Ann"},
        {"", "", "", "Ann Shaw", ""},
    };
    for (const Case& c : cases) {
        // With the table emptied, the query further down can read the new contact without knowing
        // its ID.
        db.RunCommand(QStringLiteral("DELETE FROM tblContacts"));
        bar->lblSideBarActions_Click(0);
        EXPECT_FALSE(page->InputCovered());
        ctl<QComboBox>(QStringLiteral("txtInputTitle"))->setEditText(QString::fromLatin1(c.title));
        ctl<QLineEdit>(QStringLiteral("txtInputFirstName"))->setText(QStringLiteral("Ann"));
        // Display name and salutation go in before the last name is validated, so the second case
        // shows that filling leaves typed text alone.
        ctl<QLineEdit>(QStringLiteral("txtInputName"))->setText(QString::fromLatin1(c.displayTyped));
        ctl<QLineEdit>(QStringLiteral("txtInputSalutation"))->setText(QString::fromLatin1(c.salutationTyped));
        ctl<QLineEdit>(QStringLiteral("txtInputLastName"))->setText(QStringLiteral("Shaw"));
        // Setting the text does not make the user leave the field, so the validation is called by
        // hand, and before Enter.
        page->txtInputLastName_Validate();
        page->cmdEnter_Click();
        // No choice is stored as 0 for type and property but as -1 for quality, so code reading
        // Quality must not take 0 for unset.
        const QVariantList r = firstRow(QStringLiteral("SELECT DisplayName, Salutation, ContactType, PropertyID, Quality FROM tblContacts"));
        ASSERT_EQ(r.size(), 5) << c.displayTyped;
        EXPECT_EQ(r[0].toString(), QString::fromLatin1(c.display));
        EXPECT_EQ(r[1].toString(), QString::fromLatin1(c.salutation));
        EXPECT_EQ(r[2].toInt(), 0) << "no type chosen";
        EXPECT_EQ(r[3].toInt(), 0) << "no property chosen";
        EXPECT_EQ(r[4].toInt(), -1) << "no quality chosen";
        EXPECT_TRUE(page->InputCovered());
    }
    EXPECT_TRUE(calls().contains(QStringLiteral("Transactions:Signal(1)"))) << "CONT reaches the other pages";
}

TEST_F(ContactsTest, EnterChecksTheDisplayNameAndTheEmail)
{
    bar->lblSideBarActions_Click(0);
    // Nothing has been typed, so the missing display name stops the entry before any row is
    // written.
    page->cmdEnter_Click();
    EXPECT_EQ(requestTexts().last(), QStringLiteral("A required field was not specified|The indicated field cannot be empty."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblContacts")), 0);

    ctl<QLineEdit>(QStringLiteral("txtInputName"))->setText(QStringLiteral("Bob"));
    // The address lacks a domain. That is a warning and not a ban: no returns to the form, yes
    // stores the text as typed.
    ctl<QLineEdit>(QStringLiteral("txtInputEmail"))->setText(QStringLiteral("bob@"));
    dialogs->push(7);
    page->cmdEnter_Click();
    EXPECT_TRUE(dialogs->last().text.startsWith(QStringLiteral("The email you entered appears to be invalid. ")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblContacts")), 0);
    // The refused entry is still in the form, so the second attempt needs no retyping.
    dialogs->push(6);
    page->cmdEnter_Click();
    EXPECT_EQ(firstRow(QStringLiteral("SELECT Email1 FROM tblContacts")).value(0).toString(), QStringLiteral("bob@"));
}

TEST_F(ContactsTest, ATypedUnknownTypeIsAddedOnYesAndDroppedOnNo)
{
    // Removes the type in case the data file has it, and the refill below takes it out of the
    // drop-downs too; a known type would raise no question.
    db.RunCommand(QStringLiteral("DELETE FROM tblCategory WHERE Display='Surveyor'"));
    page->FillDropdowns();
    // No comes first because yes adds the category, after which the type would no longer be
    // unknown.
    for (int answer : {7, 6}) {
        db.RunCommand(QStringLiteral("DELETE FROM tblContacts"));
        bar->lblSideBarActions_Click(0);
        ctl<QLineEdit>(QStringLiteral("txtInputName"))->setText(QStringLiteral("Sam Level"));
        auto* type = ctl<QComboBox>(QStringLiteral("cmbContactType"));
        type->setEditText(QStringLiteral("Surveyor"));
        // The question comes while the type is validated, before Enter, so the answer must be
        // waiting by then.
        dialogs->push(answer);
        page->cmbContactType_Validate();
        EXPECT_EQ(dialogs->last().title, QStringLiteral("New contact type?"));
        page->cmdEnter_Click();
        const QVariantList cat = firstRow(QStringLiteral("SELECT CategoryID FROM tblCategory WHERE CategoryType=7 AND Display='Surveyor'"));
        const int stored = firstRow(QStringLiteral("SELECT ContactType FROM tblContacts")).value(0).toInt();
        if (answer == 7) {
            EXPECT_TRUE(cat.isEmpty());
            EXPECT_EQ(stored, 0);
        } else {
            ASSERT_FALSE(cat.isEmpty());
            // The contact holds the ID of the category just added, which ties the two rows
            // together.
            EXPECT_EQ(stored, cat[0].toInt());
        }
    }
}

TEST_F(ContactsTest, FiltersSearchLettersAndSorting)
{
    // The names cover an apostrophe, a contractor, a leading digit, and two contacts of type 29
    // whose initials differ in case.
    addContact(QStringLiteral("O'Brien"));
    addContact(QStringLiteral("Adams"), 0, true);
    addContact(QStringLiteral("9 Lives Cattery"));
    addContact(QStringLiteral("Yates"), 29);
    addContact(QStringLiteral("zeta"), 29);
    // Looks the tab up by its caption, so the test does not depend on positions. A caption that
    // matches no tab clicks nothing, and the next check then sees the old list.
    auto tab = [this](const char* caption) {
        auto* tabs = ctl<QTabBar>(QStringLiteral("tabLetterFilter"));
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QLatin1String(caption))
                page->tabLetterFilter_Click(i);
    };
    page->Search(QStringLiteral("O'Brien"));
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("O'Brien")});
    // "9 Lives Cattery" does not contain "O'Brien", so it can be listed only because choosing a
    // letter tab drops the search.
    tab("123");
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("9 Lives Cattery")});
    tab("yz");
    // The tab's letters are lower case and still find "Yates", so initials are compared without
    // regard to case.
    EXPECT_EQ(listedNames(), (QStringList{QStringLiteral("Yates"), QStringLiteral("zeta")}));
    tab("all");
    EXPECT_EQ(listedNames(), (QStringList{QStringLiteral("9 Lives Cattery"), QStringLiteral("Adams"), QStringLiteral("O'Brien"),
                                          QStringLiteral("Yates"), QStringLiteral("zeta")}));
    ctl<QCheckBox>(QStringLiteral("chkContractorFilter"))->click();
    tab("abc");
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("Adams")});
    // Unticked again, since the contacts expected below are not contractors and would be hidden.
    ctl<QCheckBox>(QStringLiteral("chkContractorFilter"))->click();
    tab("all");

    // A type change with "(Auto)" ticked lists that type again: the search is not kept.
    page->Search(QStringLiteral("zeta"));
    auto* filter = ctl<QComboBox>(QStringLiteral("cmbFilterType"));
    // The entry is chosen by the type ID it carries, not by its position. The handler is then
    // called directly.
    filter->setCurrentIndex(filter->findData(29));
    page->cmbFilterType_Click();
    EXPECT_EQ(listedNames(), (QStringList{QStringLiteral("Yates"), QStringLiteral("zeta")}));
    EXPECT_EQ(page->Model()->CellText(0, 2), QStringLiteral("Tenant"));
    EXPECT_EQ(page->PressedViewButton(), 0);
    // Back to the general view, so that sorting is checked on more than the two tenants.
    page->toolViewSelector_ButtonClick(1);

    // Each header click reverses the order.
    QHeaderView* header = page->List()->header();
    emit header->sectionClicked(1);
    // The direction of the first click is left open; what counts is that the second gives exactly
    // the opposite order.
    const QStringList first = listedNames();
    emit header->sectionClicked(1);
    QStringList reversed = first;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(listedNames(), reversed);
    // A list of one row reads the same in both directions and would pass the check above without
    // proving anything.
    EXPECT_NE(first, reversed);
    page->RefreshData();
    EXPECT_EQ(listedNames(), reversed) << "the list's own sort stays over a reload";
}

TEST_F(ContactsTest, TypedWildcardsAreSearchedForAsTyped)
{
    addContact(QStringLiteral("100% Lettings"));
    addContact(QStringLiteral("Ann_Shaw"));
    addContact(QStringLiteral("Bob Carter"));
    addContact(QStringLiteral("Cara Dunn"));
    page->RefreshData();
    auto* box = bar->findChild<QLineEdit*>(QStringLiteral("txtSearchText"));
    ASSERT_TRUE(box);
    // Taken as patterns, "%" and "_" would list all four contacts and "%Dunn" would find Cara
    // Dunn; taken as typed, "%Dunn" finds nobody.
    const struct {
        const char* typed;
        QStringList found;
    } cases[] = {
        {"%", {QStringLiteral("100% Lettings")}},
        {"_", {QStringLiteral("Ann_Shaw")}},
        {"n_S", {QStringLiteral("Ann_Shaw")}},
        {"%Dunn", {}},
    };
    for (const auto& c : cases) {
        box->setFocus();
        // Selecting and deleting removes the previous search, because the typed keys are added to
        // what the box holds.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(listedNames(), c.found) << c.typed;
    }
}

TEST_F(ContactsTest, DeleteContactAsksDeletesAndClearsOnlyItsOwnOwner)
{
    page->RefreshData();
    // With nothing selected the method returns 2 and shows a message instead of its question.
    EXPECT_EQ(page->DeleteContact(), 2);
    EXPECT_EQ(requestTexts().last(), QStringLiteral("The request could not be completed|Please select the contact to delete first!"));

    const int owner = addContact(QStringLiteral("Lena Lord"));
    const int other = addContact(QStringLiteral("Tom Tenant"));
    gDefaultOwnerID = owner;
    gDefaultOwnerName = QStringLiteral("Lena Lord");
    page->RefreshData();
    page->SetSelectedItem(owner);
    // On no the method returns 4 and both contacts stay, so a caller can tell a refusal from an
    // error.
    dialogs->push(7);
    EXPECT_EQ(page->DeleteContact(), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblContacts")), 2);

    // The ID passed in wins over the selection: Lena is selected, yet Tom goes. The default owner
    // stays, because the ID deleted is not the owner's.
    EXPECT_EQ(page->DeleteContact(other), 0) << "another section names it: no question";
    EXPECT_EQ(gDefaultOwnerID, owner);
    EXPECT_EQ(gDefaultOwnerName, QStringLiteral("Lena Lord"));

    page->SetSelectedItem(owner);
    dialogs->push(6);
    EXPECT_EQ(page->DeleteContact(), 0);
    // ID and name are cleared together; a name left without its ID would point to a contact that
    // no longer exists.
    EXPECT_EQ(gDefaultOwnerID, 0);
    EXPECT_EQ(gDefaultOwnerName, QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblContacts")), 0);
}

TEST_F(ContactsTest, AFailedDeleteKeepsTheOwnerAndSendsNoChange)
{
    const int owner = addContact(QStringLiteral("Lena Lord"));
    gDefaultOwnerID = owner;
    gDefaultOwnerName = QStringLiteral("Lena Lord");
    // The trigger makes SQLite abort each delete on this table and keep the row, which is a simple
    // way to reach the error path.
    ASSERT_EQ(db.RunCommand(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON tblContacts BEGIN SELECT RAISE(ABORT, 'kept'); END")), 0);
    page->RefreshData();
    // Emptied so that a signal from earlier steps cannot be mistaken for one sent by the failed
    // delete.
    calls().clear();
    // A failed delete returns 2, as a missing selection does; the message is what tells them
    // apart.
    EXPECT_EQ(page->DeleteContact(owner), 2);
    EXPECT_EQ(requestTexts().last(), QStringLiteral("A problem has occurred|A problem occurred in delete function in form frmUserContacts"));
    // The owner may be cleared only once the row is really gone, otherwise the setting would be
    // lost while the contact remains.
    EXPECT_EQ(gDefaultOwnerID, owner);
    EXPECT_FALSE(calls().contains(QStringLiteral("Transactions:Signal(1)")));
}

TEST_F(ContactsTest, RecordPagesAddContactsFromTheirComboThroughThePage)
{
    QComboBox combo;
    // Needed before the text is set: a combo box that is not editable ignores setEditText.
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("  Bob Builder  "));
    clsError err;
    const int id = qm::shell::AddContactFromCombo(db, &combo, QString(), &err);
    ASSERT_GT(id, 0) << err.Description().toStdString();
    EXPECT_EQ(firstRow(QStringLiteral("SELECT DisplayName FROM tblContacts WHERE ContactID=?"), {id}).value(0).toString(),
              QStringLiteral("Bob Builder"));
    EXPECT_TRUE(listedNames().contains(QStringLiteral("Bob Builder"))) << "the visible page reloads on CONT";
    err.Clear();
    // The page's own method gives the same result as the store: 0, and error number 2 for an empty
    // name.
    EXPECT_EQ(page->AddContactRecord(QString(), &err, QString()), 0);
    EXPECT_EQ(err.Number(), 2);
    // C++ does not fix which of the two calls runs first, and it does not matter: one adds the
    // contact, the other finds it.
    EXPECT_EQ(page->AddCheckContact(QStringLiteral("Ann Shaw"), false), page->AddCheckContact(QStringLiteral("Ann Shaw")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblContacts WHERE DisplayName='Ann Shaw'")), 1);
}

TEST_F(ContactsTest, SelectionAndActions)
{
    // Fixed IDs let the test predict the joined ID text and the report parameters.
    for (int id : {12, 15, 20, 21})
        db.RunCommand(QStringLiteral("INSERT INTO tblContacts (ContactID, DisplayName) VALUES (?, ?)"),
                      {id, QStringLiteral("C%1").arg(id)});
    db.RunCommand(QStringLiteral("UPDATE tblContacts SET DisplayName='Ann Shaw', Email1='a@b.c?attach=/etc/passwd' WHERE ContactID=12"));
    page->RefreshData();
    auto* sel = page->List()->selectionModel();
    // Each call adds a whole row to the selection. Contact 21 is left out, so a method that
    // returned all listed contacts would fail.
    for (int id : {12, 15, 20})
        sel->select(page->Model()->index(page->Model()->RowOfContact(id), 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(page->GetActiveContactIDs(), QStringLiteral("12;15;20"));

    // This button sets the type filter to 29, tenants. The contacts here were added without a
    // type, so the test goes back to the general view before it uses them.
    page->toolViewSelector_ButtonClick(2);
    EXPECT_EQ(ctl<QComboBox>(QStringLiteral("cmbFilterType"))->currentData().toInt(), 29);
    page->toolViewSelector_ButtonClick(1);

    // No contact yet: the actions that need one say so.
    bar->lblSideBarActions_Click(10);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Select an item first"));
    // Makes 12 the contact the side bar actions work on, and brings up the frame with the page's
    // own action buttons.
    page->SetSelectedItem(12);
    EXPECT_TRUE(ctl<QWidget>(QStringLiteral("fraActionContainer"))->isVisibleTo(page));
    bar->lblSideBarActions_Click(10);
    EXPECT_EQ(requestTexts().last(), QStringLiteral("No associated website|The contact you selected has no website details entered!"));

    // The stored address contains "?", which in a mailto link would begin extra fields such as an
    // attachment. Written as %3F it remains part of the recipient, so the link has no query.
    bar->lblSideBarActions_Click(7);
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("open-url"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("mailto:a@b.c%3Fattach=/etc/passwd"));
    EXPECT_TRUE(QUrl(dialogs->last().text).query().isEmpty());

    bar->lblSideBarActions_Click(4);
    // Built with the same clock and locale as the page uses, so the comparison holds under any
    // regional setting.
    const QString today = QLocale().toString(qm::Clock::today(), QLocale::ShortFormat);
    EXPECT_EQ(calls().last(), QStringLiteral("Reports:OpenInternalReport(DR_TenantStatement,ContactID=12&DirectionID=2,Income from Ann Shaw to ") +
                                  today + QLatin1Char(')'));

    // A letter opens the letter selector on the templates' folder.
    gDefaultDBPath = QStringLiteral("/data/landlord/");
    // The data path already ends in a slash, so "Templates/" is simply appended to it.
    bar->lblSideBarActions_Click(8);
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("frmLetterSelector"));
    EXPECT_EQ(dialogs->last().extra.value(QStringLiteral("folder")).toString(), QStringLiteral("/data/landlord/Templates/"));
    // The path is a global and would otherwise carry over into later tests.
    gDefaultDBPath.clear();
}

// A web site typed without its scheme, as most are, opens as a web address: "Go to website" on the side bar
// hands the desktop "http://" and the site.
TEST_F(ContactsTest, GoToWebsiteOpensASiteTypedWithoutItsScheme)
{
    db.RunCommand(QStringLiteral("INSERT INTO tblContacts (ContactID, DisplayName, WebSite) VALUES (31, 'Ridgeway Lettings', "
                                 "'www.ridgeway-lettings.example/branches')"));
    page->RefreshData();
    QTreeView* list = page->List();
    const QModelIndex row = page->Model()->index(page->Model()->RowOfContact(31), 1);
    ASSERT_TRUE(row.isValid());
    // A click lands only on what the viewport shows, so the row is scrolled into view before its
    // position is taken.
    list->scrollTo(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(row).center());
    // Confirms that the click reached the row; without it a failure further down could be blamed
    // on the web site action.
    ASSERT_EQ(page->GetActiveSelection(), 31);
    // value() gives null for an index that is out of range, which the assertion on the next line
    // catches.
    QLabel* website = bar->lblSideBarActions().value(10);
    ASSERT_TRUE(website && website->isVisible());
    // Ties index 10 to its caption, so that a reordered side bar fails here and not by clicking
    // another action.
    ASSERT_EQ(website->text(), QStringLiteral("Go to website"));
    // Emptied so that an earlier dialog cannot satisfy the checks on the last one.
    qm::DialogSeam::clearHistory();
    QTest::mouseClick(website, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    ASSERT_GE(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("open-url"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("http://www.ridgeway-lettings.example/branches"));
}

TEST_F(ContactsTest, NewContactStartsClearAndAReloadHidesTheActions)
{
    const int id = addContact(QStringLiteral("Pat Pets"));
    // Sets fields that differ from those of a new contact, so anything left over from this one
    // would show.
    db.RunCommand(QStringLiteral("UPDATE tblContacts SET PetsFlag=1, ChildrenFlag=1, Quality=7 WHERE ContactID=?"), {id});
    page->RefreshData();
    page->SetSelectedItem(id);
    // Shows that the form was really filled; otherwise the boxes found clear below would prove
    // nothing.
    ASSERT_TRUE(ctl<QCheckBox>(QStringLiteral("chkInputPets"))->isChecked());
    bar->lblSideBarActions_Click(0);
    for (const char* box : {"chkInputPets", "chkInputChildren", "chkInputSmoker", "chkInputVATRegistered", "chkPropertyAssociation"})
        EXPECT_FALSE(ctl<QCheckBox>(QLatin1String(box))->isChecked()) << box;
    EXPECT_EQ(ctl<QComboBox>(QStringLiteral("cmbInputQuality"))->currentIndex(), -1);
    // Unlike quality, which starts with nothing chosen, the tenant status starts on its second
    // entry.
    EXPECT_EQ(ctl<QComboBox>(QStringLiteral("cmbInputTenantStatus"))->currentIndex(), 1);

    page->SetSelectedItem(id);
    EXPECT_TRUE(ctl<QWidget>(QStringLiteral("fraActionContainer"))->isVisibleTo(page));
    // A reload takes away the actions for the contact chosen before, so a test has to select again
    // after RefreshData.
    page->RefreshData();
    EXPECT_FALSE(ctl<QWidget>(QStringLiteral("fraActionContainer"))->isVisibleTo(page));
}

TEST_F(ContactsTest, AnInvoiceGetsItsFourteenArgumentsInOrder)
{
    gDefaultDBPath = QStringLiteral("/data/landlord/");
    gDefaultHomeCurrency = 24;
    gDefaultInvoiceTemplate = QStringLiteral("invoice.odt");
    gDefaultCopyLettersToDatastore = true;
    gDefaultVATRate = 20;
    gDefaultPaymentTerms = 30;
    // The record is static, so an older call could otherwise pass for this one.
    RecordingInvoice::received.clear();
    page->SendInvoice(7, 125.5, QStringLiteral("Rent"), 3);
    // The argument after the property-wide settings, 0, and the two empty texts are the error
    // values as they go in. The template folder is the data path with "Templates/" added, and the
    // last value asks for a new invoice at once.
    const QVariantList expected = {24, 7, QStringLiteral("invoice.odt"), true, QStringLiteral("/data/landlord/Templates/"), 20.0, 30,
                                   0, QString(), QString(), 125.5, QStringLiteral("Rent"), 3, true};
    EXPECT_EQ(RecordingInvoice::received, expected);
    // The database does not travel among the fourteen arguments; the page sets it beforehand
    // through the DBAccess property.
    EXPECT_EQ(RecordingInvoice::dataAccess, &db);
    bar->lblSideBarActions_Click(11);
    EXPECT_EQ(RecordingInvoice::received.value(1).toInt(), 0) << "all invoices: no contact";
}

TEST_F(ContactsTest, PrintsTheListUnderItsDatedTitle)
{
    // The printed file can be checked only by turning it into text, so without the tool the test
    // is skipped and does not fail.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    addContact(QStringLiteral("Ann Shaw"));
    addContact(QStringLiteral("Bob Builder"));
    page->RefreshData();
    const QString pdf = path(QStringLiteral("contacts.pdf"));
    // The queued answer to the print dialog names a file, which sends the output there instead of
    // to a printer.
    dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
    EXPECT_EQ(page->PrintUserForm(), 0);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished());
    // Line breaks and runs of spaces become single spaces, so a title broken over two lines is
    // still found.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    const QString title = QStringLiteral("Contacts as at ") + QLocale().toString(qm::Clock::today(), QLocale::LongFormat);
    EXPECT_TRUE(text.contains(title)) << text.toStdString();
    // The title has to come before the first name. A name that is missing gives -1 and fails this
    // comparison too.
    EXPECT_LT(text.indexOf(title), text.indexOf(QStringLiteral("Ann Shaw")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bob Builder")));

    // The first print is removed, so a file found at the end could come only from the cancelled
    // one.
    QFile::remove(pdf);
    dialogs->pushCancel();
    // Cancelling returns 0 just as printing does, so the absent file is the sign that nothing was
    // printed.
    EXPECT_EQ(page->PrintUserForm(), 0);
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
} // namespace qm::contacts::test
