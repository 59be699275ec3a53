// The entry frame of the transaction register: its fields and lists, a new entry (empty or preset), loading
// a clicked row, the VAT calculator, the keys, and storing the frame (Enter and Update).
#include "frmusertransactions.h"

#include "accounts.h"
#include "categoryboxes.h"
#include "entryboxes.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "controls/datepicker.h"
#include "convert/conversions.h"
#include "dialogseam.h"
#include "dialogs/entrykeys.h"
#include "qmglobal.h"
#include "errorlog.h"
#include "frmsplit.h"
#include "convert/numbertext.h"
#include "lists/listroutines.h"
#include "lookups.h"
#include "mainwindow/frmmain.h"
#include "dialogs/messagedialogs.h"
#include "oledate.h"
#include "settings/appstate.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"
#include "support/modqmspecific.h"
#include "support/sidebarlinks.h"
#include "transactionguard.h"
#include "validation/validateform.h"
#include "controls/vbuflattextbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTableView>
#include <QValidator>

#include <cstdio>

namespace qm::transactions {

namespace {
// Source name given to raised errors, the transaction guard and the category boxes, and the ending
// of the error reports in this code.
const QString kFormName = QStringLiteral("frmUserTransactions");
const QString kNotCompleted = QStringLiteral("The request could not be completed");
const QString kSplitMessage = QStringLiteral("You have indicated that you want to split this transaction, but you have not entered")
    + QStringLiteral(" any details. Either change the category or click on the Split button to enter the information.");

void showMessage(const QString& title, const QString& text)
{
    frmMessageOK box;
    box.Display(title, text);
}


// Resets the busy flag of the writer whatever way it ends.
struct InhibitScope {
    // Not owned; the page has to outlive the scope, which holds when a member function passes
    // `this`.
    qm::shell::SectionPage* page;
    // Construction sets the flag and destruction clears it, so a RaiseError halfway through a
    // store cannot leave refreshing switched off. The destructor sets false outright instead of
    // restoring an earlier value, so do not nest two scopes on one page: the inner one would lift
    // the outer one's block.
    explicit InhibitScope(qm::shell::SectionPage* p)
        : page(p)
    {
        page->SetRefreshInhibit(true);
    }
    ~InhibitScope() { page->SetRefreshInhibit(false); }
};
} // namespace

// Picks the Type of a stored row; the first match wins, so the category rules outrank the
// direction buttons. With the acquisition cost category selected and Received on, the result is
// still kTypeCapitalCost. The categoryId and categoryText rules count only for an entry selected
// in the list, not for text merely standing in the box.
int EntryTypeFor(bool categorySelected, int categoryId, const QString& categoryText, bool received, bool paidOut)
{
    if (categorySelected && categoryId == kCategoryAcquisitionCost)
        return kTypeCapitalCost;
    if (categorySelected && categoryText == QLatin1String("Cost base adjustment"))
        return kTypePaid;
    if (received)
        return kTypeReceived;
    if (paidOut)
        return kTypePaid;
    // Neither button is on, as with a loaded revaluation. WriteTransactionFields then leaves Type
    // out, so the row keeps the type it has.
    return -1;
}

// Takes the tax contained in a gross amount, not tax on top of it. The rate is a fraction: 120 at
// 0.2 gives 120 - 120 / 1.2 = 20. A rate of -1 would divide by zero; the calculator calls this
// only with a rate above 0.
double VatOfGross(double amount, double rate)
{
    return amount - amount / (1 + rate);
}

// Builds the controls of fraInputHolder, which owns them as their Qt parent. The order matters:
// the boxes must exist before they are wired to the category handling, the tax labels before
// applyTaxWording, and all children before the event filter is installed at the end.
void frmUserTransactions::buildEntryFrame()
{
    auto* grid = new QGridLayout(fraInputHolder);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    auto label = [this](const QString& name, const QString& text) {
        auto* l = new QLabel(text, fraInputHolder);
        l->setObjectName(name);
        return l;
    };
    auto line = [this](const QString& name, const QString& tag, int maxLength) {
        auto* e = new QLineEdit(fraInputHolder);
        e->setObjectName(name);
        e->setProperty("Tag", tag);
        // The validator is a child of its line edit and is deleted with it.
        e->setValidator(new TypingLimit(maxLength, e));
        return e;
    };
    auto combo = [this](const QString& name, const QString& tag) {
        auto* c = new QComboBox(fraInputHolder);
        c->setObjectName(name);
        // Editable from the start, so its text field follows it in the Tab order (Shift+Tab included).
        c->setEditable(true);
        // Text typed and confirmed with Return is not added to the list by Qt. A new payee
        // therefore stays at index -1 until the store turns it into a contact.
        c->setInsertPolicy(QComboBox::NoInsert);
        if (!tag.isEmpty())
            c->setProperty("Tag", tag);
        c->setMinimumWidth(150);
        return c;
    };

    cmbInputCounterparty = combo(QStringLiteral("cmbInputCounterparty"), QStringLiteral("TEXTINPUT"));
    cmbInputCategory = combo(QStringLiteral("cmbInputCategory"), QStringLiteral("TEXTINPUT"));
    cmbInputSubcategory = combo(QStringLiteral("cmbInputSubcategory"), QStringLiteral("TEXTINPUT"));
    txtInputAmount = line(QStringLiteral("txtInputAmount"), QStringLiteral("#CURRENCYINPUT"), 15);
    txtInputTax = line(QStringLiteral("txtInputTax"), QStringLiteral("CURRENCYINPUT"), 15);
    txtInputDate = new QDateEdit(fraInputHolder);
    txtInputDate->setObjectName(QStringLiteral("txtInputDate"));
    txtInputDate->setCalendarPopup(true);
    txtInputDate->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    qm::KeepTypedDateParts(txtInputDate);
    txtNotes = line(QStringLiteral("txtNotes"), QStringLiteral("TEXTINPUT"), 50);
    txtInputInvoice = line(QStringLiteral("txtInputInvoice"), QStringLiteral("TEXTINPUT"), 10);
    cmbInputPaymentType = combo(QStringLiteral("cmbInputPaymentType"), QStringLiteral("TEXTINPUT"));
    cmbInputPaymentType->setEditable(true);
    for (const char* way : {"Bank cheque", "Cash", "Cheque", "Credit card", "Debit card", "Direct deposit"})
        cmbInputPaymentType->addItem(QString::fromLatin1(way));
    // Adding the first item to an empty combo box selects it, so without this a new frame would
    // start with "Bank cheque" as its payment type.
    cmbInputPaymentType->setCurrentIndex(-1);
    cmbInputProject = combo(QStringLiteral("cmbInputProject"), QString());
    cmbInputProject->setEditable(true);

    // The database and the category type are passed as functions, so they are looked up when
    // needed. A category created later gets the direction that is on at that moment, not the one
    // that was on while the frame was built.
    AttachCategoryBoxes(cmbInputCounterparty, cmbInputCategory, cmbInputSubcategory, [] { return gDBAccess; },
                        [this] { return NewCategoryType(); }, kFormName);
    // lineEdit() is null on a box that is not editable; these two calls rely on combo() having
    // made the boxes editable.
    cmbInputCategory->lineEdit()->setMaxLength(25);
    cmbInputSubcategory->lineEdit()->setMaxLength(25);

    QLabel* lblPayee = label(QStringLiteral("lblPayee"), QStringLiteral("Payee: *"));
    QLabel* lblCategory = label(QStringLiteral("lblCategory"), QStringLiteral("Category:"));
    QLabel* lblSubcategory = label(QStringLiteral("lblSubcategory"), QStringLiteral("Subcategory:"));
    QLabel* lblAmount = label(QStringLiteral("lblAmount"), QStringLiteral("Total Amount: *"));
    lblTax = label(QStringLiteral("lblTax"), QStringLiteral("VAT:"));
    cmdDropCalc = label(QStringLiteral("cmdDropCalc"), QStringLiteral("\u2211"));
    cmdDropCalc->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so a click on the sigma has to be caught in the event
    // filter. The loop at the end installs the same filter again, which is harmless: Qt keeps one
    // installation per object.
    cmdDropCalc->installEventFilter(this);
    QLabel* lblDate = label(QStringLiteral("lblDate"), QStringLiteral("Date: *"));
    QLabel* lblNotes = label(QStringLiteral("lblNotes"), QStringLiteral("Notes:"));
    lblInvoice = label(QStringLiteral("lblInvoice"), QStringLiteral("My Ref#:"));
    QLabel* lblPaidBy = label(QStringLiteral("lblPaidBy"), QStringLiteral("Paid by:"));
    QLabel* lblProject = label(QStringLiteral("lblProject"), QStringLiteral("Project:"));
    QLabel* lblDirection = label(QStringLiteral("lblDirection"), QStringLiteral("Direction:"));

    // The position is the meaning used throughout this class: optDirection[0] is Received, [1]
    // Paid out, [2] Revaluation. Texts, tool tips and the Index property must stay in this order.
    const QStringList directions = {QStringLiteral("Received"), QStringLiteral("Paid out"), QStringLiteral("Revaluation")};
    const QStringList directionTips = {
        QStringLiteral("This transaction represents money coming into this account - for example, rent received"),
        QStringLiteral("This transaction represents money spent - for example, repair costs"),
        QStringLiteral("This transaction is a revaluation")};
    auto* directionRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(directions[i], fraInputHolder);
        option->setObjectName(QStringLiteral("optDirection"));
        option->setProperty("Index", i);
        option->setToolTip(directionTips[i]);
        optDirection << option;
        directionRow->addWidget(option);
    }
    // Nobody can choose Revaluation by hand. Loading a valuation row still turns it on, because
    // setChecked works on a disabled button.
    optDirection[2]->setEnabled(false);
    qm::MakeOneTabStop({optDirection[0], optDirection[1], optDirection[2]});
    // A direction the user chooses is kept; until then a new entry follows its category.
    for (int i = 0; i < 2; ++i)
        connect(optDirection[i], &QRadioButton::clicked, this, [this] { m_directionChosen = true; });
    // Unlike activated, this signal also fires when code changes the index, so a category preset
    // by AddNewWithPreset sets the direction too. Index -1, an emptied box or the split text, is
    // ignored.
    connect(cmbInputCategory, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index >= 0)
            followCategoryDirection();
    });
    chkMonitoringOnly = new QCheckBox(QStringLiteral("Info"), fraInputHolder);
    chkMonitoringOnly->setObjectName(QStringLiteral("chkMonitoringOnly"));
    chkToBeConfirmed = new QCheckBox(QStringLiteral("Unconfirmed"), fraInputHolder);
    chkToBeConfirmed->setObjectName(QStringLiteral("chkToBeConfirmed"));
    chkFlagged = new QCheckBox(QStringLiteral("Flagged"), fraInputHolder);
    chkFlagged->setObjectName(QStringLiteral("chkFlagged"));

    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new vbuFlatTextButton(fraInputHolder);
        b->setObjectName(name);
        b->setButtonText(caption);
        b->setMinimumWidth(70);
        return b;
    };
    cmdEnter = button(QStringLiteral("cmdEnter"), QStringLiteral("Enter"));
    cmdUpdate = button(QStringLiteral("cmdUpdate"), QStringLiteral("Update"));
    cmdCancel = button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    cmdCancel->setCausesValidation(false);
    cmdSplit = button(QStringLiteral("cmdSplit"), QStringLiteral("Split..."));
    // The buttons are Tab stops after the inputs, in the order they stand: Split..., Enter (or Update), Cancel.
    for (vbuFlatTextButton* b : {cmdSplit, cmdEnter, cmdUpdate, cmdCancel})
        b->setFocusPolicy(Qt::TabFocus);
    // Each call places the second widget right after the first, so the chain has to be built from
    // front to back. Enter and Update both belong to it; Tab passes over whichever is hidden.
    QWidget::setTabOrder(chkFlagged, cmdSplit);
    QWidget::setTabOrder(cmdSplit, cmdEnter);
    QWidget::setTabOrder(cmdEnter, cmdUpdate);
    QWidget::setTabOrder(cmdUpdate, cmdCancel);
    QLabel* required = label(QStringLiteral("lblRequiredField"), QStringLiteral("* Required"));

    // Tool tips.
    cmbInputPaymentType->setToolTip(QStringLiteral("The payment method"));
    cmbInputProject->setToolTip(QStringLiteral("The project that this spending is assigned to"));
    lblProject->setToolTip(cmbInputProject->toolTip());
    chkMonitoringOnly->setToolTip(QStringLiteral("If you only want to make a note of a transaction, check this box. This transaction will "
                                                 "not count towards any account totals. Example - deposits received"));
    chkToBeConfirmed->setToolTip(QStringLiteral("This payment is expected to occur on the specified date, but is not confirmed. It will "
                                                "still, however, be included in account totals."));
    chkFlagged->setToolTip(QStringLiteral("Put a flag on this payment as a reminder"));
    txtNotes->setToolTip(QStringLiteral("Free text field to put notes in about this transaction. They are for your information only."));
    txtInputInvoice->setToolTip(QStringLiteral("Create an invoice number to reference received paperwork"));
    txtInputAmount->setToolTip(QStringLiteral("The total gross value of the transaction, including any tax"));
    lblAmount->setToolTip(txtInputAmount->toolTip());
    cmdSplit->setToolTipText(QStringLiteral("Make this transaction contain other transactions"));

    // Placement: payee, category and sub-category on the left, amounts and date in the middle, the rest right.
    grid->addWidget(lblPayee, 0, 0);
    grid->addWidget(cmbInputCounterparty, 0, 1);
    grid->addWidget(lblCategory, 1, 0);
    grid->addWidget(cmbInputCategory, 1, 1);
    grid->addWidget(lblSubcategory, 2, 0);
    grid->addWidget(cmbInputSubcategory, 2, 1);
    grid->addWidget(lblNotes, 3, 0);
    grid->addWidget(txtNotes, 3, 1);
    grid->addWidget(lblAmount, 0, 2);
    grid->addWidget(txtInputAmount, 0, 3);
    grid->addWidget(lblTax, 1, 2);
    auto* taxRow = new QHBoxLayout;
    taxRow->addWidget(txtInputTax, 1);
    taxRow->addWidget(cmdDropCalc);
    grid->addLayout(taxRow, 1, 3);
    grid->addWidget(lblDate, 2, 2);
    grid->addWidget(txtInputDate, 2, 3);
    grid->addWidget(lblInvoice, 3, 2);
    grid->addWidget(txtInputInvoice, 3, 3);
    grid->addWidget(lblPaidBy, 0, 4);
    grid->addWidget(cmbInputPaymentType, 0, 5);
    grid->addWidget(lblProject, 1, 4);
    grid->addWidget(cmbInputProject, 1, 5);
    grid->addWidget(lblDirection, 2, 4);
    grid->addLayout(directionRow, 2, 5);
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkMonitoringOnly);
    checks->addWidget(chkToBeConfirmed);
    checks->addWidget(chkFlagged);
    grid->addLayout(checks, 3, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(required);
    buttons->addStretch();
    buttons->addWidget(cmdSplit);
    buttons->addWidget(cmdEnter);
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 4, 0, 1, 6);
    // "[Not applicable]" marks where a valuation row hides a control.
    const std::pair<QWidget*, std::pair<int, int>> places[] = {{cmbInputCounterparty, {0, 1}},
                                                              {cmbInputCategory, {1, 1}},
                                                              {cmbInputSubcategory, {2, 1}},
                                                              {txtInputInvoice, {3, 3}},
                                                              {txtNotes, {3, 1}}};
    // Each mark shares the grid cell of the control it stands in for and is shown when that
    // control is hidden. The order of the places is relied on: setValuationLook addresses the mark
    // for the notes as number 4.
    for (const auto& place : places) {
        QLabel* na = label(QStringLiteral("lblNotApplicable"), QStringLiteral("[Not applicable]"));
        na->setProperty("Index", int(lblNotApplicable.size()));
        grid->addWidget(na, place.second.first, place.second.second);
        na->lower();
        na->hide();
        lblNotApplicable << na;
    }
    // Needs lblTax and cmdDropCalc, which were created above.
    applyTaxWording();

    connect(cmdEnter, &vbuFlatTextButton::Click, this, [this] { cmdEnter_Click(); });
    connect(cmdUpdate, &vbuFlatTextButton::Click, this, [this] { cmdUpdate_Click(); });
    cmdUpdate->hide(); // Enter until a row is loaded
    connect(cmdCancel, &vbuFlatTextButton::Click, this, [this] { cmdCancel_Click(); });
    connect(cmdSplit, &vbuFlatTextButton::Click, this, [this] { cmdSplit_Click(); });
    // "[None]" chosen in the project box means no project.
    connect(cmbInputProject, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (index == 0)
            cmbInputProject->setCurrentIndex(-1);
    });
    // The frame previews its keys.
    for (QWidget* w : fraInputHolder->findChildren<QWidget*>())
        w->installEventFilter(this);
    // findChildren returns the descendants without the holder itself, so the holder needs its own
    // filter. A control added to the frame after this point would not have its keys previewed.
    fraInputHolder->installEventFilter(this);
}

