// The "Loans" section page (see frmuserloans.h).
#include "frmuserloans.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "controls/datepicker.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "convert/conversions.h"
#include "db/lookups.h"
#include "dialogs/entrykeys.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "lists/controlroutines.h"
#include "lists/currentrow.h"
#include "lists/listroutines.h"
#include "mainwindow/frmmain.h"
#include "oledate.h"
#include "printing/cprintlistview.h"
#include "printing/printablelist.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "support/modqmspecific.h"
#include "validation/validateform.h"
#include "visual.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace qm::loans {

using qm::shell::frmMain;
using qm::shell::MakeInputCombo;

namespace {

// Used both as the page's object name and at the end of the error texts reported below, so a
// report names the page it came from.
const QString kPageName = QStringLiteral("frmUserLoans");
const QString kSection = QStringLiteral("Loans");
// This text is an entry of the property filter (with data 0) and also what the filter box shows
// while nothing is chosen. The filter code recognises it by comparing text, so both places must
// use this constant.
const QString kShowAll = QStringLiteral("[Show all items]");
constexpr int kInputTabs = 3;
// Shares of the list's width by column position. They add up to 1: 0 + 0.2 + 8 × 0.1. A new list
// column needs a share here, taken from the others.
const double kColumnFractions[] = {0, 0.2, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1};
// Background colours of the association's item box: grey while there is no association to choose
// an item for, white once its list is filled.
constexpr long kGreyBack = 0xE0E0E0;
constexpr long kWhiteBack = 0xFFFFFF;

// A term no loan can have (none, below a month, or beyond the longest) is refused before anything is stored;
// the box keeps the text with the focus, to be put right.
bool refuseTermOutOfRange(QLineEdit* term)
{
    // The result means "refused": true tells the caller to stop, false lets it go on. The message
    // text comes from the same module as the range check, so the two are changed together there.
    if (qm::loans::LoanTermInRange(qm::LeadingNumber(term->text())))
        return false;
    qm::MessageOK(QStringLiteral("Invalid value entered"), qm::loans::LoanTermRangeMessage());
    SelectAllText(term);
    return true;
}

// The tag is kept as a dynamic property named "Tag", not as a typed member. Among the boxes built
// here, tags that begin with # belong to those whose caption carries an asterisk, such as the loan
// name; a new required box should follow that pattern.
QLineEdit* lineEdit(QWidget* parent, const QString& name, const QString& tag, int maxLength, const QString& tip = QString())
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    if (!tag.isEmpty())
        e->setProperty("Tag", tag);
    if (!tip.isEmpty())
        e->setToolTip(tip);
    return e;
}

QCheckBox* tick(QWidget* parent, const QString& name, const QString& caption, const QString& tip = QString())
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    if (!tip.isEmpty())
        c->setToolTip(tip);
    return c;
}

QLabel* caption(QWidget* parent, const QString& text, const QString& name = QString())
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// An index below 0 sets no "Index" property at all, which differs from a property holding -1 for
// code that tests whether it exists.
vbuFlatTextButton* flatButton(QWidget* parent, const QString& name, const QString& text, int index = -1)
{
    auto* b = new vbuFlatTextButton(parent);
    b->setObjectName(name);
    if (index >= 0)
        b->setProperty("Index", index);
    b->setButtonText(text);
    b->setFixedSize(80, 24);
    return b;
}

// A box with a unit after it ("%", "months").
QWidget* withUnit(QWidget* parent, QWidget* box, const QString& unit)
{
    // The box changes parent: it leaves the tab and lives in this small wrapper, and the wrapper
    // is what the caller must put in its grid. The member pointer to the box stays valid, and
    // recursive child searches still find it.
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    box->setParent(w);
    l->addWidget(box, 1);
    l->addWidget(new QLabel(unit, w));
    return w;
}

// Selects by the stored value, not by position. The lists are sorted by their display text, so a
// position would point to another entry as soon as the lookup rows change.
void selectItemData(QComboBox* c, int itemData)
{
    c->setCurrentIndex(FindComboItemData(c, itemData));
}

// Null when there is no main window, so callers must test the result before using it.
qm::shell::SectionPage* page(const QString& key)
{
    frmMain* main = frmMain::instance();
    return main ? main->UserForm(key) : nullptr;
}

// Fifteen significant digits keep large amounts out of exponent form: with the default of six,
// 1234567 would read 1.23457e+06. The result has a point as decimal sign and no digit grouping,
// whatever the locale.
QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

frmUserLoans::frmUserLoans(QWidget* parent)
    : SectionPage(kSection, parent)
{
    setObjectName(kPageName);
    // The order matters: buildPage creates the controls that the following lines fill. A QmError
    // is reported and not passed on, so the page object still comes into being when the data
    // cannot be read.
    try {
        buildPage();
        m_startDate->setDate(qm::Clock::today());
        RefreshDropdowns();
        // No loans are read here. The stale mark makes the first Form_Activate load the list, so
        // creating the page costs no loan query.
        setStale(true);
        SetInputCovered(true);
        m_tabs->setEnabled(false);
        SetDeleteLinkEnabled(false);
    } catch (const qm::QmError&) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in load in form ") + kPageName, -1, true);
    }
    // The page sees keys before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// ---------------------------------------------------------------------------------------------------------
// Building the page

void frmUserLoans::buildPage()
{
    // In a window too narrow or low for the page it scrolls; its inputs keep their width and height.
    auto* root = new QVBoxLayout(qm::shell::MakeScrollingBody(this));
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);

    auto* top = qm::shell::MakePageHeading(this, QStringLiteral("Loans"),
                                           QStringLiteral("Enter information about any loans. Each loan may be associated "
                                                          "with a property, asset or portfolio."));

    auto* filter = new QFrame(this);
    filter->setObjectName(QStringLiteral("fraDateFilter"));
    filter->setFrameShape(QFrame::StyledPanel);
    filter->setToolTip(QStringLiteral("Filters"));
    auto* fg = new QGridLayout(filter);
    fg->setContentsMargins(4, 2, 4, 2);
    fg->addWidget(caption(filter, QStringLiteral("Filters")), 0, 0, 1, 3);
    fg->addWidget(caption(filter, QStringLiteral("Property")), 1, 0);
    m_filterProperty = MakeInputCombo(filter, QStringLiteral("cmbFilterProperty"), true);
    m_filterProperty->setMinimumWidth(160);
    fg->addWidget(m_filterProperty, 1, 1);
    m_autoUpdate = tick(filter, QStringLiteral("chkAutoUpdate"), QStringLiteral("(Auto)"),
                        QStringLiteral("Check to automatically refresh the grid when you make filter changes"));
    m_autoUpdate->setChecked(true);
    fg->addWidget(m_autoUpdate, 1, 2);
    auto* refresh = new vbuTransTextBox(filter);
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    refresh->setCaption(QStringLiteral("Refresh"));
    fg->addWidget(refresh, 2, 2);
    // activated and textEdited come from the user only. When RefreshDropdowns refills or resets
    // this box in code, neither is emitted, so a refill does not start a reload of its own.
    connect(m_filterProperty, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbFilterProperty_Click(); });
    connect(m_filterProperty->lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { cmbFilterProperty_Click(); });
    // Works whether or not (Auto) is ticked; with it unticked, this is how a changed filter
    // reaches the list.
    connect(refresh, &vbuTransTextBox::Click, this, [this] { RefreshData(QString(), false, false); });
    top->addWidget(filter, 0, Qt::AlignTop);
    root->addLayout(top);

    m_model = new LoanListModel(this);
    // The model gets its money texts through this callback. With an exchange rate object the
    // amount is written in the loan's own currency; without one the system locale's currency
    // format is used and the loan's currency number is ignored.
    m_model->setFormatter([](double amount, int currency) {
        if (auto* rates = qobject_cast<clsExchangeRates*>(gExRate)) {
            try {
                return rates->FormatInCurrency(amount, currency);
            } catch (const qm::QmError&) {
                return QString(); // a currency the table lacks leaves the cell empty
            }
        }
        return QLocale().toCurrencyString(amount);
    });
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    // Sorting goes by the values the model supplies under its own role rather than by the texts
    // shown, since as text "1,000" would come before "9".
    m_proxy->setSortRole(LoanListModel::SortRole);
    // The proxy does not re-sort by itself when rows change. RefreshData and SortLoans therefore
    // call sort explicitly, and any new code that changes rows has to do the same.
    m_proxy->setDynamicSortFilter(false);
    m_list = qm::shell::MakePageList(this, QStringLiteral("lstLoans"), m_proxy, QStringLiteral("mnuLoanGrid"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // A stretched last section would take up the leftover width and upset the shares in
    // kColumnFractions.
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnHidden(0, false);
    // The row chosen by a click or by keys is the loan shown.
    LoadCurrentRow(m_list, [this](const QModelIndex& index) { lstLoans_ItemClick(index.row()); });
    connect(m_list, &QTreeView::doubleClicked, this, [this](const QModelIndex&) { lstLoans_DblClick(); });
    // A header click is passed on as a column key, so it takes the same path as a caller that
    // sorts by key. A section without a key gives an empty string, which SortLoans takes as
    // "remove the sorting".
    connect(m_list->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { SortLoans(LoanListModel::ColumnKeys().value(section)); });
    root->addWidget(m_list, 1);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabInputSelection"));
    // The numbers given to makeInputTab match the tab positions. visibleTab reads the position
    // back and the key handler passes it to the commands, so tabs and numbers must be moved
    // together.
    m_tabs->addTab(makeInputTab(0, buildBasicTab()), QStringLiteral("Basic Details *"));
    m_tabs->addTab(makeInputTab(1, buildRepaymentTab()), QStringLiteral("Repayment *"));
    m_tabs->addTab(makeInputTab(2, buildOtherTab()), QStringLiteral("Other"));
    root->addWidget(m_tabs);
    qm::shell::HoldToNeededHeight(m_tabs);
    // The input lists are filled after the page is built: each keeps room for its longest item whenever its items
    // change, so the chosen lender or holding shows whole (the page scrolls sideways when it must).
    for (QComboBox* box : m_tabs->findChildren<QComboBox*>()) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        const auto hold = [box] { box->setMinimumWidth(box->sizeHint().width()); };
        // The box is also the context object of these connections, so they end with it and the
        // captured pointer is not used after the box is gone.
        connect(box->model(), &QAbstractItemModel::rowsInserted, box, hold);
        connect(box->model(), &QAbstractItemModel::rowsRemoved, box, hold);
        connect(box->model(), &QAbstractItemModel::modelReset, box, hold);
    }
}

