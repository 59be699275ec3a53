// frmInvoices: the invoice register window and its input area.
#include "frminvoices.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "controls/datepicker.h"
#include "controls/vbuflattextbutton.h"
#include "convert/conversions.h"
#include "db/lookups.h"
#include "desktopaddress.h"
#include "dialogs/entrykeys.h"
#include "dialogs/formseam.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "documentservices.h"
#include "errorlog.h"
#include "factory.h"
#include "filenames.h"
#include "invoicebook.h"
#include "invoicelistmodel.h"
#include "letterpicker.h"
#include "lists/currentrow.h"
#include "lists/listroutines.h"
#include "printing/cprintlistview.h"
#include "printing/printablelist.h"
#include "validation/validateform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHash>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

using namespace qm::invoicing;

namespace {

// Lists the invoices that pass the filters, with their total, and edits one at a time in an input
// area below. RefreshData reads and totals the rows and then closes the input area; choosing a row
// loads that invoice into the boxes, and saving gathers the boxes again, stores them and
// refreshes. The steps share m_currentInvoiceId: 0 means no stored invoice is open, so an enabled
// input area with 0 holds a new one. Successful writes set m_dataDirty, which the caller reads
// once RunModal has returned.
const QString kFormName = QStringLiteral("frmInvoices");
const QString kShowAll = QStringLiteral("[Show all contacts]");
const QString kCouldNotComplete = QStringLiteral("The request could not be completed");
// Divides the minimum window size by integer division: 11265 / 15 gives 751 pixels and 6265 / 15
// gives 417.
constexpr int kTwipsPerPixel = 15;

QString plainNumber(double value)
{
    // Fifteen significant digits hide the binary remainder of a sum: 0.1 + 0.2 shows as 0.3.
    // Trailing zeros are dropped, so 120.00 becomes 120.
    return QString::number(value, 'g', 15);
}

// Money typed into two fields agrees when it agrees to the penny.
bool sameAmount(double a, double b)
{
    // A sum of doubles need not equal the typed figure bit for bit: 0.1 + 0.2 is not exactly 0.3,
    // yet both sides round to 0.30 here.
    return qm::roundHalfEven(a, 2) == qm::roundHalfEven(b, 2);
}

// The item data of the entry an editable list shows (its text names the entry, whatever letter case was
// typed), or -1 when it shows none.
int typedEntry(const QComboBox* c)
{
    const QString text = c->currentText().trimmed();
    if (text.isEmpty())
        return -1;
    // The text is searched for instead of asking for the current index, because typing in an
    // editable box can leave the index on an earlier choice. Text that names no entry thus gives
    // -1 and not the contact chosen before.
    const int entry = c->findText(text, Qt::MatchFixedString);
    return entry >= 0 ? c->itemData(entry).toInt() : -1;
}

// The object name matters beyond this window's code: applyAnswer presses a button by its name,
// such as "cmdClose", and clsInvoice finds several input boxes by theirs.
vbuFlatTextButton* flatButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new vbuFlatTextButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setButtonText(caption);
    // A Tab stop: Return or Space press it, so the window works by keys alone.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// A null tag sets no Tag property, and a maxLength of 0 leaves the limit that QLineEdit has by
// itself.
QLineEdit* textField(QWidget* parent, const char* name, const char* tag, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    if (tag)
        e->setProperty("Tag", QLatin1String(tag));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QDateTimeEdit* dateField(QWidget* parent, const char* name)
{
    QDateTimeEdit* d = qm::NewDatePicker(parent);
    d->setObjectName(QLatin1String(name));
    return d;
}

// With NoInsert, Return in an editable box does not add the typed text as a new entry, which would
// carry no id. The width follows 12 characters and not the longest entry, so one long contact name
// cannot stretch the window.
QComboBox* combo(QWidget* parent, const char* name, bool editable)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(12);
    return c;
}

QLabel* caption(QWidget* parent, const QString& text, QWidget* buddy = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

} // namespace

frmInvoices::frmInvoices(QWidget* parent) : QDialog(parent)
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("Invoices"));
    setMinimumSize(11265 / kTwipsPerPixel, 6265 / kTwipsPerPixel);
    buildForm();
    // Window load: nothing changed yet; the list fills on the first refresh.
    m_dataDirty = false;
    resize(sizeHint().expandedTo(QSize(900, 620)));
    FlattenListViewHeader(lstInvoice);
    // Needs the widgets that buildForm made. It leaves the window in its resting state: boxes
    // empty, input area disabled and the cover in front.
    InputFrameClear();
}

frmInvoices::~frmInvoices() = default;

QObject* frmInvoices::dbObject() const
{
    return m_dbObject.data();
}

void frmInvoices::setDbObject(QObject* db)
{
    m_dbObject = db;
    // The cast gives null for an object that is not a clsADOAccess; RefreshData then reports that
    // there is no data file.
    m_db = qobject_cast<clsADOAccess*>(db);
}

clsADOAccess* frmInvoices::db() const
{
    return m_dbObject ? m_db : nullptr;
}

