// The message dialogs: their keyboard rules and focus marks (forms driven directly with keys), and Display
// through the dialog seam.
#include "qmtest.h"

#include "controls/vbuflattextbutton.h"
#include "dialogs/messagedialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <QTimer>

using qm::FocusMarks;

namespace {

// Checks the message boxes at three levels. The tests of the forms build one, call Prepare and
// then read its widgets, its size, Answer or result, often after sending keys.
// DisplayAsksTheSeamWithTheFormsRequest calls the qm functions instead, with answers queued in
// dialogs, and looks at the requests left there. ModalDisplay takes that answerer away, so the
// real box opens and a timer has to type into it. Answers are numbers: 6 is Yes and 7 No, 1 is OK
// and 2 Cancel, and a reminder gives the days to postpone, here 0 or 1.
class MessageDialogs : public qm::test::QmTest {};

struct YesNoCase {
    int defaultButton;
    QList<int> keys;
    int expected;
};

TEST_F(MessageDialogs, YesNoKeysAnswerByFocusMark)
{
    // A Tab moves the mark to the other button, so from No one Tab and Enter give 6, and two Tabs
    // come back to 7. Y, N and Esc answer at once, even against the mark. A is not an answer key
    // and leaves the mark alone, so Enter after it still gives 6.
    const QList<YesNoCase> cases = {
        {7, {Qt::Key_Return}, 7},
        {7, {Qt::Key_Tab, Qt::Key_Return}, 6},
        {7, {Qt::Key_Y}, 6},
        {7, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Enter}, 7},
        {6, {Qt::Key_Return}, 6},
        {6, {Qt::Key_N}, 7},
        {6, {Qt::Key_Escape}, 7},
        {6, {Qt::Key_Right, Qt::Key_Return}, 7},
        {0, {Qt::Key_Return}, 6},
        {0, {Qt::Key_Left, Qt::Key_Return}, 7},
        {0, {Qt::Key_A, Qt::Key_Return}, 6},
    };
    for (const YesNoCase& c : cases) {
        frmMessageYesNo dlg;
        dlg.Prepare(QStringLiteral("Go on?"), QString(), c.defaultButton, 0);
        dlg.show();
        for (int key : c.keys)
            QTest::keyClick(&dlg, static_cast<Qt::Key>(key));
        EXPECT_EQ(dlg.Answer(), c.expected) << "default " << c.defaultButton << ", " << c.keys.size() << " keys";
        EXPECT_FALSE(dlg.isVisible());
    }
}

TEST_F(MessageDialogs, YesNoShowsFocusMarkAndDefaultOnTheDefaultButton)
{
    frmMessageYesNo dlg;
    auto* yes = dlg.findChild<vbuFlatTextButton*>(QStringLiteral("vbuFlatTextButtonYes"));
    auto* no = dlg.findChild<vbuFlatTextButton*>(QStringLiteral("vbuFlatTextButtonNo"));
    ASSERT_TRUE(yes && no);
    dlg.Prepare(QStringLiteral("q"), QString(), 7, 0);
    EXPECT_TRUE(no->GetFocus());
    EXPECT_TRUE(no->IsDefault());
    EXPECT_FALSE(yes->GetFocus());
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Tab);
    EXPECT_TRUE(yes->GetFocus());
    EXPECT_FALSE(no->GetFocus());
    // 3 names neither button, so Prepare must take away the mark and the default that the earlier
    // call and the Tab left on the buttons. The click below shows that Yes can still answer
    // without a mark.
    dlg.Prepare(QStringLiteral("q"), QString(), 3, 0);
    EXPECT_FALSE(yes->GetFocus());
    EXPECT_FALSE(no->GetFocus());
    EXPECT_FALSE(no->IsDefault());

    // A mouse click on a button answers as its key does.
    QTest::mouseClick(yes, Qt::LeftButton);
    EXPECT_EQ(dlg.Answer(), 6);
}

TEST_F(MessageDialogs, YesNoStartsEachCallFromItsDesignedState)
{
    frmMessageYesNo dlg;
    auto* info = dlg.findChild<QLabel*>(QStringLiteral("imgInformation"));
    auto* warn = dlg.findChild<QLabel*>(QStringLiteral("imgWarning"));
    dlg.Prepare(QStringLiteral("Careful"), QStringLiteral("Warning title"), 6, 48);
    // isVisibleTo asks whether the picture would show along with the form; isVisible would be
    // false here, as this test does not show the form.
    EXPECT_TRUE(warn->isVisibleTo(&dlg));
    EXPECT_FALSE(info->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Warning title"));
    // The same form is prepared again without a title or 48: the warning picture and title of the
    // first call must not remain, and an empty title turns into Question.
    dlg.Prepare(QStringLiteral("Plain"), QString(), 6, 0);
    EXPECT_FALSE(warn->isVisibleTo(&dlg));
    EXPECT_TRUE(info->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Question"));
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("lblMessage"))->text(), QStringLiteral("Plain"));
}