// Wraps one group of inputs in the frame the tabs share: a holder with the inputs and the Enter,
// Update and Cancel buttons, and a cover over it. The inputs arrive without a parent and are owned
// by the holder from here on.
QWidget* frmUserLoans::makeInputTab(int index, QWidget* inputs)
{
    auto* tab = new QWidget;
    QFrame* holder = AddInputHolder(tab, index);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(4, 4, 4, 4);
    inputs->setParent(holder);
    layout->addWidget(inputs, 1);
    auto* buttons = new QHBoxLayout;
    // The first two tabs have captions marked with an asterisk; the third has none, so it gets no
    // legend.
    if (index < 2) {
        auto* required = caption(holder, QStringLiteral("*Required"), QStringLiteral("lblRequiredField"));
        required->setProperty("Index", index);
        buttons->addWidget(required);
    }
    buttons->addStretch(1);
    // Each tab has its own set of buttons, but all of them lead to the same three commands. A
    // command saves the whole loan across the tabs and ignores the index it receives.
    AddInputButtons(holder, buttons, index, [this, index] { cmdEnter_Click(index); }, [this, index] { cmdUpdate_Click(index); },
                    [this, index] { cmdCancel_Click(index); });
    layout->addLayout(buttons);
    // The cover shares the tab's one cell with the holder; the tab asks for the holder's full height, so in a
    // small window the list gives way, never the inputs.
    AddInputCover(holder, index);
    tab->setMinimumHeight(holder->sizeHint().height());
    return tab;
}

QWidget* frmUserLoans::buildBasicTab()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    m_displayName = lineEdit(w, QStringLiteral("txtDisplayName"), QStringLiteral("#TEXTINPUT"), 50,
                             QStringLiteral("Give this loan a recognisable name"));
    // Editable, unlike the other choices on this tab: a name that is not in the list may be typed,
    // and WriteLoanRecord turns it into a contact on saving.
    m_lender = MakeInputCombo(w, QStringLiteral("cmbInputLender"), true);
    m_lender->setProperty("Tag", QStringLiteral("TEXTINPUT"));
    AttachAutoComplete(m_lender);
    m_associationType = MakeInputCombo(w, QStringLiteral("cmbInputAssociationType"), false);
    // The position in this list is the association's number. ReadInput stores it, loadLoan sets
    // it, and cmbInputAssociationType_Click uses it to pick a query, so the order must stay in
    // step with the association constants and that table of queries.
    for (const char* t : {"No association", "Property", "Asset", "Portfolio"})
        m_associationType->addItem(QString::fromLatin1(t));
    connect(m_associationType, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbInputAssociationType_Click(); });
    m_associationItem = MakeInputCombo(w, QStringLiteral("cmbInputAssetAssociation"), false);
    m_currency = MakeInputCombo(w, QStringLiteral("cmbInputCurrency"), false);
    m_loanType = MakeInputCombo(w, QStringLiteral("cmbInputLoanType"), false);
    m_interestType = MakeInputCombo(w, QStringLiteral("cmbInputInterestType"), false);
    m_initialAmount = lineEdit(w, QStringLiteral("txtInputInitialAmount"), QStringLiteral("CURRENCYINPUT"), 50);
    m_outstanding = lineEdit(w, QStringLiteral("txtInputAmountOutstanding"), QStringLiteral("#CURRENCYINPUT"), 50);
    // Once a stored loan is loaded, its outstanding amount is locked and changed through this
    // button. The interest rate and its own button work the same way. For a new loan both buttons
    // are hidden and the boxes are typed in directly.
    m_revalue = flatButton(w, QStringLiteral("cmdRevalue"), QStringLiteral("Change..."));
    connect(m_revalue, &vbuFlatTextButton::Click, this, [this] { cmdRevalue_Click(); });
    m_interestRate = lineEdit(w, QStringLiteral("txtInputInterestRate"), QStringLiteral("#PERCENTINPUT"), 10);
    m_updateRate = flatButton(w, QStringLiteral("cmdUpdateRate"), QStringLiteral("Change..."));
    connect(m_updateRate, &vbuFlatTextButton::Click, this, [this] { cmdUpdateRate_Click(); });
    m_term = lineEdit(w, QStringLiteral("txtInputTerm"), QStringLiteral("VALUEINPUT"), 50);
    // A date edit cannot be left blank, so it shows a real date at all times: today for a new
    // loan, and also today when a loaded loan's start date is not valid.
    m_startDate = new QDateEdit(w);
    m_startDate->setObjectName(QStringLiteral("txtInputStartDate"));
    m_startDate->setCalendarPopup(true);
    qm::KeepTypedDateParts(m_startDate);
    m_accountNumber = lineEdit(w, QStringLiteral("txtInputAccountNumber"), QStringLiteral("TEXTINPUT"), 20,
                               QStringLiteral("The lenders account number for this loan"));
    m_active = tick(w, QStringLiteral("chkInputActive"), QStringLiteral("Active"),
                    QStringLiteral("Whether this loan is included in any calculations"));
    m_autoManage = tick(w, QStringLiteral("chkAutoManageLoan"), QStringLiteral("Auto-manage loan payments"),
                        QStringLiteral("Tick if you want this loan to be managed by Quillmoor"));

    g->addWidget(caption(w, QStringLiteral("Loan Name: *")), 0, 0);
    g->addWidget(m_displayName, 0, 1);
    g->addWidget(caption(w, QStringLiteral("Lender:")), 1, 0);
    g->addWidget(m_lender, 1, 1);
    g->addWidget(caption(w, QStringLiteral("Asset Association: *")), 2, 0);
    g->addWidget(m_associationType, 2, 1);
    g->addWidget(caption(w, QStringLiteral("Item:")), 3, 0);
    g->addWidget(m_associationItem, 3, 1);
    g->addWidget(caption(w, QStringLiteral("Currency: *")), 4, 0);
    g->addWidget(m_currency, 4, 1);
    g->addWidget(caption(w, QStringLiteral("Loan type: *")), 0, 2);
    g->addWidget(m_loanType, 0, 3, 1, 2);
    g->addWidget(caption(w, QStringLiteral("Interest style: *")), 1, 2);
    g->addWidget(m_interestType, 1, 3, 1, 2);
    g->addWidget(caption(w, QStringLiteral("Initial Loan:")), 2, 2);
    g->addWidget(m_initialAmount, 2, 3);
    g->addWidget(caption(w, QStringLiteral("Outstanding: *")), 3, 2);
    g->addWidget(m_outstanding, 3, 3);
    g->addWidget(m_revalue, 3, 4);
    g->addWidget(caption(w, QStringLiteral("Interest Rate: *")), 4, 2);
    g->addWidget(withUnit(w, m_interestRate, QStringLiteral("%")), 4, 3);
    g->addWidget(m_updateRate, 4, 4);
    g->addWidget(caption(w, QStringLiteral("Term:")), 0, 5);
    g->addWidget(withUnit(w, m_term, QStringLiteral("months")), 0, 6);
    g->addWidget(caption(w, QStringLiteral("Loan start date: *")), 1, 5);
    g->addWidget(m_startDate, 1, 6);
    g->addWidget(caption(w, QStringLiteral("Account Number:")), 2, 5);
    g->addWidget(m_accountNumber, 2, 6);
    g->addWidget(m_active, 3, 6);
    g->addWidget(m_autoManage, 4, 6);
    return w;
}

