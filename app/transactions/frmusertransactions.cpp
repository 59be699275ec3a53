// The transaction register page (see frmusertransactions.h).
#include "frmusertransactions.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "controls/datepicker.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "lookups.h"
#include "lists/currentrow.h"
#include "lists/listroutines.h"
#include "mainwindow/frmmain.h"
#include "dialogs/messagedialogs.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "support/frmpopups.h"
#include "support/modqmspecific.h"
#include "support/sidebarlinks.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "visual.h"
#include "categoryboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

// The name Transactions is also given to SectionPage by the constructor and used by
// setDeleteLinkEnabled to find the navigation bar, so the three must be changed together.
QM_REGISTER_SECTION_PAGE("Transactions", qm::transactions::frmUserTransactions)

namespace qm::transactions {

namespace {
const QString kFormName = QStringLiteral("frmUserTransactions");
const QString kNotCompleted = QStringLiteral("The request could not be completed");
// This date marks an empty picker. It is set as the minimum of both date filters, and a picker
// standing on its minimum shows "(no date)" and is read by pickerValue as an invalid date. The
// three places depend on each other.
const QDate kNoDate(1752, 9, 14);
const QList<double> kColumnWidthFractions = {0, 0.03, 0.03, 0.07, 0.1, 0.33, 0.1, 0.1, 0.24};

clsADOAccess* sharedDb()
{
    return gDBAccess;
}

// A QDateTimeEdit can't be empty, so the minimum stands in for no date: Qt shows the special text
// in place of the date while the picker is on it. The minimum must be set before the picker is
// moved to it.
QDateTimeEdit* makeOptionalDatePicker(const QString& name, QWidget* parent)
{
    auto* picker = new QDateTimeEdit(parent);
    picker->setObjectName(name);
    picker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    picker->setCalendarPopup(true);
    picker->setMinimumDate(kNoDate);
    picker->setSpecialValueText(QStringLiteral("(no date)"));
    picker->setDateTime(picker->minimumDateTime());
    qm::KeepTypedDateParts(picker);
    return picker;
}

QDateTime pickerValue(const QDateTimeEdit* picker)
{
    // The comparison is with the picker's own minimum, so the result is an invalid date exactly
    // when "(no date)" is on show.
    return picker->dateTime() == picker->minimumDateTime() ? QDateTime() : picker->dateTime();
}

void showMessage(const QString& title, const QString& text)
{
    frmMessageOK box;
    box.Display(title, text);
}

// The cover of the entry frame while no entry is open: the frame leaves the page's layout with it (the grid
// takes its room) and comes back when the cover is lifted for an entry.
class EntryCover : public QFrame {
public:
    explicit EntryCover(QFrame* holder)
        : QFrame(holder)
        , m_holder(holder)
    {
    }
    void setVisible(bool visible) override
    {
        // QWidget's show() and hide() both go through this virtual, so covering the frame hides it
        // and lifting the cover brings it back without the callers touching the holder. The cover
        // is a child of the frame it hides, so it is not seen itself; what counts is its effect on
        // the layout, which gives no room to a hidden widget.
        QFrame::setVisible(visible);
        m_holder->setVisible(!visible);
    }

private:
    QFrame* m_holder;
};
} // namespace

frmUserTransactions::frmUserTransactions(QWidget* parent)
    : SectionPage(QStringLiteral("Transactions"), parent)
    , m_services(sharedDb())
    , m_register(sharedDb())
{
    setObjectName(kFormName);
    // The services get two ways back into the page: one to announce a change by its code, one to
    // reload the list by date, ascending. Both capture this page, so they must not be called after
    // it is gone.
    m_services.setHooks({[this](const QString& code) { notify(code); },
                         [this] { RefreshData(QStringLiteral("TransactionDate"), true); }});
    buildControls();
    // The page starts stale, so that its first activation or the first account set on it fills the
    // selection boxes; nothing is read from the data file here.
    setStale(true);
    InputFrameClear();
}

// Creates the widgets from top to bottom and connects them at the end, so that setting the
// starting values above doesn't set off the handlers. The entry frame and the chart have build
// methods of their own, called where their containers are ready.
void frmUserTransactions::buildControls()
{
    // In a window too small for the page it scrolls; its inputs keep their height and the grid takes the rest.
    auto* outer = new QVBoxLayout(qm::shell::MakeScrollingBody(this));
    outer->setContentsMargins(3, 7, 9, 3);

    // Account selector and the filter frame.
    auto* top = new QHBoxLayout;
    auto* accountBox = new QVBoxLayout;
    auto* accountRow = new QHBoxLayout;
    auto* lblAccount = new QLabel(QStringLiteral("Account:"), this);
    lblAccount->setObjectName(QStringLiteral("lblAccount"));
    cmbFilterAccountName = new QComboBox(this);
    cmbFilterAccountName->setObjectName(QStringLiteral("cmbFilterAccountName"));
    cmbFilterAccountName->setMinimumWidth(220);
    accountRow->addWidget(lblAccount);
    accountRow->addWidget(cmbFilterAccountName, 1);
    accountBox->addLayout(accountRow);
    auto* hint = new QLabel(QStringLiteral("Your transactions for this account are below. Quickly change to another account "
                                           "register using the selection box above."),
                            this);
    hint->setObjectName(QStringLiteral("lblAccountHint"));
    hint->setWordWrap(true);
    accountBox->addWidget(hint);
    accountBox->addStretch();
    top->addLayout(accountBox, 1);

    fraDateFilter = new QFrame(this);
    fraDateFilter->setObjectName(QStringLiteral("fraDateFilter"));
    fraDateFilter->setFrameShape(QFrame::StyledPanel);
    auto* filters = new QGridLayout(fraDateFilter);
    auto* caption = new QLabel(QStringLiteral("Filters"), fraDateFilter);
    caption->setObjectName(QStringLiteral("lblFilters"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    filters->addWidget(caption, 0, 0);
    auto check = [this](const QString& name, const QString& text, bool ticked, const QString& tip) {
        auto* box = new QCheckBox(text, fraDateFilter);
        box->setObjectName(name);
        box->setChecked(ticked);
        box->setToolTip(tip);
        return box;
    };
    chkIncludeMoneyIn = check(QStringLiteral("chkIncludeMoneyIn"), QStringLiteral("money in"), true,
                              QStringLiteral("Tick if you want to see income transactions"));
    chkIncludeMoneyOut = check(QStringLiteral("chkIncludeMoneyOut"), QStringLiteral("money out"), true,
                               QStringLiteral("Tick if you want to see expense transactions"));
    chkIncludeUnconfirmed = check(QStringLiteral("chkIncludeUnconfirmed"), QStringLiteral("unconfirmed"), true,
                                  QStringLiteral("Tick if you want to see unconfirmed transactions"));
    // Special transactions are the one kind not ticked at the start, so value adjustments don't
    // appear in the list until the user asks for them.
    chkIncludeSpecial = check(QStringLiteral("chkIncludeSpecial"), QStringLiteral("special"), false,
                              QStringLiteral("Tick if you want to see 'special' transactions such as value adjustments"));
    filters->addWidget(chkIncludeMoneyIn, 1, 0);
    filters->addWidget(chkIncludeMoneyOut, 1, 1);
    filters->addWidget(chkIncludeUnconfirmed, 2, 0);
    filters->addWidget(chkIncludeSpecial, 2, 1);

    auto* lblFrom = new QLabel(QStringLiteral("From"), fraDateFilter);
    lblFrom->setObjectName(QStringLiteral("lblFilterFrom"));
    lblFrom->setToolTip(QStringLiteral("Include items with a due date no earlier than the date in this field"));
    auto* lblTo = new QLabel(QStringLiteral("To"), fraDateFilter);
    lblTo->setObjectName(QStringLiteral("lblFilterTo"));
    lblTo->setToolTip(QStringLiteral("Include items with a due date no further than the date in this field"));
    txtFilterDateWindowPast = makeOptionalDatePicker(QStringLiteral("txtFilterDateWindowPast"), fraDateFilter);
    txtFilterDateWindowFuture = makeOptionalDatePicker(QStringLiteral("txtFilterDateWindowFuture"), fraDateFilter);
    cmbFilterDateWindowPast = new QComboBox(fraDateFilter);
    cmbFilterDateWindowPast->setObjectName(QStringLiteral("cmbFilterDateWindowPast"));
    cmbFilterDateWindowFuture = new QComboBox(fraDateFilter);
    cmbFilterDateWindowFuture->setObjectName(QStringLiteral("cmbFilterDateWindowFuture"));
    const QStringList past = {QStringLiteral("Today"), QStringLiteral("Last week"), QStringLiteral("Last month"),
                              QStringLiteral("Last 6 months"), QStringLiteral("Last year"), QStringLiteral("[No limit]")};
    const QStringList future = {QStringLiteral("Today"), QStringLiteral("Next week"), QStringLiteral("Next month"),
                                QStringLiteral("Next 6 months"), QStringLiteral("Next year"), QStringLiteral("[No limit]")};
    // Both lists have the same length and order, so one index serves as the stored code in each:
    // code 1 is "Last week" in the first box and "Next week" in the second. dateWindowChosen
    // passes the code on with a flag for the direction, so the order of the texts must not change
    // by itself.
    for (int i = 0; i < past.size(); ++i) {
        cmbFilterDateWindowPast->addItem(past[i], i);
        cmbFilterDateWindowFuture->addItem(future[i], i);
    }
    // Qt selects the first item added to an empty box. The index is reset so that neither box
    // claims "Today" while the pickers beside them show no date.
    cmbFilterDateWindowPast->setCurrentIndex(-1);
    cmbFilterDateWindowFuture->setCurrentIndex(-1);
    filters->addWidget(lblFrom, 3, 0);
    filters->addWidget(txtFilterDateWindowPast, 3, 1);
    filters->addWidget(cmbFilterDateWindowPast, 3, 2);
    filters->addWidget(lblTo, 4, 0);
    filters->addWidget(txtFilterDateWindowFuture, 4, 1);
    filters->addWidget(cmbFilterDateWindowFuture, 4, 2);
    chkAutoUpdate = check(QStringLiteral("chkAutoUpdate"), QStringLiteral("(Auto)"), true,
                          QStringLiteral("Check to automatically refresh the grid when you make filter changes"));
    cmdRefresh = new vbuTransTextBox(fraDateFilter);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdRefresh->setCaption(QStringLiteral("Refresh"));
    filters->addWidget(chkAutoUpdate, 1, 2);
    filters->addWidget(cmdRefresh, 2, 2);
    cmdShowChart = new vbuFlatTextButton(fraDateFilter);
    cmdShowChart->setObjectName(QStringLiteral("cmdShowChart"));
    cmdShowChart->setButtonText(QStringLiteral("Hide chart"));
    filters->addWidget(cmdShowChart, 0, 2);
    top->addWidget(fraDateFilter);
    outer->addLayout(top);

    // Grid, its border and the totals.
    shpGridBorder = new QFrame(this);
    shpGridBorder->setObjectName(QStringLiteral("shpGridBorder"));
    shpGridBorder->setFrameShape(QFrame::Box);
    auto* gridBox = new QVBoxLayout(shpGridBorder);
    gridBox->setContentsMargins(2, 2, 2, 2);
    flxTransactionGrid = new QTableView(shpGridBorder);
    flxTransactionGrid->setObjectName(QStringLiteral("flxTransactionGrid"));
    flxTransactionGrid->setModel(m_register.model());
    flxTransactionGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    flxTransactionGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    flxTransactionGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid in one press; the arrows move inside it.
    flxTransactionGrid->setTabKeyNavigation(false);
    flxTransactionGrid->verticalHeader()->hide();
    // Rows follow the font: a font 16 pixels high gives rows of 22.
    flxTransactionGrid->verticalHeader()->setDefaultSectionSize(flxTransactionGrid->fontMetrics().height() + 6);
    flxTransactionGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The page sees the grid's events first: Delete and Insert are handled as commands, and a
    // change of size shares out the columns again.
    flxTransactionGrid->installEventFilter(this);
    gridBox->addWidget(flxTransactionGrid, 1);
    // This label is a child of the grid and in no layout, so it is placed by hand and lies over
    // the empty rows. RefreshData shows or hides it after each load.
    lblNoTransactions = new QLabel(QStringLiteral("There are no transactions to show"), flxTransactionGrid);
    lblNoTransactions->setObjectName(QStringLiteral("lblNoTransactions"));
    lblNoTransactions->move(30, 40);
    lblNoTransactions->adjustSize();
    lblNoTransactions->hide();

    fraTotals = new QFrame(shpGridBorder);
    fraTotals->setObjectName(QStringLiteral("fraTotals"));
    auto* totals = new QHBoxLayout(fraTotals);
    totals->setContentsMargins(0, 0, 0, 0);
    // Adds a caption and a value label to the totals row and returns the value label, which
    // showTotals fills later. The caption's object name is derived from the value's: lblTotalIn
    // gets lblTotalInCaption.
    auto totalPair = [this, totals](const QString& name, const QString& text) {
        auto* cap = new QLabel(text, fraTotals);
        cap->setObjectName(name + QStringLiteral("Caption"));
        auto* value = new QLabel(fraTotals);
        value->setObjectName(name);
        totals->addWidget(cap);
        totals->addWidget(value);
        totals->addSpacing(16);
        return value;
    };
    totals->addStretch();
    lblTotalIn = totalPair(QStringLiteral("lblTotalIn"), QStringLiteral("Total in:"));
    lblTotalOut = totalPair(QStringLiteral("lblTotalOut"), QStringLiteral("Total out:"));
    lblTotalAmount = totalPair(QStringLiteral("lblTotalAmount"), QStringLiteral("Balance:"));
    gridBox->addWidget(fraTotals);
    outer->addWidget(shpGridBorder, 1);

    // The entry frame (closed, covered and out of the layout until a row is loaded or an entry started) and the
    // chart frame under it.
    fraInputHolder = new QFrame(this);
    fraInputHolder->setObjectName(QStringLiteral("fraInputHolder"));
    fraInputHolder->setEnabled(false);
    outer->addWidget(fraInputHolder);
    buildEntryFrame();
    // The cover is made after the contents of the entry frame and raised, so that it lies above
    // them. It is in no layout, so its size is set by hand here and again whenever the frame is
    // resized. Showing it takes the entry frame out of the page.
    fraInputObscurer = new EntryCover(fraInputHolder);
    fraInputObscurer->setObjectName(QStringLiteral("fraInputObscurer"));
    fraInputObscurer->setAutoFillBackground(true);
    fraInputObscurer->setGeometry(fraInputHolder->rect());
    fraInputObscurer->raise();
    fraInputObscurer->show();
    fraChartContainer = new QFrame(this);
    fraChartContainer->setObjectName(QStringLiteral("fraChartContainer"));
    outer->addWidget(fraChartContainer);
    buildChart();

    // Events.
    connect(cmbFilterAccountName, qOverload<int>(&QComboBox::activated), this, [this](int) { accountChosen(); });
    for (QCheckBox* box : {chkIncludeMoneyIn, chkIncludeMoneyOut, chkIncludeUnconfirmed, chkIncludeSpecial})
        connect(box, &QCheckBox::clicked, this, [this] { filterClicked(); });
    qm::OnDateTaken(txtFilterDateWindowPast, this, [this] { datePickerChanged(txtFilterDateWindowPast); });
    qm::OnDateTaken(txtFilterDateWindowFuture, this, [this] { datePickerChanged(txtFilterDateWindowFuture); });
    connect(cmbFilterDateWindowPast, qOverload<int>(&QComboBox::activated), this,
            [this] { dateWindowChosen(cmbFilterDateWindowPast, txtFilterDateWindowPast, false); });
    connect(cmbFilterDateWindowFuture, qOverload<int>(&QComboBox::activated), this,
            [this] { dateWindowChosen(cmbFilterDateWindowFuture, txtFilterDateWindowFuture, true); });
    // The button reloads whether or not the automatic refresh is ticked; it is how filter changes
    // are applied when that box is clear.
    connect(cmdRefresh, &vbuTransTextBox::Click, this, [this] { RefreshData(QString(), false); });
    connect(cmdShowChart, &vbuFlatTextButton::Click, this, [this] { cmdShowChart_Click(); });
    // The row chosen by a click or by keys is the entry shown.
    LoadCurrentRow(flxTransactionGrid, [this](const QModelIndex& index) { SelectGridRow(index.row()); });
    connect(flxTransactionGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { gridRightClick(pos); });
}

// The services and the register keep a pointer of their own to the data-access object. Each entry
// point calls this first, so that they follow the global when it has been replaced since the last
// call.
void frmUserTransactions::syncDb()
{
    m_services.setDb(sharedDb());
    m_register.setDb(sharedDb());
}

// ---- Account services ---------------------------------------------------------------------------------

int frmUserTransactions::CreateTransAccount()
{
    syncDb();
    return m_services.CreateTransAccount();
}

int frmUserTransactions::AddTransaction(int TransAccID, double Amount, const QDateTime& TransDate, const QString& SubAcc,
                                        int CpartyID, int CatID, int SubcatID, int Direction, const QString& Notes,
                                        bool InfOnly, bool SuppressNotifications, const QString& InvoiceNumber, int SplitID,
                                        bool DoNotRefresh)
{
    syncDb();
    return m_services.AddTransaction(TransAccID, Amount, TransDate, SubAcc, CpartyID, CatID, SubcatID, Direction, Notes, InfOnly,
                                     SuppressNotifications, InvoiceNumber, SplitID, DoNotRefresh);
}

int frmUserTransactions::AddValuationTransaction(int TransAccID, double Amount, const QString& Notes, const QDateTime& TransDate,
                                                 bool SuppressNotifications)
{
    syncDb();
    // The service works on a local copy, so whatever it does with the date doesn't reach the
    // caller.
    QDateTime date = TransDate;
    return m_services.AddValuationTransaction(TransAccID, Amount, Notes, date, SuppressNotifications);
}

int frmUserTransactions::GetLatestValuationData(int TranAcc, QDateTime& rTDate, double& rTVal)
{
    syncDb();
    return m_services.GetLatestValuationData(TranAcc, rTDate, rTVal);
}

int frmUserTransactions::AllocateNextInvoiceNumber(bool DoNotIncrement)
{
    syncDb();
    return m_services.AllocateNextInvoiceNumber(DoNotIncrement);
}

void frmUserTransactions::UpdateHostCurrentValue()
{
    syncDb();
    m_services.UpdateHostCurrentValue(m_displayedAccountID);
}

// Deletes the selected transaction after a question. Returns 0 when it is deleted, 4 when the user
// declines, and 2 when nothing is selected or the data file can't be read or changed.
int frmUserTransactions::DeleteTransaction()
{
    syncDb();
    if (m_selectedTransactionID == 0) {
        showMessage(kNotCompleted, QStringLiteral("Please select the transaction to delete first!"));
        return 2;
    }
    // The id is held in a local, so that the row that was read and asked about is the row that is
    // deleted, whatever happens to the selection while the question is open.
    const int id = m_selectedTransactionID;
    int account = 0;
    int type = 0;
    if (!m_services.ReadRow(id, account, type)) {
        qm::shell::ReportError(QStringLiteral("The transaction could not be read."), -1, true);
        return 2;
    }
    frmMessageYesNo ask;
    // A valuation gets its own warning, since removing it may change the value shown for the
    // asset. Once the user agrees, the Loans page is also told to reload, if there is one.
    if (type == kTypeValuation) {
        const QString text = QStringLiteral("Warning: This is a special type of transaction used to record the change in valuation "
                                            "of an asset. Deleting this item may change the current value given for the asset.")
            + QStringLiteral("\n\nContinue?");
        if (ask.Display(text, QString(), 7, 48) != 6)
            return 4;
        if (auto* main = qm::shell::frmMain::instance())
            if (auto* loans = main->UserForm(QStringLiteral("Loans")))
                loans->SignalRefreshRequired(true);
    } else if (ask.Display(QStringLiteral("Are you sure you want to delete this transaction?"), QString(), 7, 0) != 6) {
        return 4;
    }
    if (!m_services.DeleteTransactionRow(id)) {
        qm::shell::ReportError(QStringLiteral("The transaction could not be deleted."), -1, true);
        return 2;
    }
    // The list is reloaded before other parts of the program are told, so this page already shows
    // the new state when they react. The entry is cleared last, as it still held the deleted row.
    RefreshData(QString(), false);
    notify(QStringLiteral("TRAN"));
    InputFrameClear();
    m_selectedTransactionID = 0;
    return 0;
}

int frmUserTransactions::UpdateReconciledStatus(const QString& newStatus)
{
    syncDb();
    if (m_selectedTransactionID == 0) {
        showMessage(kNotCompleted, QStringLiteral("Please select the transaction to update first!"));
        return 2;
    }
    if (!m_services.SetReconciledStatus(m_selectedTransactionID, newStatus))
        qm::shell::ReportError(QStringLiteral("The reconciled mark could not be stored."), -1, true);
    // The reload takes place even when the mark could not be stored, so the list shows what the
    // data file holds and not what was asked for.
    RefreshData(QString(), false);
    InputFrameClear();
    m_selectedTransactionID = 0;
    return 0;
}

// ---- Listing --------------------------------------------------------------------------------------------

void frmUserTransactions::SetDisplayedAccount(int AccountID)
{
    // An id of 0 or less is no account and changes nothing: the listing, the selector and the
    // remembered account stay as they were.
    if (AccountID <= 0)
        return;
    // This must be set before the boxes are filled, because FillInputDropdowns selects the
    // displayed account in the selector.
    m_displayedAccountID = AccountID;
    m_suppressAccountClick = true;
    if (IsStale() || cmbFilterAccountName->count() == 0)
        FillInputDropdowns();
    cmbFilterAccountName->setCurrentIndex(FindComboItemData(cmbFilterAccountName, AccountID));
    m_suppressAccountClick = false;
    // The boxes are up to date at this point. Clearing the mark before the reload keeps
    // RefreshData from filling them a second time.
    setStale(false);
    RefreshData(QStringLiteral("TransactionDate"), true);
    // Remembered for the first activation of the page, which opens the account used last.
    gDefaultLastTransAcc = AccountID;
}

// Refills the boxes of the entry frame and the account selector from the data file, and leaves the
// entry boxes without a choice. Without a data-access object they keep what they have.
void frmUserTransactions::FillInputDropdowns()
{
    if (!sharedDb())
        return;
    FillComboFromLUT(sharedDb(), cmbInputCategory,
                     QStringLiteral("SELECT * from tblCategory WHERE CategoryType=2 OR CategoryType=3 ORDER BY Display"),
                     QStringLiteral("Display"), QStringLiteral("CategoryID"));
    // This entry isn't a category of the table. It is added after the fill with the code -2, so
    // that it can be told from a real category id.
    cmbInputCategory->addItem(kMultipleCategories, -2);
    cmbInputCategory->setCurrentIndex(-1);
    cmbInputCategory->setEditText(QString());
    FillComboFromLUT(sharedDb(), cmbInputCounterparty, QStringLiteral("SELECT * from tblContacts ORDER BY DisplayName"),
                     QStringLiteral("DisplayName"), QStringLiteral("ContactID"));
    cmbInputCounterparty->setCurrentIndex(-1);
    cmbInputCounterparty->setEditText(QString());
    FillComboFromLUT(sharedDb(), cmbInputProject, QStringLiteral("SELECT ProjectID,ProjectName FROM tblProjects"),
                     QStringLiteral("ProjectName"), QStringLiteral("ProjectID"));
    // The entry for no project is put first with id 0. The index is reset afterwards because an
    // empty box would otherwise select it by itself.
    cmbInputProject->insertItem(0, QStringLiteral("[None]"), 0);
    cmbInputProject->setCurrentIndex(-1);
    // The earlier value is kept and restored, because SetDisplayedAccount calls this method with
    // the flag already set and still needs it set on return.
    const bool suppress = m_suppressAccountClick;
    m_suppressAccountClick = true;
    FillComboFromLUT(sharedDb(), cmbFilterAccountName,
                     QStringLiteral("SELECT TransactionAccountID AS AccountID, PropertyName AS Name, 1 AS Grp FROM tblProperties "
                                    "UNION ALL SELECT TransactionAccountID, AssetName, 2 FROM tblAssets "
                                    "UNION ALL SELECT TransactionAccountID, DisplayName, 3 FROM tblLoans ORDER BY Grp, Name"),
                     QStringLiteral("Name"), QStringLiteral("AccountID"));
    // With every account listed the selector names none.
    cmbFilterAccountName->setCurrentIndex(m_displayedAccountID > 0 ? FindComboItemData(cmbFilterAccountName, m_displayedAccountID) : -1);
    m_suppressAccountClick = suppress;
}

void frmUserTransactions::readFilters()
{
    RegisterFilters& f = m_register.filters();
    f.moneyIn = chkIncludeMoneyIn->isChecked();
    f.moneyOut = chkIncludeMoneyOut->isChecked();
    f.unconfirmed = chkIncludeUnconfirmed->isChecked();
    f.special = chkIncludeSpecial->isChecked();
    // A picker showing "(no date)" passes an invalid date, for either end of the period.
    f.from = pickerValue(txtFilterDateWindowPast);
    f.to = pickerValue(txtFilterDateWindowFuture);
}

// Reloads the register with the current filters, totals and chart. It also closes the entry: the
// selection is dropped and the entry frame is disabled and covered, so an edit that hasn't been
// stored is lost. Callers that need a row afterwards must select it again, as SortEntries does.
void frmUserTransactions::RefreshData(const QString& OrderBy, bool Ascending)
{
    if (!sharedDb())
        return;
    syncDb();
    flxTransactionGrid->hide();
    try {
        readFilters();
        // The currency has to be handed over before the load, so that it is in place when the
        // register works out its amounts.
        m_register.setHomeCurrency(homeCurrency(), toHome());
        m_register.Load(m_displayedAccountID, OrderBy, Ascending);
    } catch (const qm::QmError&) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in refresh in form ") + kFormName, -1, true);
        return;
    }
    showTotals();
    m_selectedTransactionID = 0;
    fraInputHolder->setEnabled(false);
    fraInputObscurer->show();
    fraInputObscurer->raise();
    setDeleteLinkEnabled(false);
    flxTransactionGrid->show();
    flxTransactionGrid->clearSelection();
    lblNoTransactions->setVisible(m_register.isEmpty());
    // The boxes are refilled only when the page was marked stale, so changing a filter or sorting
    // doesn't reread the category, contact, project and account tables.
    if (IsStale())
        FillInputDropdowns();
    setStale(false);
    UpdateChart();
}

void frmUserTransactions::showTotals()
{
    lblTotalIn->setText(formatMoney(m_register.totalIn()));
    lblTotalOut->setText(formatMoney(m_register.totalOut()));
    lblTotalAmount->setText(formatMoney(m_register.balance()));
    QPalette pal = lblTotalAmount->palette();
    // Only a balance below zero is red; zero counts as black. Both colours are set each time, so
    // the red of one account doesn't stay on for the next.
    pal.setColor(QPalette::WindowText, m_register.balance() < 0 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    lblTotalAmount->setPalette(pal);
}

// The setting comes first, then the currency of the exchange rate table. A result of 0 means that
// neither is known, and toHome then gives no converter.
int frmUserTransactions::homeCurrency()
{
    if (gDefaultHomeCurrency > 0)
        return gDefaultHomeCurrency;
    auto* rates = qobject_cast<clsExchangeRates*>(gExRate);
    return rates ? rates->HomeCurrency() : 0;
}

ToHomeCurrency frmUserTransactions::toHome()
{
    auto* rates = qobject_cast<clsExchangeRates*>(gExRate);
    const int home = homeCurrency();
    // An empty function tells the register that there is nothing to convert with, so the register
    // must test it before calling it.
    if (!rates || home <= 0)
        return {};
    return [rates, home](double amount, int currency) {
        // An amount without a currency, or already in the home currency, passes through unchanged.
        // With home currency 1, an amount of 50 in currency 0 or 1 stays 50 and only one in, say,
        // currency 2 is converted.
        if (currency <= 0 || currency == home)
            return amount;
        try {
            return rates->ConvertToCurrency(amount, currency, home);
        } catch (const qm::QmError&) {
            // A currency the table lacks: the amount counts as it stands.
            return amount;
        }
    };
}

QString frmUserTransactions::formatMoney(double amount) const
{
    if (auto* rates = qobject_cast<clsExchangeRates*>(gExRate)) {
        try {
            // Amounts are shown in the currency of the listed account with two decimals. If the
            // table is missing or doesn't know the currency, the control falls through to the
            // format of the user's locale, so a label is never left without a figure.
            return rates->FormatInCurrency(amount, m_register.displayedCurrency(), 2);
        } catch (const qm::QmError&) {
        }
    }
    return QLocale().toCurrencyString(amount);
}

// Sorts by date or by category; the register says which direction comes next. An empty key gives
// the default order, and an unknown key leaves the list alone.
void frmUserTransactions::SortEntries(const QString& ColumnKey)
{
    // The position has to be read before the reload, which clears the selection. What is kept is
    // the row number: with row 3 current, row 3 is current again after sorting, whichever
    // transaction is there now.
    const QModelIndex current = flxTransactionGrid->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    if (ColumnKey == QLatin1String("TRANSACTIONDATE"))
        RefreshData(QStringLiteral("TransactionDate"), m_register.nextDateSortAscending());
    else if (ColumnKey == QLatin1String("CATEGORY"))
        RefreshData(QStringLiteral("tblTransactions.CategoryID"), m_register.nextCategorySortAscending());
    else if (ColumnKey.isEmpty())
        RefreshData(QString(), false);
    else
        return;
    if (row >= 0 && row < m_register.model()->rowCount())
        flxTransactionGrid->setCurrentIndex(m_register.model()->index(row, 0));
}

// The first activation opens the account used last. If there is none, SetDisplayedAccount returns
// at once, the page is still stale, and the block at the end loads the list without an account.
// Later activations reload only when something has marked the page stale.
void frmUserTransactions::Form_Activate()
{
    if (m_firstActivation) {
        SetDisplayedAccount(gDefaultLastTransAcc);
        m_firstActivation = false;
    }
    // The tax setting is applied at each activation, so a change made in the settings shows when
    // the user comes back to the page.
    for (QWidget* w : std::initializer_list<QWidget*>{txtInputTax, lblTax, cmdDropCalc})
        w->setVisible(!gDefaultHideTaxField);
    if (IsStale()) {
        FillInputDropdowns();
        RefreshData(QStringLiteral("TransactionDate"), true);
        setStale(false);
    }
}

void frmUserTransactions::Form_Resize()
{
    // Nothing is arranged again while the page keeps its size. A change of the grid alone, for
    // example when the entry frame opens, doesn't come through here but through eventFilter, which
    // calls ArrangeControls directly.
    if (width() == m_lastLayoutWidth && height() == m_lastLayoutHeight)
        return;
    ArrangeControls();
}

void frmUserTransactions::ArrangeControls()
{
    m_lastLayoutWidth = width();
    m_lastLayoutHeight = height();
    // The chart needs both: the user's choice to show it, and a layout in its container, without
    // which there is nothing to show.
    fraChartContainer->setVisible(m_chartShown && fraChartContainer->layout());
    fraInputObscurer->setGeometry(fraInputHolder->rect());
    shareGridColumns();
}

void frmUserTransactions::shareGridColumns()
{
    // The columns share the grid's width as its layout gives it (also when the page is laid out before it is
    // first shown), less the room of the vertical scroll bar: the widths never depend on whether a scroll bar
    // shows, so sharing them out never switches one on or off.
    flxTransactionGrid->setColumnHidden(TransactionListModel::ColBlank, true);
    flxTransactionGrid->setColumnHidden(TransactionListModel::ColRef, true);
    SetColumnWidths(flxTransactionGrid, kColumnWidthFractions, false);
}

void frmUserTransactions::resizeEvent(QResizeEvent* event)
{
    SectionPage::resizeEvent(event);
    Form_Resize();
}

// ---- Events ---------------------------------------------------------------------------------------------

void frmUserTransactions::accountChosen()
{
    if (m_suppressAccountClick)
        return;
    SetDisplayedAccount(GetComboItemData(cmbFilterAccountName));
}

void frmUserTransactions::filterClicked()
{
    // Without the automatic refresh the new ticks wait for the Refresh button. The automatic
    // reload also puts the list back into date order.
    if (chkAutoUpdate->isChecked())
        RefreshData(QStringLiteral("TransactionDate"), true);
}

void frmUserTransactions::datePickerChanged(QDateTimeEdit* picker)
{
    // Reloads only for a real date; a picker back on "(no date)" doesn't start a reload here.
    if (chkAutoUpdate->isChecked() && pickerValue(picker).isValid())
        RefreshData(QString(), false);
}

void frmUserTransactions::dateWindowChosen(QComboBox* combo, QDateTimeEdit* picker, bool future)
{
    const QDateTime when = DateWindowDate(combo->currentData().toInt(), future);
    // A choice that gives no date puts the picker on its minimum, which shows "(no date)" and is
    // read back as no limit date.
    picker->setDateTime(when.isValid() ? when : picker->minimumDateTime());
}

// One filter serves the entry frame, its fields, the calculator button and the grid, told apart by
// the watched object. Returning true ends the event there; the resize branches only react and let
// the event go on.
bool frmUserTransactions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmdDropCalc && event->type() == QEvent::MouseButtonRelease) {
        cmdDropCalc_Click();
        return true;
    }
    if (watched == fraInputHolder && event->type() == QEvent::Resize)
        fraInputObscurer->setGeometry(fraInputHolder->rect());
    if (event->type() == QEvent::KeyPress && watched != flxTransactionGrid) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Keys count as entry keys when they come from the entry frame or from a widget inside it.
        // The grid is excluded above, because it has its own meaning for Delete and Insert.
        if (w && (w == fraInputHolder || fraInputHolder->isAncestorOf(w))) {
            PanelKeys keys;
            // The frame is disabled while no entry is open, so its enabled state tells whether the
            // keys may act. A selected transaction means an existing row is being changed; 0 means
            // a new one.
            keys.panelReady = fraInputHolder->isEnabled();
            keys.loaded = m_selectedTransactionID != 0;
            keys.enterInTextBoxes = true;
            keys.enter = [this] { cmdEnter_Click(); };
            keys.update = [this] { cmdUpdate_Click(); };
            // Esc cancels the entry and gives the focus back to the list.
            keys.cancel = [this] {
                cmdCancel_Click();
                flxTransactionGrid->setFocus(Qt::OtherFocusReason);
            };
            // Starting a new entry has no effect from inside the frame; it is given as an empty
            // function so that the handler has something to call.
            keys.startNew = [] {};
            if (HandlePanelKey(watched, static_cast<QKeyEvent*>(event)->key(), keys))
                return true;
        }
    }
    if (watched == flxTransactionGrid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Without a selected transaction the key isn't consumed and goes on to the base class.
        if (key->key() == Qt::Key_Delete && m_selectedTransactionID > 0) {
            DeleteTransaction();
            return true;
        }
        if (key->key() == Qt::Key_Insert) {
            if (qm::shell::NavBarForm* bar = SectionNavBar())
                bar->lblSideBarActions_Click(0);
            return true;
        }
    }
    if (watched == flxTransactionGrid && event->type() == QEvent::Resize)
        ArrangeControls();
    return SectionPage::eventFilter(watched, event);
}