// Sets only texts and tool tips, so it can be called again after the localisation changes. Any
// value other than exactly "UK" gets the sales tax wording.
void frmUserTransactions::applyTaxWording()
{
    if (gDefaultLocalisation == QLatin1String("UK")) {
        lblTax->setText(QStringLiteral("VAT:"));
        lblTax->setToolTip(QStringLiteral("The amount of VAT on this transaction"));
        cmdDropCalc->setToolTip(QStringLiteral("Click to apply VAT at your default rate"));
    } else {
        lblTax->setText(QStringLiteral("Tax:"));
        lblTax->setToolTip(QStringLiteral("The amount of sales tax you were charged"));
        cmdDropCalc->setToolTip(QStringLiteral("Click to apply sales tax at your default rate"));
    }
}

// An income category chosen for a new entry makes it "Received", an expense "Paid out", unless the user has
// chosen the direction (a refund of an expense is received). A loaded row keeps the direction it was stored with.
void frmUserTransactions::followCategoryDirection()
{
    // Loading a row sets m_selectedTransactionID before it touches the category box, and that is
    // what keeps the stored direction from being overruled here. A split is left out because it
    // has no single category to follow.
    if (m_directionChosen || m_selectedTransactionID != 0 || !fraInputHolder->isEnabled() || !gDBAccess || categoryShowsSplit())
        return;
    const int categoryId = GetComboItemData(cmbInputCategory);
    // Without an id there is no category row to look up; the direction stays as it is.
    if (categoryId <= 0)
        return;
    QVariant type;
    // GetField reports success as 0. On failure the direction is left alone without a message, as
    // it is only a suggestion.
    if (gDBAccess->GetField(QStringLiteral("CategoryType"), type, QString(),
                            QStringLiteral("SELECT CategoryType FROM tblCategory WHERE CategoryID=?"), {categoryId}) != 0)
        return;
    // Types other than these two change nothing. setChecked does not emit clicked, so
    // m_directionChosen stays false and the next category picked can move the direction again.
    if (type.toInt() == kTypeReceived)
        optDirection[0]->setChecked(true);
    else if (type.toInt() == kTypePaid)
        optDirection[1]->setChecked(true);
}

