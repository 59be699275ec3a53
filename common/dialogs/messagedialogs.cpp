// The program's own message dialogs (see messagedialogs.h).
#include "messagedialogs.h"

#include "controls/vbuflattextbutton.h"
#include "controls/windowsize.h"
#include "lists/controlroutines.h"
#include "dialogseam.h"
#include "visual.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWindow>

namespace qm {

namespace {

// Builds the message dialogs and the functions that show them. Each dialog lays itself out in
// twips, and its Prepare resets text, marks and answer before Display offers the question to the
// dialog seam; only when the seam gives no answer does the dialog appear. Keys pass through the
// base class's event filter to keyPressed, and buttons and keys end in one handler per answer,
// which stores the result before it calls done. The functions at the end choose between a shared
// dialog, one of their own and, without a QApplication, the seam alone.
QFont dialogFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    return font;
}

// The main window, which a reminder enables again when it goes.
void enableMainWindow()
{
    // Goes by object name among the top-level windows; when none is called frmMain nothing
    // happens.
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops) {
        if (w->objectName() == QLatin1String("frmMain"))
            w->setEnabled(true);
    }
}

// Fills a request for the functions that run without a QApplication, where no dialog object exists
// to supply its name and title.
DialogRequest request(const QString& kind, const QString& title, const QString& text, const QStringList& buttons,
                      const QVariant& defaultAnswer)
{
    DialogRequest req;
    req.kind = kind;
    req.title = title;
    req.text = text;
    req.buttons = buttons;
    req.defaultAnswer = defaultAnswer;
    return req;
}

// A plain QCoreApplication, or no application object at all, gives false: widgets can only be
// created under a QApplication.
bool haveApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

// The flags leave out a close button, so a dialog is ended by its buttons or keys unless a
// subclass sets other flags. The size given here is the designed one, which fitToMessage takes as
// its starting point.
MessageDialogBase::MessageDialogBase(const QString& name, const QString& caption, int widthTwips, int heightTwips,
                                     FocusMarks::Keys keys, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      m_marks(keys)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    setFont(dialogFont());
    setFixedSize(twipsToPixelsX(widthTwips), twipsToPixelsY(heightTwips));
    applyLook();
}

void MessageDialogBase::applyLook()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colorFromVb(kFormBackColour));
    setPalette(pal);
    setAutoFillBackground(true);
}

// The filter goes on the children that exist at this moment, so a constructor calls this after it
// has made its controls. With false, only events sent to the dialog itself are seen.
void MessageDialogBase::routeKeys(bool keysFromControls)
{
    installEventFilter(this);
    if (!keysFromControls)
        return;
    const auto children = findChildren<QWidget*>();
    for (QWidget* w : children)
        w->installEventFilter(this);
}

// Returning true stops the event before the control gets it. A key that keyPressed turns down goes
// on to the control, so typing in a text box still works.
bool MessageDialogBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (keyPressed(key->key()))
            return true;
    } else if (event->type() == QEvent::ShortcutOverride) {
        // Keep Enter and Esc for the dialog's own handler, also while the text box has the focus.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key as an ordinary KeyPress, which comes
        // back through the branch above, instead of triggering a shortcut.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MessageDialogBase::placeTwips(QWidget* w, int x, int y, int width, int height)
{
    w->setGeometry(twipsToPixelsX(x), twipsToPixelsY(y), twipsToPixelsX(width), twipsToPixelsY(height));
}

vbuFlatTextButton* MessageDialogBase::makeButton(const QString& name, const QString& caption, int x, int y, int width, int height)
{
    auto* b = new vbuFlatTextButton(this);
    b->setObjectName(name);
    // The buttons never take the keyboard focus: the mark drawn on them is kept in m_marks, and
    // the keys are handled by the dialog.
    b->setFocusPolicy(Qt::NoFocus);
    b->clearButtonPicture();
    b->setButtonText(caption);
    placeTwips(b, x, y, width, height);
    // Never narrower than its caption with the desktop's fonts.
    if (b->minimumSizeHint().width() > b->width())
        b->resize(b->minimumSizeHint().width(), b->height());
    return b;
}

QLabel* MessageDialogBase::makeMessageLabel(int x, int y, int width, int height)
{
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("lblMessage"));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text shows a message containing "<b>" or "&" literally instead of reading it as
    // markup.
    l->setTextFormat(Qt::PlainText);
    l->setAttribute(Qt::WA_TranslucentBackground);
    placeTwips(l, x, y, width, height);
    return l;
}

