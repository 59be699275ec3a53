// The notifier's reminder window: one due task, its reminder time in the title and its description in the
// body. "Dismiss" clears the task's reminder, "Remind me later" moves it one day on from the click; either
// writes at once, closes the window and takes it out of the notifier's list. It stays open without blocking,
// comes to the front once without staying on top, and uses the keys of the program's own reminder.
#pragma once
#include "dialogs/messagedialogs.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QPointer>

class QLabel;
class clsADOAccess;

namespace qm::notify {

class ReminderList;

class frmMessageReminder : public qm::MessageDialogBase {
    Q_OBJECT
public:
    frmMessageReminder(clsADOAccess& db, ReminderList& list, QWidget* parent = nullptr);

    // The window's key in the list: "R" followed by the task's id.
    QString WindowID;

    // Fills the window and shows it without waiting.
    void Display(const QString& TitleDate, const QString& TaskDesc);
    void cmdDismiss_Click();
    void cmdRemindLater_Click();
    // Closes the window and leaves its task as it is (the notifier's shut-down).
    void unload();

protected:
    bool keyPressed(int qtKey) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Writes `when` (an invalid date clears the reminder) and takes the window out of the list; false when the
    // write failed (the window and its key stay, and the user is told).
    bool settle(const QDateTime& when);

    clsADOAccess& m_db;
    ReminderList& m_list;
    QLabel* m_message = nullptr;
    bool m_closing = false;
};

// The open reminder windows, in the order they were opened, each under its key.
class ReminderList {
public:
    // Position (from 1) of the first window whose WindowID is `key`; 0 when there is none.
    int FindReminderWindow(const QString& key) const;
    void add(const QString& key, frmMessageReminder* window);
    void removeAt(int position);
    int count() const { return int(m_windows.size()); }
    frmMessageReminder* at(int position) const;
    QStringList keys() const;
    // Closes every window in list order (their tasks unchanged) and empties the list.
    void closeAll();

private:
    QList<QPair<QString, QPointer<frmMessageReminder>>> m_windows;
};

} // namespace qm::notify