// The type for a category created from the category box: 2 with Received on, otherwise 3, which
// includes Revaluation. AddNewWithPreset uses the same 2 for Received.
int frmUserTransactions::NewCategoryType() const
{
    return optDirection[0]->isChecked() ? 2 : 3;
}

// Compares the text, not an index or id, because cmdSplit_Click and the loading of a split put the
// words into the edit field with index -1. Whoever replaces that text, for instance by picking a
// category, turns the entry back into an ordinary one.
bool frmUserTransactions::categoryShowsSplit() const
{
    return cmbInputCategory->currentText() == kMultipleCategories;
}

// Swaps the controls that mean nothing for a valuation with their "[Not applicable]" marks, or
// back. Amount, tax and notes stay in view. Calling it with false also enables the date again.
void frmUserTransactions::setValuationLook(bool valuation)
{
    for (QWidget* w : std::initializer_list<QWidget*>{optDirection[0], optDirection[1], txtInputInvoice, cmbInputCategory,
                                                      cmbInputCounterparty, cmbInputSubcategory, chkMonitoringOnly,
                                                      chkToBeConfirmed, chkFlagged})
        w->setVisible(!valuation);
    // Shows or hides all five marks; the one for the notes is then taken back, which is why that
    // line has to follow the loop.
    for (QLabel* na : lblNotApplicable)
        na->setVisible(valuation);
    // Notes stay editable on a valuation; their mark stays hidden.
    lblNotApplicable[4]->hide();
    txtInputDate->setEnabled(!valuation);
    cmdSplit->setVisible(!valuation);
}