QWidget* frmUserLoans::buildRepaymentTab()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    m_discountPeriod = lineEdit(w, QStringLiteral("txtInputDiscountPeriod"), QStringLiteral("VALUEINPUT"), 20);
    m_discountAmount = lineEdit(w, QStringLiteral("txtInputDiscountAmount"), QStringLiteral("PERCENTINPUT"), 10);
    // Derived, not entered: the page fills it with the start date plus the term, and ReadInput
    // does not read it. That is why it stays disabled.
    m_endDate = lineEdit(w, QStringLiteral("txtInputEndDate"), QStringLiteral("DATEINPUT"), 20);
    m_endDate->setEnabled(false);
    m_lowerLimit = lineEdit(w, QStringLiteral("txtInputLowerLimitRate"), QStringLiteral("PERCENTINPUT"), 10);
    m_capRate = lineEdit(w, QStringLiteral("txtInputCapRate"), QStringLiteral("PERCENTINPUT"), 10);
    m_redemption = lineEdit(w, QStringLiteral("txtRedemptionData"), QStringLiteral("TEXTINPUT"), 15,
                            QStringLiteral("You cannot edit this directly. Use the 'Enter' button above to input redemption penalties."));
    m_redemption->setReadOnly(true);
    auto* enterRedemption = flatButton(w, QStringLiteral("cmdEnterRedemptionData"), QStringLiteral("Enter..."));
    connect(enterRedemption, &vbuFlatTextButton::Click, this, [this] {
        // The box is read-only: its text is typed in a box of its own, as long as the column holds.
        const QString typed = qm::MessageInput(QStringLiteral("Enter the redemption penalties of this loan."),
                                               QStringLiteral("Redemption penalty data"), 1, true, 255, m_redemption->text());
        // An empty answer keeps the text that was there before.
        if (!typed.isEmpty())
            m_redemption->setText(typed);
    });
    m_paymentDay = MakeInputCombo(w, QStringLiteral("cmbInputPaymentDay"), false);
    // Each day is both text and data, and index 0 is day 1. Setting the index to 0, as the
    // clearing code does, therefore means "the 1st" and not "no day".
    for (int d = 1; d <= 31; ++d)
        m_paymentDay->addItem(QString::number(d), d);
    m_calculationPeriod = MakeInputCombo(w, QStringLiteral("cmbInputInterestCalculationPeriod"), false);
    m_canUnderpay = tick(w, QStringLiteral("chkInputCanUnderpay"), QStringLiteral("Underpayment allowed"));
    m_canOverpay = tick(w, QStringLiteral("chkInputCanOverpay"), QStringLiteral("Overpayment allowed"));

    g->addWidget(caption(w, QStringLiteral("Discount period")), 0, 0);
    g->addWidget(withUnit(w, m_discountPeriod, QStringLiteral("months")), 0, 1);
    g->addWidget(caption(w, QStringLiteral("Discount")), 1, 0);
    g->addWidget(withUnit(w, m_discountAmount, QStringLiteral("%")), 1, 1);
    g->addWidget(caption(w, QStringLiteral("Loan end date")), 2, 0);
    g->addWidget(m_endDate, 2, 1);
    g->addWidget(caption(w, QStringLiteral("Lower limit rate")), 3, 0);
    g->addWidget(withUnit(w, m_lowerLimit, QStringLiteral("%")), 3, 1);
    g->addWidget(caption(w, QStringLiteral("Cap rate")), 4, 0);
    g->addWidget(withUnit(w, m_capRate, QStringLiteral("%")), 4, 1);
    g->addWidget(caption(w, QStringLiteral("Redemption penalty data")), 0, 2);
    g->addWidget(m_redemption, 0, 3);
    g->addWidget(enterRedemption, 0, 4);
    g->addWidget(caption(w, QStringLiteral("Payment day ")), 1, 2);
    g->addWidget(m_paymentDay, 1, 3);
    g->addWidget(caption(w, QStringLiteral("Interest calculated: *")), 2, 2);
    g->addWidget(m_calculationPeriod, 2, 3);
    g->addWidget(m_canUnderpay, 3, 3);
    g->addWidget(m_canOverpay, 4, 3);
    return w;
}

QWidget* frmUserLoans::buildOtherTab()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    m_startupFees = lineEdit(w, QStringLiteral("txtInputStartupFees"), QStringLiteral("CURRENCYINPUT"), 50,
                             QStringLiteral("The total lender fees to acquire the loan"));
    m_otherFees = lineEdit(w, QStringLiteral("txtInputTotalOtherFees"), QStringLiteral("CURRENCYINPUT"), 50,
                           QStringLiteral("The total of all other costs (legal, etc.) to acquire the loan"));
    m_balloon = lineEdit(w, QStringLiteral("txtInputBalloonAmount"), QStringLiteral("CURRENCYINPUT"), 50,
                         QStringLiteral("The costs associated with final loan closure, for example discharge fees"));
    m_notes = new QTextEdit(w);
    m_notes->setObjectName(QStringLiteral("txtInputNotes"));
    m_notes->setProperty("Tag", QStringLiteral("TEXTINPUT"));
    // Pasted formatting is dropped, in line with saving and loading the notes as plain text.
    m_notes->setAcceptRichText(false);
    // Tab leaves the notes like any other box. Return still makes a new line, because eventFilter
    // lets it through for text edits.
    m_notes->setTabChangesFocus(true);
    m_notes->setToolTip(QStringLiteral("Free text field to put notes in about this loan"));
    g->addWidget(caption(w, QStringLiteral("Total lender fees")), 0, 0);
    g->addWidget(m_startupFees, 0, 1);
    g->addWidget(caption(w, QStringLiteral("Total other fees")), 1, 0);
    g->addWidget(m_otherFees, 1, 1);
    g->addWidget(caption(w, QStringLiteral("Loan release fee")), 2, 0);
    g->addWidget(m_balloon, 2, 1);
    g->addWidget(caption(w, QStringLiteral("Notes:")), 0, 2);
    g->addWidget(m_notes, 0, 3, 4, 1);
    return w;
}