TEST_F(MessageDialogs, InputKeysAndLimit)
{
    {
        frmMessageInput dlg;
        dlg.Prepare(QStringLiteral("Name?"), QString(), 1, 15, QString());
        dlg.show();
        auto* txt = dlg.findChild<QLineEdit*>(QStringLiteral("txtInput"));
        ASSERT_TRUE(txt);
        // Sixteen letters against a limit of 15: the p is dropped and the rest stays.
        QTest::keyClicks(txt, QStringLiteral("abcdefghijklmnop"));
        EXPECT_EQ(txt->text(), QStringLiteral("abcdefghijklmno"));
        QTest::keyClick(txt, Qt::Key_Return);
        EXPECT_EQ(dlg.Answer(), QStringLiteral("abcdefghijklmno"));
        EXPECT_EQ(dlg.result(), 1);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Your input is required"));
    }
    {
        // The default input is selected, so typing replaces it.
        frmMessageInput dlg;
        dlg.Prepare(QStringLiteral("Name?"), QStringLiteral("Rename"), 1, 0, QStringLiteral("abc"));
        dlg.show();
        auto* txt = dlg.findChild<QLineEdit*>(QStringLiteral("txtInput"));
        EXPECT_EQ(txt->selectedText(), QStringLiteral("abc"));
        QTest::keyClick(txt, Qt::Key_X);
        QTest::keyClick(txt, Qt::Key_Return);
        EXPECT_EQ(dlg.Answer(), QStringLiteral("x"));
    }
    {
        // Default 2: Enter presses Cancel at once.
        frmMessageInput dlg;
        dlg.Prepare(QStringLiteral("Name?"), QString(), 2, 0, QStringLiteral("abc"));
        dlg.show();
        QTest::keyClick(dlg.findChild<QLineEdit*>(QStringLiteral("txtInput")), Qt::Key_Return);
        // Cancel gives an empty answer although the box still held abc; result 2 tells it from a
        // text confirmed with OK, which gives 1.
        EXPECT_EQ(dlg.Answer(), QString());
        EXPECT_EQ(dlg.result(), 2);
    }
    {
        // Tab moves the mark from OK to Cancel; Esc is Cancel; Left moves the mark and the caret.
        frmMessageInput dlg;
        dlg.Prepare(QStringLiteral("Name?"), QString(), 1, 0, QStringLiteral("abc"));
        dlg.show();
        auto* txt = dlg.findChild<QLineEdit*>(QStringLiteral("txtInput"));
        // Placing the caret also drops the selection made by Prepare, so that Left is a plain step
        // from 3 to 2.
        txt->setCursorPosition(3);
        QTest::keyClick(txt, Qt::Key_Left);
        EXPECT_EQ(txt->cursorPosition(), 2);
        EXPECT_TRUE(dlg.marks().hasMark(FocusMarks::LeftButton));
        QTest::keyClick(txt, Qt::Key_Tab);
        EXPECT_TRUE(dlg.marks().hasMark(FocusMarks::RightButton));
        QTest::keyClick(txt, Qt::Key_Escape);
        EXPECT_EQ(dlg.result(), 2);
        EXPECT_EQ(dlg.Answer(), QString());
    }
}

TEST_F(MessageDialogs, ReminderCaptionKeysAndCloseBox)
{
    frmMessageReminder dlg;
    dlg.Prepare(QStringLiteral("01/03/2025"), QStringLiteral("Renew the gas certificate"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Reminder - 01/03/2025"));
    EXPECT_TRUE(dlg.findChild<QLabel*>(QStringLiteral("lblMessage"))->font().bold());
    dlg.show();
    // The mark starts on the button that dismisses: Enter alone leaves 0 further down, while Right
    // and Enter reach the one that postpones by 1 day.
    QTest::keyClick(&dlg, Qt::Key_Right);
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_EQ(dlg.PostponeReminderDays, 1);
    EXPECT_FALSE(dlg.isVisible());

    dlg.Prepare(QStringLiteral("02/03/2025"), QStringLiteral("again"));
    EXPECT_EQ(dlg.PostponeReminderDays, 0);
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_EQ(dlg.PostponeReminderDays, 0);

    // The close box dismisses and hides; the dialog stays for the next reminder.
    dlg.Prepare(QStringLiteral("03/03/2025"), QStringLiteral("third"));
    dlg.PostponeReminderDays = 1;
    dlg.show();
    // close returns false because the form refuses the close event and hides itself instead.
    EXPECT_FALSE(dlg.close());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.PostponeReminderDays, 0);
}

TEST_F(MessageDialogs, OKShowsTheTitleAsGivenAndClosesOnEnterOrEsc)
{
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        frmMessageOK dlg;
        dlg.Prepare(QString(), QStringLiteral("Saved"));
        // An empty title stays empty here, whereas the Yes/No form fills in Question.
        EXPECT_EQ(dlg.windowTitle(), QString());
        dlg.show();
        QTest::keyClick(&dlg, static_cast<Qt::Key>(key));
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), 1);
    }
}