QLabel* MessageDialogBase::makePicture(const QString& name, int standardIcon, int x, int y, int width, int height)
{
    auto* l = new QLabel(this);
    l->setObjectName(name);
    // The label needs its size before the icon is drawn, because the pixmap is requested at
    // l->size().
    placeTwips(l, x, y, width, height);
    const QIcon icon = style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardIcon));
    l->setPixmap(icon.pixmap(l->size()));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Copies the mark held in m_marks to the buttons. It has to follow each change of the mark, or the
// buttons would show another choice than the one Enter presses. A null button is skipped.
void MessageDialogBase::showMarks(vbuFlatTextButton* left, vbuFlatTextButton* right)
{
    if (left)
        left->SetFocus(m_marks.hasMark(FocusMarks::LeftButton));
    if (right)
        right->SetFocus(m_marks.hasMark(FocusMarks::RightButton));
}

// m_marks.key has already moved the mark when it returns MoveMark, so only the display is left to
// update. The action is returned so that each dialog can decide whether the control still gets the
// key.
FocusMarks::Action MessageDialogBase::markKey(int qtKey)
{
    const FocusMarks::Action action = m_marks.key(qtKey);
    if (action == FocusMarks::MoveMark)
        showMarks(m_left, m_right);
    else if (action == FocusMarks::PressLeft)
        press(m_left);
    else if (action == FocusMarks::PressRight)
        press(m_right);
    return action;
}

void MessageDialogBase::press(vbuFlatTextButton* button)
{
    if (button)
        button->AccessKeyPress(13);
}

void MessageDialogBase::stayAboveActiveWindow()
{
    // Stacked above the window the user works in, without becoming its child (the shared dialogs outlive
    // any one window).
    QWidget* active = QApplication::activeWindow();
    // A dialog with a parent is left alone, since it already has a window to stay above.
    if (!active || active == this || parentWidget())
        return;
    // Forces the native window into being; before that windowHandle() is null and no transient
    // parent could be set.
    winId();
    if (QWindow* handle = windowHandle())
        handle->setTransientParent(active->windowHandle());
}

// Makes the dialog taller when the message needs more lines than designed. It measures the label
// as it stands, so text and font must be set before the call. Example: a box 60 pixels high whose
// text needs 95 gives extra = 35; a text needing 40 gives 0, and the designed size comes back.
void MessageDialogBase::fitToMessage(QLabel* message)
{
    if (!message)
        return;
    // The designed geometry is recorded once, at the first call, while nothing has been moved yet.
    // A direct child added later would not be laid out here.
    if (m_designed.isEmpty()) {
        m_designedSize = size();
        for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            m_designed.insert(w, w->geometry());
    }
    // Starts again from the design each time. Without this a reused dialog would add the growth of
    // one message to that of the one before.
    for (auto it = m_designed.cbegin(); it != m_designed.cend(); ++it)
        it.key()->setGeometry(it.value());
    const QRect box = m_designed.value(message, message->geometry());
    const int needed = message->heightForWidth(box.width());
    // The lower bound of 0 means a short message never shrinks the box below its design.
    const int extra = qMax(0, needed - box.height());
    if (extra > 0) {
        for (auto it = m_designed.cbegin(); it != m_designed.cend(); ++it) {
            if (it.key() == message)
                continue;
            // Controls that begin below the message move down by the growth. In the reminder the
            // message ends at 240 + 735 = 975 twips, so the buttons at 1320 move, while the
            // picture starting at 240 stays where it is.
            if (it.value().top() >= box.bottom())
                it.key()->move(it.value().topLeft() + QPoint(0, extra));
            else if (it.value().bottom() >= m_designedSize.height() - 1)
                it.key()->setGeometry(it.value().adjusted(0, 0, 0, extra)); // a band down the whole side grows along
        }
        message->setGeometry(box.adjusted(0, 0, 0, extra));
    }
    // Setting the fixed size also takes back the height that an earlier, longer message had added.
    setFixedSize(m_designedSize.width(), m_designedSize.height() + extra);
}

void MessageDialogBase::centreOverMainWindow()
{
    // Over the window the user works in (its size is fixed by now).
    CentreOverMainWindow(this);
}

} // namespace qm

