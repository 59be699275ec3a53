// Finding, copying and completing list entries.
#include "qmtest.h"

#include "lists/comboboxitem.h"
#include "lists/listroutines.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <QApplication>
#include <QScrollBar>

namespace {

// Checks the list helpers on real Qt widgets: searching by text or by stored number, copying
// entries, completing typed text, and sharing out column widths. comboOf() supplies the combo
// boxes with predictable numbers, so a test can tell an entry's position from its data.
// Auto-completion is checked twice, first by calling the routine with a key after setting the text
// by hand, then attached to a combo box that receives simulated typing. The column and header
// tests show their views first, because the widths and clicks depend on a laid-out view.
class ListRoutines : public qm::test::QmTest {};

QComboBox* comboOf(QWidget* parent, const QStringList& texts, bool editable = true)
{
    auto* c = new QComboBox(parent);
    c->setEditable(editable);
    // Entries are numbered from 10 in the order given, so the entry at index 1 carries 11. Index
    // and number never agree, and a finder that mixed them up would be caught.
    int id = 10;
    for (const QString& t : texts)
        c->addItem(t, id++);
    // Qt selects the first entry added to an empty combo box. Undoing that lets each test start
    // with no choice and, in an editable box, with no text.
    c->setCurrentIndex(-1);
    return c;
}

TEST_F(ListRoutines, ComboBoxItemStandsForItsText)
{
    clsComboBoxItem item;
    EXPECT_EQ(item.ItemNumber(), 0);
    EXPECT_EQ(item.Special(), 0);
    item.setItemText(QStringLiteral("Flat 1"));
    item.setItemNumber(42);
    // The item converts to a string implicitly and gives its text; the number takes no part in it.
    const QString asText = item;
    EXPECT_EQ(asText, QStringLiteral("Flat 1"));
}

TEST_F(ListRoutines, FindComboTextMatchesOnlyTheFirstEntryThatBeginsWithTheText)
{
    struct Case {
        QStringList entries;
        QString text;
        int expected;
    };
    // The second case holds the surprising rule: "Smith John" is the first entry that begins with
    // "Smith", it is not equal to it, and the exact entry after it is not tried, so the result is
    // -1. The fourth case shows that case counts.
    const QList<Case> cases = {
        {{"Smith", "Smith John"}, "Smith", 0},
        {{"Smith John", "Smith"}, "Smith", -1},
        {{"Jones", "Smith"}, "Smith", 1},
        {{"Jones", "Smith"}, "smith", -1},
        {{"Jones", "Smith"}, "Brown", -1},
    };
    QWidget host;
    for (const Case& c : cases) {
        QComboBox* combo = comboOf(&host, c.entries);
        // The routine can write to the text it is given, as the empty-text check below shows, so
        // it gets a copy and not the constant case.
        QString text = c.text;
        EXPECT_EQ(FindComboText(combo, text), c.expected) << c.text.toStdString();
    }
    // An empty text looks up the combo's own text and hands it back.
    QComboBox* combo = comboOf(&host, {"Jones", "Smith"});
    combo->setEditText(QStringLiteral("Smith"));
    QString text;
    EXPECT_EQ(FindComboText(combo, text), 1);
    EXPECT_EQ(text, QStringLiteral("Smith"));
}

TEST_F(ListRoutines, AutoCompleteSelectsTheCompletedTail)
{
    QWidget host;
    QComboBox* combo = comboOf(&host, {"Apple", "Apricot"});
    QLineEdit* edit = combo->lineEdit();
    edit->setText(QStringLiteral("Ap"));
    edit->setCursorPosition(2);
    AutoCompleteCombo(combo, Qt::Key_P);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Apple"));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("ple"));
    EXPECT_EQ(edit->selectionStart(), 2);
    // The cursor stays at 2, where the typing stopped, although the selection reaches the end of
    // "Apple". The tail is thus selected backwards, and the next key typed replaces "ple".
    EXPECT_EQ(edit->cursorPosition(), 2);

    // Backspace, Delete and the arrows leave the text as typed.
    for (int key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right}) {
        edit->setText(QStringLiteral("Apr"));
        edit->setCursorPosition(3);
        AutoCompleteCombo(combo, key);
        EXPECT_EQ(edit->text(), QStringLiteral("Apr"));
    }
    // Case is ignored in the search; no match leaves the text alone.
    edit->setText(QStringLiteral("apr"));
    edit->setCursorPosition(3);
    AutoCompleteCombo(combo, Qt::Key_R);
    // The typed "apr" takes on the spelling of the entry found, so the first letter becomes a
    // capital.
    EXPECT_EQ(edit->text(), QStringLiteral("Apricot"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("icot"));
    edit->setText(QStringLiteral("Ban"));
    AutoCompleteCombo(combo, Qt::Key_N);
    EXPECT_EQ(edit->text(), QStringLiteral("Ban"));
}

TEST_F(ListRoutines, AttachedAutoCompleteCompletesWhatIsTypedIntoTheBox)
{
    QWidget host;
    QComboBox* combo = comboOf(&host, {"Apple", "Apricot", "Banana"});
    AttachAutoComplete(combo);
    host.show();
    combo->setFocus();
    // The keys go where the keyboard sends them: to the combo box, which has the focus.
    QTest::keyClicks(combo, QStringLiteral("apr"));
    // Each key replaces the tail selected by the one before. After "a" and "ap" the box offers
    // "Apple"; the "r" rules that out and moves the choice to "Apricot".
    EXPECT_EQ(combo->currentText(), QStringLiteral("Apricot"));
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->lineEdit()->selectedText(), QStringLiteral("icot"));