// ---------------------------------------------------------------------------------------------------------
// Looks of the input tabs

int frmUserLoans::visibleTab() const
{
    // A tab widget without a current tab reports -1; the commands then get 0.
    return std::max(0, m_tabs->currentIndex());
}

// Makes a new register for each operation, on whatever database gDBAccess points to at that
// moment, so no register is kept from a data file that has since been replaced. Code that needs
// several steps on one register, such as cmdUpdate_Click, keeps the returned object in a local.
LoanRegister frmUserLoans::registerOnDb() const
{
    LoanRegister::Hooks hooks;
    hooks.notify = NotifyOfUpdate;
    // The Schedule page is looked up when the signal is sent, not when the hook is made, so a page
    // that is not there is simply skipped.
    hooks.signalSchedule = [](bool force) {
        if (qm::shell::SectionPage* schedule = page(QStringLiteral("Schedule")))
            schedule->SignalRefreshRequired(force);
    };
    return LoanRegister(gDBAccess, hooks);
}

// ---------------------------------------------------------------------------------------------------------
// Activation, lookups, list

void frmUserLoans::Form_Activate()
{
    // Does its work only after the page was marked stale; switching back to an up-to-date page
    // keeps its rows, filter and selection.
    if (!IsStale())
        return;
    // The lookups come first because RefreshData takes the loan type and interest names from these
    // combo boxes and reads the filter box. Refilling also resets the filter, so a stale page
    // comes back showing the loans of all properties.
    RefreshDropdowns();
    RefreshData(QString(), false, false);
    // Cleared last, so an exception from the lines above leaves the page stale and the next
    // activation tries again.
    setStale(false);
}

// Refills the choice lists from the database and puts each on its default. Without a database it
// resets the payment day and the association and leaves the other lists as they are.
void frmUserLoans::RefreshDropdowns()
{
    clsADOAccess* d = gDBAccess;
    m_paymentDay->setCurrentIndex(0);
    m_associationType->setCurrentIndex(0);
    cmbInputAssociationType_Click();
    if (!d)
        return;
    FillComboFromLUT(d, m_lender,
                     QStringLiteral("SELECT tblContacts.ContactID, tblContacts.DisplayName FROM tblContacts INNER JOIN tblCategory "
                                    "ON tblContacts.ContactType = tblCategory.CategoryID WHERE tblCategory.Display='Lender' "
                                    "ORDER BY tblContacts.DisplayName"),
                     QStringLiteral("DisplayName"), QStringLiteral("ContactID"));
    // No lender is preselected: the field is optional, and a default here could be saved
    // unnoticed.
    m_lender->setCurrentIndex(-1);
    FillComboFromLUT(d, m_interestType, QStringLiteral("SELECT * FROM lutSelectionLookup WHERE Type=1 ORDER BY Display"),
                     QStringLiteral("Display"), QStringLiteral("Value"));
    // The defaults in this method are values from the lookup table's Value column, not list
    // positions. This list is sorted by Display, so the entry with value 1 can stand anywhere in
    // it.
    selectItemData(m_interestType, 1);
    FillComboFromLUT(d, m_loanType, QStringLiteral("SELECT * FROM lutSelectionLookup WHERE Type=14 ORDER BY Display"),
                     QStringLiteral("Display"), QStringLiteral("Value"));
    selectItemData(m_loanType, 2);
    FillComboFromLUT(d, m_currency, QStringLiteral("SELECT * FROM lutISOCurrency ORDER BY Description"), QStringLiteral("Description"),
                     QStringLiteral("Value"));
    selectItemData(m_currency, gDefaultCurrency);
    FillComboFromLUT(d, m_calculationPeriod, QStringLiteral("SELECT * FROM lutSelectionLookup WHERE Type=3 ORDER BY Value"),
                     QStringLiteral("Display"), QStringLiteral("Value"));
    selectItemData(m_calculationPeriod, 12);
    FillComboFromLUT(d, m_filterProperty, QStringLiteral("SELECT PropertyID, PropertyName FROM tblProperties"),
                     QStringLiteral("PropertyName"), QStringLiteral("PropertyID"));
    // Added after the fill, so it stands last in the list. Its data 0 is the same number
    // selectedPropertyFilter returns for "no filter".
    m_filterProperty->addItem(kShowAll, 0);
    // The index goes first: setting it to -1 empties the edit text of an editable combo box, so in
    // the other order the "[Show all items]" text would be lost.
    m_filterProperty->setCurrentIndex(-1);
    m_filterProperty->setEditText(kShowAll);
}

// Gives the chosen property's id, or 0 for no filter. Typing into an editable combo box leaves its
// current index behind, so the text is compared too: with "Rose Cottage" chosen and then shortened
// to "Rose", the index still points at the cottage, the texts differ and the result is 0.
int frmUserLoans::selectedPropertyFilter() const
{
    const int i = m_filterProperty->currentIndex();
    if (i < 0 || m_filterProperty->itemText(i) == kShowAll || m_filterProperty->currentText() != m_filterProperty->itemText(i))
        return 0;
    return m_filterProperty->itemData(i).toInt();
}

void frmUserLoans::cmbFilterProperty_Click()
{
    const QString text = m_filterProperty->currentText();
    // An emptied box goes back to the "[Show all items]" text, so the state without a filter
    // always looks the same.
    if (text.isEmpty() || text == kShowAll) {
        m_filterProperty->setCurrentIndex(-1);
        m_filterProperty->setEditText(kShowAll);
    }
    // This also runs for each keystroke in the filter box, so with (Auto) ticked typing reloads
    // the list at every character.
    if (m_autoUpdate->isChecked())
        RefreshData(QString(), false, false);
}

void frmUserLoans::RefreshData()
{
    RefreshData(QString(), false, false);
}

// Reads the loans again under the current filter, restores the order and, unless RefreshGridOnly
// is set, drops the selection and closes the input panel. Callers that still need the selected
// loan must set that flag or keep the id themselves.
void frmUserLoans::RefreshData(const QString& OrderBy, bool Ascending, bool RefreshGridOnly)
{
    // Painting is held until the last line, so the list is not drawn between new rows, sorting and
    // deselection. An early return added in between would leave the list frozen.
    m_list->setUpdatesEnabled(false);
    QList<LoanRow> rows;
    try {
        // If the read fails, the error is reported and the method goes on with no rows: the list
        // ends up empty instead of showing old loans.
        rows = registerOnDb().ReadLoans(selectedPropertyFilter());
    } catch (const qm::QmError&) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in refreshdata in form ") + kPageName, -1, true);
    }
    // Names for the type and interest numbers come from the input combo boxes, not from another
    // query. They must be filled already, which is why Form_Activate refreshes them first.
    QHash<int, QString> styles, interest;
    for (int i = 0; i < m_loanType->count(); ++i)
        styles.insert(m_loanType->itemData(i).toInt(), m_loanType->itemText(i));
    for (int i = 0; i < m_interestType->count(); ++i)
        interest.insert(m_interestType->itemData(i).toInt(), m_interestType->itemText(i));
    m_model->setLookups(styles, interest);
    m_model->setToday(qm::Clock::today());
    m_model->setRows(std::move(rows));

    // An order asked for by a caller names a list column; the list's own sorting is off then.
    const int orderColumn = OrderBy.isEmpty() ? -1 : LoanListModel::ColumnOfKey(OrderBy);
    // Three cases in order of rank: a column asked for by the caller, the column the header arrow
    // stands on, or no sorting. With the arrow on column 3 pointing down, a plain reload sorts by
    // column 3 descending again; with OrderBy given, the arrow is hidden and OrderBy wins.
    const int sortColumn = m_list->header()->isSortIndicatorShown() ? m_list->header()->sortIndicatorSection() : -1;
    if (orderColumn > 0) {
        m_list->header()->setSortIndicatorShown(false);
        m_proxy->sort(orderColumn, Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    } else if (sortColumn > 0) {
        // While the list sorts itself, a reload keeps its order.
        m_proxy->sort(sortColumn, m_list->header()->sortIndicatorOrder());
    } else {
        // A column of -1 takes the proxy's sorting away and brings back the order in which the
        // model holds the rows.
        m_proxy->sort(-1);
    }

    // The ids are zeroed together with the visible selection, because the commands act on
    // m_selectedLoanID and not on the highlighted row.
    if (!RefreshGridOnly) {
        m_selectedLoanID = 0;
        m_selectedTransAccount = 0;
        m_list->clearSelection();
        m_list->setCurrentIndex(QModelIndex());
        SetInputCovered(true);
        m_tabs->setEnabled(false);
    }
    m_list->setUpdatesEnabled(true);
}