using qm::FocusMarks;

// ---------------------------------------------------------------------------------------------------------
// frmMessageOK

frmMessageOK::frmMessageOK(QWidget* parent)
    : MessageDialogBase(QStringLiteral("frmMessageOK"), QStringLiteral("Information"), 6300, 1860, FocusMarks::Keys{}, parent)
{
    // The button is kept in m_ok, and keyPressed presses it directly; this dialog has no mark to
    // move, so its key settings stay at their defaults.
    m_ok = makeButton(QStringLiteral("vbuFlatTextButtonOK"), QStringLiteral("OK"), 2640, 1440, 1455, 315);
    m_ok->setIsDefault(true);
    makePicture(QStringLiteral("Image2"), QStyle::SP_MessageBoxInformation, 240, 240, 1080, 1080);
    m_message = makeMessageLabel(1440, 240, 4695, 975);
    connect(m_ok, &vbuFlatTextButton::Click, this, [this]() { done(1); });
    // Last, so that the button, picture and label above all get the filter.
    routeKeys(true);
}

// The title is used as given, also when empty; there is no fallback caption as in the question and
// input dialogs.
void frmMessageOK::Prepare(const QString& title, const QString& msg)
{
    setWindowTitle(title);
    m_message->setText(msg);
    fitToMessage(m_message);
    applyLook();
}

void frmMessageOK::Display(const QString& title, const QString& msg)
{
    Prepare(title, msg);
    qm::DialogRequest req;
    req.kind = objectName();
    req.title = title;
    req.text = msg;
    req.buttons = {QStringLiteral("OK")};
    req.defaultAnswer = 1;
    // Any answer ends the call, a cancelled one too, since there is no result to report.
    if (qm::DialogSeam::intercept(req))
        return;
    stayAboveActiveWindow();
    centreOverMainWindow();
    exec();
}