TEST_F(MessageDialogs, DisplayAsksTheSeamWithTheFormsRequest)
{
    qm::MessageOK(QStringLiteral("Done"), QStringLiteral("All saved."));
    qm::DialogRequest r = dialogs->last();
    EXPECT_EQ(r.kind, QStringLiteral("frmMessageOK"));
    EXPECT_EQ(r.title, QStringLiteral("Done"));
    EXPECT_EQ(r.text, QStringLiteral("All saved."));

    // Unanswered questions get what Enter gives.
    EXPECT_EQ(qm::MessageYesNo(QStringLiteral("Delete?"), QString(), 7, 48), 7);
    r = dialogs->last();
    EXPECT_EQ(r.kind, QStringLiteral("frmMessageYesNo"));
    EXPECT_EQ(r.title, QStringLiteral("Question"));
    EXPECT_EQ(r.defaultAnswer.toInt(), 7);
    EXPECT_EQ(r.extra.value(QStringLiteral("icon")).toString(), QStringLiteral("warning"));
    EXPECT_EQ(qm::MessageYesNo(QStringLiteral("Go?"), QStringLiteral("T"), 0, 0), 6);

    // A queued answer serves the next call and beats its default: 6 comes back although 7 is the
    // default. A cancel gives No, 7, even where Yes is the default.
    dialogs->push(6);
    EXPECT_EQ(qm::MessageYesNo(QStringLiteral("Delete?"), QString(), 7, 0), 6);
    dialogs->pushCancel();
    EXPECT_EQ(qm::MessageYesNo(QStringLiteral("Delete?"), QString(), 6, 0), 7);

    EXPECT_EQ(qm::MessageInput(QStringLiteral("Name?"), QString(), 1, true, 0, QStringLiteral("Flat 2")), QStringLiteral("Flat 2"));
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("frmMessageInput"));
    EXPECT_EQ(qm::MessageInput(QStringLiteral("Name?"), QString(), 2, true, 0, QStringLiteral("Flat 2")), QString());
    // The limit holds for an answer from the queue as well: 8 characters leave "A longer", the
    // space included.
    dialogs->push(QStringLiteral("A longer answer than allowed"));
    EXPECT_EQ(qm::MessageInput(QStringLiteral("Name?"), QString(), 1, true, 8, QString()), QStringLiteral("A longer"));
    dialogs->pushCancel();
    EXPECT_EQ(qm::MessageInput(QStringLiteral("Name?"), QString(), 1, true, 0, QStringLiteral("x")), QString());

    EXPECT_EQ(qm::MessageReminder(QStringLiteral("05/04/2025"), QStringLiteral("Inspect boiler")), 0);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Reminder - 05/04/2025"));
    dialogs->push(1);
    EXPECT_EQ(qm::MessageReminder(QStringLiteral("05/04/2025"), QStringLiteral("Inspect boiler")), 1);
    EXPECT_EQ(frmMessageReminder::shared()->PostponeReminderDays, 1);
}

} // namespace

namespace {

// Display without an answer from the seam shows the dialog modally; keys typed into it answer.
class ModalDisplay : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        // The base fixture provides dialogs, which would answer in place of the user; dropping it
        // leaves no answerer, so the form itself has to be shown.
        dialogs.reset();
        // Kept so that TearDown can put the variable back; the environment belongs to the whole
        // process, so later tests would feel the change.
        m_unattended = qgetenv("QM_UNATTENDED");
        qunsetenv("QM_UNATTENDED");
    }
    void TearDown() override
    {
        qputenv("QM_UNATTENDED", m_unattended);
        QmTest::TearDown();
    }
    // Types into the modal dialog once it shows; closes it after a while whatever happens.
    void typeWhenShown(const std::function<void(QWidget*)>& keys)
    {
        // The call that opens the box does not return until it is answered, so the typing has to
        // be arranged beforehand; this timer ticks inside the box's own event loop until a modal
        // widget is there.
        auto* poll = new QTimer(qApp);
        // keys is copied into the lambda, as this function has returned before the timer fires.
        QObject::connect(poll, &QTimer::timeout, poll, [poll, keys]() {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // Retired before the keys are typed, so they go in only once; deleteLater rather
                // than delete, because the timer is still running this slot.
                poll->deleteLater();
                keys(modal);
            }
        });
        poll->start(20);
        // Hiding a modal dialog ends its exec loop, so a box left unanswered does not hold up the
        // run.
        QTimer::singleShot(5000, qApp, []() {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->hide();
        });
    }
    QByteArray m_unattended;
};