// Creates the widgets from top to bottom and connects the filters and buttons at the end, so
// filling the lists during construction reaches no handler. The model, the input area and the
// letter picker have this window or one of its widgets as parent, which deletes them with it.
void frmInvoices::buildForm()
{
    auto* root = new QVBoxLayout(this);

    // Title and filters.
    auto* top = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    lblTitle = new QLabel(QStringLiteral("Invoices & Demands Sent"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblTitle->setFont(big);
    auto* subtitle = new QLabel(QStringLiteral("Invoices and other requests for payment that you have sent are shown below"), this);
    subtitle->setWordWrap(true);
    titles->addWidget(lblTitle);
    titles->addWidget(subtitle);
    titles->addStretch();
    top->addLayout(titles, 1);

    auto* filters = new QGroupBox(QStringLiteral("Filters"), this);
    fraDateFilter = filters;
    filters->setObjectName(QStringLiteral("fraDateFilter"));
    auto* fl = new QGridLayout(filters);
    cmbFilterContact = combo(filters, "cmbFilterContact", true);
    chkShowPaid = new QCheckBox(QStringLiteral("Show Paid"), filters);
    chkShowPaid->setObjectName(QStringLiteral("chkShowPaid"));
    cmbFilterDateWindowPast = combo(filters, "cmbFilterDateWindowPast", false);
    cmbFilterDateWindowPast->addItems({QStringLiteral("Today"), QStringLiteral("Last week"), QStringLiteral("Last month"),
                                       QStringLiteral("Last 6 months"), QStringLiteral("Last year"), QStringLiteral("[No limit]")});
    // Adding entries to an empty combo box makes the first one current. Setting -1 undoes that, so
    // no date window looks chosen before the user picks one.
    cmbFilterDateWindowPast->setCurrentIndex(-1);
    txtFilterDateWindowPast = dateField(filters, "txtFilterDateWindowPast");
    cmbFilterDateWindowFuture = combo(filters, "cmbFilterDateWindowFuture", false);
    cmbFilterDateWindowFuture->addItems({QStringLiteral("Today"), QStringLiteral("Next week"), QStringLiteral("Next month"),
                                         QStringLiteral("Next 6 months"), QStringLiteral("Next year"), QStringLiteral("[No limit]")});
    cmbFilterDateWindowFuture->setCurrentIndex(-1);
    txtFilterDateWindowFuture = dateField(filters, "txtFilterDateWindowFuture");
    auto* from = caption(filters, QStringLiteral("From"));
    from->setToolTip(QStringLiteral("Include items witha due date no earlier than the date in this field"));
    auto* to = caption(filters, QStringLiteral("To"));
    to->setToolTip(QStringLiteral("Include items witha due date no further the date in this field"));
    fl->addWidget(cmbFilterContact, 0, 0, 1, 3);
    fl->addWidget(chkShowPaid, 0, 3);
    fl->addWidget(from, 1, 0);
    fl->addWidget(cmbFilterDateWindowPast, 1, 1);
    fl->addWidget(txtFilterDateWindowPast, 1, 2);
    fl->addWidget(to, 2, 0);
    fl->addWidget(cmbFilterDateWindowFuture, 2, 1);
    fl->addWidget(txtFilterDateWindowFuture, 2, 2);
    top->addWidget(filters);
    root->addLayout(top);

    // The list and its total.
    lstInvoice = new QTreeView(this);
    lstInvoice->setObjectName(QStringLiteral("lstInvoice"));
    m_model = new InvoiceListModel(this);
    // The rows and the total below them share formatMoney, so an amount reads the same in both
    // places. The lambda holds this window, which is also the model's parent.
    m_model->setMoneyFormatter([this](double amount, int currency) { return formatMoney(amount, currency); });
    lstInvoice->setModel(m_model);
    lstInvoice->setRootIsDecorated(false);
    // Lets the view measure one row and use that height for the rest, which keeps long lists
    // quick. It holds as long as no row is drawn taller than the others.
    lstInvoice->setUniformRowHeights(true);
    lstInvoice->setAllColumnsShowFocus(true);
    lstInvoice->setSelectionMode(QAbstractItemView::SingleSelection);
    lstInvoice->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstInvoice->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstInvoice->header()->setStretchLastSection(false);
    // The filter sees the list's keys before QTreeView acts on them, and it also reports the
    // resizes that the column widths follow.
    lstInvoice->installEventFilter(this);
    root->addWidget(lstInvoice, 1);
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Total:"), this));
    lblTotalAmount = new QLabel(this);
    lblTotalAmount->setObjectName(QStringLiteral("lblTotalAmount"));
    totals->addWidget(lblTotalAmount);
    root->addLayout(totals);

    // The button bar.
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("fraButtons"));
    auto* bl = new QHBoxLayout(bar);
    bl->setContentsMargins(0, 0, 0, 0);
    auto* cmdAdd = flatButton(bar, "cmdAdd", QStringLiteral("New"));
    auto* cmdDelete = flatButton(bar, "cmdDelete", QStringLiteral("Delete"));
    auto* cmdMarkPaid = flatButton(bar, "cmdMarkPaid", QStringLiteral("Mark as Paid"));
    auto* cmdCreateLetter = flatButton(bar, "cmdCreateLetter", QStringLiteral("Make Invoice"));
    auto* imgPrint = new QToolButton(bar);
    imgPrint->setObjectName(QStringLiteral("imgPrint"));
    imgPrint->setText(QStringLiteral("Print"));
    imgPrint->setToolTip(QStringLiteral("Print this list"));
    // A button drawn as one, like the others of the bar.
    imgPrint->setAutoRaise(false);
    auto* cmdClose = flatButton(bar, "cmdClose", QStringLiteral("Close Window"));
    cmdClose->setCausesValidation(false);
    for (QWidget* w : {static_cast<QWidget*>(cmdAdd), static_cast<QWidget*>(cmdDelete), static_cast<QWidget*>(cmdMarkPaid),
                       static_cast<QWidget*>(cmdCreateLetter), static_cast<QWidget*>(imgPrint)})
        bl->addWidget(w);
    bl->addStretch();
    bl->addWidget(cmdClose);
    root->addWidget(bar);

    // The input area and the cover in front of it while no invoice is open.
    m_inputStack = new QStackedWidget(this);
    fraInputHolder = buildInputArea();
    fraInputObscurer = new QFrame(m_inputStack);
    fraInputObscurer->setObjectName(QStringLiteral("fraInputObscurer"));
    fraInputObscurer->setFrameShape(QFrame::StyledPanel);
    m_inputStack->addWidget(fraInputHolder);
    m_inputStack->addWidget(fraInputObscurer);
    root->addWidget(m_inputStack);

    m_letterPicker = new LetterPicker(this);
    m_letterPicker->setObjectName(QStringLiteral("LetterPicker"));
    m_letterPicker->hide();

    connect(cmdAdd, &vbuFlatTextButton::Click, this, &frmInvoices::cmdAdd_Click);
    connect(cmdDelete, &vbuFlatTextButton::Click, this, &frmInvoices::cmdDelete_Click);
    connect(cmdMarkPaid, &vbuFlatTextButton::Click, this, &frmInvoices::cmdMarkPaid_Click);
    connect(cmdCreateLetter, &vbuFlatTextButton::Click, this, &frmInvoices::cmdCreateLetter_Click);
    connect(cmdClose, &vbuFlatTextButton::Click, this, &frmInvoices::cmdClose_Click);
    connect(imgPrint, &QToolButton::clicked, this, [this] { PrintUserForm(); });
    connect(chkShowPaid, &QCheckBox::clicked, this, [this] { RefreshData(); });
    // currentIndexChanged also fires when the code refills or resets this box. m_loadingLists is
    // true during those changes, which keeps them from starting a refresh inside the one that
    // caused them.
    connect(cmbFilterContact, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loadingLists)
            cmbFilterContact_Click();
    });
    // activated reports the user's choices and not changes made by code. It also fires when the
    // same entry is picked again, so picking "Today" once more works the date out afresh.
    connect(cmbFilterDateWindowPast, &QComboBox::activated, this, [this](int i) { dateWindowChosen(true, i); });
    connect(cmbFilterDateWindowFuture, &QComboBox::activated, this, [this](int i) { dateWindowChosen(false, i); });
    // The row chosen by a click or by keys is the invoice shown.
    LoadCurrentRow(lstInvoice, [this](const QModelIndex& index) { OpenListRow(index.row()); });
}