    // Typing on over the completed part leaves every entry: the box then holds no entry, only the text.
    QTest::keyClicks(combo, QStringLiteral("icot pie"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Apricot pie"));
    EXPECT_EQ(combo->currentIndex(), -1);
    // Backspace does not complete again; typing back to an entry chooses it.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(combo, Qt::Key_Backspace);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Apricot"));
    // Four Backspaces remove " pie" and leave text equal to an entry, but the index stays -1,
    // because deleting does not choose an entry. The next two keys delete the "t" and type it
    // again, and that does choose it.
    EXPECT_EQ(combo->currentIndex(), -1);
    QTest::keyClick(combo, Qt::Key_Backspace);
    QTest::keyClicks(combo, QStringLiteral("t"));
    EXPECT_EQ(combo->currentIndex(), 1);
}

TEST_F(ListRoutines, ItemDataFindersAndCopy)
{
    QWidget host;
    QComboBox* combo = comboOf(&host, {"Alpha", "Beta", "Gamma"}, false);
    EXPECT_EQ(FindComboItemData(combo, 11), 1);
    EXPECT_EQ(FindComboItemData(combo, 99), -1);
    // With nothing chosen the result is -1, the same value as for a chosen entry without a number,
    // checked a few lines below. A caller cannot tell the two apart by it.
    EXPECT_EQ(GetComboItemData(combo), -1);
    combo->setCurrentIndex(2);
    EXPECT_EQ(GetComboItemData(combo), 12);
    combo->addItem(QStringLiteral("No number"));
    combo->setCurrentIndex(3);
    EXPECT_EQ(GetComboItemData(combo), -1);

    QComboBox* target = comboOf(&host, {"Old"});
    EXPECT_EQ(CopyComboItems(combo, target), 0);
    // The source has four entries by now, and "Old" is gone: copying replaces the target's entries
    // and does not add to them.
    ASSERT_EQ(target->count(), 4);
    EXPECT_EQ(target->itemText(1), QStringLiteral("Beta"));
    EXPECT_EQ(target->itemData(1, kItemDataRole).toInt(), 11);

    QListWidget list(&host);
    for (int i = 0; i < 3; ++i) {
        auto* item = new QListWidgetItem(QStringLiteral("Row %1").arg(i), &list);
        item->setData(kItemDataRole, 100 + i);
    }
    EXPECT_EQ(FindListItemData(&list, 102), 2);
    EXPECT_EQ(FindListItemData(&list, 7), -1);
    EXPECT_EQ(FindListText(&list, QStringLiteral("Row 1")), 1);
    EXPECT_EQ(FindListText(&list, QStringLiteral("row 1")), -1);
}

TEST_F(ListRoutines, ColumnWidthsAreFractionsOfTheViewAndTheHeaderCanBeFlat)
{
    QTreeWidget view;
    view.setColumnCount(3);
    view.resize(400, 200);
    view.show();
    // The share is the width inside the frame less the vertical scroll bar's room, shown or not.
    const int width = ListShareWidth(&view);
    EXPECT_EQ(width, view.contentsRect().width() - view.verticalScrollBar()->sizeHint().width());
    SetColumnWidths(&view, {0.5, 0.25, 0.25}, true);
    EXPECT_EQ(view.header()->sectionSize(0), qRound(0.5 * width));
    EXPECT_EQ(view.header()->sectionSize(1), qRound(0.25 * width));
    EXPECT_TRUE(view.header()->sectionsClickable());

    // Rows enough for the vertical scroll bar change nothing, and no horizontal scroll bar comes of it.
    for (int i = 0; i < 40; ++i)
        view.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Row %1").arg(i)}));
    // The scroll bar appears only once the view has laid out its new rows, so the test waits up to
    // two seconds for it before setting the widths again.
    ASSERT_TRUE(qm::test::waitFor([&view] { return view.verticalScrollBar()->isVisible(); }, 2000));
    SetColumnWidths(&view, {0.5, 0.25, 0.25}, true);
    EXPECT_EQ(view.header()->sectionSize(0), qRound(0.5 * width));
    QApplication::processEvents();
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
}

TEST_F(ListRoutines, ColumnWidthsKeepRoomForTheHeadings)
{
    QTreeWidget view;
    view.setHeaderLabels({QStringLiteral("Paid"), QStringLiteral("A heading far wider than its share"), QStringLiteral("Amount")});
    // A stretched last section would fill whatever room is left and hide the width the routine
    // gave it, so the sum below would prove nothing.
    view.header()->setStretchLastSection(false);
    view.resize(400, 200);
    view.show();
    // A share of 0.05 in a view 400 wide is under 20 pixels, too narrow for the long heading. The
    // first two columns must grow to their size hints, and the sum must still fit, so the room has
    // to come out of the third column's 0.9.
    SetColumnWidths(&view, {0.05, 0.05, 0.9}, false);
    QHeaderView* header = view.header();
    for (int i = 0; i < 2; ++i)
        EXPECT_GE(header->sectionSize(i), header->sectionSizeHint(i)) << i;
    EXPECT_LE(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2), ListShareWidth(&view));
}

TEST_F(ListRoutines, AFlatHeaderStillSortsTheListOnClick)
{
    QTreeWidget view;
    view.setColumnCount(1);
    for (const char* text : {"b", "c", "a"})
        view.addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromLatin1(text)}));
    view.setSortingEnabled(true);
    // Sorting starts out descending, so the first click on the header turns it to ascending with
    // "a" on top, and the second turns it back to "c".
    view.sortByColumn(0, Qt::DescendingOrder);
    FlattenListViewHeader(&view);
    view.resize(300, 200);
    view.show();
    QHeaderView* header = view.header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(view.topLevelItem(0)->text(0), QStringLiteral("a"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(view.topLevelItem(0)->text(0), QStringLiteral("c"));
}

} // namespace