// Does nothing when the main window or its Transactions bar does not exist, so the frame can be
// cleared or loaded without them.
void frmUserTransactions::setReceiptLinkEnabled(bool enabled)
{
    auto* main = qm::shell::frmMain::instance();
    auto* bar = main ? main->NavBar(QStringLiteral("Transactions")) : nullptr;
    if (!bar)
        return;
    // The link is found by position, the sixth in the bar, hence the test for more than 5.
    // Inserting a link before it in the side bar means changing this index.
    if (bar->lblSideBarActions().size() > 5)
        qm::shell::SetLinkEnabled(bar->lblSideBarActions()[5], enabled ? 1 : 0);
    if (auto* picture = bar->findChild<QWidget*>(QStringLiteral("imgPrint")))
        picture->setVisible(enabled);
}

// Brings the frame to its resting state: emptied, disabled and covered by fraInputObscurer. Cancel
// ends here, while PrepForAdd starts here and then opens the frame again. The date is not touched.
void frmUserTransactions::InputFrameClear()
{
    for (QLineEdit* e : {txtInputAmount, txtInputTax, txtNotes, txtInputInvoice})
        e->clear();
    ForgetStoredCategory(cmbInputCategory);
    for (QComboBox* c : {cmbInputCounterparty, cmbInputCategory, cmbInputSubcategory, cmbInputPaymentType}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    for (QCheckBox* c : {chkMonitoringOnly, chkToBeConfirmed, chkFlagged})
        c->setChecked(false);
    // 0 means that no stored row is loaded. EnterKey, followCategoryDirection and cmdUpdate_Click
    // all decide by it.
    m_selectedTransactionID = 0;
    showEntryButtons(false);
    fraInputHolder->setEnabled(false);
    fraInputObscurer->setEnabled(true);
    fraInputObscurer->show();
    // The cover has to lie above the holder; PrepForAdd raises the holder, so showing the cover
    // alone might leave it underneath.
    fraInputObscurer->raise();
    setDeleteLinkEnabled(false);
    setReceiptLinkEnabled(false);
    setValuationLook(false);
    // A new entry starts as Paid out until its category or the user says otherwise.
    optDirection[1]->setChecked(true);
    // The flag is set by the clicked signal of the direction buttons, which setChecked does not
    // send, so the line above does not count as the user's choice.
    m_directionChosen = false;
    // A Dirty mark left standing would make the next LoadSplitItems return without reading the
    // parts of the row.
    if (frmSplit::loaded())
        frmSplit::instance()->Dirty = false;
}

// Opens the frame for a new entry. InputFrameClear comes first because it disables and covers the
// frame; doing it later would undo the steps below.
void frmUserTransactions::PrepForAdd()
{
    InputFrameClear();
    resetSplitEditor();
    fraInputObscurer->hide();
    fraInputHolder->setEnabled(true);
    fraInputHolder->show();
    fraInputHolder->raise();
    txtInputDate->setDate(qm::Clock::today());
    txtInputDate->setEnabled(true);
    // The number the save will make the counter.
    txtInputInvoice->setText(QString::number(gDefaultLastInvoiceNumber + 1));
    cmdSplit->show();
    // Must follow the enabling above, since a disabled widget cannot take the focus.
    cmbInputCounterparty->setFocus();
}

// Starts a new entry and fills in what the caller knows; nothing is stored until Enter. Ids of 0
// or less and empty notes leave their fields blank.
void frmUserTransactions::AddNewWithPreset(int Payee, int Category, int SubCategory, double Amount, double VAT, const QString& Notes,
                                           int Direction)
{
    PrepForAdd();
    if (Payee > 0)
        cmbInputCounterparty->setCurrentIndex(FindComboItemData(cmbInputCounterparty, Payee));
    if (Category > 0)
        cmbInputCategory->setCurrentIndex(FindComboItemData(cmbInputCategory, Category));
    if (SubCategory > 0)
        cmbInputSubcategory->setCurrentIndex(FindComboItemData(cmbInputSubcategory, SubCategory));
    if (Amount != 0 && VAT != 0) {
        txtInputAmount->setText(PlainNumberText(Amount));
        txtInputTax->setText(PlainNumberText(VAT));
    }
    if (!Notes.isEmpty())
        txtNotes->setText(Notes);
    // Set after the category, so the caller's direction wins over the one followCategoryDirection
    // has just derived. 2 is Received, any other value Paid out. It does not count as chosen by
    // the user, so picking another category can still change it.
    if (Direction == 2)
        optDirection[0]->setChecked(true);
    else
        optDirection[1]->setChecked(true);
}

// Finds the first row whose category contains SearchStr, ignoring case. Without SelectIt the
// result is the row plus one, so that 0 can mean "not found": a match in row 4 returns 5. With
// SelectIt the row is loaded into the frame and the result is 0 whether or not there was a match.
int frmUserTransactions::FindItem(const QString& SearchStr, bool SelectIt)
{
    TransactionListModel* model = m_register.model();
    for (int r = 0; r < model->transactionCount(); ++r) {
        const QString category = model->data(model->index(r, TransactionListModel::ColCategory)).toString();
        if (!category.contains(SearchStr, Qt::CaseInsensitive))
            continue;
        if (!SelectIt)
            return r + 1;
        flxTransactionGrid->setCurrentIndex(model->index(r, 1));
        flxTransactionGrid_Click(r);
        return 0;
    }
    return 0;
}

void frmUserTransactions::SelectGridRow(int row)
{
    flxTransactionGrid_Click(row);
}

// Loads the clicked row into the frame and switches it to Update. The frame is opened and the id
// set first, then the record is read, then the boxes, the valuation look and the split editor
// follow from it.
void frmUserTransactions::flxTransactionGrid_Click(int row)
{
    const int id = m_register.model()->transactionId(row);
    // Rows that carry no transaction id leave the frame as it is.
    if (id < 1)
        return;
    flxTransactionGrid->selectRow(row);
    fraInputHolder->setEnabled(true);
    fraInputObscurer->hide();
    // Set before any box is filled: with a non-zero id, followCategoryDirection ignores the
    // category change further down.
    m_selectedTransactionID = id;
    showEntryButtons(true);
    cmdUpdate->setFocus();
    clsADOAccess* db = gDBAccess;
    if (!db || db->RunCommand(QStringLiteral("SELECT * FROM tblTransactions WHERE TransactionID=?"), {id}) != 0
        || db->RecordSet()->Eof()) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in grid item select in form ") + kFormName, -1, true);
        return;
    }
    clsRecordset* rs = db->RecordSet();
    // Reads a column and yields an empty value if the recordset raises an error for it, for
    // example because the column does not exist. That becomes 0 or an empty text below, so the
    // rest of the row still loads.
    auto field = [rs](const char* name) {
        try {
            return rs->Fields(QLatin1String(name));
        } catch (const qm::QmError&) {
            return QVariant();
        }
    };
    txtInputAmount->setText(PlainNumberText(field("Amount").toDouble()));
    const double vat = field("VAT").toDouble();
    // A tax of 0 is shown as an empty box, not as a figure.
    txtInputTax->setText(vat == 0 ? QString() : PlainNumberText(vat));
    txtNotes->setText(field("Notes").toString());
    // Files written by earlier versions hold references with a trailing blank; the frame shows them without,
    // so an Update stores the reference alone.
    QString invoice = field("Invoice").toString();
    while (invoice.endsWith(QLatin1Char(' ')))
        invoice.chop(1);
    txtInputInvoice->setText(invoice);
    cmbInputPaymentType->setEditText(field("PaymentType").toString());
    const QDate date = qm::oleDateToDate(field("TransactionDate").toDouble());
    // A stored date that cannot be converted shows as today, and an Update would then store today.
    txtInputDate->setDate(date.isValid() ? date : qm::Clock::today());
    chkMonitoringOnly->setChecked(field("InformationOnly").toInt() != 0);
    chkToBeConfirmed->setChecked(field("UnConfirmed").toInt() != 0);
    chkFlagged->setChecked(field("Flagged").toInt() != 0);
    const int project = field("ProjectID").toInt();
    // The reverse of the store, which writes 0 for no project: 0 or less selects nothing.
    cmbInputProject->setCurrentIndex(project > 0 ? FindComboItemData(cmbInputProject, project) : -1);

    // These four are copied out before the boxes change and before LoadSplitItems runs its own
    // query on the same database object, so nothing below depends on the recordset still holding
    // this row.
    const int type = field("Type").toInt();
    const int counterparty = field("CounterpartyID").toInt();
    const int category = field("CategoryID").toInt();
    const int subcategory = field("SubcategoryID").toInt();
    if (type == kTypeReceived)
        optDirection[0]->setChecked(true);
    else if (type == kTypeValuation)
        optDirection[2]->setChecked(true);
    else
        optDirection[1]->setChecked(true); // paid out, and a capital cost
    setValuationLook(type == kTypeValuation);

    cmbInputCounterparty->setCurrentIndex(FindComboItemData(cmbInputCounterparty, counterparty));
    // -2 is what WriteTransactionFields stores for a split parent; it is a mark, not a category
    // id. The index is reset first because setCurrentIndex(-1) empties the edit field and would
    // wipe the text.
    if (category == -2) {
        cmbInputCategory->setCurrentIndex(-1);
        cmbInputCategory->setEditText(kMultipleCategories);
    } else {
        SelectStoredCategory(db, cmbInputCategory, category);
    }
    cmbInputSubcategory->setCurrentIndex(FindComboItemData(cmbInputSubcategory, subcategory));
    // A split parent's parts go into the editor, ready for the Split button.
    resetSplitEditor();
    // Relies on the reset above: LoadSplitItems refuses to work while the editor is Dirty, and the
    // parts of the row loaded before would stay.
    LoadSplitItems(id);
    setDeleteLinkEnabled(true);
    // Only money received can have a receipt.
    setReceiptLinkEnabled(type == kTypeReceived);
}

