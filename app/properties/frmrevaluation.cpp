// The revaluation dialog (see frmrevaluation.h).
#include "frmrevaluation.h"

#include "accounts.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "controls/datepicker.h"
#include "controls/vbuflattextbutton.h"
#include "controls/windowsize.h"
#include "convert/conversions.h"
#include "dialogs/flatbuttonkeys.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "support/modqmspecific.h"
#include "toolwindowlook.h"
#include "transactionguard.h"
#include "transactions/frmusertransactions.h"
#include "validation/validateform.h"
#include "visual.h"

#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

// Records a new value for one holding, from the dialog down to the data file. Display remembers
// the holding, resets the fields and hands control to the dialog seam, which works through the
// same OK and Cancel handlers as the buttons. OK validates the input and calls RecordRevaluation,
// which writes the valuation through the transaction register and brings the holding's own row
// into line within one transaction. Both handlers end in finish, which sets m_closed and m_saved;
// m_closed tells the seam to stop and makes later presses do nothing.
QM_REGISTER_FORM("frmRevaluation", frmRevaluation)

using qm::shell::frmMain;
using qm::properties::PaintToolWindow;

namespace qm::properties {

// The data file and the register page are checked before the transaction opens, so a missing one
// raises while nothing has been written. An error raised later leaves the function before the
// commit at its end.
void RecordRevaluation(int AssetID, const QString& AssetType, int TransactionAccount, double NewValue, const QString& Notes,
                       const QDateTime& TransDate)
{
    const QString source = QStringLiteral("frmRevaluation");
    clsADOAccess* db = gDBAccess;
    frmMain* main = frmMain::instance();
    auto* transactions = main ? qobject_cast<qm::transactions::frmUserTransactions*>(main->UserForm(QStringLiteral("Transactions"))) : nullptr;
    if (!db)
        qm::RaiseError(91, QStringLiteral("There is no open data file."), source);
    if (!transactions) {
        qm::shell::CommandNotAvailable(QStringLiteral("the transaction register's valuations"));
        qm::RaiseError(438, QStringLiteral("The transaction register is not available."), source);
    }
    // Writes the columns to the row whose key equals AssetID and raises on failure, which also
    // skips the commit. For a loan the query reads SELECT * FROM tblLoans WHERE LoanID=?. Table
    // and key are fixed names from the calls below, and the id is bound as a parameter. The error
    // keeps the number of the current error, or 102 when there is none.
    auto update = [&](const QStringList& columns, const QVariantList& values, const QString& table, const QString& key) {
        if (db->UpdateField(columns, values, table, QStringLiteral("SELECT * FROM %1 WHERE %2=?").arg(table, key), {AssetID}) != 0)
            qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                           QStringLiteral("The new value could not be stored in %1.").arg(table), source);
    };
    // Opened before the first write, so that the valuation and the holding's new value are saved
    // together. Moving it below AddValuationTransaction would leave that entry outside the
    // transaction.
    qm::TransactionGuard transaction(db, source);
    if (GetAccountAssetType(*db, TransactionAccount) == 4) {
        // A cash or bank account: the change is an adjustment, and the account's value is the new value now.
        QVariant current;
        if (db->GetField(QStringLiteral("CurrentValue"), current, QStringLiteral("tblAssets"),
                         QStringLiteral("SELECT CurrentValue FROM tblAssets WHERE AssetID=?"), {AssetID})
            != 0)
            qm::RaiseError(3021, QStringLiteral("The account's current value could not be read."), source);
        // An account without a stored value counts as 0, so the whole new value becomes the
        // adjustment.
        const double before = current.isNull() ? 0.0 : current.toDouble();
        // Passes the difference, not the value: with 1200 stored, a new value of 1500 is entered
        // as 300 and a new value of 1000 as -200.
        transactions->AddValuationTransaction(TransactionAccount, NewValue - before, Notes, TransDate, true);
        update({QStringLiteral("CurrentValue"), QStringLiteral("CurrentValueDate")}, {NewValue, qm::Clock::now()}, QStringLiteral("tblAssets"),
               QStringLiteral("AssetID"));
    } else {
        // Here the full value is entered, and the newest valuation is then read back instead of
        // storing NewValue directly. A valuation dated in March, entered when one from June
        // exists, thus leaves the June figure as the current value.
        transactions->AddValuationTransaction(TransactionAccount, NewValue, Notes, TransDate, true);
        QDateTime newestDate;
        double newest = 0;
        // A result other than 0 skips the update of the holding's row, but the valuation just
        // added is still committed.
        if (transactions->GetLatestValuationData(TransactionAccount, newestDate, newest) == 0) {
            // The type decides which table AssetID refers to. Properties and assets store the
            // value with its date, loans just the amount.
            if (AssetType == QLatin1String("PROP"))
                update({QStringLiteral("CurrentValue"), QStringLiteral("CurrentValueDate")}, {newest, newestDate},
                       QStringLiteral("tblProperties"), QStringLiteral("PropertyID"));
            else if (AssetType == QLatin1String("ASSE"))
                update({QStringLiteral("CurrentValue"), QStringLiteral("CurrentValueDate")}, {newest, newestDate}, QStringLiteral("tblAssets"),
                       QStringLiteral("AssetID"));
            else if (AssetType == QLatin1String("LOAN"))
                update({QStringLiteral("AmountOutstanding")}, {newest}, QStringLiteral("tblLoans"), QStringLiteral("LoanID"));
        }
    }
    transaction.commit(QStringLiteral("The revaluation could not be saved."));
}

} // namespace qm::properties