void frmUserTransactions::gridRightClick(const QPoint& pos)
{
    const QModelIndex index = flxTransactionGrid->indexAt(pos);
    // A click below the last row, or on a row that has no transaction id, opens no menu.
    if (!index.isValid() || m_register.model()->transactionId(index.row()) <= 0)
        return;
    // The row is selected before the menu opens, since the commands of this page work on the
    // selected transaction and not on the place of the click.
    SelectGridRow(index.row());
    // The position arrives in the coordinates of the viewport, not of the whole grid; mapping it
    // from the grid would shift the menu by the height of the header.
    if (auto* popups = qm::shell::frmPopups::instance())
        popups->Popup(QStringLiteral("mnuTransactionS"), flxTransactionGrid->viewport()->mapToGlobal(pos));
}

void frmUserTransactions::setDeleteLinkEnabled(bool enabled)
{
    auto* main = qm::shell::frmMain::instance();
    if (!main)
        return;
    if (auto* bar = main->NavBar(QStringLiteral("Transactions")))
        if (bar->lblSideBarActions().size() > 1)
            qm::shell::SetLinkEnabled(bar->lblSideBarActions()[1], enabled ? 1 : 0);
}

void frmUserTransactions::notify(const QString& code)
{
    // A notifier that has been set replaces the main window: it gets the code, and the main window
    // is not told as well. Without either, the message is dropped.
    if (m_notifier) {
        m_notifier(code);
        return;
    }
    if (auto* main = qm::shell::frmMain::instance())
        main->NotifyOfUpdate(code);
}

} // namespace qm::transactions
