// The keys and checks of entry boxes: a box's own check runs when the focus leaves it and before a button or
// key that saves acts, never for its own list or a cancel; keys typed in an open list are the list's.
#include "qmtest.h"

#include "controls/vbuflattextbutton.h"
#include "dialogs/entrykeys.h"
#include "dialogs/flatbuttonkeys.h"
#include "userinput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QTest>

namespace {

// A form with an entry box that has a check, a text box, OK and Cancel (flat buttons), whose keys the form
// routes itself, as the program's dialogs do: Enter presses OK, Esc Cancel.
class KeyForm : public QWidget {
public:
    KeyForm()
        : marks(qm::FocusMarks::Keys{qm::FocusMarks::RightButton, qm::FocusMarks::LeftButton, 0, 0})
    {
        auto* g = new QGridLayout(this);
        box = new QComboBox(this);
        box->setEditable(true);
        box->addItems({QStringLiteral("Gas"), QStringLiteral("Rent"), QStringLiteral("Water")});
        box->setCurrentIndex(-1);
        text = new QLineEdit(this);
        ok = new vbuFlatTextButton(this);
        ok->setButtonText(QStringLiteral("OK"));
        cancel = new vbuFlatTextButton(this);
        cancel->setButtonText(QStringLiteral("Cancel"));
        cancel->setCausesValidation(false);
        g->addWidget(box, 0, 0);
        g->addWidget(text, 1, 0);
        g->addWidget(ok, 2, 0);
        g->addWidget(cancel, 2, 1);
        // The check refuses one text, as a date box refuses a text that is no date.
        qm::AddLeaveCheck(box, [this] {
            log << QStringLiteral("check ") + box->currentText();
            return box->currentText() != QLatin1String("Refused");
        });
        connect(ok, &vbuFlatTextButton::Click, this, [this] { log << QStringLiteral("ok ") + box->currentText(); });
        connect(cancel, &vbuFlatTextButton::Click, this, [this] { log << QStringLiteral("cancel"); });
        box->view(); // the list exists, as in the program's forms, when they install their filters
        for (QWidget* w : findChildren<QWidget*>())
            w->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const qm::FlatButtonKeys keys{[] { return qm::FocusMarks::NoButton; }, [] {}, [this] { log << QStringLiteral("ok ") + box->currentText(); },
                                      [this] { log << QStringLiteral("cancel"); }};
        if (const std::optional<bool> used = qm::RouteFlatButtonKey(event, marks, keys, watched))
            return *used;
        return QWidget::eventFilter(watched, event);
    }

    qm::FocusMarks marks;
    QComboBox* box = nullptr;
    QLineEdit* text = nullptr;
    vbuFlatTextButton* ok = nullptr;
    vbuFlatTextButton* cancel = nullptr;
    QStringList log;
};

class EntryKeysTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        form = std::make_unique<KeyForm>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::mouseClick(form->box->lineEdit(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), form->box);
    }
    void TearDown() override
    {
        form.reset();
        QmTest::TearDown();
    }
    static void type(const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
    static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(QApplication::focusWidget(), k, m); }

    std::unique_ptr<KeyForm> form;
};

TEST_F(EntryKeysTest, TheCheckRunsWhenTheFocusLeavesAndBeforeOKButNeverForACancel)
{
    type(QStringLiteral("Skip hire"));
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->text);
    EXPECT_EQ(form->log, QStringList{QStringLiteral("check Skip hire")});

    // OK clicked while the box still has the focus: the check first, then OK.
    form->log.clear();
    QTest::mouseClick(form->box->lineEdit(), Qt::LeftButton);
    QTest::mouseClick(form->ok, Qt::LeftButton);
    EXPECT_EQ(form->log, (QStringList{QStringLiteral("check Skip hire"), QStringLiteral("ok Skip hire")}));
    // The Enter key likewise; Cancel and Esc leave the box unchecked.
    form->log.clear();
    key(Qt::Key_Return);
    QTest::mouseClick(form->cancel, Qt::LeftButton);
    key(Qt::Key_Escape);
    EXPECT_EQ(form->log, (QStringList{QStringLiteral("check Skip hire"), QStringLiteral("ok Skip hire"), QStringLiteral("cancel"),
                                      QStringLiteral("cancel")}));

    // A box hidden or disabled while it has the focus (a panel cleared) is not checked.
    form->log.clear();
    form->box->setEnabled(false);
    EXPECT_NE(QApplication::focusWidget(), form->box);
    EXPECT_TRUE(form->log.isEmpty());
}

TEST_F(EntryKeysTest, ARefusedCheckStopsOKAndTheEnterKey)
{
    type(QStringLiteral("Refused"));
    QTest::mouseClick(form->ok, Qt::LeftButton);
    key(Qt::Key_Return);
    EXPECT_EQ(form->log, (QStringList{QStringLiteral("check Refused"), QStringLiteral("check Refused")}));
    // Put right, the same keys save.
    form->log.clear();
    form->box->lineEdit()->selectAll();
    type(QStringLiteral("Rent"));
    key(Qt::Key_Return);
    EXPECT_EQ(form->log, (QStringList{QStringLiteral("check Rent"), QStringLiteral("ok Rent")}));
}

TEST_F(EntryKeysTest, ReturnInTheOpenListChoosesTheItem)
{
    key(Qt::Key_Down, Qt::AltModifier); // opens the list
    ASSERT_TRUE(form->box->view()->isVisible());
    EXPECT_TRUE(qm::KeyForOpenList(QApplication::focusWidget()));
    EXPECT_TRUE(form->log.isEmpty()) << "opening its own list is not leaving the box";
    ASSERT_TRUE(qm::test::chooseInOpenList(form->box, QStringLiteral("Rent")));
    EXPECT_FALSE(form->box->view()->isVisible());
    EXPECT_EQ(form->box->currentText(), QStringLiteral("Rent"));
    EXPECT_EQ(QApplication::focusWidget(), form->box);
    EXPECT_TRUE(form->log.isEmpty()) << form->log.join(QLatin1Char('|')).toStdString(); // OK was not pressed
    // Esc in the open list closes the list, not the form.
    key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(form->box->view()->isVisible());
    key(Qt::Key_Escape);
    EXPECT_FALSE(form->box->view()->isVisible());
    EXPECT_TRUE(form->log.isEmpty());
    EXPECT_FALSE(qm::KeyForOpenList(form->box));
}

} // namespace
