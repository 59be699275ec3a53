// The input page's pieces that the tenancy documents share: framed groups, labelled rows, editable lists
// (typed text counts as typed), the notes box and the contact list.
#pragma once
#include <QString>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QPlainTextEdit;
class QWidget;
class clsADOAccess;

namespace qm::documents {

// A framed group captioned `caption`; `name` is its object name, when it has one.
QGroupBox* InputGroup(QWidget* page, const QString& caption, const QString& name = QString());
// An editable list (a control array member when index >= 0) with its validation tag. Typed text is kept as
// typed: nothing is completed or added to the list.
QComboBox* InputCombo(QWidget* parent, const QString& name, int index = -1, const QString& tag = QString());
// A drop-down list the user cannot type into.
QComboBox* ChoiceList(QWidget* parent, const QString& name, const QStringList& items);
// Row `row` of a two-column grid: the label (its buddy the input) and the input, stretched unless `stretch`
// is false.
void AddInputRow(QGridLayout* grid, int row, const QString& label, QWidget* input, bool stretch = true);
// The notes box "txtNotes", starting with "None.".
QPlainTextEdit* NotesBox(QWidget* parent);
// Fills a name list with the contacts' display names (item data: the contact's id), emptying it first (its
// text too: no entry is chosen). A query that fails raises its number and leaves the list as it was.
void FillContactList(clsADOAccess& db, QComboBox* box);
// Adds entries to a list without choosing one: the box keeps the text it showed.
void AddListEntries(QComboBox* box, const QStringList& entries);

} // namespace qm::documents
