// The notifier's reminder window and its list (see notifyreminder.h).
#include "notifyreminder.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStyle>

#include "clock.h"
#include "clsadoaccess.h"
#include "controls/vbuflattextbutton.h"
#include "errorlog.h"
#include "lists/controlroutines.h"
#include "oledate.h"
#include "visual.h"

namespace qm::notify {

namespace {
// One text for every failure in settle: an unusable key, a failed query or a failed write.
const QString kSaveFailed =
    QStringLiteral("The reminder could not be saved to the data file. The window stays open so you can try again.");
}

frmMessageReminder::frmMessageReminder(clsADOAccess& db, ReminderList& list, QWidget* parent)
    : MessageDialogBase(QStringLiteral("frmMessageReminder"), QStringLiteral("Reminder"), 6300, 1755,
                        FocusMarks::Keys{FocusMarks::LeftButton, FocusMarks::RightButton, 0, 0}, parent),
      m_db(db), m_list(list)
{
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setModal(false);
    // Closing frees the window, so nothing may use a plain pointer to it after unload.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    auto* band = new QLabel(this);
    band->setObjectName(QStringLiteral("Shape1"));
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(0xE0E0E0));
    band->setPalette(pal);
    // Measures are in twips, 1440 to the inch. The band takes the left 1455 of 6300 over the full
    // height; the picture ends at 1305, inside it, and the message starts at 1560, to its right.
    placeTwips(band, 0, 0, 1455, 1755);
    makePicture(QStringLiteral("Image1"), QStyle::SP_MessageBoxInformation, 120, 240, 1185, 1125);
    m_message = makeMessageLabel(1560, 240, 4455, 735);
    m_left = makeButton(QStringLiteral("cmdDismiss"), QStringLiteral("Dismiss"), 1920, 1320, 1695, 315);
    m_right = makeButton(QStringLiteral("cmdRemindLater"), QStringLiteral("Remind me later"), 3960, 1320, 1695, 315);
    // The notifier's flat buttons light up in the window's own colour and carry no picture.
    for (vbuFlatTextButton* b : {m_left, m_right})
        b->setHighlightColour(0xE7EFEF);
    connect(m_left, &vbuFlatTextButton::Click, this, &frmMessageReminder::cmdDismiss_Click);
    connect(m_right, &vbuFlatTextButton::Click, this, &frmMessageReminder::cmdRemindLater_Click);
    routeKeys(true);
}

void frmMessageReminder::Display(const QString& TitleDate, const QString& TaskDesc)
{
    setWindowTitle(QStringLiteral("Reminder - ") + TitleDate);
    m_message->setText(TaskDesc);
    // A long description makes the window taller, never cut.
    fitToMessage(m_message);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(0xE7EFEF));
    setPalette(pal);
    setAutoFillBackground(true);
    // The window opens with no button marked; the first Tab or arrow key marks "Dismiss" (see
    // keyPressed).
    m_marks.setMarked(FocusMarks::NoButton);
    showMarks(m_left, m_right);
    show();
    // In front of what is open now, without staying above what opens later.
    SetTopmost(this, true);
    SetTopmost(this, false);
    raise();
    activateWindow();
}

void frmMessageReminder::cmdDismiss_Click()
{
    // An invalid date stands for "no reminder": settle stores it as 0, which the poll's query
    // leaves out.
    if (settle(QDateTime()))
        unload();
}

void frmMessageReminder::cmdRemindLater_Click()
{
    // Read once, so that date and time belong to the same moment even around midnight. A click on
    // the 5th at 16:20:35.480 gives the 6th at 16:20:35.
    const QDateTime now = qm::Clock::now();
    // The moment of the click, to the second, one calendar day on.
    if (settle(QDateTime(now.date().addDays(1), QTime(now.time().hour(), now.time().minute(), now.time().second()))))
        unload();
}