// Replaces the tax with the part contained in the gross amount: 120 at a rate of 0.2 gives 20. A
// rate of exactly 0 means not configured and brings up the hint; a negative rate does nothing.
void frmUserTransactions::cmdDropCalc_Click()
{
    const double rate = gDefaultVATRate;
    if (rate > 0) {
        txtInputTax->setText(PlainNumberText(VatOfGross(StrToDbl(txtInputAmount->text()), rate)));
    } else if (rate == 0) {
        showMessage(QStringLiteral("Tax rate not set!"), QStringLiteral("You need to configure the default tax rate before you can use "
                                                                        "this function. Set tax rates from the View->Options window."));
    }
}

void frmUserTransactions::cmdCancel_Click()
{
    // Drops the editor together with any parts entered, so they cannot turn up in the next entry.
    frmSplit::Unload();
    m_selectedTransactionID = 0;
    InputFrameClear();
}

// Stores the frame as a new row (id 0) or over row id, together with its split parts, and returns
// the row's id. Any failure is raised as a QmError, which both callers catch and report. For a
// split the caller must have checked that the editor holds parts, because the stored ones are
// deleted and rewritten from there.
int frmUserTransactions::WriteTransactionFields(int id)
{
    syncDb();
    clsADOAccess* db = gDBAccess;
    // Declared before the transaction guard and so destroyed after it: refreshing stays blocked
    // until the transaction has ended, whichever way that happens.
    InhibitScope inhibit(this);
    qm::TransactionGuard transaction(db, kFormName);

    // A typed payee that is in no list becomes a contact first.
    clsError payeeError;
    // Noted before the contact is added, since that call works on the same box. A typed name that
    // still has no list entry afterwards stops the store; an empty payee is let through at this
    // point.
    const bool typedPayee = !cmbInputCounterparty->currentText().trimmed().isEmpty();
    qm::shell::AddContactFromCombo(*db, cmbInputCounterparty, QString(), &payeeError);
    if (payeeError.Number() != 0 || (typedPayee && cmbInputCounterparty->currentIndex() < 0))
        qm::RaiseError(payeeError.Number() ? payeeError.Number() : 3021,
                       QStringLiteral("The payee could not be added as a contact."), kFormName);

    // 0 or less means that all accounts are listed. cmdEnter_Click refuses that case for a new
    // entry; an existing row falls back to its own account below.
    int accountId = m_displayedAccountID;
    bool wasSplit = false;
    if (id == 0) {
        // The query matches no row; it is run to get a recordset with the table's columns, on
        // which AddNew can work.
        if (db->RunCommand(QStringLiteral("SELECT * FROM tblTransactions WHERE TransactionID=0")) != 0)
            qm::RaiseError(102, QStringLiteral("The transactions could not be opened."), kFormName);
        db->RecordSet()->AddNew();
    } else {
        if (db->RunCommand(QStringLiteral("SELECT * FROM tblTransactions WHERE TransactionID=?"), {id}) != 0 || db->RecordSet()->Eof())
            qm::RaiseError(3021, QStringLiteral("The transaction could not be read."), kFormName);
        // With every account listed the row keeps its own account.
        if (accountId <= 0)
            accountId = db->RecordSet()->Fields(QStringLiteral("AccountID")).toInt();
        // SpID holds the split relation: -1 on a parent, 0 on an ordinary row, the parent's id on
        // a part. It has to be read here, because the new value is written over it further down.
        wasSplit = db->RecordSet()->Fields(QStringLiteral("SpID")).toInt() == -1;
    }
    const bool split = categoryShowsSplit();
    // Turns a refused field into an error, so a row with one value missing does not reach the
    // commit.
    auto set = [db](const char* name, const QVariant& value) {
        if (db->SetField(QLatin1String(name), value) != 0)
            qm::RaiseError(102, QStringLiteral("The field %1 could not be stored.").arg(QLatin1String(name)), kFormName);
    };
    set("Amount", StrToDbl(txtInputAmount->text()));
    set("VAT", StrToDbl(txtInputTax->text()));
    set("TransactionDate", QDateTime(txtInputDate->date(), QTime(0, 0)));
    set("Notes", txtNotes->text());
    set("Invoice", txtInputInvoice->text());
    set("CounterpartyID", GetComboItemData(cmbInputCounterparty));
    set("CategoryID", split && cmbInputCategory->currentIndex() < 0 ? -2 : GetComboItemData(cmbInputCategory));
    set("SubcategoryID", GetComboItemData(cmbInputSubcategory));
    set("InformationOnly", chkMonitoringOnly->isChecked() ? 1 : 0);
    set("UnConfirmed", chkToBeConfirmed->isChecked() ? 1 : 0);
    set("Flagged", chkFlagged->isChecked() ? 1 : 0);
    // With the split text in the box the index is -1, so a split gets its type from the direction
    // buttons alone.
    const int type = EntryTypeFor(cmbInputCategory->currentIndex() >= 0, GetComboItemData(cmbInputCategory), cmbInputCategory->currentText(),
                                  optDirection[0]->isChecked(), optDirection[1]->isChecked());
    // -1 leaves the stored Type standing, so updating a valuation does not turn it into a payment.
    if (type > 0)
        set("Type", type);
    set("AccountID", accountId);
    set("PaymentType", cmbInputPaymentType->currentText());
    // No project is stored as 0.
    set("ProjectID", std::max(0, GetComboItemData(cmbInputProject)));
    set("SpID", split ? -1 : 0);
    db->RecordSet()->Update();
    // Read after Update, because a new row has no id before it is written. The parts need this id
    // as their SpID.
    const int stored = db->RecordSet()->Fields(QStringLiteral("TransactionID")).toInt();
    // A split's parts are replaced as a whole on every store; a split made ordinary keeps no parts, so no
    // category total counts its amount twice.
    if (id != 0 && (split || wasSplit)) {
        // Takes only the parts, whose SpID is the parent's id; the parent itself carries -1 or 0.
        // Nothing is lost if a later step fails, provided the guard ends without its commit.
        if (db->RunCommand(QStringLiteral("DELETE FROM tblTransactions WHERE SpID=?"), {stored}) != 0)
            qm::RaiseError(102, QStringLiteral("The parts of the split could not be replaced."), kFormName);
    }
    if (split)
        SaveSplitItems(stored);

    // Runs before the commit, so an error raised here also keeps the row from being committed.
    m_services.UpdateHostCurrentValue(accountId);
    transaction.commit(QStringLiteral("The transaction could not be stored."));
    return stored;
}

