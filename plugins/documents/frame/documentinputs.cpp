// Input pieces of the tenancy documents (see documentinputs.h).
#include "documentinputs.h"

#include "sectionnotice.h"

#include "reportcombos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace qm::documents {

// Builds the widgets of an input page and fills their lists. The object names and the Index and
// Tag properties set here are how other code finds the inputs; generation validates just those
// with a Tag.
QGroupBox* InputGroup(QWidget* page, const QString& caption, const QString& name)
{
    auto* group = new QGroupBox(caption, page);
    if (!name.isEmpty())
        group->setObjectName(name);
    return group;
}

QComboBox* InputCombo(QWidget* parent, const QString& name, int index, const QString& tag)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    // 0 is a real index, so a negative number stands for no index.
    if (index >= 0)
        box->setProperty("Index", index);
    if (!tag.isEmpty())
        box->setProperty("Tag", tag);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Has to follow setEditable, which creates the line edit together with a default completer
    // that would finish the user's typing.
    box->setCompleter(nullptr);
    // Together with the size policy this bases the width on 12 characters, so a long entry does
    // not widen the page.
    box->setMinimumContentsLength(12);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

QComboBox* ChoiceList(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

void AddInputRow(QGridLayout* grid, int row, const QString& label, QWidget* input, bool stretch)
{
    auto* caption = new QLabel(label, input->parentWidget());
    caption->setBuddy(input);
    caption->setWordWrap(true);
    grid->addWidget(caption, row, 0);
    grid->addWidget(input, row, 1, Qt::AlignLeft);
    if (stretch) {
        // Added without an alignment, the input fills its cell instead of keeping its preferred
        // width. It is taken out first so that the grid holds it once.
        grid->removeWidget(input);
        grid->addWidget(input, row, 1);
        grid->setColumnStretch(1, 1);
    }
}

QPlainTextEdit* NotesBox(QWidget* parent)
{
    auto* notes = new QPlainTextEdit(parent);
    notes->setObjectName(QStringLiteral("txtNotes"));
    notes->setPlainText(kNoNotes);
    // Tab moves on to the next input instead of typing a tab character.
    notes->setTabChangesFocus(true);
    notes->setMaximumHeight(notes->fontMetrics().lineSpacing() * 4 + 12);
    return notes;
}

void FillContactList(clsADOAccess& db, QComboBox* box)
{
    qm::reports::LoadComboFromSQL(db, box, QStringLiteral("SELECT ContactID,DisplayName FROM tblContacts"),
                                  QStringLiteral("DisplayName"), QStringLiteral("ContactID"));
    // Qt makes the first entry added to an empty list current; this undoes it, so no contact
    // counts as chosen unasked.
    box->setCurrentIndex(-1);
}

void AddListEntries(QComboBox* box, const QStringList& entries)
{
    const int chosen = box->currentIndex();
    const QString text = box->currentText();
    box->addItems(entries);
    // Setting the index also rewrites the edit text, so the text comes back last. With index -1
    // and "Smith" typed, this line empties the box and setEditText restores "Smith".
    box->setCurrentIndex(chosen);
    if (box->isEditable())
        box->setEditText(text);
}

} // namespace qm::documents