// Writes the new reminder time and takes the window off the list. True means the window may close;
// on false the user has been told and the window must stay.
bool frmMessageReminder::settle(const QDateTime& when)
{
    bool ok = false;
    bool idOk = false;
    // "R42" gives 42. A key without a number after its first character leaves idOk false and ends
    // as a failed save.
    const int taskId = WindowID.mid(1).toInt(&idOk);
    // The connection is shared with the poll, so the recordset that was current is noted here and
    // made current again below, whether or not the save worked.
    const int previous = m_db.CurrentRecordset();
    if (idOk && m_db.RunCommand(QStringLiteral("SELECT TaskID, ReminderDateTime FROM tblTasks WHERE TaskID=?"), {taskId}) == 0) {
        clsRecordset* rs = m_db.RecordSet();
        if (rs->Eof()) {
            ok = true; // the task was deleted meanwhile: nothing to write, the window goes
        } else {
            try {
                if (m_db.SetField(QStringLiteral("ReminderDateTime"), when.isValid() ? qm::toOleDate(when) : 0.0) == 0) {
                    rs->Update();
                    ok = true;
                }
            } catch (const qm::QmError& e) {
                LogError(e.number(), QStringLiteral("QMNotify: the reminder of task ") + QString::number(taskId) +
                                         QStringLiteral(" could not be saved: ") + e.description());
                // Drops the half-made edit. An error from this is ignored, since the one that
                // matters is already logged.
                try {
                    rs->CancelUpdate();
                } catch (const qm::QmError&) {
                }
            }
        }
    }
    m_db.setCurrentRecordset(previous);
    if (!ok) {
        qm::MessageOK(QStringLiteral("Reminder"), kSaveFailed);
        return false;
    }
    // Only after the save: while the key is listed the poll opens no second window for the task.
    // Once it is gone, a postponed task can get a new window when its time comes.
    const int position = m_list.FindReminderWindow(WindowID);
    if (position > 0)
        m_list.removeAt(position);
    return true;
}

void frmMessageReminder::unload()
{
    // Set before close(), which runs closeEvent at once. Without it closeEvent would settle again
    // with no date and wipe out the time "Remind me later" has just stored. ReminderList::closeAll
    // also relies on it to leave tasks unchanged.
    m_closing = true;
    close();
}

bool frmMessageReminder::keyPressed(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
        // From no mark, or from "Remind me later", the mark goes to "Dismiss"; from "Dismiss" to the other.
        m_marks.setMarked(m_marks.hasMark(FocusMarks::LeftButton) ? FocusMarks::RightButton : FocusMarks::LeftButton);
        showMarks(m_left, m_right);
        return true;
    default:
        return markKey(qtKey) != FocusMarks::Ignore;
    }
}

void frmMessageReminder::reject()
{
    // Rejecting the dialog counts as "Dismiss", so the window stays open if the save fails.
    cmdDismiss_Click();
}

void frmMessageReminder::closeEvent(QCloseEvent* event)
{
    // The close box dismisses, as the program's own reminder does.
    if (m_closing) {
        // Already settled, or closed by closeAll: nothing more is written.
        event->accept();
        return;
    }
    if (settle(QDateTime())) {
        m_closing = true;
        event->accept();
    } else {
        event->ignore();
    }
}

// Positions count from 1, so that 0 can mean "not found"; removeAt and at take the same numbering.
int ReminderList::FindReminderWindow(const QString& key) const
{
    for (int i = 0; i < m_windows.size(); ++i)
        if (m_windows[i].first == key)
            return i + 1;
    return 0;
}

void ReminderList::add(const QString& key, frmMessageReminder* window)
{
    // Does not look for duplicates; the poll checks the key first.
    m_windows.append({key, window});
}

void ReminderList::removeAt(int position)
{
    if (position >= 1 && position <= m_windows.size())
        m_windows.removeAt(position - 1);
}

frmMessageReminder* ReminderList::at(int position) const
{
    // Null for a position out of range, and also when the window listed there no longer exists.
    return position >= 1 && position <= m_windows.size() ? m_windows[position - 1].second.data() : nullptr;
}

QStringList ReminderList::keys() const
{
    QStringList out;
    for (const auto& entry : m_windows)
        out << entry.first;
    return out;
}

void ReminderList::closeAll()
{
    // Works on a copy with the list already emptied, so the loop does not depend on the list while
    // windows close. An entry whose window is already gone is passed over.
    const auto windows = m_windows;
    m_windows.clear();
    for (const auto& entry : windows)
        if (entry.second)
            entry.second->unload();
}

} // namespace qm::notify