// Brings the register up to date after a store and tells the other pages. The account passed in is
// not used. The stale mark is cleared last, so one set during the reload or the notice does not
// survive.
void frmUserTransactions::afterWrite(int)
{
    if (IsStale()) {
        Form_Activate();
    } else {
        RefreshData(QStringLiteral("TransactionDate"), true);
    }
    notify(QStringLiteral("TRAN"));
    setStale(false);
}

// Stores the frame as a new row. All checks come before the write, and after a refusal or a failed
// store the frame keeps its contents, so the user can correct them and press Enter again.
void frmUserTransactions::cmdEnter_Click()
{
    if (!fraInputHolder->isEnabled())
        return;
    if (!CheckSplitTotal())
        return;
    // Not covered by CheckSplitTotal: a split with an amount of 0 and no parts has matching totals
    // and would pass there.
    if (categoryShowsSplit() && splitPartCount() == 0) {
        showMessage(kNotCompleted, kSplitMessage);
        return;
    }
    // A new row has no account of its own to fall back on, unlike an updated one, so one must be
    // displayed.
    if (m_displayedAccountID <= 0) {
        showMessage(kNotCompleted, QStringLiteral("Please choose the account for this transaction first."));
        return;
    }
    try {
        WriteTransactionFields(0);
    } catch (const qm::QmError&) {
        qm::shell::ReportError(QStringLiteral("Failed in enter function in form ") + kFormName, -1, true);
        return;
    }
    afterWrite(m_displayedAccountID);
    syncDb();
    // Reached only after a successful store, so a refused entry uses up no number. It has to
    // precede PrepForAdd, which shows the last number plus one as the next reference.
    m_services.AllocateNextInvoiceNumber(false);
    // The frame stays open for a further entry, empty but for its date and the next reference, so a second
    // Enter never stores the same amount again.
    const QDate date = txtInputDate->date();
    PrepForAdd();
    // PrepForAdd has set today; the date of the entry just stored is put back, which helps when
    // entering several of one day.
    txtInputDate->setDate(date);
}

