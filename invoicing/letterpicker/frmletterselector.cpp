// The letter template selector dialog (see frmletterselector.h).
#include "frmletterselector.h"
#include "controls/windowsize.h"

#include "templatefolder.h"
#include "shippedtemplates.h"

#include "controls/vbuflattextbutton.h"
#include "desktopaddress.h"
#include "dialogs/formlook.h"
#include "dialogs/formseam.h"
#include "dialogs/messagedialogs.h"
#include "qmglobal.h"
#include "visual.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QStringListModel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kRequestFailedTitle = QStringLiteral("The request could not be completed");
const QString kRequestFailedText = QStringLiteral("There was a problem with this request: ");

// The dialog's designed size in twips; it grows when the desktop's fonts need more.
constexpr int kWidthTwips = 6000;
// A twip is 1/1440 inch, so at 96 dpi the designed size comes to 400 by 420 pixels.
// fitToContents() uses it as a lower bound.
constexpr int kHeightTwips = 6300;

// The parent owns the button. The object name matters beyond styling: applyAnswer() presses
// buttons by these names.
vbuFlatTextButton* flatButton(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new vbuFlatTextButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setButtonText(QLatin1String(caption));
    b->setMinimumSize(qm::twipsToPixelsX(1000), qm::twipsToPixelsY(345));
    return b;
}

} // namespace

// The controls must exist before the last two steps: fitToContents() measures their layout and
// drawSelectEnabled() draws on m_select.
frmLetterSelector::frmLetterSelector(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmLetterSelector"));
    setWindowTitle(QStringLiteral("Letter Template Selector"));
    setModal(true);
    qm::applyFormLook(this);
    buildControls();
    fitToContents();
    drawSelectEnabled(false);
}

frmLetterSelector::~frmLetterSelector() = default;

frmLetterSelector* frmLetterSelector::shared()
{
    // The QPointer turns null if the dialog is ever destroyed, so the next call makes a new one
    // instead of returning a dangling pointer.
    static QPointer<frmLetterSelector> dialog;
    if (!dialog)
        dialog = new frmLetterSelector;
    return dialog;
}

void frmLetterSelector::buildControls()
{
    auto* root = new QVBoxLayout(this);

    auto* heading = new QHBoxLayout;
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgTemplates"));
    m_picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    heading->addWidget(m_picture);
    m_title = new QLabel(QStringLiteral("Select the template to use"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = font();
    titleFont.setPointSizeF(14.25);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, qm::colorFromVb(0x800000));
    m_title->setPalette(titlePalette);
    heading->addWidget(m_title, 1);
    root->addLayout(heading);

    m_description = new QLabel(QStringLiteral("Your letter templates are listed below. You can add to this list by clicking 'Add' and "
                                              "selecting an existing document."),
                               this);
    m_description->setObjectName(QStringLiteral("lblDescription"));
    m_description->setWordWrap(true);
    root->addWidget(m_description);

    auto* manage = new QHBoxLayout;
    m_add = flatButton(this, "cmdAdd", "Add");
    m_edit = flatButton(this, "cmdEdit", "Edit");
    m_delete = flatButton(this, "cmdDelete", "Delete");
    manage->addWidget(m_add);
    manage->addWidget(m_edit);
    manage->addWidget(m_delete);
    manage->addStretch(1);
    root->addLayout(manage);

    m_model = new QStringListModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("lstTemplates"));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setUniformItemSizes(true);
    m_list->setMinimumHeight(qm::twipsToPixelsY(2400));
    root->addWidget(m_list, 1);

    auto* finishRow = new QHBoxLayout;
    finishRow->addStretch(1);
    m_cancel = flatButton(this, "cmdCancel", "Cancel");
    m_select = flatButton(this, "cmdSelect", "Select");
    m_select->setIsDefault(true);
    finishRow->addWidget(m_cancel);
    finishRow->addWidget(m_select);
    root->addLayout(finishRow);

    connect(m_add, &vbuFlatTextButton::Click, this, &frmLetterSelector::cmdAdd_Click);
    connect(m_edit, &vbuFlatTextButton::Click, this, &frmLetterSelector::cmdEdit_Click);
    connect(m_delete, &vbuFlatTextButton::Click, this, &frmLetterSelector::cmdDelete_Click);
    connect(m_cancel, &vbuFlatTextButton::Click, this, &frmLetterSelector::cmdCancel_Click);
    connect(m_select, &vbuFlatTextButton::Click, this, &frmLetterSelector::cmdSelect_Click);
    // A click, a double click or a key that moves the highlight chooses the entry; a double click does no more.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { takeListSelection(); });
    connect(m_list, &QListView::doubleClicked, this, [this] { takeListSelection(); });

    // Both are watched because key presses go to the list while it has the focus and to the dialog
    // otherwise.
    m_list->installEventFilter(this);
    installEventFilter(this);
}