void frmUserLoans::SortLoans(const QString& ColumnKey)
{
    // An empty key removes the sorting and returns to the order of the database read. The reload
    // also clears the selected loan.
    if (ColumnKey.isEmpty()) {
        m_list->header()->setSortIndicatorShown(false);
        m_proxy->sort(-1);
        RefreshData(QString(), false, false);
        return;
    }
    const int column = LoanListModel::ColumnOfKey(ColumnKey);
    // An unknown key is left out before the direction flips, so it does not affect the next sort.
    if (column < 0)
        return;
    // One direction flag serves all columns and flips with each sort. If column 2 was just sorted
    // ascending, a click on column 4 sorts that one descending.
    m_sortAscending = !m_sortAscending;
    const Qt::SortOrder order = m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // The visible arrow is more than decoration: RefreshData reads it to decide whether a reload
    // keeps this order.
    m_list->header()->setSortIndicatorShown(true);
    m_list->header()->setSortIndicator(column, order);
    m_proxy->sort(column, order);
}

QString frmUserLoans::GetSelectedAssetDisplayName() const
{
    // Read from the database by id, so it gives the stored name and not an unsaved edit in the
    // name box. No database, no selected loan or a failed read (a result other than 0) all give an
    // empty string.
    QVariant name;
    if (!gDBAccess || m_selectedLoanID == 0
        || gDBAccess->GetField(QStringLiteral("DisplayName"), name, QStringLiteral("tblLoans"),
                               QStringLiteral("SELECT DisplayName FROM tblLoans WHERE LoanID=?"), {m_selectedLoanID})
               != 0)
        return QString();
    return name.toString();
}

// ---------------------------------------------------------------------------------------------------------
// Loading and clearing the tabs

void frmUserLoans::lstLoans_ItemClick(int row)
{
    // Rows outside the list are ignored, which covers the -1 of an invalid index after the
    // selection is cleared.
    if (row < 0 || row >= m_proxy->rowCount())
        return;
    // The row counts in the sorted list, while the model keeps its own order. List row 0 may be
    // the model's row 7, so using it directly would open another loan.
    const QModelIndex source = m_proxy->mapToSource(m_proxy->index(row, 0));
    loadLoan(m_model->rows().at(source.row()).loanId);
}

// Brings one stored loan into the three tabs and puts the panel in its update state. A non-zero
// m_selectedLoanID is what later makes Return save an update instead of adding a loan.
void frmUserLoans::loadLoan(int loanId)
{
    m_tabs->setEnabled(true);
    m_selectedLoanID = loanId;
    m_tabs->raise();
    ShowUpdateButtons(true);
    SetInputCovered(false);

    LoanRecord loan;
    if (!registerOnDb().ReadLoan(loanId, loan)) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in item refresh in form ") + kPageName, -1, true);
        return;
    }
    // Nothing of the loan shown before stays: each control shows its own column or stays empty.
    ClearNonFilterControls(this);
    auto text = [&loan](const char* column) { return loan.value(QLatin1String(column)).toString(); };
    // A column without a value gives an empty box, while a stored zero shows "0", so the user can
    // tell the two apart.
    auto number = [&loan](const char* column) {
        const QVariant v = loan.value(QLatin1String(column));
        return v.isValid() ? numberText(v.toDouble()) : QString();
    };
    // A missing value sets the index to -1. Without that the box would keep an earlier choice,
    // which ReadInput would then save into this loan.
    auto choose = [&loan](QComboBox* c, const char* column) {
        const QVariant v = loan.value(QLatin1String(column));
        c->setCurrentIndex(v.isValid() ? FindComboItemData(c, v.toInt()) : -1);
    };
    // Any value other than 0 counts as ticked, so a flag stored as -1 and one stored as 1 both
    // work.
    auto flag = [&loan](QCheckBox* c, const char* column) { c->setChecked(loan.value(QLatin1String(column)).toInt() != 0); };

    const QDate start = qm::oleDateToDate(loan.value(QStringLiteral("StartDate")).toDouble());
    const QDate discountEnds = qm::oleDateToDate(loan.value(QStringLiteral("DiscountPeriodEnds")).toDouble());
    const QVariant term = loan.value(QStringLiteral("Term"));
    const QVariant owed = loan.value(QStringLiteral("AmountOutstanding"));

    m_displayName->setText(text("DisplayName"));
    m_initialAmount->setText(number("InitialLoanAmount"));
    // Shown to two decimals with halves going to the even digit: 1000.125 becomes 1000.12 and
    // 1000.375 becomes 1000.38.
    m_outstanding->setText(owed.isValid() ? numberText(qm::roundHalfEven(owed.toDouble(), 2)) : QString());
    m_interestRate->setText(PercentText(loan.value(QStringLiteral("InterestRate"))));
    // The record holds the date on which the discount ends, while the box shows a length in
    // months, so it is worked out from the start date. If either date is not valid, the box stays
    // empty.
    m_discountPeriod->setText(start.isValid() && discountEnds.isValid() ? QString::number(CalendarMonths(start, discountEnds))
                                                                         : QString());
    m_discountAmount->setText(PercentText(loan.value(QStringLiteral("DiscountRate"))));
    m_redemption->setText(text("RedemptionPenaltyData"));
    m_startupFees->setText(number("TotalStartupFees"));
    m_otherFees->setText(number("TotalOtherCosts"));
    m_startDate->setDate(start.isValid() ? start : qm::Clock::today());
    // Months are added by the calendar and the day is cut to the month's length: a start on 31
    // January 2024 with a term of 1 month ends on 29 February 2024.
    m_endDate->setText(start.isValid() && term.isValid() ? DateToStr(QDateTime(start.addMonths(term.toInt()), QTime(0, 0)))
                                                        : QString());
    m_term->setText(term.isValid() ? QString::number(term.toInt()) : QString());
    m_notes->setPlainText(text("Notes"));
    m_balloon->setText(number("BalloonAmount"));
    m_capRate->setText(PercentText(loan.value(QStringLiteral("CapRate"))));
    m_lowerLimit->setText(PercentText(loan.value(QStringLiteral("LowerLimitRate"))));
    m_accountNumber->setText(text("AccountNumber"));
    // When the loan has no lender, or one that is not in the list, the index is -1 and the typed
    // text is emptied as well. Text left there would be taken as a new lender name on saving.
    choose(m_lender, "LenderID");
    if (m_lender->currentIndex() < 0)
        m_lender->setEditText(QString());
    choose(m_loanType, "LoanStyle");
    choose(m_interestType, "InterestNature");
    choose(m_calculationPeriod, "InterestCalculationPeriod");
    choose(m_paymentDay, "PaymentDayNumber");
    choose(m_currency, "Currency");
    flag(m_canOverpay, "CanOverpayFlag");
    flag(m_canUnderpay, "CanUnderpayFlag");
    flag(m_active, "Active");
    flag(m_autoManage, "AutoEnterPaymentsFlag");
    // Kept beside the loan id because the update, the revaluation dialog and the jump to the
    // transactions need the loan's account as well.
    m_selectedTransAccount = loan.transactionAccount;

    const int property = loan.value(QStringLiteral("PropertyID")).toInt();
    const int asset = loan.value(QStringLiteral("AssetID")).toInt();
    const int portfolio = loan.value(QStringLiteral("PortfolioID")).toInt();
    // The record has one column for each kind of holding, and the first positive id wins, in the
    // order property, asset, portfolio. PropertyID 0 with AssetID 7 gives the asset association
    // with item 7; with none positive the loan has no association.
    int type = NoAssociation;
    int item = 0;
    if (property > 0) {
        type = PropertyAssociation;
        item = property;
    } else if (asset > 0) {
        type = AssetAssociation;
        item = asset;
    } else if (portfolio > 0) {
        type = PortfolioAssociation;
        item = portfolio;
    }
    // Setting the index in code does not emit activated, so the handler is called by hand. It
    // fills the item list, and the item can be selected only after that.
    m_associationType->setCurrentIndex(type);
    cmbInputAssociationType_Click();
    if (type != NoAssociation)
        selectItemData(m_associationItem, item);
    // The item as it was loaded. cmdUpdate_Click passes it to UpdateLoan next to the new input, so
    // the register has both the old and the new holding.
    m_loadedAssociationItemID = GetComboItemData(m_associationItem);

    SetDeleteLinkEnabled(true);
    // The amount and rate of a stored loan are changed through their Change... buttons, which
    // write to the register by their own routes, so the boxes are locked here.
    m_outstanding->setEnabled(false);
    m_interestRate->setEnabled(false);
    m_revalue->show();
    m_updateRate->show();
}

