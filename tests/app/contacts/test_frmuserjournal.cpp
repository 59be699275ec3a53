// The journal page through its real forms: controls and links, entering, updating and deleting entries, new
// categories, the filters and sorting, entries added by other sections, change signals and printing.
#include "contactsfixture.h"

#include "clock.h"
#include "controls/vbutranstextbox.h"
#include "oledate.h"
#include "settings/registrydefaults.h"
#include "support/frmpopups.h"
#include "userinput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <algorithm>
#include <QDateTimeEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTreeView>

namespace qm::contacts::test {
namespace {

// Runs the journal page and its side bar against a database and checks the outcome in tblJournal,
// in the rows of the list model and in the recorded dialog requests. The fixture opens the Journal
// section and fixes the clock before a test begins. Rows come either from addEntry, which writes
// straight into the table and needs a refresh before the list shows them, or from the page's own
// input panel. An answer to a dialog is queued before the call that asks for it, with 6 for Yes
// and 7 for No.
class JournalTest : public ContactsTest {
protected:
    QString startSection() const override { return QStringLiteral("Journal"); }
    void SetUp() override
    {
        ContactsTest::SetUp();
        // A fixed moment makes stored time stamps predictable; the Enter test compares its row
        // with exactly this date and time.
        setNow(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    }
    // Gives back the new PropertyID, which the tests use both as the entry's property and as the
    // data to look up in the drop-downs.
    int addProperty(const QString& name)
    {
        return db.AddRecord({QStringLiteral("PropertyName")}, {name}, QStringLiteral("tblProperties"), QStringLiteral("PropertyID"));
    }
    // Writes past the page, so the list does not follow by itself: call reshow() or cause another
    // refresh before reading listedNotes().
    int addEntry(const QString& notes, int property, int category, const QDateTime& when, int importance = 2)
    {
        return db.AddRecord({QStringLiteral("Notes"), QStringLiteral("PropertyID"), QStringLiteral("CategoryID"), QStringLiteral("Timestamp"),
                             QStringLiteral("Importance")},
                            {notes, property, category, when, importance}, QStringLiteral("tblJournal"), QStringLiteral("JournalID"));
    }
    // Reads the list model rather than the table, so the result reflects the current filters and
    // the sort order, and misses rows that are stored but not yet loaded.
    QStringList listedNotes() const
    {
        QStringList notes;
        for (int r = 0; r < journal->Model()->rowCount(); ++r)
            notes << journal->Model()->row(r).notes;
        return notes;
    }
    // findChild needs both the name and the type to match and gives null otherwise, so the names
    // used in the tests must stay equal to the object names on the page.
    template <typename T> T* jctl(const QString& name) const { return journal->findChild<T*>(name); }
    // The refresh mark has to be set before the activation, because the activation does the
    // reloading and a row written straight into the table leaves no mark of its own.
    void reshow()
    {
        journal->SignalRefreshRequired(false);
        journal->Form_Activate();
    }
};

TEST_F(JournalTest, ViewMenuShowsThePageWithEveryNamedControlAndLink)
{
    // The fixture starts on Journal, so the test leaves for Home first; otherwise the menu entry
    // would have nothing to switch.
    window->SetUserForm(QStringLiteral("Home"));
    window->MenuAction(QStringLiteral("mnuViewJournal"))->trigger();
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Journal"));
    EXPECT_EQ(window->GetActiveNavBarForm(), QStringLiteral("Journal"));
    // Looking for plain QWidget accepts a control of any widget class, so this proves that the
    // names exist and says nothing about their types.
    for (const char* n : {"lblPageTitle", "fraDateFilter", "cmbFilterCategory", "cmbFilterProperty", "chkAutoUpdate", "cmdRefresh",
                          "lstJournal", "fraInputHolder", "fraInputObscurer", "txtInputDescription", "cmbInputProperty",
                          "cmbInputCategory", "cmbInputPriority", "txtTimestamp", "cmbInputContactID", "cmdEnter", "cmdUpdate",
                          "cmdCancel", "lblRequiredField"})
        EXPECT_TRUE(journal->findChild<QWidget*>(QLatin1String(n))) << n;
    EXPECT_TRUE(journalBar->findChild<QLabel*>(QStringLiteral("imgPrint")));
    // The position in this list is the number that lblSideBarActions_Click takes: 0 adds, 1
    // deletes, 2 refreshes and 3 asks for the text status.
    const QStringList actions = {QStringLiteral("Add new item"), QStringLiteral("Delete selected item"), QStringLiteral("Refresh grid"),
                                 QStringLiteral("Check status of last text")};
    for (int i = 0; i < actions.size(); ++i)
        EXPECT_EQ(journalBar->lblSideBarActions().at(i)->text(), actions[i]);
    // These links are just run here; the order that link 1 gives is checked in
    // FiltersOrderAndSorting.
    for (int i = 1; i <= 3; ++i)
        journalBar->lblSideBarViewActions_Click(i);
    journalBar->lblSideBarActions_Click(2);
    journalBar->lblSideBarActions_Click(3);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Service not set up")) << "no text-message service in this installation";
    // The provider is a global, so its old value is put back right after the click and before the
    // expectation. With a provider set, the same link gets past the first message and reaches the
    // account check.
    const QString savedProvider = gSMSProvider;
    gSMSProvider = QStringLiteral("https://127.0.0.1:1/sms.wsdl");
    journalBar->lblSideBarActions_Click(3);
    gSMSProvider = savedProvider;
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("frmSMSSetupHelper")) << "no text-message account yet: the set-up guide";
    journalBar->lblSideBarActions_Click(0);
    // Adding a new item has to take the cover off the input panel, or nothing could be typed into
    // it.
    EXPECT_FALSE(journal->InputCovered());
}

TEST_F(JournalTest, EnterStampsTheMomentUpdateKeepsThePickerAndEmptyChoicesStoreZero)
{
    journalBar->lblSideBarActions_Click(0);
    // The description is still empty, so Enter must stop at the required field; the count of 0
    // shows that nothing was written before the check.
    journal->cmdEnter_Click();
    EXPECT_EQ(dialogs->last().title, QStringLiteral("A required field was not specified"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("The indicated field cannot be empty."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblJournal")), 0);

    jctl<QTextEdit>(QStringLiteral("txtInputDescription"))->setPlainText(QStringLiteral("Gas safety check booked"));
    // Index -1 means no choice at all, which has to read back as CategoryID 0.
    jctl<QComboBox>(QStringLiteral("cmbInputCategory"))->setCurrentIndex(-1);
    // This name is not among the contacts yet. Enter must create the contact and store its new
    // number in the entry, as the lookup below confirms.
    jctl<QComboBox>(QStringLiteral("cmbInputContactID"))->setEditText(QStringLiteral("Gail Fitter"));
    // A date far from the clock shows which one Enter uses: the row must carry 14 March 2026,
    // 09:30, and not this picker value.
    jctl<QDateTimeEdit>(QStringLiteral("txtTimestamp"))->setDateTime(QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    journal->cmdEnter_Click();
    QVariantList r = firstRow(QStringLiteral("SELECT Timestamp, PropertyID, CategoryID, ContactID, SubcategoryID, MessageRef, JournalID "
                                             "FROM tblJournal"));
    ASSERT_EQ(r.size(), 7);
    // An OLE date is a floating-point count of days, and 09:30 is the fraction 0.39583..., which
    // has no exact binary form. The comparison therefore allows one second either way.
    EXPECT_LE(std::abs(qm::fromOleDate(r[0].toDouble()).secsTo(QDateTime(QDate(2026, 3, 14), QTime(9, 30)))), 1);
    EXPECT_EQ(r[1].toInt(), 0);
    EXPECT_EQ(r[2].toInt(), 0);
    // Here count() fetches a single ID from the first column, not a number of rows.
    const int contact = count(QStringLiteral("SELECT ContactID FROM tblContacts WHERE DisplayName='Gail Fitter'"));
    EXPECT_GT(contact, 0);
    EXPECT_EQ(r[3].toInt(), contact);
    EXPECT_EQ(r[4].toInt(), 0);
    EXPECT_TRUE(r[5].isNull() || r[5].toString().isEmpty());

    // The selection decides which row Update writes to, so it must come before the picker is
    // changed.
    journal->SetSelectedItem(r[6].toInt());
    EXPECT_EQ(journal->CurrentEntry(), r[6].toInt());
    // For Update the rule is the reverse of Enter: the picker's value is stored and the clock is
    // ignored.
    jctl<QDateTimeEdit>(QStringLiteral("txtTimestamp"))->setDateTime(QDateTime(QDate(2025, 12, 1), QTime(17, 45)));
    journal->cmdUpdate_Click();
    r = firstRow(QStringLiteral("SELECT Timestamp FROM tblJournal"));
    EXPECT_LE(std::abs(qm::fromOleDate(r[0].toDouble()).secsTo(QDateTime(QDate(2025, 12, 1), QTime(17, 45)))), 1);
}

TEST_F(JournalTest, ATypedUnknownCategoryIsAddedOnYesAndEmptiedOnNo)
{
    // No has to come first. After a Yes the category exists, so the same text would no longer be
    // unknown and the question would not come.
    for (int answer : {7, 6}) {
        journalBar->lblSideBarActions_Click(0);
        jctl<QTextEdit>(QStringLiteral("txtInputDescription"))->setPlainText(QStringLiteral("Boiler serviced"));
        auto* category = jctl<QComboBox>(QStringLiteral("cmbInputCategory"));
        category->setEditText(QStringLiteral("Boiler"));
        // The question is asked inside the validate call, so its answer must already be waiting.
        dialogs->push(answer);
        journal->cmbInputCategory_Validate();
        EXPECT_EQ(dialogs->last().title, QStringLiteral("New category?"));
        EXPECT_EQ(dialogs->last().text, QStringLiteral("You have used a previously unknown category for this journal entry.\r\n\r\n"
                                                       "Add this category to the database for future use (it will be available in "
                                                       "dropdown list)?"));
        // No empties the box but does not block the entry: the Enter that follows still stores it,
        // without a category.
        EXPECT_EQ(category->currentText(), answer == 6 ? QStringLiteral("Boiler") : QString());
        journal->cmdEnter_Click();
    }
    // A category added from this page has to be stored with CategoryType 1.
    const int boiler = count(QStringLiteral("SELECT CategoryID FROM tblCategory WHERE CategoryType=1 AND Display='Boiler'"));
    ASSERT_GT(boiler, 0);
    // Ordered by JournalID, the rows follow the two rounds: the entry after No holds 0 and the one
    // after Yes holds the new category.
    db.RunCommand(QStringLiteral("SELECT CategoryID FROM tblJournal ORDER BY JournalID"));
    EXPECT_EQ(db.RecordSet()->Fields(0).toInt(), 0);
    db.RecordSet()->MoveNext();
    EXPECT_EQ(db.RecordSet()->Fields(0).toInt(), boiler);
}

TEST_F(JournalTest, FiltersOrderAndSorting)
{
    const int mill = addProperty(QStringLiteral("Mill House"));
    const int flat = addProperty(QStringLiteral("Flat 2"));
    // The three rows make the filters tell apart: the mill property alone leaves two, and category
    // 46 on top leaves one. Their years, 2025, 2024 and 2026, differ from the order of insertion,
    // so a sort by date is visible.
    addEntry(QStringLiteral("mill repair"), mill, 46, QDateTime(QDate(2025, 5, 1), QTime(9, 0)));
    addEntry(QStringLiteral("mill viewing"), mill, 47, QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
    addEntry(QStringLiteral("flat repair"), flat, 46, QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
    reshow();
    auto* category = jctl<QComboBox>(QStringLiteral("cmbFilterCategory"));
    auto* property = jctl<QComboBox>(QStringLiteral("cmbFilterProperty"));
    EXPECT_EQ(category->currentText(), QStringLiteral("[Show all items]"));
    // With automatic update on, changing the index is enough to reload the list; no refresh is
    // called here.
    property->setCurrentIndex(property->findData(mill));
    EXPECT_EQ(listedNotes().size(), 2);
    category->setCurrentIndex(category->findData(46));
    EXPECT_EQ(listedNotes(), QStringList{QStringLiteral("mill repair")});

    // "(Auto)" clear: a filter change waits for "Refresh".
    jctl<QCheckBox>(QStringLiteral("chkAutoUpdate"))->setChecked(false);
    property->setCurrentIndex(property->findData(flat));
    EXPECT_EQ(listedNotes(), QStringList{QStringLiteral("mill repair")});
    // The category filter still stands at 46, so the refresh applies both choices and leaves the
    // flat's repair.
    jctl<vbuTransTextBox>(QStringLiteral("cmdRefresh"))->Click();
    EXPECT_EQ(listedNotes(), QStringList{QStringLiteral("flat repair")});
    jctl<QCheckBox>(QStringLiteral("chkAutoUpdate"))->setChecked(true);
    // An emptied filter box must fall back to showing everything, and its text must return to the
    // entry that says so.
    category->setEditText(QString());
    property->setEditText(QString());
    journal->cmbFilterCategory_Click();
    journal->cmbFilterProperty_Click();
    EXPECT_EQ(property->currentText(), QStringLiteral("[Show all items]"));

    // This view link sorts by date with the oldest first, giving 2024, 2025, 2026.
    journalBar->lblSideBarViewActions_Click(1);
    EXPECT_EQ(listedNotes(), (QStringList{QStringLiteral("mill viewing"), QStringLiteral("mill repair"), QStringLiteral("flat repair")}));
    QHeaderView* header = journal->List()->header();
    // Emitting the header's signal acts like a click on the column. The test compares the two
    // orders with each other, so it does not depend on which one comes first.
    emit header->sectionClicked(5);
    const QStringList first = listedNotes();
    emit header->sectionClicked(5);
    QStringList reversed = first;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(listedNotes(), reversed);
    // An empty list equals its own reverse, so without this line the check above could pass with
    // nothing listed.
    EXPECT_NE(first, reversed);
}

TEST_F(JournalTest, TheOverviewShowsTheJournalOfItsProperty)
{
    const int mill = addProperty(QStringLiteral("Mill House"));
    const int flat = addProperty(QStringLiteral("Flat 2"));
    addEntry(QStringLiteral("mill"), mill, 41, qm::Clock::now());
    addEntry(QStringLiteral("flat"), flat, 41, qm::Clock::now());
    journal->SignalRefreshRequired(false);
    window->SetUserForm(QStringLiteral("Home"));
    // The property is held in a static member that the menu handler works from, so it can be set
    // without opening the overview page.
    OverviewPage::rootProperty = mill;
    qm::shell::frmPopups::instance()->mnuPropertyViewerManageJournal_Click();
    EXPECT_EQ(window->GetActiveUserForm(), QStringLiteral("Journal"));
    // The flat's entry is stored as well; its absence shows that the handler set the property
    // filter and did not just switch sections.
    EXPECT_EQ(listedNotes(), QStringList{QStringLiteral("mill")});
}

TEST_F(JournalTest, DeleteEntryAsksAndTheGridMenuReachesIt)
{
    const int id = addEntry(QStringLiteral("keep me"), 0, 41, qm::Clock::now());
    reshow();
    // With nothing selected the result is 2 and a message appears in place of the question.
    EXPECT_EQ(journal->DeleteEntry(), 2);
    EXPECT_EQ(requestTexts().last(), QStringLiteral("The request could not be completed|Please select the entry to delete first!"));
    journal->SetSelectedItem(id);
    dialogs->push(7);
    // The trigger runs the handler at once, so the No queued above is used here and the entry must
    // stay.
    qm::shell::frmPopups::instance()->Item(QStringLiteral("mnuJournalGridDelete"))->trigger();
    EXPECT_EQ(requestTexts().last(), QStringLiteral("Question|Are you sure you want to delete this journal entry?"));
    EXPECT_EQ(listedNotes(), QStringList{QStringLiteral("keep me")});
    dialogs->push(6);
    // 0 reports that the entry was deleted, against 2 for a request that could not be carried out.
    EXPECT_EQ(journal->DeleteEntry(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblJournal")), 0);
    EXPECT_TRUE(listedNotes().isEmpty());
}

TEST_F(JournalTest, AFailedDeleteKeepsTheEntryAndSendsNoChange)
{
    const int id = addEntry(QStringLiteral("keep me"), 0, 41, qm::Clock::now());
    // The trigger makes SQLite abort a delete on this table while reads and inserts go on working,
    // so the failure arises exactly at the delete statement.
    ASSERT_EQ(db.RunCommand(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON tblJournal BEGIN SELECT RAISE(ABORT, 'kept'); END")), 0);
    reshow();
    journal->SetSelectedItem(id);
    // Cleared after the reload and the selection, so that a signal found below can only come from
    // the delete.
    calls().clear();
    // The answer is Yes, so that the delete is really attempted and the failure is not just a
    // refusal.
    dialogs->push(6);
    EXPECT_EQ(journal->DeleteEntry(), 2);
    EXPECT_EQ(requestTexts().last(), QStringLiteral("A problem has occurred|A problem occurred in delete function in form frmUserJournal"));
    EXPECT_EQ(listedNotes(), QStringList{QStringLiteral("keep me")});
    EXPECT_FALSE(calls().contains(QStringLiteral("Property Overview:Signal(1)")));
}

TEST_F(JournalTest, EntriesFromOtherSectionsShowAtTheNextActivation)
{
    const QDateTime when(QDate(2026, 3, 1), QTime(12, 0));
    // The category is given by its name, which must resolve to ID 438, and an importance of 0 must
    // be stored as 1.
    const int sms = journal->AddJournalEntry(QStringLiteral("Hi"), 0, 0, 0, when, 0, 0, QStringLiteral("REF-1"),
                                             QStringLiteral("SMS text sent"));
    // The name matches no category, so the number passed along with it, 41, is kept.
    const int unknown = journal->AddJournalEntry(QStringLiteral("Hello"), 0, 41, 0, when, 0, 0, QString(), QStringLiteral("No such"));
    // Neither the name nor the number gives a category here, so 0 is stored. The -1 arguments must
    // also end as 0, while importance 3 is kept.
    const int omitted = journal->AddJournalEntry(QStringLiteral("Yo"), -1, 0, 0, when, 3, -1, QString(), QStringLiteral("No such"));
    QVariantList r = firstRow(QStringLiteral("SELECT CategoryID, Importance, MessageRef FROM tblJournal WHERE JournalID=?"), {sms});
    EXPECT_EQ(r.value(0).toInt(), 438);
    EXPECT_EQ(r.value(1).toInt(), 1);
    EXPECT_EQ(r.value(2).toString(), QStringLiteral("REF-1"));
    EXPECT_EQ(count(QStringLiteral("SELECT CategoryID FROM tblJournal WHERE JournalID=?"), {unknown}), 41);
    r = firstRow(QStringLiteral("SELECT CategoryID, Importance, PropertyID, ContactID FROM tblJournal WHERE JournalID=?"), {omitted});
    EXPECT_EQ(r, (QVariantList{0, 3, 0, 0}));
    EXPECT_TRUE(listedNotes().isEmpty()) << "not before the page is shown again";
    // Activation alone is enough this time, because AddJournalEntry leaves the page marked for a
    // refresh.
    journal->Form_Activate();
    EXPECT_EQ(listedNotes().size(), 3);
}

TEST_F(JournalTest, ThePanelRemembersItsPropertyAndStartsOnTheFilteredOne)
{
    const int mill = addProperty(QStringLiteral("Mill House"));
    const int flat = addProperty(QStringLiteral("Flat 2"));
    const int id = addEntry(QStringLiteral("mill"), mill, 41, qm::Clock::now());
    reshow();
    journal->SetSelectedItem(id);
    // Cancel clears the description but leaves the property of the last selected entry in the
    // panel.
    journal->cmdCancel_Click();
    auto* input = jctl<QComboBox>(QStringLiteral("cmbInputProperty"));
    EXPECT_EQ(input->currentData().toInt(), mill);
    EXPECT_TRUE(jctl<QTextEdit>(QStringLiteral("txtInputDescription"))->toPlainText().isEmpty());
    auto* filter = jctl<QComboBox>(QStringLiteral("cmbFilterProperty"));
    filter->setCurrentIndex(filter->findData(flat));
    // A property chosen in the filter outranks the remembered one: the new item starts on the
    // flat, not on the mill.
    journalBar->lblSideBarActions_Click(0);
    EXPECT_EQ(input->currentData().toInt(), flat);
}

TEST_F(JournalTest, APropertyChangeWaitsUntilTheJournalIsShown)
{
    const int mill = addProperty(QStringLiteral("Mill House"));
    reshow();
    auto* filter = jctl<QComboBox>(QStringLiteral("cmbFilterProperty"));
    // The entry added below has property 0, so it would stay hidden if this filter outlived the
    // refresh.
    filter->setCurrentIndex(filter->findData(mill));
    window->SetUserForm(QStringLiteral("Home"));
    addEntry(QStringLiteral("later"), 0, 41, qm::Clock::now());
    // The notice arrives while Home is shown. The page may note it but must not reload yet, so the
    // list is still empty.
    window->NotifyOfUpdate(QStringLiteral("PROP"));
    EXPECT_TRUE(listedNotes().isEmpty());
    show(QStringLiteral("Journal"));
    EXPECT_EQ(listedNotes(), QStringList{QStringLiteral("later")});
    EXPECT_EQ(filter->currentText(), QStringLiteral("[Show all items]"));
    EXPECT_EQ(jctl<QComboBox>(QStringLiteral("cmbFilterCategory"))->currentText(), QStringLiteral("[Show all items]"));
}

TEST_F(JournalTest, PrintsTheJournalUnderItsDatedTitle)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    addEntry(QStringLiteral("Roof inspected"), 0, 41, qm::Clock::now(), 3);
    reshow();
    const QString pdf = path(QStringLiteral("journal.pdf"));
    // The print dialog is answered with a file name, which sends the output to a PDF that can be
    // read back.
    dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
    EXPECT_EQ(journal->PrintUserForm(), 0);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished());
    // simplified() turns line breaks and runs of blanks into single blanks, so the title is found
    // even if the page wraps it.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    const QString title = QStringLiteral("Event Journal as at ") + QLocale().toString(qm::Clock::today(), QLocale::LongFormat);
    EXPECT_TRUE(text.contains(title)) << text.toStdString();
    // indexOf gives -1 for text that is missing, so an entry that was not printed fails here too.
    EXPECT_LT(text.indexOf(title), text.indexOf(QStringLiteral("Roof inspected")));

    const int before = dialogs->count();
    dialogs->pushCancel();
    EXPECT_EQ(journal->PrintUserForm(), 0);
    // The one extra request is the print dialog itself. Cancelling also returns 0, so it does not
    // count as an error.
    EXPECT_EQ(dialogs->count(), before + 1) << "a cancelled print shows no message";
}

TEST_F(JournalTest, ATypedCategoryIsAskedAboutBeforeEnterStoresTheEntry)
{
    // Reached by its toolbar button after another section, in the shown window; Enter by mouse or by key.
    ASSERT_TRUE(qm::test::showActive(window.get()));
    ASSERT_TRUE(qm::test::clickToolbarButton(window->Toolbar(), QStringLiteral("Contacts")));
    ASSERT_TRUE(qm::test::clickToolbarButton(window->Toolbar(), QStringLiteral("Journal")));
    ASSERT_EQ(window->GetActiveUserForm(), QStringLiteral("Journal"));
    // Holds the number of stored entries at the moment of each category question, which is how the
    // order of asking and storing is observed.
    QList<int> storedWhenAsked;
    // Answers Yes to the category question and gives any other request its own default answer.
    dialogs->setHandler([&](const qm::DialogRequest& request) {
        qm::DialogAnswer answer;
        answer.value = request.defaultAnswer;
        if (request.title == QLatin1String("New category?")) {
            storedWhenAsked << count(QStringLiteral("SELECT COUNT(*) FROM tblJournal"));
            answer.value = 6;
        }
        return answer;
    });
    struct Case {
        const char* category;
        bool enterKey; // else the Enter button is clicked
    };
    for (const Case& c : {Case{"Boiler", false}, Case{"Gas leak", true}}) {
        qm::test::clickOn(journalBar->lblSideBarActions().at(0)); // "Add new item"
        // The keys typed next go to the focused widget, so the new item must have put the focus
        // into the description.
        ASSERT_EQ(QApplication::focusWidget(), jctl<QTextEdit>(QStringLiteral("txtInputDescription")));
        qm::test::typeKeys(QStringLiteral("Engineer called"));
        qm::test::clickInto(jctl<QComboBox>(QStringLiteral("cmbInputCategory")));
        qm::test::typeKeys(QString::fromLatin1(c.category));
        // The category box is not validated by a direct call here, so both ways of entering have
        // to bring up the question themselves.
        if (c.enterKey)
            qm::test::pressKey(Qt::Key_Return);
        else
            qm::test::clickOn(jctl<QWidget>(QStringLiteral("cmdEnter")));
        const int created = count(QStringLiteral("SELECT CategoryID FROM tblCategory WHERE CategoryType=1 AND Display='%1'")
                                      .arg(QLatin1String(c.category)));
        ASSERT_GT(created, 0) << c.category;
        // The highest JournalID is the entry just made; it must already point to the category
        // created by the answer.
        EXPECT_EQ(count(QStringLiteral("SELECT CategoryID FROM tblJournal ORDER BY JournalID DESC LIMIT 1")), created) << c.category;
    }
    // Storing before asking would have given 1 and 2 instead of 0 and 1.
    EXPECT_EQ(storedWhenAsked, (QList<int>{0, 1})) << "each question came before its entry was stored";
}

} // namespace
} // namespace qm::contacts::test