// Fixes the dialog at the larger of what the contents need and the designed size, taken separately
// for width and height. The layout is activated first so that the sizes read from it are current.
void frmLetterSelector::fitToContents()
{
    layout()->activate();
    const QSize needed = layout()->totalMinimumSize().expandedTo(sizeHint());
    setFixedSize(needed.expandedTo(QSize(qm::twipsToPixelsX(kWidthTwips), qm::twipsToPixelsY(kHeightTwips))));
}

QStringList frmLetterSelector::Entries() const
{
    return m_model->stringList();
}

// Replacing the strings resets the model, which drops the highlight without a selectionChanged
// signal. m_selection therefore keeps its old value, and each caller has to settle it:
// startWithNothingChosen() empties it, cmdAdd_Click() puts it back.
void frmLetterSelector::fillList()
{
    m_model->setStringList(qm::letters::ListTemplates(m_folder, m_filterExt));
}

// Brings the list, the chosen path, the look of "Select" and the focus mark back to their starting
// state together. It runs for each Choose(), since the dialog is reused, and after a deletion.
void frmLetterSelector::startWithNothingChosen()
{
    fillList();
    m_list->clearSelection();
    m_list->setCurrentIndex(QModelIndex());
    m_selection.clear();
    drawSelectEnabled(false);
    m_mark = 0;
    showMark();
}

void frmLetterSelector::drawSelectEnabled(bool enabled)
{
    // Drawn disabled, "Select" still answers a click (it then gives an empty text).
    m_select->SetDisabledColor(!enabled);
    m_selectDrawnEnabled = enabled;
}

// Turns the highlighted name into a full path and makes it the chosen template. With nothing
// highlighted, the earlier choice stands.
void frmLetterSelector::takeListSelection()
{
    const QModelIndexList chosen = m_list->selectionModel()->selectedIndexes();
    if (chosen.isEmpty())
        return;
    m_selection = qm::letters::TemplatePath(m_folder, chosen.first().data().toString());
    drawSelectEnabled(true);
}

// Does what a click on the entry would do; a name that is not listed changes nothing.
// takeListSelection() is called directly as well, because highlighting an entry that is already
// highlighted sends no signal.
void frmLetterSelector::clickEntry(const QString& entry)
{
    const int row = Entries().indexOf(entry);
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    takeListSelection();
}

// Runs one round of the dialog. The filter and folder must be set before the list is filled from
// them, and m_closed must be false before the asking starts, since it is the condition that ends
// it. The handlers leave their result in m_selection, which is returned once the dialog is closed.
QString frmLetterSelector::Choose(const QString& filterExt, const QString& folder)
{
    m_filterExt = filterExt;
    m_folder = qm::letters::NormalisedFolder(folder);
    startWithNothingChosen();
    m_closed = false;
    centreOnScreen();
    m_list->setFocus();

    qm::DialogRequest request;
    request.defaultAnswer = QStringLiteral("cmdCancel");
    request.extra.insert(QStringLiteral("entries"), Entries());
    request.extra.insert(QStringLiteral("folder"), m_folder);
    qm::AskFormUntilClosed(
        this, request, [this] { return m_closed; }, [this](const QVariant& answer) { applyAnswer(answer); },
        [this] { cmdCancel_Click(); });
    // Reached with the dialog still open when the asking ended without "Select" or "Cancel".
    // finish() then closes it and leaves the selection as it is.
    if (!m_closed)
        finish();
    return m_selection;
}

