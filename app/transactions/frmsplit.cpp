// The split editor (see frmsplit.h).
#include "frmsplit.h"

#include "convert/numbertext.h"
#include "frmusertransactions.h"

#include "categoryboxes.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "controls/vbuflattextbutton.h"
#include "convert/conversions.h"
#include "dialogs/entrykeys.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "entryboxes.h"
#include "lists/listroutines.h"
#include "lookups.h"
#include "mainwindow/frmmain.h"
#include "qmglobal.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "validation/validateform.h"
#include "visual.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTreeView>
#include <QVBoxLayout>

#include <cstdio>

namespace qm::transactions {

namespace {
// QPointer turns null by itself when the editor is destroyed, whether by Unload or by its parent
// window. instance() then builds a new editor and loaded() reports false, with no flag to keep in
// step.
QPointer<frmSplit> g_editor;

} // namespace

// ---- List model -------------------------------------------------------------------------------------------

void SplitListModel::setRows(QList<QStringList> rows)
{
    // The reset makes the view drop its selection and current row, so whoever replaces the rows
    // must also forget m_selectedRow. RebuildList and Clear both do so.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int SplitListModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat. A valid parent is a row, and rows have no children, so the tree view is
    // told 0 here and finds nothing to expand.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SplitListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SplitListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // value() gives an empty string for a row with fewer texts than columns, so a short row shows
    // blank cells instead of failing.
    if (role == Qt::DisplayRole)
        return m_rows[index.row()].value(index.column());
    if (role == Qt::TextAlignmentRole && (index.column() == ColAmount || index.column() == ColTax))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant SplitListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Both arrays are indexed by section, so their order must follow the column constants and each
    // must hold ColumnCount entries. A new column needs a caption and a key here, and a text at
    // the same place in the rows that RebuildList makes.
    static const char* const captions[] = {"Category", "Subcategory", "Notes", "Gross Amount", "Tax"};
    static const char* const keys[] = {"CATEGORY", "SUBCATEGORY", "NOTES", "AMOUNT", "TAX"};
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(captions[section]);
    if (role == Qt::UserRole)
        return QString::fromLatin1(keys[section]);
    return {};
}

// ---- The editor -------------------------------------------------------------------------------------------

frmSplit* frmSplit::instance()
{
    // The editor is made on first use as a child of the main window, which destroys it at the
    // latest when it goes itself. Between uses it is only hidden, so its parts and control
    // contents last from one Display to the next.
    if (!g_editor)
        g_editor = new frmSplit(qm::shell::frmMain::instance());
    return g_editor;
}

bool frmSplit::loaded()
{
    return !g_editor.isNull();
}

// The delete takes effect at once and not through the event loop. It must not be called while
// Display or one of the editor's handlers is still running, because these go on using members
// afterwards.
void frmSplit::Unload()
{
    if (g_editor) {
        g_editor->hide();
        delete g_editor.data();
    }
}

frmSplit::frmSplit(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_model(this)
{
    setObjectName(QStringLiteral("frmSplit"));
    setWindowTitle(QStringLiteral("Multiple categories for a single transaction"));
    setModal(true);
    buildControls();
    // The size can be taken only after buildControls, since the hint comes from the layout made
    // there. It is then fixed at 560 by 360 or larger.
    setFixedSize(sizeHint().expandedTo(QSize(560, 360)));
}

void frmSplit::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto button = [this](QWidget* parent, const QString& name, const QString& caption) {
        auto* b = new vbuFlatTextButton(parent);
        b->setObjectName(name);
        b->setButtonText(caption);
        b->setMinimumWidth(70);
        return b;
    };
    auto* commands = new QHBoxLayout;
    cmdAdd = button(this, QStringLiteral("cmdAdd"), QStringLiteral("Add Row"));
    cmdDelete = button(this, QStringLiteral("cmdDelete"), QStringLiteral("Delete Row"));
    cmdFinish = button(this, QStringLiteral("cmdFinish"), QStringLiteral("Finish"));
    commands->addWidget(cmdAdd);
    commands->addWidget(cmdDelete);
    commands->addStretch();
    commands->addWidget(cmdFinish);
    outer->addLayout(commands);

    lstSplits = new QTreeView(this);
    lstSplits->setObjectName(QStringLiteral("lstSplits"));
    lstSplits->setModel(&m_model);
    lstSplits->setRootIsDecorated(false);
    lstSplits->setItemsExpandable(false);
    lstSplits->setUniformRowHeights(true);
    lstSplits->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at most can be selected, which matches m_selectedRow holding a single index.
    lstSplits->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSplits->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstSplits->header()->setStretchLastSection(false);
    lstSplits->header()->setSectionResizeMode(SplitListModel::ColNotes, QHeaderView::Stretch);
    FlattenListViewHeader(lstSplits);
    outer->addWidget(lstSplits, 1);

    auto* totals = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Splits total :"), this);
    caption->setObjectName(QStringLiteral("lblSplitTotalCaption"));
    lblSplitTotal = new QLabel(this);
    lblSplitTotal->setObjectName(QStringLiteral("lblSplitTotal"));
    QFont bold = lblSplitTotal->font();
    bold.setBold(true);
    lblSplitTotal->setFont(bold);
    totals->addStretch();
    totals->addWidget(caption);
    totals->addWidget(lblSplitTotal);
    outer->addLayout(totals);

    fraInputHolder = new QFrame(this);
    fraInputHolder->setObjectName(QStringLiteral("fraInputHolder"));
    fraInputHolder->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(fraInputHolder);
    auto label = [this](const QString& name, const QString& text) {
        auto* l = new QLabel(text, fraInputHolder);
        l->setObjectName(name);
        return l;
    };
    auto combo = [this](const QString& name) {
        auto* c = new QComboBox(fraInputHolder);
        c->setObjectName(name);
        c->setProperty("Tag", QStringLiteral("TEXTINPUT"));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumWidth(150);
        return c;
    };
    // The length limit holds for text set by code as well as for typed text, so it also applies
    // when lstSplits_Click loads a stored part.
    auto line = [this](const QString& name, const QString& tag, int maxLength) {
        auto* e = new QLineEdit(fraInputHolder);
        e->setObjectName(name);
        e->setProperty("Tag", tag);
        e->setMaxLength(maxLength);
        return e;
    };
    cmbInputCategory = combo(QStringLiteral("cmbInputCategory"));
    cmbInputSubcategory = combo(QStringLiteral("cmbInputSubcategory"));
    txtNotes = line(QStringLiteral("txtNotes"), QStringLiteral("TEXTINPUT"), 50);
    txtInputAmount = line(QStringLiteral("txtInputAmount"), QStringLiteral("#CURRENCYINPUT"), 15);
    txtInputTax = line(QStringLiteral("txtInputTax"), QStringLiteral("CURRENCYINPUT"), 15);
    lblTax = label(QStringLiteral("lblTax"), QStringLiteral("VAT:"));
    grid->addWidget(label(QStringLiteral("lblCategory"), QStringLiteral("Category:")), 0, 0);
    grid->addWidget(cmbInputCategory, 0, 1);
    grid->addWidget(label(QStringLiteral("lblSubcategory"), QStringLiteral("Subcategory:")), 1, 0);
    grid->addWidget(cmbInputSubcategory, 1, 1);
    grid->addWidget(label(QStringLiteral("lblNotes"), QStringLiteral("Notes:")), 2, 0);
    grid->addWidget(txtNotes, 2, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("lblAmount"), QStringLiteral("Total Amount: *")), 0, 2);
    grid->addWidget(txtInputAmount, 0, 3);
    grid->addWidget(lblTax, 1, 2);
    grid->addWidget(txtInputTax, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(label(QStringLiteral("lblRequiredField"), QStringLiteral("* Required Field")));
    buttons->addStretch();
    cmdEnter = button(fraInputHolder, QStringLiteral("cmdEnter"), QStringLiteral("Enter"));
    cmdUpdate = button(fraInputHolder, QStringLiteral("cmdUpdate"), QStringLiteral("Update"));
    cmdCancel = button(fraInputHolder, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    cmdCancel->setCausesValidation(false);
    buttons->addWidget(cmdEnter);
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 3, 0, 1, 4);
    outer->addWidget(fraInputHolder);

    connect(cmdAdd, &vbuFlatTextButton::Click, this, [this] { cmdAdd_Click(); });
    connect(cmdDelete, &vbuFlatTextButton::Click, this, [this] { cmdDelete_Click(); });
    connect(cmdFinish, &vbuFlatTextButton::Click, this, [this] { cmdFinish_Click(); });
    connect(cmdEnter, &vbuFlatTextButton::Click, this, [this] { cmdEnter_Click(); });
    connect(cmdUpdate, &vbuFlatTextButton::Click, this, [this] { cmdUpdate_Click(); });
    connect(cmdCancel, &vbuFlatTextButton::Click, this, [this] { cmdCancel_Click(); });
    connect(lstSplits, &QTreeView::clicked, this, [this](const QModelIndex& index) { lstSplits_Click(index.row()); });
    // Typed names complete, and a new category or sub-category is added after its question, as in the
    // register; a new category takes the register's direction (received: income, else expense).
    AttachCategoryBoxes(nullptr, cmbInputCategory, cmbInputSubcategory, [] { return gDBAccess; },
                        [] {
                            // The register page is looked up at each call because it may not exist
                            // yet or may have been replaced. Without it the type is 3, one of the
                            // two types fillCategories lists, so the new category still turns up
                            // there.
                            auto* main = qm::shell::frmMain::instance();
                            auto* page = main ? qobject_cast<frmUserTransactions*>(main->UserForm(QStringLiteral("Transactions"))) : nullptr;
                            return page ? page->NewCategoryType() : 3;
                        },
                        objectName());

    cmdDelete->SetDisabledColor(true, true);
    cmdUpdate->hide();
    fraInputHolder->hide();
    // By keys: the buttons are Tab stops in the order they stand (Return or Space presses the focused one),
    // Return on a row of the list loads it as a click does, Return in the row's inputs enters or updates it.
    for (vbuFlatTextButton* b : {cmdAdd, cmdDelete, cmdFinish, cmdEnter, cmdUpdate, cmdCancel})
        b->setFocusPolicy(Qt::TabFocus);
    connect(lstSplits, &QTreeView::activated, this, [this](const QModelIndex& index) { lstSplits_Click(index.row()); });
}

// Formats for display only. Without a rates object, or when it throws QmError, the amount falls
// through to the locale's currency format, so a list row or total can always be drawn. Other
// exceptions pass on to the caller. The input boxes use PlainNumberText instead.
QString frmSplit::money(double amount) const
{
    if (auto* rates = qobject_cast<clsExchangeRates*>(gExRate)) {
        try {
            return rates->FormatInCurrency(amount, CurrencyID, 2);
        } catch (const qm::QmError&) {
        }
    }
    return QLocale().toCurrencyString(amount);
}

// The Tasks page is reached by name through the meta-object, so this code needs no knowledge of
// its class. The signature must match "TimerEnabled(bool)" exactly; without the page or the method
// the call does nothing. The direct connection makes the change take effect before this returns.
void frmSplit::setTaskTimer(bool on)
{
    auto* main = qm::shell::frmMain::instance();
    QObject* tasks = main ? main->UserForm(QStringLiteral("Tasks")) : nullptr;
    if (tasks && tasks->metaObject()->indexOfMethod("TimerEnabled(bool)") >= 0)
        QMetaObject::invokeMethod(tasks, "TimerEnabled", Qt::DirectConnection, Q_ARG(bool, on));
}

void frmSplit::fillCategories()
{
    // Signals stay blocked until the function ends, so neither the filling nor the reset below
    // sets off the handlers attached to the box. The sub-category box is therefore not touched
    // here.
    const QSignalBlocker block(cmbInputCategory);
    FillComboFromLUT(gDBAccess, cmbInputCategory,
                     QStringLiteral("SELECT CategoryID, Display FROM tblCategory WHERE CategoryType=2 OR CategoryType=3 ORDER BY Display"),
                     QStringLiteral("Display"), QStringLiteral("CategoryID"));
    cmbInputCategory->setCurrentIndex(-1);
    cmbInputCategory->setEditText(QString());
}

// Loads the sub-categories of the category now selected. It must run after the category is set and
// before a sub-category is looked up, or the search would go through the previous category's list.
void frmSplit::categoryChosen()
{
    LoadSubcategories(gDBAccess, cmbInputCategory, cmbInputSubcategory);
}

void frmSplit::setInputShown(bool shown)
{
    fraInputHolder->setVisible(shown);
}

// Shows the parts already held in m_parts and returns when the dialog has been finished. The
// categories must be filled before RebuildList, which finds its names through that box. The tasks
// timer is off for the whole time, and Dirty is set afterwards whether or not a part was changed.
void frmSplit::Display()
{
    setTaskTimer(false);
    Clear();
    fillCategories();
    RebuildList();
    // The setting is read at each opening, so a change shows the next time. A hidden tax box still
    // takes part: lstSplits_Click fills it and writePart reads it, so updating a part keeps its
    // tax.
    txtInputTax->setVisible(!gDefaultHideTaxField);
    lblTax->setVisible(!gDefaultHideTaxField);
    lstSplits->setColumnHidden(SplitListModel::ColTax, gDefaultHideTaxField);
    if (!gDefaultHideTaxField)
        lstSplits->setColumnWidth(SplitListModel::ColTax, twipsToPixelsX(700));
    if (m_parts.GetNumSplitItems() == 0) {
        // An empty editor opens ready for its first row.
        cmdEnter->show();
        cmdUpdate->hide();
        fraInputHolder->show();
    }
    // Until cmdFinish_Click sets this again, closeEvent and reject refuse to let the dialog go. It
    // stays true after a finish, so it has to be cleared before each showing.
    m_closing = false;
    qm::DialogRequest request;
    request.kind = objectName();
    request.title = windowTitle();
    // When the seam takes the request the dialog is not run, but the steps after it still are. The
    // request's kind is the object name, so renaming the object would change what the seam sees.
    if (!qm::DialogSeam::intercept(request)) {
        // Puts the middle of the dialog on the middle of the parent. For a parent at 100,100 of
        // 1000 by 800 the centre is 599,499; a 560 by 360 dialog has its own centre at 279,179, so
        // it moves to 320,320.
        if (parentWidget())
            move(parentWidget()->geometry().center() - rect().center());
        exec();
    }
    hide();
    setTaskTimer(true);
    Dirty = true;
}

// Empties the list on screen and forgets the selected row. The parts in m_parts stay, which is why
// Display can call this first and then rebuild from them.
void frmSplit::Clear()
{
    m_model.setRows({});
    m_selectedRow = -1;
}

// Makes the list anew from m_parts, one row per part in the same order, so a row number is also
// the part's index. The click, update and delete handlers rely on that, and sorting the view's
// rows alone would break it. The entry boxes serve as lookup tables and are left on the last
// part's category.
void frmSplit::RebuildList()
{
    QList<QStringList> rows;
    for (const clsTransaction& part : m_parts.SplitCol()) {
        // A stored part in a category the list leaves out (a special one) shows that category's name.
        SelectStoredCategory(gDBAccess, cmbInputCategory, part.CategoryID);
        const int c = cmbInputCategory->currentIndex();
        const QString category = c >= 0 ? cmbInputCategory->itemText(c) : QString();
        // The sub-category list has to be that of this part's category before its name can be
        // found. An id that is not in the list gives an empty text.
        categoryChosen();
        const int s = FindComboItemData(cmbInputSubcategory, part.SubcategoryID);
        const QString subcategory = s >= 0 ? cmbInputSubcategory->itemText(s) : QString();
        rows << QStringList{category, subcategory, part.Notes, money(part.Amount), money(part.VAT)};
    }
    m_model.setRows(rows);
    // The selection is gone after the model's reset, so the index goes too. Otherwise Update or
    // Delete could act on a part the user no longer sees selected.
    m_selectedRow = -1;
    lblSplitTotal->setText(money(m_parts.CalcSplitTotal()));
    cmdDelete->SetDisabledColor(true, true);
}

// Copies the inputs into the part and leaves its other fields as they are, which matters when a
// stored part is updated. Direction is derived from the amount and so must be set after it.
void frmSplit::writePart(clsTransaction& part) const
{
    part.CategoryID = GetComboItemData(cmbInputCategory);
    part.SubcategoryID = GetComboItemData(cmbInputSubcategory);
    part.Notes = txtNotes->text().trimmed();
    part.VAT = StrToDbl(txtInputTax->text());
    part.Amount = StrToDbl(txtInputAmount->text());
    part.Direction = SplitDirection(part.Amount);
}

// Checks the row's frame only; a result of 0 means the inputs passed. The text returned in failed
// is not used here.
bool frmSplit::inputValid()
{
    QString failed;
    return ValidateForm(this, false, failed, fraInputHolder) == 0;
}

// Opens the inputs blank for a new part. Showing Enter and hiding Update is what marks the row as
// new, and keyPressEvent goes by it. Nothing is added to m_parts until cmdEnter_Click.
void frmSplit::cmdAdd_Click()
{
    for (QLineEdit* e : {txtNotes, txtInputAmount, txtInputTax})
        e->clear();
    // A new part is never offered the category a stored part kept outside the list.
    ForgetStoredCategory(cmbInputCategory);
    for (QComboBox* c : {cmbInputCategory, cmbInputSubcategory}) {
        // These boxes are editable, so the text is cleared along with the index to leave no typed
        // name behind.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    cmdEnter->show();
    cmdUpdate->hide();
    fraInputHolder->show();
    cmbInputCategory->setFocus();
}

void frmSplit::cmdEnter_Click()
{
    if (!inputValid())
        return;
    clsTransaction part;
    // The inputs must be read before RebuildList runs, because that moves the category boxes to
    // the stored parts. The same order holds in cmdUpdate_Click.
    writePart(part);
    m_parts.AddItem(part);
    RebuildList();
    rowDone();
}

void frmSplit::cmdUpdate_Click()
{
    const int row = m_selectedRow;
    if (row < 0 || row >= m_parts.GetNumSplitItems())
        return;
    if (!inputValid())
        return;
    // The part is overwritten in place, so it keeps its position in the list. Inputs that fail the
    // check leave it unchanged and the row open.
    writePart(m_parts.SplitCol()[row]);
    RebuildList();
    rowDone();
}

void frmSplit::cmdDelete_Click()
{
    const int row = m_selectedRow;
    if (row < 0 || row >= m_parts.GetNumSplitItems())
        return;
    // Later parts move up by one: of three parts, removing row 1 brings the part from row 2 to row
    // 1. RebuildList then sets the selected row to -1, so a second Delete does nothing until a row
    // is chosen again.
    m_parts.SplitCol().removeAt(row);
    RebuildList();
    rowDone();
}

// Drops what was typed without touching m_parts. The selected row stays as it was, so it can still
// be deleted.
void frmSplit::cmdCancel_Click()
{
    rowDone();
}

// The row's inputs close; the focus, if it was in them, goes to the list, where Insert adds the next row.
void frmSplit::rowDone()
{
    // This must be asked before the frame is hidden, since hiding moves the focus out of it. The
    // test is false when no widget has the focus.
    const bool focusInRow = fraInputHolder->isAncestorOf(QApplication::focusWidget());
    fraInputHolder->hide();
    // The list also takes the focus when the dialog's last focused control is missing or no longer
    // visible, so that the keys still reach the dialog.
    if (focusInRow || !focusWidget() || !focusWidget()->isVisible())
        lstSplits->setFocus(Qt::OtherFocusReason);
}

// Loads a part into the inputs and switches them to updating. It may run twice for one row,
// through clicked and activated, and then gives the same result. A row outside the parts is
// ignored.
void frmSplit::lstSplits_Click(int row)
{
    if (row < 0 || row >= m_parts.GetNumSplitItems())
        return;
    const clsTransaction& part = m_parts.SplitCol()[row];
    m_selectedRow = row;
    lstSplits->setCurrentIndex(m_model.index(row, 0));
    txtNotes->setText(part.Notes);
    // Plain number text is used, not the currency format of the list, because writePart reads
    // these boxes back as numbers.
    txtInputAmount->setText(PlainNumberText(part.Amount));
    txtInputTax->setText(PlainNumberText(part.VAT));
    // The part keeps its category, also one the list leaves out.
    SelectStoredCategory(gDBAccess, cmbInputCategory, part.CategoryID);
    categoryChosen();
    // When the stored sub-category is not in the list, the negative index leaves the box with no
    // selection.
    cmbInputSubcategory->setCurrentIndex(FindComboItemData(cmbInputSubcategory, part.SubcategoryID));
    cmdEnter->hide();
    cmdUpdate->show();
    fraInputHolder->show();
    cmdDelete->SetDisabledColor(false, false);
}

// Compares the splits with the amount and tax in the register's entry boxes and closes the editor.
// It returns false, with the editor still open, only when the user declines the change of total.
// If the page or either box is not found, the editor closes without comparing.
bool frmSplit::cmdFinish_Click()
{
    auto* main = qm::shell::frmMain::instance();
    QWidget* page = main ? main->UserForm(QStringLiteral("Transactions")) : nullptr;
    auto* amountBox = page ? page->findChild<QLineEdit*>(QStringLiteral("txtInputAmount")) : nullptr;
    auto* taxBox = page ? page->findChild<QLineEdit*>(QStringLiteral("txtInputTax")) : nullptr;
    const double S = m_parts.CalcSplitTotal();
    const double V = m_parts.CalcSplitTotalVAT();
    if (amountBox && taxBox) {
        const double A = StrToDbl(amountBox->text());
        const double T = StrToDbl(taxBox->text());
        // For example, parts of 30 and 20 give S = 50. If the register says 60 and the decision is
        // Ask, the answer 6 turns it into Fill and the register's box becomes 50; another answer
        // leaves 60 there. Fill writes the amount and the tax together.
        SplitFinish step = DecideSplitFinish(amountBox->text(), A, T, S, V, m_parts.GetNumSplitItems());
        if (step == SplitFinish::Ask) {
            frmMessageYesNo question;
            const int answer = question.Display(QStringLiteral("The sum of splits does not match the total transaction amount. Do you "
                                                               "want to change the total amount to ")
                                                    + QStringLiteral("match the sum of splits?"),
                                                QStringLiteral("Information does not match"), 6);
            if (answer != 6)
                return false;
            step = SplitFinish::Fill;
        }
        if (step == SplitFinish::Fill) {
            amountBox->setText(PlainNumberText(S));
            taxBox->setText(PlainNumberText(V));
        }
    }
    // The flag goes first, because the dialog's closing paths are refused while it is false.
    m_closing = true;
    accept();
    hide();
    return true;
}

// Sees the keys that the focused control has not used itself; Delete in a text box, for instance,
// edits the text there and does not remove a row.
void frmSplit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Insert:
        cmdAdd_Click();
        return;
    case Qt::Key_Delete:
        if (m_selectedRow >= 0)
            cmdDelete_Click();
        else
            QDialog::keyPressEvent(event);
        return;
    // Escape closes the row's inputs only. Passed on to QDialog it would ask to reject the whole
    // dialog.
    case Qt::Key_Escape:
        cmdCancel_Click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In the row's inputs Return enters the row (or updates the loaded one), after the focused box's own
        // check; elsewhere the dialog has no default button.
        if (fraInputHolder->isVisible() && fraInputHolder->isAncestorOf(QApplication::focusWidget())) {
            if (!qm::FinishFocusedCheck(this))
                return;
            // The visible button tells which mode the inputs are in: Update after a row was
            // loaded, Enter for a new one.
            if (cmdUpdate->isVisible())
                cmdUpdate_Click();
            else
                cmdEnter_Click();
        }
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void frmSplit::closeEvent(QCloseEvent* event)
{
    // Left only through Finish.
    if (!m_closing)
        event->ignore();
}

// QDialog leads its own ways of dismissal here, so this guard is needed beside the one in
// closeEvent. Before Finish the request is simply dropped.
void frmSplit::reject()
{
    if (m_closing)
        QDialog::reject();
}

} // namespace qm::transactions
