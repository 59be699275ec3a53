// The revaluation dialog (see frmrevaluation.h).
#include "frmrevaluation.h"

#include "accounts.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "controls/datepicker.h"
#include "controls/vbuflattextbutton.h"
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
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

QM_REGISTER_FORM("frmRevaluation", frmRevaluation)

using qm::shell::frmMain;
using qm::properties::PaintToolWindow;

namespace qm::properties {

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
    auto update = [&](const QStringList& columns, const QVariantList& values, const QString& table, const QString& key) {
        if (db->UpdateField(columns, values, table, QStringLiteral("SELECT * FROM %1 WHERE %2=?").arg(table, key), {AssetID}) != 0)
            qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                           QStringLiteral("The new value could not be stored in %1.").arg(table), source);
    };
    qm::TransactionGuard transaction(db, source);
    if (GetAccountAssetType(*db, TransactionAccount) == 4) {
        // A cash or bank account: the change is an adjustment, and the account's value is the new value now.
        QVariant current;
        if (db->GetField(QStringLiteral("CurrentValue"), current, QStringLiteral("tblAssets"),
                         QStringLiteral("SELECT CurrentValue FROM tblAssets WHERE AssetID=?"), {AssetID})
            != 0)
            qm::RaiseError(3021, QStringLiteral("The account's current value could not be read."), source);
        const double before = current.isNull() ? 0.0 : current.toDouble();
        transactions->AddValuationTransaction(TransactionAccount, NewValue - before, Notes, TransDate, true);
        update({QStringLiteral("CurrentValue"), QStringLiteral("CurrentValueDate")}, {NewValue, qm::Clock::now()}, QStringLiteral("tblAssets"),
               QStringLiteral("AssetID"));
    } else {
        transactions->AddValuationTransaction(TransactionAccount, NewValue, Notes, TransDate, true);
        QDateTime newestDate;
        double newest = 0;
        if (transactions->GetLatestValuationData(TransactionAccount, newestDate, newest) == 0) {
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
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_marks(qm::FocusMarks::Keys{qm::FocusMarks::RightButton, qm::FocusMarks::LeftButton, 0, 0})
{
    setObjectName(QStringLiteral("frmRevaluation"));
    setWindowTitle(QStringLiteral("Revalue an item"));
    setModal(true);
    setFixedSize(tx(4560), ty(3600));
    PaintToolWindow(this);

    lblPaymentDirection = new QLabel(QStringLiteral("Revalue an asset"), this);
    lblPaymentDirection->setObjectName(QStringLiteral("lblPaymentDirection"));
    QFont big = lblPaymentDirection->font();
    big.setPointSizeF(14.25);
    big.setBold(true);
    lblPaymentDirection->setFont(big);
    QPalette headPal = lblPaymentDirection->palette();
    headPal.setColor(QPalette::WindowText, qm::colorFromVb(0x004040));
    lblPaymentDirection->setPalette(headPal);
    lblPaymentDirection->setGeometry(tx(120), ty(60), tx(4300), ty(400));
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setGeometry(tx(120), ty(480), tx(4300), ty(30));

    auto label = [this](const QString& text, int left, int top) {
        auto* l = new QLabel(text, this);
        l->setGeometry(tx(left), ty(top), tx(2200), ty(250));
    };
    label(QStringLiteral("Date of revaluation:"), 120, 600);
    txtDate = new QDateTimeEdit(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    txtDate->setCalendarPopup(true);
    txtDate->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    qm::KeepTypedDateParts(txtDate);
    txtDate->setGeometry(tx(120), ty(850), tx(1800), ty(300));
    label(QStringLiteral("New value:"), 2400, 600);
    txtInputValue = new QLineEdit(this);
    txtInputValue->setObjectName(QStringLiteral("txtInputValue"));
    txtInputValue->setProperty("Tag", QStringLiteral("#CURRENCYINPUT"));
    txtInputValue->setMaxLength(15);
    txtInputValue->setGeometry(tx(2400), ty(850), tx(1900), ty(300));
    label(QStringLiteral("Notes about this adjustment:"), 120, 1250);
    txtNotes = new QLineEdit(this);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    txtNotes->setProperty("Tag", QStringLiteral("TEXTINPUT"));
    txtNotes->setMaxLength(50);
    txtNotes->setToolTip(QStringLiteral("Type in any notes you want to add to this particular change in value"));
    txtNotes->setGeometry(tx(120), ty(1500), tx(4180), ty(300));

    auto* tipFrame = new QFrame(this);
    tipFrame->setAutoFillBackground(true);
    QPalette tipPal = tipFrame->palette();
    tipPal.setColor(QPalette::Window, qm::colorFromVb(0xCDD9DD));
    tipFrame->setPalette(tipPal);
    tipFrame->setGeometry(tx(120), ty(1950), tx(4180), ty(700));
    auto* tip = new QLabel(QStringLiteral("Tip: To view the valuation history for an asset or loan, go to it's transaction register and "
                                          "tick the 'special' filter"),
                           tipFrame);
    tip->setObjectName(QStringLiteral("Label4"));
    tip->setWordWrap(true);
    tip->setGeometry(tx(60), ty(60), tx(4060), ty(580));

    m_ok = new vbuFlatTextButton(this);
    m_ok->setObjectName(QStringLiteral("vbuFlatTextButtonOK"));
    m_ok->setButtonText(QStringLiteral("OK"));
    m_ok->setIsDefault(true);
    m_cancel = new vbuFlatTextButton(this);
    m_cancel->setObjectName(QStringLiteral("vbuFlatTextButtonCancel"));
    m_cancel->setButtonText(QStringLiteral("Cancel"));
    m_ok->setGeometry(tx(2200), ty(2850), tx(1000), ty(345));
    m_cancel->setGeometry(tx(3300), ty(2850), tx(1000), ty(345));
    for (vbuFlatTextButton* b : {m_ok, m_cancel})
        b->setFocusPolicy(Qt::NoFocus);
    connect(m_ok, &vbuFlatTextButton::Click, this, &frmRevaluation::vbuFlatTextButtonOK_Click);
    connect(m_cancel, &vbuFlatTextButton::Click, this, &frmRevaluation::vbuFlatTextButtonCancel_Click);

    // The dialog sees every key first.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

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
    m_closed = false;
    m_saved = false;
    m_ok->SetFocus(false);
    m_cancel->SetFocus(false);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    qm::DialogRequest request;
    request.kind = objectName();
    request.title = windowTitle();
    request.buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    qm::DialogSeam::askOkCancelUntilClosed(
        this, request, [this] { return m_closed; }, [this](const QVariantMap& values) { applyAnswer(values); },
        [this] { vbuFlatTextButtonOK_Click(); }, [this] { vbuFlatTextButtonCancel_Click(); });
}

void frmRevaluation::applyAnswer(const QVariantMap& values)
{
    if (values.contains(QStringLiteral("txtInputValue")))
        txtInputValue->setText(values.value(QStringLiteral("txtInputValue")).toString());
    if (values.contains(QStringLiteral("txtNotes")))
        txtNotes->setText(values.value(QStringLiteral("txtNotes")).toString());
    if (values.contains(QStringLiteral("txtDate"))) {
        const QVariant d = values.value(QStringLiteral("txtDate"));
        txtDate->setDateTime(d.typeId() == QMetaType::QDate ? d.toDate().startOfDay() : d.toDateTime());
    }
}

void frmRevaluation::finish(bool saved)
{
    m_saved = saved;
    m_closed = true;
    done(saved ? QDialog::Accepted : QDialog::Rejected);
}

void frmRevaluation::vbuFlatTextButtonOK_Click()
{
    if (m_closed || ValidateForm(this, false) != 0)
        return;
    const double value = StrToDbl(txtInputValue->text());
    // The chosen day at the present time of day.
    const QDateTime when(txtDate->date(), qm::Clock::now().time());
    try {
        qm::properties::RecordRevaluation(m_assetID, m_assetType, m_transactionAccount, value, txtNotes->text(), when);
    } catch (const qm::QmError& e) {
        LogError(e.number(), e.description());
        qm::shell::ReportError(QStringLiteral("The revaluation could not be saved; nothing was changed. ") + e.description(), -1, true);
        finish(false);
        return;
    }
    if (frmMain* main = frmMain::instance())
        main->NotifyOfUpdate(QStringLiteral("TRAN"));
    finish(true);
}

void frmRevaluation::vbuFlatTextButtonCancel_Click()
{
    if (!m_closed)
        finish(false);
}

void frmRevaluation::reject()
{
    vbuFlatTextButtonCancel_Click();
}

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
    if (const std::optional<bool> used = qm::RouteFlatButtonKey(event, m_marks, keys, watched))
        return *used;
    return QDialog::eventFilter(watched, event);
}