// Sorts an answer into an entry to click and a button to press. A map can give both, and the entry
// goes first so that a "cmdSelect" press returns it. A plain text is taken as an entry if it is
// listed, otherwise as a button name.
void frmLetterSelector::applyAnswer(const QVariant& answer)
{
    QString entry;
    QString press;
    if (answer.typeId() == QMetaType::QVariantMap) {
        entry = answer.toMap().value(QStringLiteral("entry")).toString();
        press = answer.toMap().value(QStringLiteral("press")).toString();
    } else if (Entries().contains(answer.toString())) {
        entry = answer.toString();
    } else {
        press = answer.toString();
    }
    if (!entry.isEmpty())
        clickEntry(entry);
    qm::PressFlatButton(this, press);
}

// Common end of "Select" and "Cancel". The flag stops the asking in Choose(), and done() hides the
// dialog. The result code is Accepted either way, so only m_selection tells the two apart.
void frmLetterSelector::finish()
{
    m_closed = true;
    done(QDialog::Accepted);
}

void frmLetterSelector::cmdSelect_Click()
{
    finish();
}

void frmLetterSelector::cmdCancel_Click()
{
    // Must be emptied before closing, because Choose() returns whatever is left in it.
    m_selection.clear();
    finish();
}

// QDialog sends Esc and the close box here. Going through "Cancel" makes sure that the selection
// is emptied and m_closed is set, which the base class would not do.
void frmLetterSelector::reject()
{
    cmdCancel_Click();
}

void frmLetterSelector::cmdEdit_Click()
{
    if (m_selection.isEmpty())
        return;
    // A template of the program's own is edited as a copy in this folder, so the change stays with the data
    // file and the program's template stays as it came.
    const QString folder = QDir(m_folder.isEmpty() ? QDir::currentPath() : m_folder).canonicalPath();
    // Canonical paths are compared, so links or relative parts do not make the same folder look
    // different. A shipped template that already lies in this folder is opened directly, without a
    // copy.
    if (qm::IsShippedTemplate(m_selection) && QFileInfo(m_selection).canonicalPath() != folder) {
        const qm::letters::FolderChange copied = qm::letters::AddTemplate(m_folder, m_selection);
        if (!copied.done) {
            qm::MessageOK(kRequestFailedTitle, kRequestFailedText + copied.reason);
            return;
        }
        // From here on the copy is the chosen template, both for opening it now and for a later
        // "Select".
        m_selection = qm::letters::AddedTemplatePath(m_folder, m_selection);
    }
    if (qm::OpenDocumentFile(m_selection))
        return;
    // The opening failed; whether the file exists decides which reason the user reads.
    const QString reason = QFileInfo(m_selection).isFile()
                               ? QStringLiteral("No program was found on this computer to open the template.")
                               : QStringLiteral("The template \"%1\" was not found.").arg(QFileInfo(m_selection).fileName());
    qm::MessageOK(kRequestFailedTitle, kRequestFailedText + reason);
}

void frmLetterSelector::cmdAdd_Click()
{
    const QString start = m_folder.isEmpty() ? QDir::currentPath() : m_folder;
    const QString source = qm::DialogSeam::openFileName(this, QStringLiteral("Open Existing Word Template File"), start,
                                                        qm::letters::AddFileFilter(m_filterExt));
    if (source.isEmpty())
        return;
    const QFileInfo target(qm::letters::AddedTemplatePath(m_folder, source));
    // The question comes only when a different file would be replaced. Picking a file that already
    // lies in the folder makes source and target the same, and nothing is asked.
    if (target.exists() && target.canonicalFilePath() != QFileInfo(source).canonicalFilePath()) {
        const QString question = QStringLiteral("A template named \"%1\" is already in your list.").arg(target.fileName())
                               + QStringLiteral("\n\nDo you want to replace it?");
        // Only the answer 6 goes on to replace the file; any other leaves the folder untouched.
        if (qm::MessageYesNo(question, QStringLiteral("Replace template"), 7, 0x30) != 6)
            return;
    }
    const qm::letters::FolderChange added = qm::letters::AddTemplate(m_folder, source);
    if (!added.done) {
        qm::DialogSeam::message(this, qm::kProductName, added.reason);
        qm::MessageOK(kRequestFailedTitle, kRequestFailedText + added.reason);
        return;
    }
    // The new template shows at once; what was chosen stays chosen.
    const QString chosen = m_selection;
    fillList();
    if (!chosen.isEmpty()) {
        const QString entry = QFileInfo(chosen).fileName();
        const int row = Entries().indexOf(entry);
        // The chosen name may no longer be listed; then nothing is highlighted, but the choice is
        // still kept below.
        if (row >= 0)
            m_list->selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::ClearAndSelect);
        // Moving the highlight has run takeListSelection(), which builds the path anew from folder
        // and name. This puts back the exact path held before.
        m_selection = chosen;
    }
}