// Lets other code open a loan by id. The loan must be in the list as currently filtered; otherwise
// error 35601 is raised, and callers have to expect it.
void frmUserLoans::SetSelectedItem(int ItemID, const QString&)
{
    // A stale page may have no rows yet, so it is loaded before the search for the loan.
    if (IsStale())
        Form_Activate();
    const int sourceRow = m_model->rowOfLoan(ItemID);
    if (sourceRow < 0)
        qm::RaiseError(35601, QStringLiteral("Element not found"), kPageName);
    const QModelIndex index = m_proxy->mapFromSource(m_model->index(sourceRow, 0));
    m_list->setCurrentIndex(index);
    m_list->scrollTo(index);
    // Called directly because making a row current signals nothing when it was current already;
    // the loan has to be loaded in that case too.
    lstLoans_ItemClick(index.row());
}

void frmUserLoans::cmbInputAssociationType_Click()
{
    // The old items go first in every case, so an item of the former kind cannot stay chosen under
    // a new association.
    m_associationItem->clear();
    const int type = m_associationType->currentIndex();
    if (type <= NoAssociation || !gDBAccess) {
        m_associationItem->setEnabled(false);
        SetControlColours(m_associationItem, 0, kGreyBack);
        return;
    }
    static const char* const queries[][3] = {
        {"SELECT PropertyID, PropertyName FROM tblProperties", "PropertyName", "PropertyID"},
        {"SELECT AssetID, AssetName FROM tblAssets", "AssetName", "AssetID"},
        {"SELECT PortfolioID, PortfolioName FROM tblPortfolioList", "PortfolioName", "PortfolioID"}};
    // "No association" has no query, so the table starts one position later: position 2, Asset,
    // takes queries[1], which reads tblAssets.
    const auto& q = queries[type - 1];
    FillComboFromLUT(gDBAccess, m_associationItem, QLatin1String(q[0]), QLatin1String(q[1]), QLatin1String(q[2]));
    // Left without a choice on purpose, so the checks before saving can tell that the user has not
    // picked an item yet.
    m_associationItem->setCurrentIndex(-1);
    m_associationItem->setEnabled(true);
    SetControlColours(m_associationItem, 0, kWhiteBack);
}

// Puts the panel in its resting state: defaults filled in, no loan selected, inputs covered.
// PrepForAdd builds on this state, and the add, update, cancel and delete commands end in it.
void frmUserLoans::InputFrameClear()
{
    // The general clearing goes first, because it would wipe the defaults set below.
    ClearNonFilterControls(this);
    selectItemData(m_currency, gDefaultCurrency);
    // The default term in months: 300 / 12 = 25 years.
    m_term->setText(QStringLiteral("300"));
    m_associationType->setCurrentIndex(0);
    cmbInputAssociationType_Click();
    m_selectedLoanID = 0;
    m_selectedTransAccount = 0;
    m_paymentDay->setCurrentIndex(0);
    m_lender->setCurrentIndex(-1);
    m_lender->setEditText(QString());
    SetInputCovered(true);
    SetDeleteLinkEnabled(false);
    m_revalue->show();
    m_updateRate->show();
    m_interestRate->setEnabled(false);
    m_canOverpay->setChecked(false);
    m_canUnderpay->setChecked(false);
    m_autoManage->setChecked(true);
    m_active->setChecked(true);
    selectItemData(m_calculationPeriod, 12);
    m_startDate->setDate(qm::Clock::today());
    m_outstanding->setEnabled(true);
    // The focus moves to the navigation bar, away from inputs that are now covered. PrepForAdd
    // moves it on to the name box afterwards.
    if (frmMain* main = frmMain::instance())
        if (QWidget* bar = main->NavBar(main->GetActiveNavBarForm()))
            bar->setFocus();
}

void frmUserLoans::PrepForAdd()
{
    // Must come first: it sets m_selectedLoanID to 0, by which the Return key knows that this is a
    // new loan, and it covers the panel and resets boxes that the lines below change again.
    InputFrameClear();
    m_tabs->setEnabled(true);
    SetInputEditing(true, false);
    // There is no stored loan yet for these buttons to change, so they are hidden and the rate is
    // typed in its own box.
    m_revalue->hide();
    m_updateRate->hide();
    m_interestRate->setEnabled(true);
    m_tabs->setCurrentIndex(0);
    m_displayName->setFocus();
    m_autoManage->setChecked(false);
}

// Gathers the panel into one record for the register. Amounts, rates and the term go as typed
// text, not as numbers. It should be called after WriteLoanRecord, so that a newly added lender
// can already be found in the box.
LoanInput frmUserLoans::ReadInput() const
{
    LoanInput in;
    in.displayName = m_displayName->text();
    in.lenderId = GetComboItemData(m_lender);
    // If the text no longer matches the chosen entry, the entry's id would name the wrong lender.
    // With one lender chosen and another name typed over it, the id becomes -1.
    if (m_lender->currentIndex() >= 0 && m_lender->currentText() != m_lender->itemText(m_lender->currentIndex()))
        in.lenderId = -1;
    // A combo box without a choice has index -1; that counts as no association.
    in.association = std::max(0, m_associationType->currentIndex());
    in.associationItem = GetComboItemData(m_associationItem);
    in.initialAmount = m_initialAmount->text();
    in.amountOutstanding = m_outstanding->text();
    in.interestRate = m_interestRate->text();
    in.term = m_term->text();
    in.startDate = m_startDate->date();
    in.discountPeriod = m_discountPeriod->text();
    in.discountAmount = m_discountAmount->text();
    in.redemptionData = m_redemption->text();
    in.startupFees = m_startupFees->text();
    in.otherFees = m_otherFees->text();
    in.balloonAmount = m_balloon->text();
    in.capRate = m_capRate->text();
    in.lowerLimitRate = m_lowerLimit->text();
    in.accountNumber = m_accountNumber->text();
    in.notes = m_notes->toPlainText();
    in.loanStyle = GetComboItemData(m_loanType);
    in.interestNature = GetComboItemData(m_interestType);
    in.interestCalculationPeriod = GetComboItemData(m_calculationPeriod);
    in.paymentDay = GetComboItemData(m_paymentDay);
    in.currency = GetComboItemData(m_currency);
    in.canOverpay = m_canOverpay->isChecked();
    in.canUnderpay = m_canUnderpay->isChecked();
    in.autoManage = m_autoManage->isChecked();
    in.active = m_active->isChecked();
    return in;
}

// ---------------------------------------------------------------------------------------------------------
// Commands