void frmUserTransactions::cmdUpdate_Click()
{
    // Without this test an id of 0 would reach WriteTransactionFields and add a new row instead of
    // changing one.
    if (m_selectedTransactionID == 0) {
        showMessage(kNotCompleted, QStringLiteral("Select the transaction to update."));
        return;
    }
    if (categoryShowsSplit() && splitPartCount() == 0) {
        showMessage(kNotCompleted, kSplitMessage);
        return;
    }
    if (!CheckSplitTotal())
        return;
    try {
        WriteTransactionFields(m_selectedTransactionID);
    } catch (const qm::QmError&) {
        qm::shell::ReportError(QStringLiteral("Failed in update function in form ") + kFormName, -1, true);
        return;
    }
    afterWrite(m_displayedAccountID);
    m_selectedTransactionID = 0;
    showEntryButtons(false);
    setDeleteLinkEnabled(false);
}

void frmUserTransactions::showEntryButtons(bool editing)
{
    // Enter for a new entry, Update for a loaded row, in one place.
    cmdEnter->setVisible(!editing);
    cmdUpdate->setVisible(editing);
}

// The Enter key does what the visible button would do: it decides by m_selectedTransactionID, in
// step with showEntryButtons. A disabled frame ignores the key.
void frmUserTransactions::EnterKey()
{
    if (!fraInputHolder->isEnabled())
        return;
    // The focused box is checked first, so a typed new category is asked about before the save.
    if (!qm::FinishFocusedCheck(fraInputHolder))
        return;
    if (m_selectedTransactionID != 0)
        cmdUpdate_Click();
    else
        cmdEnter_Click();
}

} // namespace qm::transactions

// ---- Split transactions ---------------------------------------------------------------------------------