// Enter and Esc both mean OK here. Other keys go on to the control that has the focus.
bool frmMessageOK::keyPressed(int qtKey)
{
    if (qtKey == Qt::Key_Escape || qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) {
        press(m_ok);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// frmMessageYesNo

frmMessageYesNo::frmMessageYesNo(QWidget* parent)
    : MessageDialogBase(QStringLiteral("frmMessageYesNo"), QStringLiteral("Question"), 6300, 2040,
                        FocusMarks::Keys{FocusMarks::RightButton, FocusMarks::LeftButton, Qt::Key_Y, Qt::Key_N}, parent)
{
    // Esc presses No. Enter presses the marked button, or Yes when neither is marked; Y and N
    // press their button whatever the mark.
    m_left = makeButton(QStringLiteral("vbuFlatTextButtonYes"), QStringLiteral("Yes"), 2040, 1560, 1095, 315);
    m_right = makeButton(QStringLiteral("vbuFlatTextButtonNo"), QStringLiteral("No"), 3360, 1560, 1095, 315);
    // Both pictures lie at the same spot, and Prepare shows exactly one of them.
    m_information = makePicture(QStringLiteral("imgInformation"), QStyle::SP_MessageBoxInformation, 360, 600, 480, 480);
    m_warning = makePicture(QStringLiteral("imgWarning"), QStyle::SP_MessageBoxWarning, 360, 600, 495, 495);
    m_warning->hide();
    m_message = makeMessageLabel(1200, 240, 4815, 1215);
    // 6 stands for Yes and 7 for No throughout: in defaultButton, in the seam's answer and in the
    // returned value.
    connect(m_left, &vbuFlatTextButton::Click, this, [this]() { answer(6); });
    connect(m_right, &vbuFlatTextButton::Click, this, [this]() { answer(7); });
    // The buttons take no focus, so the dialog itself must accept it to receive keys; a filter on
    // the dialog alone is then enough.
    setFocusPolicy(Qt::StrongFocus);
    routeKeys(false);
}

frmMessageYesNo* frmMessageYesNo::shared()
{
    // The QPointer turns null if the dialog is destroyed, so the next call makes a new one instead
    // of using a dead pointer.
    static QPointer<frmMessageYesNo> instance;
    if (!instance)
        instance = new frmMessageYesNo();
    return instance;
}

void frmMessageYesNo::Prepare(const QString& msg, const QString& title, int defaultButton, int iconStyle)
{
    // Every call starts from the designed state, whatever the previous one showed.
    setWindowTitle(title.isEmpty() ? QStringLiteral("Question") : title);
    m_message->setText(msg);
    fitToMessage(m_message);
    applyLook();
    // Both bits of 0x30 must be set: 0x30 and 0x34 show the warning, while 0x20 and 0x40 show the
    // information picture.
    const bool warning = (iconStyle & 0x30) == 0x30;
    m_warning->setVisible(warning);
    m_information->setVisible(!warning);
    // Any default other than 6 or 7 leaves both buttons unmarked, and Enter then falls back to
    // Yes.
    m_marks.setMarked(defaultButton == 6 ? FocusMarks::LeftButton : defaultButton == 7 ? FocusMarks::RightButton : FocusMarks::NoButton);
    showMarks(m_left, m_right);
    m_left->setIsDefault(defaultButton == 6);
    m_right->setIsDefault(defaultButton == 7);
    // A dialog that ends without passing through answer() counts as No.
    m_answer = 7;
}

// What Enter would give at this moment: with defaultButton 7 it is 7, with 6 or an unknown value
// such as 0 it is 6.
int frmMessageYesNo::enterAnswer() const
{
    return m_marks.enterPresses() == FocusMarks::RightButton ? 7 : 6;
}

int frmMessageYesNo::Display(const QString& msg, const QString& title, int defaultButton, int iconStyle)
{
    Prepare(msg, title, defaultButton, iconStyle);
    qm::DialogRequest req;
    req.kind = objectName();
    req.title = windowTitle();
    req.text = msg;
    req.buttons = {QStringLiteral("Yes"), QStringLiteral("No")};
    req.defaultAnswer = enterAnswer();
    // The dialog is not shown yet, so isVisible() would be false for both pictures; isVisibleTo
    // asks whether this one would show along with the dialog.
    req.extra.insert(QStringLiteral("icon"), m_warning->isVisibleTo(this) ? QStringLiteral("warning") : QStringLiteral("information"));
    req.extra.insert(QStringLiteral("default"), defaultButton);
    if (auto a = qm::DialogSeam::intercept(req)) {
        if (a->cancelled)
            m_answer = 7;
        else {
            const int v = a->value.toInt();
            // A value that is neither 6 nor 7, such as the 0 that toInt gives for unreadable text,
            // counts as pressing Enter.
            m_answer = (v == 6 || v == 7) ? v : enterAnswer();
        }
        return m_answer;
    }
    stayAboveActiveWindow();
    centreOverMainWindow();
    // Puts the focus on the dialog itself, where the only key filter of this dialog sits.
    setFocus(Qt::OtherFocusReason);
    exec();
    return m_answer;
}

// The code is stored before done, because exec returns once the dialog is finished and Display
// then reads m_answer.
void frmMessageYesNo::answer(int code)
{
    m_answer = code;
    done(code);
}

bool frmMessageYesNo::keyPressed(int qtKey)
{
    return markKey(qtKey) != FocusMarks::Ignore;
}

// QDialog calls this when the window is closed or rejected in other ways than through the buttons;
// it has to store No as well as end the dialog.
void frmMessageYesNo::reject()
{
    answer(7);
}

// ---------------------------------------------------------------------------------------------------------
// frmMessageInput

frmMessageInput::frmMessageInput(QWidget* parent)
    : MessageDialogBase(QStringLiteral("frmMessageInput"), QStringLiteral("Your input is required"), 5370, 1920,
                        FocusMarks::Keys{FocusMarks::LeftButton, FocusMarks::RightButton, 0, 0}, parent)
{
    m_message = makeMessageLabel(120, 240, 5175, 615);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("txtInput"));
    placeTwips(m_input, 480, 960, 4095, 285);
    // Cancel is the left button here, so the left mark means cancel. No letter keys are set,
    // because letters belong to the text box.
    m_left = makeButton(QStringLiteral("vbuFlatTextButtonCancel"), QStringLiteral("Cancel"), 2760, 1440, 1095, 315);
    m_right = makeButton(QStringLiteral("vbuFlatTextButtonOK"), QStringLiteral("OK"), 4080, 1440, 1095, 315);
    m_right->setIsDefault(true);
    connect(m_left, &vbuFlatTextButton::Click, this, [this]() { pressCancel(); });
    connect(m_right, &vbuFlatTextButton::Click, this, [this]() { pressOK(); });
    // The text box holds the focus, so it must be filtered too for Enter, Esc and Tab to reach the
    // dialog first.
    routeKeys(true);
}

void frmMessageInput::Prepare(const QString& msg, const QString& title, int defaultButton, int maxChars, const QString& defaultInput)
{
    setWindowTitle(title.isEmpty() ? QStringLiteral("Your input is required") : title);
    m_message->setText(msg);
    fitToMessage(m_message);
    applyLook();
    // The limit is set before the text, so a default input that is too long is cut: with maxChars
    // 4, "abcdef" becomes "abcd". Zero or a negative number means 32767 characters.
    m_input->setMaxLength(maxChars > 0 ? maxChars : 32767);
    m_input->setText(defaultInput);
    m_input->setFocus(Qt::OtherFocusReason);
    if (!defaultInput.isEmpty())
        SelectAllText(m_input);
    // Here 1 means OK and 2 means Cancel. Any other value marks neither button, and Enter then
    // presses OK, which is why OK keeps the default look below.
    m_marks.setMarked(defaultButton == 1 ? FocusMarks::RightButton : defaultButton == 2 ? FocusMarks::LeftButton : FocusMarks::NoButton);
    showMarks(m_left, m_right);
    m_right->setIsDefault(defaultButton != 2);
    m_left->setIsDefault(defaultButton == 2);
    // A dialog that ends without OK returns a null text.
    m_answer.clear();
}

// The text box's content as it is now, or a null text when Enter would press Cancel.
QString frmMessageInput::enterAnswer() const
{
    return m_marks.enterPresses() == FocusMarks::LeftButton ? QString() : m_input->text();
}

QString frmMessageInput::Display(const QString& msg, const QString& title, int defaultButton, bool modal, int maxChars,
                                 const QString& defaultInput)
{
    Prepare(msg, title, defaultButton, maxChars, defaultInput);
    qm::DialogRequest req;
    req.kind = objectName();
    req.title = windowTitle();
    req.text = msg;
    req.buttons = {QStringLiteral("Cancel"), QStringLiteral("OK")};
    req.defaultAnswer = QVariant(enterAnswer().isNull() ? QStringLiteral("") : enterAnswer());
    req.defaultText = defaultInput.isNull() ? QStringLiteral("") : defaultInput;
    req.extra.insert(QStringLiteral("default"), defaultButton);
    req.extra.insert(QStringLiteral("maxChars"), maxChars);
    req.extra.insert(QStringLiteral("modal"), modal);
    if (auto a = qm::DialogSeam::intercept(req)) {
        // A call that is not modal returns nothing even when the seam has answered, the same as
        // when the dialog is really shown.
        if (!modal || a->cancelled)
            return QString();
        m_answer = a->value.toString();
        // The seam's text does not pass through the text box, so the limit is applied by hand.
        if (maxChars > 0)
            m_answer.truncate(maxChars);
        return m_answer;
    }
    stayAboveActiveWindow();
    centreOverMainWindow();
    // Returns at once while the dialog stays open; what the user types later does not reach the
    // caller. The base constructor made the dialog modal, so that is switched off before show.
    if (!modal) {
        setModal(false);
        show();
        return QString();
    }
    // Set again because an earlier call on the same dialog may have switched it off.
    setModal(true);
    exec();
    return m_answer;
}

// Reads the box before done, so that the text is in place when exec returns in Display.
void frmMessageInput::pressOK()
{
    m_answer = m_input->text();
    done(1);
}

// Drops any answer; the typed text stays in the box until the next Prepare replaces it.
void frmMessageInput::pressCancel()
{
    m_answer.clear();
    done(2);
}

// Tab is swallowed and only moves the mark, so the focus stays in the text box. Left and Right
// move the mark and the caret together.
bool frmMessageInput::keyPressed(int qtKey)
{
    const FocusMarks::Action action = markKey(qtKey);
    // The arrow keys still move the caret in the text box.
    if (action == FocusMarks::MoveMark)
        return qtKey != Qt::Key_Left && qtKey != Qt::Key_Right;
    return action != FocusMarks::Ignore;
}

void frmMessageInput::reject()
{
    pressCancel();
}

// ---------------------------------------------------------------------------------------------------------
// frmMessageReminder

frmMessageReminder::frmMessageReminder(QWidget* parent)
    : MessageDialogBase(QStringLiteral("frmMessageReminder"), QStringLiteral("Reminder"), 6300, 1755,
                        FocusMarks::Keys{FocusMarks::LeftButton, FocusMarks::RightButton, 0, 0}, parent)
{
    // Replaces the base flags to add a close button, whose use arrives in closeEvent.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    // Made before the picture, because later siblings are stacked on top; the other way round the
    // band would cover it.
    auto* band = new QLabel(this);
    band->setObjectName(QStringLiteral("Shape1"));
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(0xE0E0E0));
    band->setPalette(pal);
    // At 1815 twips the band reaches past the form's height of 1755, which is how fitToMessage
    // recognises it as a full side and stretches it with the dialog.
    placeTwips(band, 0, 0, 1455, 1815);
    makePicture(QStringLiteral("Image1"), QStyle::SP_MessageBoxInformation, 120, 240, 1185, 1125);
    m_message = makeMessageLabel(1680, 240, 4455, 735);
    // Bold text is wider and may wrap onto more lines, so the font is set here, before any
    // fitToMessage measures the label.
    QFont bold = m_message->font();
    bold.setBold(true);
    m_message->setFont(bold);
    m_left = makeButton(QStringLiteral("cmdDismiss"), QStringLiteral("Dismiss"), 2040, 1320, 1695, 315);
    m_right = makeButton(QStringLiteral("cmdRemindLater"), QStringLiteral("Remind me tomorrow"), 4080, 1320, 1695, 315);
    // The number passed is the count of days to postpone: 0 dismisses the task, 1 brings it back
    // tomorrow.
    connect(m_left, &vbuFlatTextButton::Click, this, [this]() { finish(0); });
    connect(m_right, &vbuFlatTextButton::Click, this, [this]() { finish(1); });
    routeKeys(true);
}