TEST_F(ModalDisplay, AnswersFromTheKeyboard)
{
    ASSERT_FALSE(qm::DialogSeam::hasAnswerer());
    typeWhenShown([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Y); });
    EXPECT_EQ(qm::MessageYesNo(QStringLiteral("Save the changes?"), QString(), 7, 0), 6);

    typeWhenShown([](QWidget* modal) {
        auto* txt = modal->findChild<QLineEdit*>(QStringLiteral("txtInput"));
        QTest::keyClicks(txt, QStringLiteral("Flat 3"));
        QTest::keyClick(txt, Qt::Key_Return);
    });
    EXPECT_EQ(qm::MessageInput(QStringLiteral("Name?"), QString(), 1, true, 0, QString()), QStringLiteral("Flat 3"));

    // Closing the window presses neither button: it counts as dismissed, 0, and the shared form is
    // only hidden, ready for the next reminder.
    typeWhenShown([](QWidget* modal) { modal->close(); });
    EXPECT_EQ(qm::MessageReminder(QStringLiteral("01/07/2025"), QStringLiteral("Gas safety check")), 0);
    EXPECT_TRUE(frmMessageReminder::shared()->isHidden());
}

} // namespace

// A long text keeps the designed width and grows the height, with the buttons below it; a short one after it
// gives the designed size back.
TEST_F(MessageDialogs, LongTextsGrowTheHeightNotTheWidth)
{
    enum Kind { Information, Question, Input, Reminder };
    for (const Kind kind : {Information, Question, Input, Reminder}) {
        SCOPED_TRACE(int(kind));
        // The base pointer serves the size checks shared by the four kinds; Prepare takes
        // different arguments from form to form, so the lambda casts by kind.
        std::unique_ptr<qm::MessageDialogBase> dlg;
        QLabel* text = nullptr;
        // The 300 x in a row offer no space to break at, so the text has to cope with an overlong
        // word as well as with many words; four copies make it higher than the designed label.
        const QString longText = QStringLiteral("The file \"%1\" cannot be opened: it does not exist. ")
                                     .arg(QString(300, QLatin1Char('x')))
                                     .repeated(4);
        // Captures by reference because dlg is filled only after this, by the second switch.
        auto prepare = [&](const QString& msg) {
            switch (kind) {
            case Information:
                static_cast<frmMessageOK*>(dlg.get())->Prepare(QStringLiteral("T"), msg);
                break;
            case Question:
                static_cast<frmMessageYesNo*>(dlg.get())->Prepare(msg, QStringLiteral("Q"), 6, 0);
                break;
            case Input:
                static_cast<frmMessageInput*>(dlg.get())->Prepare(msg, QStringLiteral("I"), 1, 0, QString());
                break;
            case Reminder:
                static_cast<frmMessageReminder*>(dlg.get())->Prepare(QStringLiteral("01/01/2026"), msg);
                break;
            }
        };
        switch (kind) {
        case Information:
            dlg = std::make_unique<frmMessageOK>();
            break;
        case Question:
            dlg = std::make_unique<frmMessageYesNo>();
            break;
        case Input:
            dlg = std::make_unique<frmMessageInput>();
            break;
        case Reminder:
            dlg = std::make_unique<frmMessageReminder>();
            break;
        }
        prepare(QStringLiteral("Short."));
        const QSize designed = dlg->size();
        for (QLabel* l : dlg->findChildren<QLabel*>())
            if (l->wordWrap())
                text = l;
        ASSERT_NE(text, nullptr);
        prepare(longText);
        EXPECT_EQ(dlg->width(), designed.width());
        EXPECT_GT(dlg->height(), designed.height());
        // The label must be as high as its wrapped text needs at this width, or the last lines
        // would be cut off.
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        for (QWidget* b : dlg->findChildren<vbuFlatTextButton*>())
            EXPECT_GE(b->y(), text->geometry().bottom()) << b->objectName().toStdString();
        // The input box stays below the text as well.
        for (QWidget* box : dlg->findChildren<QLineEdit*>())
            EXPECT_GE(box->y(), text->geometry().bottom());
        // Going back to the short text shows that the growth is undone and does not add up from
        // one Prepare to the next.
        prepare(QStringLiteral("Short."));
        EXPECT_EQ(dlg->size(), designed);
    }
}