void frmLetterSelector::cmdDelete_Click()
{
    if (m_selection.isEmpty())
        return;
    // A choice can outlive its highlight, for instance after "Add" refilled the list. Deletion
    // needs both, and it goes by the highlighted name, not by m_selection.
    const QModelIndexList marked = m_list->selectionModel()->selectedIndexes();
    if (marked.isEmpty())
        return;
    const QString entry = marked.first().data().toString();
    if (qm::MessageYesNo(QStringLiteral("This action will permanently delete this template.\n\nContinue?"),
                         QStringLiteral("Confirm template deletion"), 7, 0)
        != 6)
        return;
    const qm::letters::FolderChange deleted = qm::letters::DeleteTemplate(m_folder, entry);
    if (!deleted.done)
        qm::MessageOK(kRequestFailedTitle, kRequestFailedText + deleted.reason);
    // Done after a failure too: the list is read again from the folder, and no path to a deleted
    // file stays chosen.
    startWithNothingChosen();
}

// ---------------------------------------------------------------------------------------------------------
// Keys

vbuFlatTextButton* frmLetterSelector::markedButton() const
{
    // Indexed by m_mark, which must stay within 0 to 5. Slot 0 stands for the list and gives null.
    // The order here is the order in which Tab visits the buttons.
    const vbuFlatTextButton* buttons[] = {nullptr, m_add, m_edit, m_delete, m_cancel, m_select};
    return const_cast<vbuFlatTextButton*>(buttons[m_mark]);
}

void frmLetterSelector::moveMark(int step)
{
    // Adding 6 keeps the value from going negative. Shift+Tab on the list gives (0 - 1 + 6) % 6 =
    // 5, "Select"; Tab on "Select" gives (5 + 1 + 6) % 6 = 0, the list again.
    m_mark = (m_mark + step + 6) % 6;
    showMark();
}

void frmLetterSelector::showMark()
{
    // While the mark is on the list, markedButton() is null and matches no button, so all five
    // lose the mark.
    for (vbuFlatTextButton* b : {m_add, m_edit, m_delete, m_cancel, m_select})
        b->SetFocus(b == markedButton());
}

// Returns true when the key is used up. Keys act by emitting the button's Click, so they run the
// same handlers as the mouse. Others, such as the arrow keys, give false and go on to the list.
bool frmLetterSelector::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Tab: moveMark(1); return true;
    case Qt::Key_Backtab: moveMark(-1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (vbuFlatTextButton* b = markedButton())
            emit b->Click();
        else
            emit m_select->Click();
        return true;
    case Qt::Key_Escape: emit m_cancel->Click(); return true;
    case Qt::Key_Insert: emit m_add->Click(); return true;
    case Qt::Key_Delete: emit m_delete->Click(); return true;
    default: return false;
    }
}

bool frmLetterSelector::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list || watched == this) {
        // Qt asks this before it treats a key as a shortcut. Accepting makes the key arrive as an
        // ordinary key press, which is handled below, instead of setting off a shortcut elsewhere.
        if (event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Delete || key == Qt::Key_Insert) {
                event->accept();
                return true;
            }
        }
        // Returning true stops the event here, so Tab moves only the mark and not Qt's own focus,
        // and Enter and Esc do not reach QDialog's own key handling.
        if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmLetterSelector::centreOnScreen()
{
    // Over the program's window (on the screen when it has none on show).
    qm::CentreOverMainWindow(this);
}