frmMessageReminder* frmMessageReminder::shared()
{
    static QPointer<frmMessageReminder> instance;
    if (!instance)
        instance = new frmMessageReminder();
    return instance;
}

void frmMessageReminder::Prepare(const QString& titleDate, const QString& taskDesc)
{
    // Clears the choice made for the previous task, since the shared dialog is reused.
    PostponeReminderDays = 0;
    setWindowTitle(QStringLiteral("Reminder - ") + titleDate);
    m_message->setText(taskDesc);
    fitToMessage(m_message);
    applyLook();
    // Dismiss is marked each time, so Enter dismisses unless the user has moved the mark first.
    m_marks.setMarked(FocusMarks::LeftButton);
    showMarks(m_left, m_right);
}

void frmMessageReminder::Display(const QString& titleDate, const QString& taskDesc)
{
    Prepare(titleDate, taskDesc);
    qm::DialogRequest req;
    req.kind = objectName();
    req.title = windowTitle();
    req.text = taskDesc;
    req.buttons = {QStringLiteral("Dismiss"), QStringLiteral("Remind me tomorrow")};
    req.defaultAnswer = m_marks.enterPresses() == FocusMarks::LeftButton ? 0 : 1;
    if (auto a = qm::DialogSeam::intercept(req)) {
        // Goes through finish as a button would, so the main window is enabled here too. A
        // cancelled answer, or any value but 1, dismisses.
        finish(!a->cancelled && a->value.toInt() == 1 ? 1 : 0);
        return;
    }
    stayAboveActiveWindow();
    // The choice is left in PostponeReminderDays, where the caller reads it after this returns.
    exec();
}