QWidget* frmInvoices::buildInputArea()
{
    auto* holder = new QWidget(m_inputStack);
    holder->setObjectName(QStringLiteral("fraInputHolder"));
    auto* hl = new QHBoxLayout(holder);
    hl->setContentsMargins(0, 0, 0, 0);
    tabInputSelection = new QTabWidget(holder);
    tabInputSelection->setObjectName(QStringLiteral("tabInputSelection"));
    hl->addWidget(tabInputSelection, 1);

    // "Invoice *"
    auto* invoice = new QWidget;
    auto* g = new QGridLayout(invoice);
    txtInputDescription = textField(invoice, "txtInputDescription", "#TEXTINPUT", 255);
    cmbInputContactID = combo(invoice, "cmbInputContactID", true);
    cmbInputProperty = combo(invoice, "cmbInputProperty", true);
    dtInvoiceDate = dateField(invoice, "dtInvoiceDate");
    txtInputNetAmount = textField(invoice, "txtInputNetAmount", "#CURRENCYINPUT");
    cmdDropCalc = new QToolButton(invoice);
    cmdDropCalc->setObjectName(QStringLiteral("cmdDropCalc"));
    cmdDropCalc->setText(QStringLiteral("%"));
    cmdDropCalc->setToolTip(QStringLiteral("Click to apply VAT at your default rate"));
    cmdDropCalc->setAutoRaise(true);
    // Clicking this button leaves the focus in the net box. The VAT changes at once, and the total
    // is worked out with it when the net box is left.
    cmdDropCalc->setFocusPolicy(Qt::NoFocus);
    txtInputVAT = textField(invoice, "txtInputVAT", "CURRENCYINPUT");
    txtInputTotal = textField(invoice, "txtInputTotal", "#CURRENCYINPUT");
    cmbInputCurrency = combo(invoice, "cmbInputCurrency", false);
    g->addWidget(caption(invoice, QStringLiteral("Invoice for: *"), txtInputDescription), 0, 0);
    g->addWidget(txtInputDescription, 0, 1, 1, 3);
    g->addWidget(caption(invoice, QStringLiteral("Recipient: *"), cmbInputContactID), 1, 0);
    g->addWidget(cmbInputContactID, 1, 1);
    g->addWidget(caption(invoice, QStringLiteral("Property:"), cmbInputProperty), 2, 0);
    g->addWidget(cmbInputProperty, 2, 1);
    g->addWidget(caption(invoice, QStringLiteral("Invoice date:"), dtInvoiceDate), 3, 0);
    g->addWidget(dtInvoiceDate, 3, 1);
    g->addWidget(caption(invoice, QStringLiteral("Net Amount: *"), txtInputNetAmount), 1, 2);
    auto* net = new QHBoxLayout;
    net->addWidget(txtInputNetAmount, 1);
    net->addWidget(cmdDropCalc);
    g->addLayout(net, 1, 3);
    g->addWidget(caption(invoice, QStringLiteral("VAT:"), txtInputVAT), 2, 2);
    g->addWidget(txtInputVAT, 2, 3);
    g->addWidget(caption(invoice, QStringLiteral("Total:"), txtInputTotal), 3, 2);
    g->addWidget(txtInputTotal, 3, 3);
    g->addWidget(caption(invoice, QStringLiteral("Currency: *"), cmbInputCurrency), 4, 2);
    g->addWidget(cmbInputCurrency, 4, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    tabInputSelection->addTab(invoice, QStringLiteral("Invoice *"));

    // "Details"
    auto* details = new QWidget;
    auto* d = new QGridLayout(details);
    cmbInvoiceType = combo(details, "cmbInvoiceType", true);
    cmbInvoiceType->addItems({QStringLiteral("Normal Invoice"), QStringLiteral("Rental Demand")});
    // The two entries are suggestions: the type is free text of up to 20 characters.
    cmbInvoiceType->lineEdit()->setMaxLength(20);
    txtDocumentLocation = textField(details, "txtDocumentLocation", "TEXTINPUT", 255);
    auto* cmdBrowse = flatButton(details, "cmdBrowse", QStringLiteral("Locate..."));
    cmdBrowse->setToolTipText(QStringLiteral("Browse for document..."));
    auto* cmdOpenAssDoc = flatButton(details, "cmdOpenAssDoc", QStringLiteral("Edit..."));
    cmdOpenAssDoc->setToolTipText(QStringLiteral("Open this document"));
    txtPaymentTerms = textField(details, "txtPaymentTerms", "INTEGERINPUT", 6);
    auto* terms = new QGroupBox(QStringLiteral("Terms"), details);
    auto* tl = new QHBoxLayout(terms);
    chkTermsCash = new QCheckBox(QStringLiteral("Cash"), terms);
    chkTermsCash->setObjectName(QStringLiteral("chkTermsCash"));
    chkTermsCheque = new QCheckBox(QStringLiteral("Cheque"), terms);
    chkTermsCheque->setObjectName(QStringLiteral("chkTermsCheque"));
    chkTermsCCard = new QCheckBox(QStringLiteral("CCard"), terms);
    chkTermsCCard->setObjectName(QStringLiteral("chkTermsCCard"));
    tl->addWidget(chkTermsCash);
    tl->addWidget(chkTermsCheque);
    tl->addWidget(chkTermsCCard);
    tl->addStretch();
    d->addWidget(caption(details, QStringLiteral("Invoice type:"), cmbInvoiceType), 0, 0);
    d->addWidget(cmbInvoiceType, 0, 1, 1, 3);
    d->addWidget(caption(details, QStringLiteral("Associated document:"), txtDocumentLocation), 1, 0);
    d->addWidget(txtDocumentLocation, 1, 1);
    d->addWidget(cmdBrowse, 1, 2);
    d->addWidget(cmdOpenAssDoc, 1, 3);
    d->addWidget(caption(details, QStringLiteral("Payment terms:"), txtPaymentTerms), 2, 0);
    auto* days = new QHBoxLayout;
    days->addWidget(txtPaymentTerms);
    days->addWidget(new QLabel(QStringLiteral("days"), details));
    days->addStretch();
    d->addLayout(days, 2, 1);
    d->addWidget(terms, 3, 0, 1, 4);
    d->setColumnStretch(1, 1);
    tabInputSelection->addTab(details, QStringLiteral("Details"));

    // "Invoice History"
    auto* history = new QWidget;
    auto* h = new QGridLayout(history);
    dtInvoiceSent = dateField(history, "dtInvoiceSent");
    dtReminder1Sent = dateField(history, "dtReminder1Sent");
    dtReminder2Sent = dateField(history, "dtReminder2Sent");
    dtCourtActionLetterDate = dateField(history, "dtCourtActionLetterDate");
    dtDebtWrittenOff = dateField(history, "dtDebtWrittenOff");
    dtPaidDate = dateField(history, "dtPaidDate");
    const std::pair<const char*, QDateTimeEdit*> dates[] = {{"Invoice sent:", dtInvoiceSent},
                                                           {"Reminder 1:", dtReminder1Sent},
                                                           {"Reminder 2:", dtReminder2Sent},
                                                           {"Legal action letter:", dtCourtActionLetterDate},
                                                           {"Written off:", dtDebtWrittenOff},
                                                           {"Invoice paid:", dtPaidDate}};
    int i = 0;
    for (const auto& [text, field] : dates) {
        // Fills the grid three rows deep, then moves two columns to the right. "Written off:" has
        // i = 4, so it lands in row 4 % 3 = 1 with its caption in column (4 / 3) * 2 = 2 and its
        // date in column 3.
        h->addWidget(caption(history, QLatin1String(text), field), i % 3, (i / 3) * 2);
        h->addWidget(field, i % 3, (i / 3) * 2 + 1);
        ++i;
    }
    h->setColumnStretch(1, 1);
    h->setColumnStretch(3, 1);
    tabInputSelection->addTab(history, QStringLiteral("Invoice History"));

    // "Notes"
    auto* notes = new QWidget;
    auto* n = new QGridLayout(notes);
    txtInputNotes = textField(notes, "txtInputNotes", "TEXTINPUT", 255);
    n->addWidget(caption(notes, QStringLiteral("Notes:"), txtInputNotes), 0, 0);
    n->addWidget(txtInputNotes, 0, 1);
    n->setRowStretch(1, 1);
    tabInputSelection->addTab(notes, QStringLiteral("Notes"));

    // Enter and Update share one place; Cancel beside them.
    auto* buttons = new QVBoxLayout;
    m_saveStack = new QStackedWidget(holder);
    cmdEnter = flatButton(m_saveStack, "cmdEnter", QStringLiteral("Enter"));
    cmdUpdate = flatButton(m_saveStack, "cmdUpdate", QStringLiteral("Update"));
    m_saveStack->addWidget(cmdEnter);
    m_saveStack->addWidget(cmdUpdate);
    auto* cmdCancel = flatButton(holder, "cmdCancel", QStringLiteral("Cancel"));
    cmdCancel->setCausesValidation(false);
    buttons->addWidget(m_saveStack);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    hl->addLayout(buttons);

    connect(cmdEnter, &vbuFlatTextButton::Click, this, &frmInvoices::cmdEnter_Click);
    connect(cmdUpdate, &vbuFlatTextButton::Click, this, &frmInvoices::cmdUpdate_Click);
    connect(cmdCancel, &vbuFlatTextButton::Click, this, &frmInvoices::InputFrameClear);
    connect(cmdBrowse, &vbuFlatTextButton::Click, this, &frmInvoices::cmdBrowse_Click);
    connect(cmdOpenAssDoc, &vbuFlatTextButton::Click, this, &frmInvoices::cmdOpenAssDoc_Click);
    connect(cmdDropCalc, &QToolButton::clicked, this, &frmInvoices::cmdDropCalc_Click);
    // The amounts' checks run when their box is left, and first thing when Enter, Update or Return saves
    // while the box still has the focus.
    for (QLineEdit* e : {txtInputNetAmount, txtInputVAT})
        qm::AddLeaveCheck(e, [this] {
            // fraInputHolder is assigned only after buildInputArea has returned, hence the null
            // test. A disabled area means no invoice is open, and its emptied boxes must not be
            // added up into a total.
            if (fraInputHolder && fraInputHolder->isEnabled())
                netOrTaxLeft();
            return true;
        });
    qm::AddLeaveCheck(txtInputTotal, [this] {
        if (fraInputHolder && fraInputHolder->isEnabled())
            totalLeft();
        return true;
    });
    return holder;
}

// ---------------------------------------------------------------------------------------------------------
// Modal run, closing, layout

void frmInvoices::RunModal()
{
    // AskFormUntilClosed learns of the closing through the first lambda, so m_closed has to be
    // false at the start and any way of closing must set it. cmdClose_Click, done and closeEvent
    // do so.
    m_closed = false;
    qm::DialogRequest request;
    request.kind = kFormName;
    request.defaultAnswer = QStringLiteral("cmdClose");
    qm::AskFormUntilClosed(
        this, request, [this] { return m_closed; }, [this](const QVariant& answer) { applyAnswer(answer); },
        [this] { cmdClose_Click(); });
}

void frmInvoices::applyAnswer(const QVariant& answer)
{
    const QString press = answer.toString();
    // An empty answer and a name that presses no button close the window just as "cmdClose" does,
    // so an answer that cannot be carried out does not leave the modal run waiting.
    if (press == QLatin1String("cmdClose") || press.isEmpty() || !qm::PressFlatButton(this, press))
        cmdClose_Click();
}

void frmInvoices::cmdClose_Click()
{
    hide();
    m_closed = true;
    // Ends the dialog's modal state as well as hiding it. The base class is called directly
    // because m_closed is already set, and a result other than 0 that was set earlier is kept.
    if (isModal() && result() == 0)
        QDialog::done(QDialog::Rejected);
}

void frmInvoices::done(int result)
{
    // QDialog::reject ends here, so closing by Escape is noticed by the modal run too.
    m_closed = true;
    QDialog::done(result);
}

void frmInvoices::closeEvent(QCloseEvent* event)
{
    // QDialog passes a close event on to reject only while the dialog is visible, so the flag is
    // also set here for a window that is already hidden.
    m_closed = true;
    QDialog::closeEvent(event);
}

void frmInvoices::setColumnWidths()
{
    // From the list's own width, less its scroll bar's room, and each heading whole.
    SetColumnWidths(lstInvoice, QList<double>(m_widths.begin(), m_widths.end()), false);
}

bool frmInvoices::enteringNewInvoice() const
{
    // An id of 0 is not enough by itself, because it is also the state of a closed input area; the
    // enabled state tells the two apart.
    return fraInputHolder->isEnabled() && m_currentInvoiceId == 0;
}

bool frmInvoices::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is not swallowed: it goes on to the list, which still has to lay itself out.
    if (watched == lstInvoice && event->type() == QEvent::Resize)
        setColumnWidths();
    // A key handled here returns true and goes no further. Otherwise Return would also activate
    // the row in the list, and Escape would travel on to the dialog and close it even when it was
    // meant to drop a new invoice.
    if (watched == lstInvoice && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A new invoice being entered is saved; otherwise the chosen invoice opens for editing.
            if (enteringNewInvoice())
                cmdEnter_Click();
            else
                openChosenInvoice();
            return true;
        case Qt::Key_Insert: PrepForAdd(); return true;
        case Qt::Key_Escape:
            // A new invoice being entered is dropped; otherwise the window closes.
            if (enteringNewInvoice())
                InputFrameClear();
            else
                cmdClose_Click();
            return true;
        case Qt::Key_Delete:
            // With no stored invoice open the key does nothing, while the Delete button tells the
            // user to select one first.
            if (m_currentInvoiceId != 0)
                DeleteInvoice();
            return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmInvoices::keyPressEvent(QKeyEvent* event)
{
    // Return in the open invoice, where the box takes no Return itself, saves it as Return in the list does.
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // isAncestorOf gives false for a null focus widget, so without a focus in the input area the
    // key takes the dialog's usual path.
    if (returnKey && fraInputHolder->isEnabled() && fraInputHolder->isAncestorOf(QApplication::focusWidget())) {
        // The check of the box being edited has to come before the save. Saving takes the total
        // and the VAT from the boxes but not the net amount, so a net amount just typed would
        // otherwise be stored with the old total. A check that refuses stops the save.
        if (!qm::FinishFocusedCheck(this))
            return;
        if (m_currentInvoiceId != 0)
            cmdUpdate_Click();
        else
            cmdEnter_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmInvoices::failed(const QString& text, const QString& title, const QString& logText)
{
    // The log entry is written first, so it exists while the message box waits for the user. An
    // empty logText puts the text of the box in the log as well.
    LogCurrentError(logText.isEmpty() ? text : logText);
    qm::MessageOK(title, text);
}

QString frmInvoices::formatMoney(double amount, int currency) const
{
    QString text;
    // Without a currency object, and likewise when it lacks the method or the call fails, the
    // amount is shown as a plain number with two decimals: 1234.5 becomes "1234.50".
    if (!m_exRate)
        return QString::number(amount, 'f', 2);
    // The method is looked up once per kind of currency object, not once per row.
    static const QMetaObject* lookedUp = nullptr;
    static QMetaMethod format;
    const QMetaObject* rates = m_exRate->metaObject();
    if (rates != lookedUp) {
        // The signature has to match the declared method exactly, without spaces; otherwise
        // indexOfMethod gives -1 and the QMetaMethod is invalid. The pair is static and so shared
        // by all register windows, and it is looked up again when a currency object of another
        // class arrives.
        format = rates->method(rates->indexOfMethod("FormatInCurrency(double,int,int,bool)"));
        lookedUp = rates;
    }
    // The direct connection is needed for the result: a queued call could not fill in the returned
    // text.
    if (format.isValid() && format.invoke(m_exRate.data(), Qt::DirectConnection, Q_RETURN_ARG(QString, text), Q_ARG(double, amount),
                                          Q_ARG(int, currency), Q_ARG(int, 2), Q_ARG(bool, false)))
        return text;
    return QString::number(amount, 'f', 2);
}

// ---------------------------------------------------------------------------------------------------------
// The list

bool frmInvoices::RefreshDropdowns()
{
    // m_busy is set while a choice in the contact filter drives the refresh. Refilling the lists
    // at that moment would wipe out the choice being applied.
    if (m_busy)
        return false;
    m_loadingLists = true;
    const int currency = m_homeCurrency;
    FillComboFromLUT(m_db, cmbFilterContact, QStringLiteral("SELECT ContactID, DisplayName from tblContacts ORDER BY DisplayName"),
                     QStringLiteral("DisplayName"), QStringLiteral("ContactID"));
    FillComboFromLUT(m_db, cmbInputProperty, QStringLiteral("SELECT PropertyID,PropertyName FROM tblProperties"),
                     QStringLiteral("PropertyName"), QStringLiteral("PropertyID"));
    cmbInputContactID->clear();
    // The contacts are read once and copied. The copy comes before the "[Show all contacts]" entry
    // is inserted, so the recipient box does not offer that entry.
    CopyComboItems(cmbFilterContact, cmbInputContactID);
    cmbInputContactID->setCurrentIndex(-1);
    cmbInputProperty->setCurrentIndex(-1);
    // Takes row 0 with the data 0, moving the contacts down by one. RefreshData relies on this
    // when it treats index 0 as no filter.
    cmbFilterContact->insertItem(0, kShowAll, 0);
    cmbFilterContact->setCurrentIndex(-1);
    FillComboFromLUT(m_db, cmbInputCurrency, QStringLiteral("SELECT * from lutISOCurrency ORDER BY Description"),
                     QStringLiteral("Description"), QStringLiteral("Value"));
    // A home currency that is not in the list gives a negative position, which leaves the box
    // without a choice.
    cmbInputCurrency->setCurrentIndex(FindComboItemData(cmbInputCurrency, currency));
    m_loadingLists = false;
    // From now on resetDropdowns clears the choices and leaves the entries in place.
    m_listsLoaded = true;
    return true;
}

// The window is modal and writes only invoices, so the contacts, properties and currencies stay as loaded
// while it is open: a refresh empties the lists' choices as a reload would, without reading them again.
void frmInvoices::resetDropdowns()
{
    if (!m_listsLoaded) {
        RefreshDropdowns();
        return;
    }
    m_loadingLists = true;
    cmbFilterContact->setCurrentIndex(-1);
    cmbInputContactID->setCurrentIndex(-1);
    cmbInputProperty->setCurrentIndex(-1);
    cmbInputCurrency->setCurrentIndex(FindComboItemData(cmbInputCurrency, m_homeCurrency));
    m_loadingLists = false;
}

bool frmInvoices::RefreshData()
{
    try {
        // The list is not painted while its rows are exchanged. The normal path and the catch
        // block both have to turn painting on again.
        lstInvoice->setUpdatesEnabled(false);
        // A refresh that does not come from the contact filter clears that filter. After a save, a
        // new date window or a click on Show Paid the list therefore covers all contacts again.
        if (!m_busy)
            resetDropdowns();
        // Raised inside the try block, so a missing data file ends in the same log entry and
        // message as a failed query.
        if (!m_db)
            qm::RaiseError(91, QStringLiteral("The invoice register has no data file."), kFormName);
        InvoiceFilter filter;
        // Index -1 (nothing chosen) and index 0 (the entry for all contacts) leave contactId at
        // its default. The text is compared as well, because it can read "[Show all contacts]"
        // while the index still points at a contact.
        if (cmbFilterContact->currentIndex() > 0 && cmbFilterContact->currentText() != kShowAll)
            filter.contactId = GetComboItemData(cmbFilterContact);
        filter.showPaid = chkShowPaid->isChecked();
        filter.from = qm::PickerDate(txtFilterDateWindowPast);
        filter.to = qm::PickerDate(txtFilterDateWindowFuture);
        const std::vector<InvoiceRow> rows = ReadInvoices(*m_db, filter);
        const QDate today = qm::Clock::today();
        std::vector<InvoiceListRow> listed;
        listed.reserve(rows.size());
        QHash<qint64, QString> dayTexts; // many invoices share a day
        double total = 0;
        const QMetaObject* rates = m_exRate ? m_exRate->metaObject() : nullptr;
        // Looked up once before the loop, as the search by name would otherwise run for each
        // invoice. Without a currency object the method stays invalid and the loop does not call
        // it.
        const QMetaMethod convert =
            rates ? rates->method(rates->indexOfMethod("ConvertToCurrency(double,int,int)")) : QMetaMethod();
        for (const InvoiceRow& r : rows) {
            InvoiceListRow x;
            x.id = r.id;
            if (r.invoiceDate.isValid()) {
                // The day number is the key, so DateToStr runs once for each different date: 300
                // invoices spread over 20 days need 20 calls. An invoice without a valid date
                // keeps an empty text.
                auto known = dayTexts.constFind(r.invoiceDate.toJulianDay());
                if (known == dayTexts.constEnd())
                    known = dayTexts.insert(r.invoiceDate.toJulianDay(), DateToStr(r.invoiceDate.startOfDay()));
                x.date = *known;
            }
            x.recipient = r.name;
            x.address = r.address;
            x.amount = r.amount;
            x.currency = r.currency;
            x.paid = r.paid;
            x.overdue = IsOverdue(r, today);
            listed.push_back(std::move(x));
            // Starts as the invoice's own amount, which is what enters the total when no
            // conversion is available. With one, the converted amount replaces it, so the total is
            // in the home currency while the row keeps its own.
            double converted = r.amount;
            if (convert.isValid())
                convert.invoke(m_exRate.data(), Qt::DirectConnection, Q_RETURN_ARG(double, converted), Q_ARG(double, r.amount),
                               Q_ARG(int, r.currency), Q_ARG(int, m_homeCurrency));
            total += converted;
        }
        m_model->setRows(std::move(listed));
        lblTotalAmount->setText(formatMoney(total, m_homeCurrency));
        lstInvoice->setUpdatesEnabled(true);
        // The invoice that was open may no longer be in the list, so it is closed. Clearing the
        // selection afterwards keeps a row from looking chosen while no invoice is open.
        InputFrameClear();
        lstInvoice->clearSelection();
        setColumnWidths();
        return true;
    } catch (const qm::QmError&) {
        // Painting comes back before the message box opens, so the list is drawn behind it. When
        // the read fails, the rows of the last good refresh are still there, because setRows runs
        // after it.
        lstInvoice->setUpdatesEnabled(true);
        failed(QStringLiteral("A problem occurred in refresh in form frmInvoices"));
        return false;
    }
}

void frmInvoices::cmbFilterContact_Click()
{
    // An emptied filter shows the entry for all contacts by name. Setting the text does not change
    // the index, so it starts no second refresh.
    if (cmbFilterContact->currentText().isEmpty())
        cmbFilterContact->setEditText(kShowAll);
    // Keeps RefreshData from resetting the contact just chosen. RefreshData catches QmError
    // itself, so the flag is also lowered after a failed read.
    m_busy = true;
    RefreshData();
    m_busy = false;
}

void frmInvoices::dateWindowChosen(bool past, int position)
{
    const QDate today = qm::Clock::today();
    // One switch serves both boxes, with the sign giving the direction. If today is 31 March,
    // position 1 gives 24 March for the past and 7 April for the future. Position 2 gives the last
    // day of February or 30 April, because QDate moves to the end of a shorter month.
    const int sign = past ? -1 : 1;
    QDate day;
    // The positions follow the order in which buildForm adds the entries, so a new entry there
    // needs its case here.
    switch (position) {
    case 0: day = today; break;
    case 1: day = today.addDays(7 * sign); break;
    case 2: day = today.addMonths(sign); break;
    case 3: day = today.addMonths(6 * sign); break;
    case 4: day = today.addYears(sign); break;
    // "[No limit]" is position 5 and falls through to here: the day stays invalid, which empties
    // the date box and lifts the limit.
    default: break;
    }
    qm::SetPickerDate(past ? txtFilterDateWindowPast : txtFilterDateWindowFuture, day);
    RefreshData();
}

int frmInvoices::DeleteInvoice(int InvoiceID)
{
    // Returns 0 when the row was deleted, 1 when the database refused, 2 when no invoice is open
    // and 4 when the user declined. An id passed in is deleted without a question; 0 stands for
    // the open invoice and asks first.
    int id = InvoiceID;
    if (id == 0) {
        if (m_currentInvoiceId == 0) {
            qm::MessageOK(kCouldNotComplete, QStringLiteral("Please select the invoice to delete first!"));
            return 2;
        }
        // 6 is the answer for yes; anything else keeps the invoice.
        if (qm::MessageYesNo(QStringLiteral("Are you sure you want to delete this invoice?"), QString(), 7, 0) != 6)
            return 4;
        id = m_currentInvoiceId;
    }
    try {
        DeleteInvoiceRow(*m_db, id);
    } catch (const qm::QmError&) {
        // The box says the update failed; the log names the window the problem occurred in.
        failed(QStringLiteral("Failed to update database in form frmInvoices"), QStringLiteral("A problem has occurred"),
               QStringLiteral("A problem occurred in form frmInvoices"));
        return 1;
    }
    m_dataDirty = true;
    // Closed before the refresh, because RefreshData closes the input area only when it succeeds.
    // After a failed read the deleted invoice would otherwise stay open and could still be sent to
    // Update.
    InputFrameClear();
    m_currentInvoiceId = 0;
    RefreshData();
    return 0;
}

int frmInvoices::PrintUserForm()
{
    qm::StandardPrintHost host(this);
    const qm::ItemViewList list(lstInvoice);
    CPrintListView printer;
    const int result = modFormUtility::PrintListView(host, lblTitle->text(), list, nullptr, printer, true, true, true, false, false);
    // Results 0 and 4 pass without a message. The method itself returns 0 whatever happens, so a
    // caller cannot tell from it whether the list was printed.
    if (result != 0 && result != 4)
        qm::MessageOK(QStringLiteral("A problem has occurred"),
                      QStringLiteral("A problem occurred in whilst trying to print ") + windowTitle() +
                          QStringLiteral(". Error code was: ") + QString::number(result));
    return 0;
}

void frmInvoices::cmdDelete_Click()
{
    DeleteInvoice();
}

void frmInvoices::cmdMarkPaid_Click()
{
    // An invoice that is already paid keeps its payment date. The others are stamped together: a failure (or
    // the program ended half way) leaves none of them marked.
    std::vector<int> unpaid;
    // Works on the ticked rows and not on the open invoice, so several can be marked at once.
    for (const auto& [id, paid] : m_model->TickedRows())
        if (!paid)
            unpaid.push_back(id);
    // The result is 0 on success and otherwise the number of the record that was refused, which
    // the message shows. The changed flag is set only when there was something to stamp: ticking
    // nothing, or only paid invoices, leaves it as it was.
    if (const int refused = MarkInvoicesPaid(*m_db, unpaid, qm::Clock::today()); refused != 0)
        qm::MessageOK(QStringLiteral("Error"), QStringLiteral("Failed to update invoice record ") + QString::number(refused));
    else if (!unpaid.empty())
        m_dataDirty = true;
    RefreshData();
}

// ---------------------------------------------------------------------------------------------------------
// The input area

void frmInvoices::setInputOpen(bool open, bool adding)
{
    // The enabled state is more than looks: the leave checks, the Return key and
    // enteringNewInvoice all read it as "an invoice is open". It has to change together with the
    // page shown.
    fraInputHolder->setEnabled(open);
    m_inputStack->setCurrentWidget(open ? fraInputHolder : static_cast<QWidget*>(fraInputObscurer));
    // A new invoice gets Enter and a stored one Update. On closing, the button is left as it is,
    // since the cover hides it.
    if (open)
        m_saveStack->setCurrentWidget(adding ? cmdEnter : cmdUpdate);
}

void frmInvoices::InputFrameClear()
{
    for (QLineEdit* e : fraInputHolder->findChildren<QLineEdit*>()) {
        // The search goes through all levels and so also finds the line edits inside combo boxes
        // and date boxes. Those belong to their box: clearing them here would part the text from
        // the value the box holds.
        if (qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QDateTimeEdit*>(e->parentWidget()))
            continue;
        e->clear();
    }
    for (QComboBox* c : fraInputHolder->findChildren<QComboBox*>()) {
        // The currency box is the one list in the input area that is not editable, and it keeps
        // its choice here; a refresh sets it back to the home currency. In the others the index
        // and the typed text are both reset, since text may name no entry.
        if (c->isEditable()) {
            c->setCurrentIndex(-1);
            c->clearEditText();
        }
    }
    // The invoice date starts at today, while the six history dates start empty because those
    // events have not happened yet.
    qm::SetPickerDate(dtInvoiceDate, qm::Clock::today());
    for (QDateTimeEdit* d : {dtInvoiceSent, dtReminder1Sent, dtReminder2Sent, dtCourtActionLetterDate, dtDebtWrittenOff, dtPaidDate})
        qm::SetPickerDate(d, QDate());
    for (QCheckBox* c : {chkTermsCash, chkTermsCheque, chkTermsCCard})
        c->setChecked(false);
    m_currentInvoiceId = 0;
    // A closed invoice gives the focus back to the list, where the keyboard goes on.
    const bool focusInside = fraInputHolder->isAncestorOf(QApplication::focusWidget());
    setInputOpen(false, false);
    // The second case covers an active window in which nothing holds the focus, where keys would
    // otherwise reach no list. A focus elsewhere, such as in a filter, is left alone.
    if (focusInside || (isActiveWindow() && !QApplication::focusWidget()))
        lstInvoice->setFocus(Qt::OtherFocusReason);
}

void frmInvoices::PrepForAdd()
{
    // Comes first because it sets the id to 0 and closes the area. The calls below then open it as
    // a new invoice and fill in the default terms, which an earlier clearing would have wiped.
    InputFrameClear();
    setInputOpen(true, true);
    // The description box is on the first tab, which has to be in front before the user can see
    // the focus there.
    tabInputSelection->setCurrentIndex(0);
    txtPaymentTerms->setText(QString::number(m_defaultPaymentTerms));
    // The new invoice opens with the focus in its first box.
    txtInputDescription->setFocus(Qt::OtherFocusReason);
}

void frmInvoices::OpenListRow(int row)
{
    // An invalid index has the row -1, so the loss of a current row in the list ends here.
    if (row < 0 || row >= m_model->rowCount() || !m_db)
        return;
    const QString key = m_model->data(m_model->index(row, 0), InvoiceListModel::KeyRole).toString();
    // The key has one leading character before the id, which mid(1) takes off.
    const int id = StrToLng(key.mid(1));
    try {
        // Read before anything is cleared: if the load fails, the invoice shown so far stays in
        // the boxes with its own id.
        const InvoiceFields f = LoadInvoice(*m_db, id);
        InputFrameClear();
        // Set after InputFrameClear, which puts the id back to 0. In the other order the stored
        // invoice would be open as if it were new, and Return would add it a second time.
        m_currentInvoiceId = id;
        setInputOpen(true, false);
        showFields(f);
        lstInvoice->selectionModel()->select(m_model->index(row, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } catch (const qm::QmError&) {
        failed(QStringLiteral("A problem occurred in refresh in form frmInvoices"));
    }
}

void frmInvoices::openChosenInvoice()
{
    const QModelIndex current = lstInvoice->currentIndex();
    if (!current.isValid())
        return;
    const int id = StrToLng(m_model->data(m_model->index(current.row(), 0), InvoiceListModel::KeyRole).toString().mid(1));
    // An invoice that is already open is not loaded again, since that would replace what the user
    // has typed but not yet saved.
    if (id != m_currentInvoiceId || !fraInputHolder->isEnabled())
        OpenListRow(current.row());
    // Tested again after the load, because a failed one can leave nothing open; the focus then
    // stays in the list.
    if (m_currentInvoiceId != 0 && fraInputHolder->isEnabled())
        txtInputDescription->setFocus(Qt::OtherFocusReason);
}

void frmInvoices::showFields(const InvoiceFields& f)
{
    txtInputDescription->setText(f.regarding);
    // An id of 0 or less means none and empties the box. The property below follows the same rule.
    cmbInputContactID->setCurrentIndex(f.sentToId > 0 ? FindComboItemData(cmbInputContactID, f.sentToId) : -1);
    cmbInputProperty->setCurrentIndex(f.propertyId > 0 ? FindComboItemData(cmbInputProperty, f.propertyId) : -1);
    const int currency = FindComboItemData(cmbInputCurrency, f.currency);
    // A currency that is missing from the list leaves the present choice standing instead of
    // emptying the box.
    if (currency >= 0)
        cmbInputCurrency->setCurrentIndex(currency);
    txtInputTotal->setText(f.total);
    txtInputVAT->setText(f.tax);
    // The record carries the total and the tax but no net amount, so net is worked out: a total of
    // 120 with a tax of 20 shows 100. Setting the text from code does not run the leave checks.
    txtInputNetAmount->setText(plainNumber(StrToDbl(f.total) - StrToDbl(f.tax)));
    cmbInvoiceType->setEditText(f.type);
    txtDocumentLocation->setText(f.document);
    txtPaymentTerms->setText(f.terms);
    chkTermsCash->setChecked(f.cash);
    chkTermsCheque->setChecked(f.cheque);
    chkTermsCCard->setChecked(f.creditCard);
    // An invoice stored without a date shows today, and saving it stores that date. The history
    // dates are shown as they are, empty when invalid.
    qm::SetPickerDate(dtInvoiceDate, f.invoiceDate.isValid() ? f.invoiceDate : qm::Clock::today());
    qm::SetPickerDate(dtInvoiceSent, f.sent);
    qm::SetPickerDate(dtReminder1Sent, f.reminder1);
    qm::SetPickerDate(dtReminder2Sent, f.reminder2);
    qm::SetPickerDate(dtCourtActionLetterDate, f.courtAction);
    qm::SetPickerDate(dtDebtWrittenOff, f.writtenOff);
    qm::SetPickerDate(dtPaidDate, f.paid);
    txtInputNotes->setText(f.notes);
}

InvoiceFields frmInvoices::fieldsOfInput() const
{
    InvoiceFields f;
    f.regarding = txtInputDescription->text();
    // Both ids come from the text in the box, so a name typed in full counts as chosen. Empty or
    // unknown text gives -1.
    f.sentToId = typedEntry(cmbInputContactID);
    f.propertyId = typedEntry(cmbInputProperty);
    // The amounts and terms are passed on as typed. The net amount is not passed on, so the total
    // and the tax have to be right by this point.
    f.total = txtInputTotal->text();
    f.tax = txtInputVAT->text();
    f.type = cmbInvoiceType->currentText();
    f.document = txtDocumentLocation->text();
    f.terms = txtPaymentTerms->text();
    f.cash = chkTermsCash->isChecked();
    f.cheque = chkTermsCheque->isChecked();
    f.creditCard = chkTermsCCard->isChecked();
    f.sent = qm::PickerDate(dtInvoiceSent);
    // An emptied date box means today, the same rule by which showFields fills it.
    f.invoiceDate = qm::PickerDate(dtInvoiceDate).isValid() ? qm::PickerDate(dtInvoiceDate) : qm::Clock::today();
    f.reminder1 = qm::PickerDate(dtReminder1Sent);
    f.reminder2 = qm::PickerDate(dtReminder2Sent);
    f.paid = qm::PickerDate(dtPaidDate);
    f.courtAction = qm::PickerDate(dtCourtActionLetterDate);
    f.writtenOff = qm::PickerDate(dtDebtWrittenOff);
    f.notes = txtInputNotes->text();
    f.currency = GetComboItemData(cmbInputCurrency);
    return f;
}

bool frmInvoices::save(int id)
{
    // Any result other than 0 stops the save before the database is touched and leaves the boxes
    // as they are.
    if (ValidateForm(this, false) != 0)
        return false;
    try {
        // Raised inside the try block so that a missing data file takes the same path as a refused
        // write, and the typed text survives.
        if (!m_db)
            qm::RaiseError(91, QStringLiteral("Failed to update database in form frmInvoices"), kFormName);
        SaveInvoice(*m_db, id, fieldsOfInput());
    } catch (const qm::QmError&) {
        // Nothing was stored; what the user typed stays for another try.
        failed(QStringLiteral("Failed to update database in form frmInvoices"));
        return false;
    }
    m_dataDirty = true;
    // RefreshData closes the input area only when it succeeds. The clearing after it covers a
    // failed refresh, where a new invoice already stored would otherwise stay open and a second
    // Enter would store it twice.
    RefreshData();
    InputFrameClear();
    return true;
}

void frmInvoices::cmdEnter_Click()
{
    // Id 0 stands for a new invoice; cmdUpdate_Click passes the id of the stored one.
    save(0);
}

void frmInvoices::cmdUpdate_Click()
{
    if (m_currentInvoiceId == 0) {
        qm::MessageOK(kCouldNotComplete, QStringLiteral("Select the invoice to update."));
        return;
    }
    save(m_currentInvoiceId);
}

void frmInvoices::cmdAdd_Click()
{
    PrepForAdd();
}

void frmInvoices::netOrTaxLeft()
{
    // Leaving the net or the VAT box puts their sum in the total, replacing a total typed by hand:
    // 100 and 20 give 120.
    txtInputTotal->setText(plainNumber(StrToDbl(txtInputNetAmount->text()) + StrToDbl(txtInputVAT->text())));
}

void frmInvoices::totalLeft()
{
    const double sum = StrToDbl(txtInputNetAmount->text()) + StrToDbl(txtInputVAT->text());
    // With 100 net, 20 VAT and a typed total of 125, the sum of 120 differs and the user is asked.
    // Yes puts 120 in the box; any other answer keeps 125. As net is not stored, that invoice
    // opens again with 125 - 20 = 105 as its net amount.
    if (sameAmount(sum, StrToDbl(txtInputTotal->text())))
        return;
    const int answer = qm::MessageYesNo(
        QStringLiteral("The amounts you entered for net, tax and total amount do not add up.\n\nDo you want to automatically "
                       "adjust the total amount so that it balances with the net and tax fields?"),
        QStringLiteral("Amounts do not match"), 6, 0);
    if (answer == 6)
        txtInputTotal->setText(plainNumber(sum));
}

void frmInvoices::cmdDropCalc_Click()
{
    // The rate is used as a factor: 0.2 on a net amount of 100 gives 20. The total is not touched
    // here; it follows when the net or the VAT box is left.
    txtInputVAT->setText(plainNumber(StrToDbl(txtInputNetAmount->text()) * m_defaultVATRate));
}

void frmInvoices::cmdBrowse_Click()
{
    const QString chosen = qm::DialogSeam::openFileName(this, QStringLiteral("Locate invoice letter"), m_dataStorePath,
                                                        QStringLiteral("Quillmoor Files (*)"));
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    QString location = chosen;
    // Without the copy setting or a document folder, the invoice points at the chosen file where
    // it lies.
    if (m_copyLetters && !m_dataStorePath.isEmpty()) {
        QDir().mkpath(m_dataStorePath);
        QString target = QDir(m_dataStorePath).filePath(info.fileName());
        const QFileInfo existing(target);
        // Canonical paths resolve links and "..", so a file picked from the document folder itself
        // is recognised and not copied onto itself. The test for existence comes first because the
        // canonical path of a missing file is empty.
        const bool same = existing.exists() && existing.canonicalFilePath() == info.canonicalFilePath();
        if (!same) {
            // Another document of that name stays as it is: this one gets a free name beside it.
            if (existing.exists())
                target = QDir(m_dataStorePath).filePath(qm::FreeFileName(m_dataStorePath, info.fileName()));
            QFile source(chosen);
            // QFile::copy does not overwrite, which is why a free name was chosen above. If the
            // copy fails, the method ends with the document box unchanged.
            if (!source.copy(target)) {
                qm::MessageOK(QStringLiteral("Error"),
                              QStringLiteral("There was a problem copying the file. The error returned was: ") + source.errorString());
                return;
            }
        }
        location = QDir::cleanPath(target);
    }
    txtDocumentLocation->setText(location);
}

void frmInvoices::cmdOpenAssDoc_Click()
{
    const QString location = txtDocumentLocation->text().trimmed();
    if (location.isEmpty())
        return;
    const QFileInfo info(location);
    // A folder fails this test just as a missing file does.
    if (!info.isFile()) {
        qm::MessageOK(QStringLiteral("Error"), QStringLiteral("The document could not be found:\n") + location);
        return;
    }
    // Documents in the data file's own folders and the documents' folder open at once; any other place is
    // named to the user first.
    QStringList folders;
    // Folders are kept in canonical form so that they compare with the document's canonical path.
    // One that does not exist gives an empty string, which the loop below skips.
    if (!m_dataStorePath.isEmpty())
        folders << QFileInfo(m_dataStorePath).canonicalFilePath();
    if (m_db)
        for (const char* sub : {"Documents", "Templates", "Images", "Backups"})
            folders << QFileInfo(QDir(m_db->FilePath()).filePath(QLatin1String(sub))).canonicalFilePath();
    // With links and ".." resolved, the path compared with the folders is also the one named to
    // the user and the one opened.
    const QString path = info.canonicalFilePath();
    bool inside = false;
    for (const QString& folder : folders)
        if (!folder.isEmpty() && path.startsWith(folder + QLatin1Char('/')))
            inside = true;
    if (!inside && qm::MessageYesNo(QStringLiteral("The document lies outside the program's folders:\n") + path +
                                        QStringLiteral("\n\nDo you want to open it?"),
                                    QStringLiteral("Open document"), 7, 0) != 6)
        return;
    if (!qm::OpenDocumentFile(path))
        qm::MessageOK(QStringLiteral("Error"), QStringLiteral("No program could open the document:\n") + path);
}

void frmInvoices::cmdCreateLetter_Click()
{
    // The picker is asked only while no template is known. Its choice stays in m_invoiceTemplate,
    // so later letters from this window use it without asking; an empty choice ends below and the
    // next press asks again.
    if (m_invoiceTemplate.isEmpty()) {
        QString ext = QStringLiteral("dot");
        QString folder = m_dataStorePath;
        m_invoiceTemplate = m_letterPicker->Display(ext, folder);
    }
    if (m_invoiceTemplate.isEmpty() || m_currentInvoiceId == 0 || !m_db)
        return;
    // The recipient comes from the stored invoice and not from the box, so a change that has not
    // been saved does not affect the letter. An invoice without a recipient makes no letter.
    const int recipient = StoredRecipient(*m_db, m_currentInvoiceId);
    if (recipient <= 0)
        return;
    std::unique_ptr<QObject> service(qm::ComponentFactory::create(QStringLiteral("QMWordMerge.clsQMWordMerge")));
    // The cast gives null both when the factory made nothing and when the object does not offer
    // the letter service; either way the user gets the message. The unique_ptr deletes the service
    // when this method ends, so the service lasts for this one call.
    auto* merge = qobject_cast<qm::LetterMergeService*>(service.get());
    if (!merge) {
        LogError(0, QStringLiteral("The command 'QMWordMerge.clsQMWordMerge' is not available in this version"));
        qm::DialogSeam::message(this, windowTitle(), QStringLiteral("This command is not available in this version."),
                                {QStringLiteral("OK")}, 0, 1);
        return;
    }
    QString errDescription;
    merge->OpenWordDoc(m_db, m_exRate, recipient, m_db->FilePath() + m_db->FileName(), QString(), errDescription, m_invoiceTemplate);
}
