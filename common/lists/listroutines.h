// Routines that find, copy, select and complete entries of combo boxes, list boxes and list views. A combo box
// or list box entry keeps the record id of its row as its item data (Qt::UserRole).
#pragma once
#include <QList>
#include <QString>

class QAbstractItemView;
class QAbstractScrollArea;
class QComboBox;
class QListWidget;

// The role that holds an entry's item data.
inline constexpr int kItemDataRole = 0x0100; // Qt::UserRole

// Index of the first entry whose item data equals itemData, -1 when none.
int FindComboItemData(const QComboBox* combo, int itemData);
int FindListItemData(const QListWidget* list, int itemData);
// Index of the first list entry whose text equals text exactly (case counts), -1 when none.
int FindListText(const QListWidget* list, const QString& text);
// The first entry that begins with text (case ignored) when its text equals text exactly, else -1. An empty
// text is first replaced by the combo's own text, which the caller receives.
int FindComboText(const QComboBox* combo, QString& text);
// Item data of the selected entry; -1 when none is selected or the entry carries no number.
int GetComboItemData(const QComboBox* combo);
// Clears target, then appends every entry of source with its text and item data. Result 0.
int CopyComboItems(const QComboBox* source, QComboBox* target);

// Completes the typed text of an editable combo from its entries; called on key release with the Qt key
// code. Delete, Backspace, Left and Right leave the text as typed. Shift is not used.
void AutoCompleteCombo(QComboBox* combo, int keyCode, int shift = 0);
// Calls AutoCompleteCombo on every key release in the combo box (typed into its edit field); typing that
// leaves the selected entry's text drops the selection, so only a name that is an entry counts as chosen.
void AttachAutoComplete(QComboBox* combo);

// The width a list's columns share: the inside width the list has with its vertical scroll bar shown, whether
// the bar shows now or not. Widths shared from it never switch a scroll bar on or off, so a resize handler
// that shares them out cannot feed itself (a bar switched on narrows the viewport, which resizes again).
int ListShareWidth(const QAbstractScrollArea* view);
// Column i gets fractions[i] of the list's share width (ListShareWidth), and at least the room its heading
// needs (a column of share 0 gets 0); where the headings need more, the wider columns give way, so the shown
// columns together never take more than the share width unless their headings alone do. With flatHeader the
// header is first drawn flat. Hidden columns keep their width.
void SetColumnWidths(QAbstractItemView* listView, const QList<double>& fractions, bool flatHeader);
// Draws the column headers flat instead of as buttons; they stay clickable, so a list sorts by header click.
void FlattenListViewHeader(QAbstractItemView* listView);