// The one way out for buttons, keys, closing and seam answers. The days are stored first, because
// the caller reads them as soon as exec returns.
void frmMessageReminder::finish(int days)
{
    PostponeReminderDays = days;
    qm::enableMainWindow();
    // With a seam answer the dialog was never shown, so there is nothing to end.
    if (isVisible())
        done(days);
}

bool frmMessageReminder::keyPressed(int qtKey)
{
    return markKey(qtKey) != FocusMarks::Ignore;
}

void frmMessageReminder::reject()
{
    finish(0);
}

void frmMessageReminder::closeEvent(QCloseEvent* event)
{
    // The reminder stays for the next task: closing it only dismisses this one.
    event->ignore();
    // With the event ignored Qt does not close the window itself; the done call inside finish
    // hides it and ends exec.
    finish(0);
}

// ---------------------------------------------------------------------------------------------------------

namespace qm {

void MessageOK(const QString& title, const QString& msg)
{
    if (!haveApplication()) {
        // The seam still gets the request, so a message can be observed without widgets; its
        // answer is not used.
        DialogSeam::intercept(request(QStringLiteral("frmMessageOK"), title, msg, {QStringLiteral("OK")}, 1));
        return;
    }
    // A new dialog for each call, so a message raised while another is open does not disturb it.
    frmMessageOK dlg;
    dlg.Display(title, msg);
}

int MessageYesNo(const QString& msg, const QString& title, int defaultButton, int iconStyle)
{
    if (!haveApplication()) {
        // The same kind, title and buttons as the dialog would send, but without the icon and
        // default extras.
        const DialogRequest req = request(QStringLiteral("frmMessageYesNo"), title.isEmpty() ? QStringLiteral("Question") : title, msg,
                                          {QStringLiteral("Yes"), QStringLiteral("No")}, defaultButton == 7 ? 7 : 6);
        if (auto a = DialogSeam::intercept(req)) {
            const int v = a->value.toInt();
            // Cancelled gives No, 6 and 7 are taken as they are, and anything else gives the
            // default: an answer of 3 with defaultButton 7 returns 7.
            return a->cancelled ? 7 : (v == 6 || v == 7) ? v : req.defaultAnswer.toInt();
        }
        return req.defaultAnswer.toInt();
    }
    frmMessageYesNo* dlg = frmMessageYesNo::shared();
    // A question asked while the shared one is still open gets a dialog of its own.
    if (dlg->isVisible()) {
        // Calling Prepare on the open dialog would overwrite the text and the answer of the
        // question still waiting in it.
        frmMessageYesNo own;
        return own.Display(msg, title, defaultButton, iconStyle);
    }
    return dlg->Display(msg, title, defaultButton, iconStyle);
}

QString MessageInput(const QString& msg, const QString& title, int defaultButton, bool modal, int maxChars, const QString& defaultInput)
{
    if (!haveApplication()) {
        DialogRequest req = request(QStringLiteral("frmMessageInput"), title.isEmpty() ? QStringLiteral("Your input is required") : title,
                                    msg, {QStringLiteral("Cancel"), QStringLiteral("OK")},
                                    defaultButton == 2 ? QStringLiteral("") : defaultInput + QStringLiteral(""));
        req.defaultText = defaultInput + QStringLiteral("");
        // left(-1) keeps the whole text, so a limit of 0 or less cuts nothing. A call that is not
        // modal gives a null text, as with the dialog.
        if (auto a = DialogSeam::intercept(req))
            return a->cancelled || !modal ? QString() : a->value.toString().left(maxChars > 0 ? maxChars : -1);
        // Without an answer the result is a null text, not the default input.
        return QString();
    }
    if (!modal) {
        // On the heap, because the dialog outlives this call. It deletes itself when finished or
        // closed.
        auto* dlg = new frmMessageInput();
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dlg, &QDialog::finished, dlg, &QObject::deleteLater);
        dlg->Display(msg, title, defaultButton, false, maxChars, defaultInput);
        // When the seam answered, the dialog was never shown and finished will not be emitted, so
        // it has to be released here.
        if (!dlg->isVisible())
            dlg->deleteLater();
        return QString();
    }
    frmMessageInput dlg;
    return dlg.Display(msg, title, defaultButton, true, maxChars, defaultInput);
}

int MessageReminder(const QString& titleDate, const QString& taskDesc)
{
    if (!haveApplication()) {
        // Only an answer of 1 that was not cancelled postpones; all else is 0.
        if (auto a = DialogSeam::intercept(request(QStringLiteral("frmMessageReminder"), QStringLiteral("Reminder - ") + titleDate, taskDesc,
                                                   {QStringLiteral("Dismiss"), QStringLiteral("Remind me tomorrow")}, 0)))
            return !a->cancelled && a->value.toInt() == 1 ? 1 : 0;
        return 0;
    }
    frmMessageReminder* dlg = frmMessageReminder::shared();
    if (dlg->isVisible()) {
        // The shared reminder is still waiting for its own task, and its days would be reset by a
        // second Prepare.
        frmMessageReminder own;
        own.Display(titleDate, taskDesc);
        return own.PostponeReminderDays;
    }
    dlg->Display(titleDate, taskDesc);
    // Set by finish to 0 or 1; it holds until the next Prepare, so it is read right after Display.
    return dlg->PostponeReminderDays;
}

} // namespace qm