bool frmUserLoans::WriteLoanRecord()
{
    // A lender typed into the box becomes a contact of type "Lender" before the loan is written.
    if (!gDBAccess || m_lender->currentText().trimmed().isEmpty())
        return true;
    // The helper reports failure through this object, where number 0 means success. On false both
    // callers stop, so no loan is written without the lender the user typed.
    clsError failure;
    qm::shell::AddContactFromCombo(*gDBAccess, m_lender, QStringLiteral("Lender"), &failure);
    return failure.Number() == 0;
}

// The checks before an update, run from the general to the specific. The first one that fails puts
// up its message and ends the method, so the user deals with one problem at a time. Two boxes may
// also be changed here: the end date and the sign of the discount.
bool frmUserLoans::ValidateLoanInput()
{
    QString failed;
    if (ValidateForm(this, false, failed) != 0)
        return false;
    if (refuseTermOutOfRange(m_term))
        return false;
    const double term = qm::LeadingNumber(m_term->text());
    // A long term is questioned, not refused: 360 months passes without a question, 361 asks. Any
    // answer but Yes (6) goes back to the box with its text selected.
    if (term > 360) {
        const int answer = qm::MessageYesNo(QStringLiteral("You entered a loan term greater than 30 years, which is unusual. \r\nIs this correct?"),
                                            QStringLiteral("Querying unusual data"), 7, 0);
        if (answer != 6) {
            SelectAllText(m_term);
            return false;
        }
    }
    // The discount has to end before the loan does: with a term of 24 months, a period of 23
    // passes and 24 is refused. An empty period counts as 0 and passes for any term above 0.
    const double period = qm::LeadingNumber(m_discountPeriod->text());
    if (term > 0 && period >= term) {
        qm::MessageOK(QStringLiteral("Invalid input"), QStringLiteral("The discount period cannot be equal to or greater than the loan length!"));
        SelectAllText(m_discountPeriod);
        return false;
    }
    // Brings the displayed end date in line with the start date and term just accepted. A fraction
    // of a month is dropped: 12.5 counts as 12.
    m_endDate->setText(DateToStr(QDateTime(m_startDate->date().addMonths(int(term)), QTime(0, 0))));
    const double discount = qm::LeadingNumber(m_discountAmount->text());
    // A discount typed with a minus sign is turned positive: -1.5 becomes 1.5.
    if (discount < 0)
        m_discountAmount->setText(numberText(-discount));
    if (m_associationType->currentIndex() <= NoAssociation || m_associationItem->currentIndex() >= 0)
        return true;
    qm::MessageOK(QStringLiteral("Missing information"),
                  QStringLiteral("You have said that this loan is associated with an item, but not said which one."));
    m_associationItem->setFocus();
    return false;
}

// The common end of adding and updating. The reload comes before the notice to the other pages,
// and the panel is cleared last, which also resets the selected ids.
void frmUserLoans::afterCommand()
{
    RefreshData(QString(), false, false);
    NotifyOfUpdate(QStringLiteral("LOAN"));
    // This page's list was read a moment ago, so the stale mark is taken off after the notice;
    // otherwise the next activation could load everything a second time.
    setStale(false);
    InputFrameClear();
}

// Adds a new loan from the panel. Nothing is written until the checks have passed; then the
// lender's contact is stored first and the loan after it.
void frmUserLoans::cmdEnter_Click(int)
{
    // Set to 0 before the checks, so after a failed attempt the id of an earlier loan is not taken
    // for the result of this one.
    m_lastItemIDAdded = 0;
    QString failed;
    if (ValidateForm(this, false, failed) != 0)
        return;
    if (refuseTermOutOfRange(m_term))
        return;
    // An association needs its item: without one the loan would point at no holding.
    if (m_associationType->currentIndex() > NoAssociation && m_associationItem->currentIndex() < 0) {
        qm::MessageOK(QStringLiteral("Missing information"),
                      QStringLiteral("You have said that this loan is associated with an item, but not said which one."));
        m_associationItem->setFocus();
        return;
    }
    // Refreshing is held back while the contact and the loan are written. Each way out below has
    // to release it again; a new return in this stretch must do so too.
    SetRefreshInhibit(true);
    if (!WriteLoanRecord()) {
        SetRefreshInhibit(false);
        return;
    }
    int account = 0;
    int loanId = 0;
    try {
        // ReadInput runs only now, after the lender was added, so it picks up the new contact.
        // AddLoan returns the loan's id and fills in its transaction account.
        loanId = registerOnDb().AddLoan(ReadInput(), account);
    } catch (const qm::QmError&) {
        SetRefreshInhibit(false);
        qm::shell::ReportError(QStringLiteral("Failed to in enter function in form ") + kPageName, -1, true);
        return;
    }
    SetRefreshInhibit(false);
    m_lastItemIDAdded = loanId;
    // The Transactions page is switched to the new loan's account. The page is reached by method
    // name, and the name is looked up first so that a page without the method is passed over
    // quietly.
    if (qm::shell::SectionPage* transactions = page(QStringLiteral("Transactions")))
        if (transactions->metaObject()->indexOfMethod("SetDisplayedAccount(int)") >= 0)
            QMetaObject::invokeMethod(transactions, "SetDisplayedAccount", Q_ARG(int, account));
    afterCommand();
}

// Saves the panel over the selected loan. It follows the same path as adding, with the checks of
// ValidateLoanInput and one question about automatic payments in front.
void frmUserLoans::cmdUpdate_Click(int)
{
    if (m_selectedLoanID == 0) {
        qm::MessageOK(QStringLiteral("The request could not be completed"), QStringLiteral("Select the loan to update."));
        return;
    }
    if (!ValidateLoanInput())
        return;
    LoanRegister loans = registerOnDb();
    // Asked before anything is written, so that No leaves the loan managed.
    bool stop = false;
    // Asked only when the tick was taken away from a loan that is stored as managed. A loan that
    // was unmanaged before, or stays ticked, is saved without a question.
    if (!m_autoManage->isChecked() && loans.StoredAutoManage(m_selectedLoanID)) {
        const int answer = qm::MessageYesNo(
            QStringLiteral("You are about to switch off automatic loan management for this loan. This will stop automatic loan payments "
                           "to this account.\r\n\r\nAre you sure you want to do this?"),
            QStringLiteral("Stop automatic loan management?"), 0, 0);
        // Any answer but Yes puts the tick back and the save goes on: the user's other changes are
        // kept and the loan stays managed.
        if (answer == 6)
            stop = true;
        else
            m_autoManage->setChecked(true);
    }
    SetRefreshInhibit(true);
    if (!WriteLoanRecord()) {
        SetRefreshInhibit(false);
        return;
    }
    try {
        // The ids from loading go along with the new input, so this call must come before
        // afterCommand, which sets them to 0.
        loans.UpdateLoan(m_selectedLoanID, m_selectedTransAccount, m_loadedAssociationItemID, ReadInput(), stop);
    } catch (const qm::QmError&) {
        SetRefreshInhibit(false);
        qm::shell::ReportError(QStringLiteral("Failed in update function in form ") + kPageName, -1, true);
        return;
    }
    SetRefreshInhibit(false);
    afterCommand();
    m_selectedLoanID = 0;
    m_selectedTransAccount = 0;
    SetDeleteLinkEnabled(false);
}

// Drops the unsaved input and returns to the resting state. The Escape key comes here as well,
// with -1 because no tab's button was pressed.
void frmUserLoans::cmdCancel_Click(int)
{
    m_selectedLoanID = 0;
    m_selectedTransAccount = 0;
    InputFrameClear();
}

