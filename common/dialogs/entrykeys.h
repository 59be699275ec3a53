// Keys and checks of entry boxes as a user meets them.
//
// A box's own check (a typed name completed or added after a question, a typed date finished) runs when the
// focus leaves the box. The program's buttons take no focus, so a button or key that saves first finishes
// the check of the box that still has the focus; otherwise the save would store what the box held before
// its check. And a key typed in an open drop-down list (a combo box's list, a calendar) belongs to that
// list: the keys a form routes itself (Enter saves, Esc cancels) leave it alone.
#pragma once
#include <QList>

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QObject;
class QTabWidget;
class QWidget;

namespace qm {

// Adds a check that runs whenever the focus leaves box for another widget of its window: not for its own
// drop-down list, a window that opens over it (the check's own question), or the box being hidden or
// disabled (a cleared or cancelled panel). A check never runs inside itself. A check that returns false
// refused what the box holds (after telling the user): the save that asked for it must not go on.
void AddLeaveCheck(QWidget* box, std::function<bool()> check);

// Runs the checks of the box that has the focus in scope's window (the nearest box with checks among the
// focus widget and its parents); without scope, in the active window. Nothing when there is none. False
// when a check refused the box's input: the caller stops (the box keeps the focus to be put right).
[[nodiscard]] bool FinishFocusedCheck(const QWidget* scope = nullptr);

// Makes a group of exclusive option buttons one Tab stop: Tab and Shift+Tab reach the chosen option (the first
// shown and enabled one while none is chosen) and leave the group with the next press; the arrows move
// between the options and choose, as before. The others still take the focus when clicked.
void MakeOneTabStop(const QList<QAbstractButton*>& options);

// True when receiver lies in a drop-down window (a combo box's list, a calendar, a menu): its keys are that
// window's own, also the press of a key that closed it (Return chooses the item, Esc closes the list).
bool KeyForOpenList(const QObject* receiver);

// Ctrl+Tab and Ctrl+Shift+Tab (Ctrl+Backtab) typed in any control of a page turn its tab set one tab on or back,
// whatever control has the focus (a list box would otherwise keep the key). For a page's event filter on its
// controls: true when the key turned the tabs (the filter then stops it); false for other keys, a key of an
// open drop-down list, and a tab set that is hidden or disabled.
bool TurnTabsByKey(QTabWidget* tabs, const QObject* receiver, const QKeyEvent* key);

} // namespace qm