namespace qm::transactions {

// With no editor loaded there are no parts. Both store buttons use this to refuse a split without
// details.
int frmUserTransactions::splitPartCount() const
{
    return frmSplit::loaded() ? frmSplit::instance()->GetNumSplitItems() : 0;
}

// Empties an editor that is already loaded and otherwise does nothing. Dirty is cleared last, so
// whatever the emptying does to the mark, the editor ends up unchanged and ready for
// LoadSplitItems.
void frmUserTransactions::resetSplitEditor()
{
    if (!frmSplit::loaded())
        return;
    frmSplit* editor = frmSplit::instance();
    editor->ClearTCollection();
    editor->Clear();
    editor->Dirty = false;
}

// Marks the entry as a split by putting the split text in the category box, then opens the editor.
// The category chosen before is given up here and is not put back when the editor returns.
void frmUserTransactions::cmdSplit_Click()
{
    {
        // Keeps the handlers of the category box from reacting to the change of index. The inner
        // braces end the block before the editor is shown, so the box works normally again by
        // then.
        const QSignalBlocker block(cmbInputCategory);
        cmbInputCategory->setCurrentIndex(-1);
        cmbInputCategory->setEditText(kMultipleCategories);
    }
    // True only for the duration of Display; reset right after it.
    SplitEditorOpen = true;
    frmSplit* editor = frmSplit::instance();
    editor->CurrencyID = DisplayedCurrency();
    // With parts already present the editor opens on its list, without the input fields.
    if (editor->GetNumSplitItems() > 0)
        editor->setInputShown(false);
    editor->Display();
    SplitEditorOpen = false;
}

// Despite its name this is the check for every store: the fields of the frame are validated first,
// also for an ordinary entry, and only a split then has its total compared. False means the store
// must stop.
bool frmUserTransactions::CheckSplitTotal()
{
    QString failed;
    if (ValidateForm(this, false, failed, fraInputHolder) != 0)
        return false;
    // With no editor the total is 0, so a split with any other amount is refused.
    const double total = frmSplit::loaded() ? frmSplit::instance()->CalcSplitTotal() : 0.0;
    // Compared through SameMoney and not with ==, since sums of doubles are inexact: 0.1 + 0.2 is
    // not equal to 0.3.
    if (categoryShowsSplit() && !SameMoney(StrToDbl(txtInputAmount->text()), total)) {
        showMessage(QStringLiteral("Total amount does not match splits"),
                    QStringLiteral("The total amount you entered does not match the total of splits.")
                        + QStringLiteral(" Either adjust the splits so that they add up to the total amount or change the total amount."));
        return false;
    }
    return true;
}

// Writes the editor's parts as rows below the stored parent. It runs inside the transaction of
// WriteTransactionFields, after the old parts were deleted, so it only adds.
void frmUserTransactions::SaveSplitItems(int TransactionID)
{
    clsADOAccess* db = gDBAccess;
    if (db->RunCommand(QStringLiteral("SELECT TransactionDate, AccountID FROM tblTransactions WHERE TransactionID=?"), {TransactionID}) != 0
        || db->RecordSet()->Eof())
        qm::RaiseError(3021, QStringLiteral("The split transaction could not be read."), kFormName);
    // Read back from the parent's row, so every part carries exactly the date that was stored. The
    // account follows the same rule as the parent: the displayed one, or the row's own when all
    // accounts are listed.
    const double date = db->RecordSet()->Fields(QStringLiteral("TransactionDate")).toDouble();
    const int accountId = m_displayedAccountID > 0 ? m_displayedAccountID : db->RecordSet()->Fields(QStringLiteral("AccountID")).toInt();
    if (!frmSplit::loaded())
        return;
    for (clsTransaction& part : frmSplit::instance()->SplitCol()) {
        // part is a reference, so this overwrites any date the part had before.
        part.TransactionDate = qm::fromOleDate(date);
        // AddSplitItem reports failure as 0 instead of raising; turning it into an error here
        // keeps a split with a missing part from being committed.
        if (AddSplitItem(part, TransactionID, accountId) == 0)
            qm::RaiseError(102, QStringLiteral("A part of the split transaction could not be stored."), kFormName);
    }
}

// Adds one part as a row of its own, tied to its parent by SpID. Names and values are paired by
// position, so a new column must go into both lists at the same place. The type comes from the
// sign-bearing amount of the part, not from the parent's direction buttons.
int frmUserTransactions::AddSplitItem(clsTransaction& Part, int TransactionID, int AccountID)
{
    const QVariant date = Part.TransactionDate.isValid() ? QVariant(qm::toOleDate(Part.TransactionDate)) : QVariant(0.0);
    try {
        return gDBAccess->AddRecord({QStringLiteral("CategoryID"), QStringLiteral("SubcategoryID"), QStringLiteral("Notes"),
                                     QStringLiteral("Amount"), QStringLiteral("VAT"), QStringLiteral("Type"), QStringLiteral("SpID"),
                                     QStringLiteral("AccountID"), QStringLiteral("TransactionDate")},
                                    {Part.CategoryID, Part.SubcategoryID, Part.Notes.trimmed(), Part.Amount, Part.VAT,
                                     SplitDirection(Part.Amount), TransactionID, AccountID, date},
                                    QStringLiteral("tblTransactions"), QStringLiteral("TransactionID"));
    } catch (const qm::QmError&) {
        return 0;
    }
}

// Fills the editor with the stored parts of a row and returns their number, or 0 if nothing was
// loaded.
int frmUserTransactions::LoadSplitItems(int TransactionID)
{
    frmSplit* editor = frmSplit::instance();
    // Unsaved changes in the editor are not overwritten. A caller that wants the stored parts
    // regardless calls resetSplitEditor first.
    if (editor->Dirty)
        return 0;
    editor->ClearTCollection();
    editor->Clear();
    // Ordinary rows are stored with SpID 0, so the query below would load every one of them as a
    // part.
    if (TransactionID == 0)
        return 0;
    clsADOAccess* db = gDBAccess;
    if (!db || db->RunCommand(QStringLiteral("SELECT * FROM tblTransactions WHERE SpID=?"), {TransactionID}) != 0)
        return 0;
    clsRecordset* rs = db->RecordSet();
    int tag = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        clsTransaction part;
        part.Amount = rs->Fields(QStringLiteral("Amount")).toDouble();
        part.CategoryID = rs->Fields(QStringLiteral("CategoryID")).toInt();
        part.SubcategoryID = rs->Fields(QStringLiteral("SubcategoryID")).toInt();
        part.Notes = rs->Fields(QStringLiteral("Notes")).toString();
        part.VAT = rs->Fields(QStringLiteral("VAT")).toDouble();
        // The id the part has now. A store deletes the parts and adds them again without passing
        // this value on, so do not keep it as a lasting reference.
        part.TransactionID = rs->Fields(QStringLiteral("TransactionID"));
        part.Direction = SplitDirection(part.Amount);
        // Numbers the parts 1, 2, 3 in the order they are read, independent of their database ids.
        part.TagID = ++tag;
        editor->AddItem(part);
    }
    return rs->RecordCount();
}

} // namespace qm::transactions