void frmUserLoans::cmdUpdateRate_Click()
{
    if (m_selectedLoanID == 0)
        return;
    const QString answer = qm::MessageInput(QStringLiteral("If your loan rate has changed, enter the new rate now. Note that changing this "
                                                           "item will also update any automatically entered payments for this loan."),
                                            QStringLiteral("Update loan rate"), 0, true, 15, m_interestRate->text());
    const double value = StrToDbl(answer);
    // An answer that reads as 0 changes nothing, so a rate of 0 cannot be set by this route.
    if (value == 0)
        return;
    try {
        registerOnDb().ChangeRate(m_selectedLoanID, value, qm::Clock::today());
    } catch (const qm::QmError&) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in update rate in form ") + kPageName, -1, true);
        return;
    }
    // The box shows the new rate only after it was stored; after an error it still shows the old
    // one.
    m_interestRate->setText(numberText(value));
}

void frmUserLoans::cmdRevalue_Click()
{
    // The id is copied because the dialog and the reload run in between, and the loan has to be
    // found again at the end whatever happened to the selection.
    const int loanId = m_selectedLoanID;
    if (loanId == 0)
        return;
    const QString formName = QStringLiteral("frmRevaluation");
    // The dialog is made from its name and called by method name, so this page does not depend on
    // its class. A missing form and a form without a fitting Display method both end in the same
    // "not available" message.
    std::unique_ptr<QWidget> dialog(qm::shell::SectionFactory::createForm(formName));
    if (!dialog || !QMetaObject::invokeMethod(dialog.get(), "Display", Q_ARG(int, loanId), Q_ARG(QString, QStringLiteral("LOAN")),
                                              Q_ARG(int, m_selectedTransAccount), Q_ARG(QString, GetSelectedAssetDisplayName()))) {
        qm::shell::CommandNotAvailable(formName, this);
        return;
    }
    // Display has returned by now, so the dialog is destroyed before the new figures are read.
    dialog.reset();
    LoanRegister loans = registerOnDb();
    // The dialog hands nothing back; the new balance is read from the register.
    const double owed = loans.AmountOutstanding(loanId);
    m_outstanding->setText(numberText(owed));
    // The balance and the amount the regular interest is based on are kept apart. Yes (6) sets the
    // basis to the new balance; with No the basis stays as it was.
    if (qm::MessageYesNo(QStringLiteral("Is this new balance the amount that your regular interest repayment is based on?"), QString(), 0, 0)
        == 6) {
        try {
            loans.SetPaymentBasis(loanId, owed);
        } catch (const qm::QmError&) {
            qm::shell::ReportError(QStringLiteral("A problem occurred in revalue in form ") + kPageName, -1, true);
        }
    }
    SetRefreshInhibit(false);
    // Reloads the grid only, so the loan stays open in the panel. Its row is then made current
    // again, unless the reloaded list no longer holds it.
    RefreshData(QString(), false, true);
    const int sourceRow = m_model->rowOfLoan(loanId);
    if (sourceRow >= 0)
        m_list->setCurrentIndex(m_proxy->mapFromSource(m_model->index(sourceRow, 0)));
}

// Returns 0 when the loan is deleted, 2 when none is selected or the delete failed, and 4 when the
// user declined. In the last two cases the panel is left as it was.
int frmUserLoans::DeleteLoan()
{
    if (m_selectedLoanID == 0) {
        qm::MessageOK(QStringLiteral("The request could not be completed"), QStringLiteral("Please select the loan to delete first!"));
        return 2;
    }
    if (qm::MessageYesNo(QStringLiteral("Are you sure you want to delete this loan?"), QString(), 7, 0) != 6)
        return 4;
    if (!registerOnDb().DeleteLoan(m_selectedLoanID)) {
        qm::shell::ReportError(QStringLiteral("The loan could not be deleted in form ") + kPageName, -1, true);
        return 2;
    }
    InputFrameClear();
    m_selectedLoanID = 0;
    m_selectedTransAccount = 0;
    SetDeleteLinkEnabled(false);
    RefreshData(QString(), false, false);
    return 0;
}

void frmUserLoans::showTransactions()
{
    frmMain* main = frmMain::instance();
    qm::shell::SectionPage* transactions = page(QStringLiteral("Transactions"));
    if (!main || !transactions)
        return;
    // The account is set before the page is brought up, so the Transactions page opens on this
    // loan's entries.
    if (transactions->metaObject()->indexOfMethod("SetDisplayedAccount(int)") >= 0)
        QMetaObject::invokeMethod(transactions, "SetDisplayedAccount", Q_ARG(int, GetActiveSelectionTransactionAccount()));
    main->SetUserForm(QStringLiteral("Transactions"), false);
    main->SetNavBarForm(QStringLiteral("Transactions"));
}

void frmUserLoans::lstLoans_DblClick()
{
    showTransactions();
}

int frmUserLoans::PrintUserForm()
{
    CPrintListView printer;
    qm::ItemViewList list(m_list);
    // The printed title is the page's visible heading; if that label is not found, the section
    // name stands in.
    auto* title = findChild<QLabel*>(QStringLiteral("lblPageTitle"));
    modFormUtility::PrintListView(qm::shell::MainPrintHost(), title ? title->text() : kSection, list, nullptr, printer, true, true, true,
                                  false, false);
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Layout and keys

void frmUserLoans::Form_Resize()
{
    // Hidden pages and repeated events of the same size are skipped. The size is remembered only
    // while the page is visible, so the first resize after showing it still sets the columns.
    if (!isVisible() || size() == m_lastSize)
        return;
    m_lastSize = size();
    QList<double> fractions(std::begin(kColumnFractions), std::end(kColumnFractions));
    SetColumnWidths(m_list, fractions, true);
}

void frmUserLoans::resizeEvent(QResizeEvent* event)
{
    SectionPage::resizeEvent(event);
    Form_Resize();
}

// Sees the events of the page's controls before they do. Returning true ends a key here; returning
// false, or the base class's false, lets the control have it.
bool frmUserLoans::eventFilter(QObject* watched, QEvent* event)
{
    // The columns share the list's own width whenever it changes (also when the page was laid out hidden).
    if (watched == m_list && event->type() == QEvent::Resize)
        SetColumnWidths(m_list, QList<double>(std::begin(kColumnFractions), std::end(kColumnFractions)), true);
    // Keys typed in an open drop-down list are the list's (Return chooses the item there).
    if (event->type() != QEvent::KeyPress || qm::KeyForOpenList(watched))
        return SectionPage::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The command buttons swallow Return themselves.
    if (qobject_cast<vbuFlatTextButton*>(watched) && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
        return true;
    // Delete in the list asks to delete the loan; in a text box it keeps its usual meaning because
    // only the list is tested. With no loan selected the key is used up without effect.
    if (watched == m_list && key->key() == Qt::Key_Delete) {
        if (m_selectedLoanID > 0)
            DeleteLoan();
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In the notes Return must make a new line, so it is let through and saves nothing.
        if (qobject_cast<QTextEdit*>(watched))
            return false;
        if (m_tabs->isEnabled()) {
            // The box being typed in gets to finish its own check first. If that fails, the key is
            // used up and nothing is saved.
            if (!qm::FinishFocusedCheck(qobject_cast<QWidget*>(watched)))
                return true;
            // The selected id decides between the two saves: 0 means the panel holds a new loan,
            // anything else an existing one.
            if (m_selectedLoanID != 0)
                cmdUpdate_Click(visibleTab());
            else
                cmdEnter_Click(visibleTab());
        }
        // Return is used up even while the tabs are disabled, so it does not reach the control.
        return true;
    case Qt::Key_Escape:
        cmdCancel_Click(-1);
        return true;
    case Qt::Key_Insert:
        // Insert goes through the side bar's first action when there is a bar, so key and click
        // take the same path; without a bar the panel is prepared directly.
        if (qm::shell::NavBarForm* bar = SectionNavBar())
            bar->lblSideBarActions_Click(0);
        else
            PrepForAdd();
        return true;
    default:
        break;
    }
    return SectionPage::eventFilter(watched, event);
}

} // namespace qm::loans

// Ties the key "Loans" to this class, so the page can be created from its name. It stands outside
// the namespace, hence the full class name.
QM_REGISTER_SECTION_PAGE("Loans", qm::loans::frmUserLoans)