namespace {

// Lengths in this dialog are given in twips and converted for the screen. At 15 twips to the
// pixel, a margin of 120 comes to 8 pixels.
int tx(double t)
{
    return qm::twipsToPixelsX(t);
}
int ty(double t)
{
    return qm::twipsToPixelsY(t);
}

} // namespace

frmRevaluation::frmRevaluation(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_marks(qm::FocusMarks::Keys{qm::FocusMarks::RightButton, qm::FocusMarks::LeftButton, 0, 0})
{
    // Display also sends this name as the kind of its seam request, so a new name here changes
    // what the answering side has to recognise.
    setObjectName(QStringLiteral("frmRevaluation"));
    setWindowTitle(QStringLiteral("Revalue an item"));
    setModal(true);
    PaintToolWindow(this);
    // The box lays itself out: heading, date and value side by side, notes, the tip, then OK and Cancel.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(tx(120), ty(60), tx(120), ty(120));
    root->setSpacing(ty(60));

    lblPaymentDirection = new QLabel(QStringLiteral("Revalue an asset"), this);
    lblPaymentDirection->setObjectName(QStringLiteral("lblPaymentDirection"));
    QFont big = lblPaymentDirection->font();
    big.setPointSizeF(14.25);
    big.setBold(true);
    lblPaymentDirection->setFont(big);
    QPalette headPal = lblPaymentDirection->palette();
    headPal.setColor(QPalette::WindowText, qm::colorFromVb(0x004040));
    lblPaymentDirection->setPalette(headPal);
    root->addWidget(lblPaymentDirection);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    root->addWidget(rule);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(tx(180));
    root->addLayout(fields);
    fields->addWidget(new QLabel(QStringLiteral("Date of revaluation:"), this), 0, 0);
    txtDate = new QDateTimeEdit(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    txtDate->setCalendarPopup(true);
    txtDate->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    qm::KeepTypedDateParts(txtDate);
    fields->addWidget(txtDate, 1, 0);
    fields->addWidget(new QLabel(QStringLiteral("New value:"), this), 0, 1);
    txtInputValue = new QLineEdit(this);
    txtInputValue->setObjectName(QStringLiteral("txtInputValue"));
    txtInputValue->setProperty("Tag", QStringLiteral("#CURRENCYINPUT"));
    txtInputValue->setMaxLength(15);
    fields->addWidget(txtInputValue, 1, 1);
    root->addWidget(new QLabel(QStringLiteral("Notes about this adjustment:"), this));
    txtNotes = new QLineEdit(this);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    txtNotes->setProperty("Tag", QStringLiteral("TEXTINPUT"));
    txtNotes->setMaxLength(50);
    txtNotes->setToolTip(QStringLiteral("Type in any notes you want to add to this particular change in value"));
    root->addWidget(txtNotes);

    auto* tipFrame = new QFrame(this);
    tipFrame->setAutoFillBackground(true);
    QPalette tipPal = tipFrame->palette();
    tipPal.setColor(QPalette::Window, qm::colorFromVb(0xCDD9DD));
    tipFrame->setPalette(tipPal);
    auto* tipLayout = new QVBoxLayout(tipFrame);
    tipLayout->setContentsMargins(tx(60), ty(60), tx(60), ty(60));
    auto* tip = new QLabel(QStringLiteral("Tip: To view the valuation history for an asset or loan, go to it's transaction register and "
                                          "tick the 'special' filter"),
                           tipFrame);
    tip->setObjectName(QStringLiteral("Label4"));
    tip->setWordWrap(true);
    tipLayout->addWidget(tip);
    root->addWidget(tipFrame);
    root->addStretch(1);

    m_ok = new vbuFlatTextButton(this);
    m_ok->setObjectName(QStringLiteral("vbuFlatTextButtonOK"));
    m_ok->setButtonText(QStringLiteral("OK"));
    m_ok->setIsDefault(true);
    m_cancel = new vbuFlatTextButton(this);
    m_cancel->setObjectName(QStringLiteral("vbuFlatTextButtonCancel"));
    m_cancel->setButtonText(QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (vbuFlatTextButton* b : {m_ok, m_cancel}) {
        // The buttons take no keyboard focus from the fields. Which of them is highlighted is kept
        // in m_marks and drawn through their own SetFocus, as eventFilter shows.
        b->setFocusPolicy(Qt::NoFocus);
        // The design size is a lower limit: a button grows when its caption needs more room.
        b->setFixedSize(QSize(tx(1000), ty(345)).expandedTo(b->minimumSizeHint()));
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    qm::SizeWindowToLayout(this, 4560, 3600);
    connect(m_ok, &vbuFlatTextButton::Click, this, &frmRevaluation::vbuFlatTextButtonOK_Click);
    connect(m_cancel, &vbuFlatTextButton::Click, this, &frmRevaluation::vbuFlatTextButtonCancel_Click);

    // The dialog sees every key first.
    installEventFilter(this);
    // Has to follow the creation of the controls, since findChildren returns those that exist now,
    // nested ones included. A control added after this loop would handle its keys without the
    // filter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Puts the fields and flags back to their starting state, so one instance can be shown for several
// holdings in turn. The three stored values are what OK later passes to RecordRevaluation.
void frmRevaluation::Display(int AssetID, const QString& AssetType, int TransactionAccount, const QString& AssetName)
{
    m_assetID = AssetID;
    m_assetType = AssetType;
    m_transactionAccount = TransactionAccount;
    if (!AssetName.isEmpty())
        setWindowTitle(AssetType == QLatin1String("LOAN") ? QStringLiteral("Current amount owed for '") + AssetName + QLatin1Char('\'')
                                                          : QStringLiteral("Revalue '") + AssetName + QLatin1Char('\''));
    txtDate->setDateTime(qm::Clock::today().startOfDay());
    txtInputValue->clear();
    txtNotes->clear();
    // Must be false before the seam starts: the seam reads it to learn whether the dialog has
    // ended, and both button handlers ignore presses while it is true.
    m_closed = false;
    m_saved = false;
    m_ok->SetFocus(false);
    m_cancel->SetFocus(false);
    qm::CentreOverMainWindow(this);

    qm::DialogRequest request;
    request.kind = objectName();
    request.title = windowTitle();
    request.buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    qm::DialogSeam::askOkCancelUntilClosed(
        this, request, [this] { return m_closed; }, [this](const QVariantMap& values) { applyAnswer(values); },
        [this] { vbuFlatTextButtonOK_Click(); }, [this] { vbuFlatTextButtonCancel_Click(); });
}

// Sets just the controls named in the answer; the others keep what Display gave them, so an answer
// with a value alone is recorded for today with empty notes.
void frmRevaluation::applyAnswer(const QVariantMap& values)
{
    if (values.contains(QStringLiteral("txtInputValue")))
        txtInputValue->setText(values.value(QStringLiteral("txtInputValue")).toString());
    if (values.contains(QStringLiteral("txtNotes")))
        txtNotes->setText(values.value(QStringLiteral("txtNotes")).toString());
    if (values.contains(QStringLiteral("txtDate"))) {
        const QVariant d = values.value(QStringLiteral("txtDate"));
        // A plain date is turned into the start of that day, because the control takes a date with
        // a time. The time is not used later, as OK combines the day with the present time.
        txtDate->setDateTime(d.typeId() == QMetaType::QDate ? d.toDate().startOfDay() : d.toDateTime());
    }
}

// The one place that ends the dialog. The flags are set before done, so code that continues once
// the dialog has closed finds them final.
void frmRevaluation::finish(bool saved)
{
    m_saved = saved;
    m_closed = true;
    done(saved ? QDialog::Accepted : QDialog::Rejected);
}

void frmRevaluation::vbuFlatTextButtonOK_Click()
{
    // A press after closing is ignored. Input that fails validation returns with m_closed still
    // false, so the dialog stays open for correction.
    if (m_closed || ValidateForm(this, false) != 0)
        return;
    const double value = StrToDbl(txtInputValue->text());
    // The chosen day at the present time of day.
    const QDateTime when(txtDate->date(), qm::Clock::now().time());
    try {
        qm::properties::RecordRevaluation(m_assetID, m_assetType, m_transactionAccount, value, txtNotes->text(), when);
    } catch (const qm::QmError& e) {
        // A failed save also closes the dialog, as rejected and with Saved() false. The user has
        // to open it again to retry.
        LogError(e.number(), e.description());
        qm::shell::ReportError(QStringLiteral("The revaluation could not be saved; nothing was changed. ") + e.description(), -1, true);
        finish(false);
        return;
    }
    // Sent after the commit, so whatever refreshes in response reads the stored values, and not
    // sent when saving failed.
    if (frmMain* main = frmMain::instance())
        main->NotifyOfUpdate(QStringLiteral("TRAN"));
    finish(true);
}

void frmRevaluation::vbuFlatTextButtonCancel_Click()
{
    if (!m_closed)
        finish(false);
}

// QDialog calls this for Escape and for the title bar's close button. Sending it through Cancel
// sets the flags; without that the seam would not learn that the dialog has ended.
void frmRevaluation::reject()
{
    vbuFlatTextButtonCancel_Click();
}

// Lets the shared key routing work the two buttons, which have no real focus. The first function
// reports which button is highlighted, the second redraws both from m_marks, and the last two
// press OK and Cancel. The left mark stands for OK and the right one for Cancel, and both
// functions must agree on that.
bool frmRevaluation::eventFilter(QObject* watched, QEvent* event)
{
    const qm::FlatButtonKeys keys{
        [this] {
            return m_cancel->GetFocus() ? qm::FocusMarks::RightButton
                                        : (m_ok->GetFocus() ? qm::FocusMarks::LeftButton : qm::FocusMarks::NoButton);
        },
        [this] {
            m_ok->SetFocus(m_marks.hasMark(qm::FocusMarks::LeftButton));
            m_cancel->SetFocus(m_marks.hasMark(qm::FocusMarks::RightButton));
        },
        [this] { vbuFlatTextButtonOK_Click(); }, [this] { vbuFlatTextButtonCancel_Click(); }};
    // A result that holds a value is the final answer for this event, whether true or false. An
    // empty one means the routing had no interest, and the event takes its normal way.
    if (const std::optional<bool> used = qm::RouteFlatButtonKey(event, m_marks, keys, watched))
        return *used;
    return QDialog::eventFilter(watched, event);
}
