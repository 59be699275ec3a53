// The text-message forms (see frmsendsms.h).
#include "frmsendsms.h"

#include "clsadoaccess.h"
#include "controls/vbuflattextbutton.h"
#include "controls/namedlabel.h"
#include "controls/vbutranstextbox.h"
#include "controls/windowsize.h"
#include "clock.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "mainwindow/frmmain.h"
#include "modsms.h"
#include "options/frmoptions.h"
#include "options/internationalnumber.h"
#include "settings/appstate.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"
#include "splash/frmbusy.h"
#include "support/modqmspecific.h"
#include "visual.h"
#include "web/webpages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace qm::contacts {

namespace {

// Writes, sends and logs text messages through one shared send form, and guides the user to the
// account settings when they are incomplete. A caller takes the form from instance(), then clears
// and fills it or, while it holds an unsent message, shows it as it stands. cmdOK_Click checks the
// recipients and the account, sends to each number and passes accepted messages to
// LogMessageToJournal. Recipients, contact ids and contact names are three semicolon lists that
// match by position, and keepUnsent shortens them together. The form is unloaded after full
// success or Cancel.
const QString kSendFormName = QStringLiteral("frmSendSMS");
const QString kReferral = QStringLiteral("Brackenfold Software Referral");
// Counted in QString units, so a character outside the basic Unicode plane, such as most emoji,
// uses two of the 160. The first caption of lblCharsRemaining spells out the same number.
constexpr int kMaxChars = 160;
// Both the guide and the send form hand this to ShowOptionsDialog, so it has to follow the order
// of the tabs in that dialog.
constexpr int kSmsOptionsTab = 5;

// A QPointer becomes null by itself when the form's parent window deletes it, so instance() then
// makes a new form instead of returning a dangling pointer.
QPointer<frmSendSMS> g_sendForm;

clsADOAccess* db()
{
    return gDBAccess;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text)
{
    return qm::NamedLabel(parent, name, text, true);
}

vbuTransTextBox* link(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new vbuTransTextBox(parent);
    l->setObjectName(name);
    l->setCaption(text);
    l->setDynamicColour(true);
    return l;
}

vbuFlatTextButton* button(QWidget* parent, const QString& name, const QString& text, bool isDefault)
{
    auto* b = new vbuFlatTextButton(parent);
    b->setObjectName(name);
    b->setButtonText(text);
    b->setIsDefault(isDefault);
    b->setMinimumHeight(24);
    // A Tab stop: Return or Space press it, so the window works by keys alone.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Asks the seam before a modal showing: a handler gets the real form in the request's extra "form".
bool interceptedByTest(QDialog* form, const QString& kind)
{
    // A value from intercept means the showing has been dealt with, and the caller must then not
    // open the form itself.
    qm::DialogRequest request;
    request.kind = kind;
    request.title = form->windowTitle();
    request.extra.insert(QStringLiteral("form"), QVariant::fromValue<QObject*>(form));
    return qm::DialogSeam::intercept(request).has_value();
}

} // namespace

bool SmsServiceSetUp()
{
    // A provider name made of blanks alone counts as none.
    if (!gSMSProvider.trimmed().isEmpty())
        return true;
    qm::ShowServiceNotSetUp(QStringLiteral("Text messaging"), QStringLiteral("SMSProvider"),
                            QStringLiteral("Your text-message account (own number, user name and password) is entered in "
                                           "View > Options..., tab \"SMS Settings\"."));
    return false;
}

bool SmsAccountComplete()
{
    return !gSMSMyNumber.isEmpty() && !gSMSUsername.isEmpty() && !gSMSPassword.isEmpty();
}

bool EnsureSmsAccount(QWidget* owner)
{
    if (SmsAccountComplete())
        return true;
    // The guide gives no result, so the settings themselves are tested a second time. Closing the
    // guide without entering anything therefore gives false.
    frmSMSSetupHelper::ShowGuide(owner);
    return SmsAccountComplete();
}

// ---------------------------------------------------------------------------------------------------------
// The set-up guide

frmSMSSetupHelper::frmSMSSetupHelper(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSMSSetupHelper"));
    setWindowTitle(QStringLiteral("Configure your SMS text service"));
    auto* v = new QVBoxLayout(this);
    QLabel* title = label(this, QStringLiteral("lblPageTitle"), QStringLiteral("Configure your SMS text account"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    v->addWidget(title);
    v->addWidget(label(this, QStringLiteral("Label1"),
                       QStringLiteral("In order to send and receive mobile phone text messages you need to set up your account. Registration "
                                      "only takes a few minutes and enables you to start using the service straight away!")));
    vbuTransTextBox* step1 = link(this, QStringLiteral("lblRegister"), QStringLiteral("Step 1. Register your account"));
    vbuTransTextBox* reg = link(this, QStringLiteral("cmdRegister"),
                                QStringLiteral("Click on this text to go online and register with our text service partner"));
    vbuTransTextBox* costs = link(this, QStringLiteral("cmdCostInfo"), QStringLiteral("Costs and info"));
    auto* community = new QLabel(this);
    community->setObjectName(QStringLiteral("imgOnlineCommunity"));
    community->setToolTip(QStringLiteral("Open community website"));
    community->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    community->setCursor(Qt::PointingHandCursor);
    // A plain label has no click signal, so eventFilter watches for the mouse release on it.
    community->installEventFilter(this);
    auto* row = new QHBoxLayout;
    row->addWidget(costs, 1);
    row->addWidget(community);
    v->addWidget(step1);
    v->addWidget(reg);
    v->addLayout(row);
    v->addWidget(label(this, QStringLiteral("Label3"), QStringLiteral("Step 2. Check your email!")));
    v->addWidget(label(this, QStringLiteral("Label4"),
                       QStringLiteral("After you've registered you should receive an email with your userID and password. When you have "
                                      "these, click on the button below to tell Quillmoor about them.")));
    v->addStretch(1);
    auto* buttons = new QHBoxLayout;
    vbuFlatTextButton* ok = button(this, QStringLiteral("cmdOK"), QStringLiteral("I have my SMS logon details"), true);
    vbuFlatTextButton* later = button(this, QStringLiteral("cmdCancel"), QStringLiteral("I'll do this later"), false);
    buttons->addWidget(ok, 1);
    buttons->addWidget(later, 1);
    v->addLayout(buttons);
    connect(step1, &vbuTransTextBox::Click, this, &frmSMSSetupHelper::cmdRegister_Click);
    connect(reg, &vbuTransTextBox::Click, this, &frmSMSSetupHelper::cmdRegister_Click);
    connect(costs, &vbuTransTextBox::Click, this, &frmSMSSetupHelper::cmdCostInfo_Click);
    connect(ok, &vbuFlatTextButton::Click, this, &frmSMSSetupHelper::cmdOK_Click);
    connect(later, &vbuFlatTextButton::Click, this, &frmSMSSetupHelper::cmdCancel_Click);
    qm::SizeWindowToLayout(this, 6420, 4545);
}

void frmSMSSetupHelper::ShowGuide(QWidget* owner)
{
    // The guide lives on the stack: a handler at the seam may use its pointer only until the call
    // returns.
    frmSMSSetupHelper guide(owner);
    if (interceptedByTest(&guide, guide.objectName()))
        return;
    guide.exec();
}

bool frmSMSSetupHelper::eventFilter(QObject* watched, QEvent* event)
{
    // The community picture opens the costs page, as the link beside it does.
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QLatin1String("imgOnlineCommunity"))
        cmdCostInfo_Click();
    return QDialog::eventFilter(watched, event);
}

void frmSMSSetupHelper::cmdRegister_Click()
{
    qm::shell::OpenUrl(qm::shell::MemberAreaUrl(QStringLiteral("<SMSregistration>")));
}

void frmSMSSetupHelper::cmdCostInfo_Click()
{
    qm::shell::OpenUrl(qm::shell::MemberAreaUrl(QStringLiteral("<SMSinfo>")));
}

void frmSMSSetupHelper::cmdOK_Click()
{
    ShowOptionsDialog(this, kSmsOptionsTab);
    done(QDialog::Accepted);
}

void frmSMSSetupHelper::cmdCancel_Click()
{
    done(QDialog::Rejected);
}

// ---------------------------------------------------------------------------------------------------------
// The send form

frmSendSMS::frmSendSMS(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(kSendFormName);
    setWindowTitle(QStringLiteral("Send SMS Text Message"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    QLabel* heading = label(this, QStringLiteral("lblPaymentDirection"), QStringLiteral("Send SMS Text Message"));
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    heading->setFont(f);
    vbuTransTextBox* setup = link(this, QStringLiteral("cmdSetupSMS"), QStringLiteral("Account Setup..."));
    top->addWidget(heading, 1);
    top->addWidget(setup);
    v->addLayout(top);
    m_contactLabel = label(this, QStringLiteral("lblContactName"), QStringLiteral("Contact filed as: "));
    m_contactName = new QLineEdit(this);
    m_contactName->setObjectName(QStringLiteral("txtContactName"));
    m_contactName->setReadOnly(true);
    QPalette pal = m_contactName->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    m_contactName->setPalette(pal);
    // The name box and its caption stay hidden until SetContactName is first called on this form.
    m_contactLabel->hide();
    m_contactName->hide();
    v->addWidget(m_contactLabel);
    v->addWidget(m_contactName);
    v->addWidget(label(this, QStringLiteral("Label2"), QStringLiteral("Recipient mobile number(s):")));
    m_recipients = new QLineEdit(this);
    m_recipients->setObjectName(QStringLiteral("txtRecipientNumber"));
    m_recipients->setToolTip(QStringLiteral("Enter mobile numbers separated by a semicolon. Numbers must be in international format (+44 ...)"));
    v->addWidget(m_recipients);
    auto* counter = new QHBoxLayout;
    counter->addWidget(label(this, QStringLiteral("Label1"), QStringLiteral("Message:")));
    m_remaining = label(this, QStringLiteral("lblCharsRemaining"), QStringLiteral("[160 characters remaining]"));
    m_remaining->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    counter->addWidget(m_remaining, 1);
    v->addLayout(counter);
    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(QStringLiteral("txtMessage"));
    m_message->installEventFilter(this);
    // Tab leaves the message for the next box; Ctrl+Tab types a tab into it.
    m_message->setTabChangesFocus(true);
    v->addWidget(m_message, 1);
    m_addToJournal = new QCheckBox(QStringLiteral("Add this event to my journal"), this);
    m_addToJournal->setObjectName(QStringLiteral("chkAddEventToJournal"));
    m_addToJournal->setChecked(true);
    m_fileUnderProperty = new QCheckBox(QStringLiteral("associate with property"), this);
    m_fileUnderProperty->setObjectName(QStringLiteral("chkFileUnderProperty"));
    m_fileUnderProperty->setChecked(true);
    v->addWidget(m_addToJournal);
    v->addWidget(m_fileUnderProperty);
    auto* buttons = new QHBoxLayout;
    m_send = button(this, QStringLiteral("cmdOK"), QStringLiteral("Send"), true);
    vbuFlatTextButton* cancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), false);
    buttons->addStretch(1);
    buttons->addWidget(m_send);
    buttons->addWidget(cancel);
    v->addLayout(buttons);

    connect(setup, &vbuTransTextBox::Click, this, &frmSendSMS::cmdSetupSMS_Click);
    connect(m_send, &vbuFlatTextButton::Click, this, &frmSendSMS::cmdOK_Click);
    connect(cancel, &vbuFlatTextButton::Click, this, &frmSendSMS::cmdCancel_Click);
    connect(m_message, &QPlainTextEdit::textChanged, this, &frmSendSMS::txtMessage_Change);
    // editingFinished comes when Enter is pressed in the box or the box loses focus, not on
    // setText. Numbers put in by a caller are therefore not formatted here until the user has been
    // in the box.
    connect(m_recipients, &QLineEdit::editingFinished, this, &frmSendSMS::txtRecipientNumber_LostFocus);
    Clear();
    qm::SizeWindowToLayout(this, 5910, 5340);
}

// Makes the form on the first use and again after Unload. The main window is its first parent;
// ShowModal may give it another.
frmSendSMS* frmSendSMS::instance()
{
    if (!g_sendForm)
        g_sendForm = new frmSendSMS(qm::shell::frmMain::instance());
    return g_sendForm;
}

// Reached from the form's own click handlers through closeAndUnload, so the deletion is left to
// the event loop: deleting at once would destroy the object whose method is still running. The
// pointer is emptied straight away, so an instance() call before the deletion already gets a new
// form.
void frmSendSMS::Unload()
{
    if (g_sendForm) {
        g_sendForm->hide();
        g_sendForm->deleteLater();
        g_sendForm = nullptr;
    }
}

// Empties the form for a new message. Without resetting m_unsent, the next opening would show the
// form as it stands instead of filling it. The journal tick keeps its last state, and Display sets
// the property tick.
void frmSendSMS::Clear()
{
    m_unsent = false;
    m_send->SetDisabledColor(true);
    m_send->setEnabledState(false);
    m_contactName->clear();
    m_message->clear();
    m_recipients->clear();
    m_contactIds.clear();
}

// IDs is a semicolon list in the order of the recipient numbers: piece n is the contact of number
// n.
void frmSendSMS::SetContactIDs(const QString& IDs)
{
    m_contactIds = IDs;
}

void frmSendSMS::SetContactName(const QString& Name)
{
    m_contactLabel->setVisible(true);
    m_contactName->setText(Name);
    m_contactName->setVisible(true);
}

// Without contact ids there is no contact to take a property from, so the tick is off and locked.
// It runs at each showing, which replaces a choice the user made at an earlier one.
void frmSendSMS::Display()
{
    const bool haveContacts = !m_contactIds.isEmpty();
    m_fileUnderProperty->setChecked(haveContacts);
    m_fileUnderProperty->setEnabled(haveContacts);
}

void frmSendSMS::ShowModal(QWidget* owner)
{
    Display();
    // setParent without flags would turn the dialog into a child widget drawn inside the owner;
    // passing its own window flags keeps it a separate window.
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags());
    if (interceptedByTest(this, kSendFormName))
        return;
    exec();
}

// Runs on each change of the message: cuts it to the limit, then sets the counter and the Send
// button from what is left. Pasting 170 characters leaves 160 and shows 0 remaining; 45 characters
// show 115, and an empty message disables Send.
void frmSendSMS::txtMessage_Change()
{
    QString text = m_message->toPlainText();
    if (text.size() > kMaxChars) {
        // The box holds at most 160 characters, pasted text included.
        const QSignalBlocker block(m_message);
        // The signals stay blocked to the end of this block, so setPlainText does not call this
        // method again. It also puts the cursor at the start, hence the move to the end.
        text.truncate(kMaxChars);
        m_message->setPlainText(text);
        m_message->moveCursor(QTextCursor::End);
    }
    m_remaining->setText(QStringLiteral("[%1 characters remaining]").arg(kMaxChars - text.size()));
    const bool any = !text.isEmpty();
    m_send->SetDisabledColor(!any);
    m_send->setEnabledState(any);
}

bool frmSendSMS::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_message && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true; // a text message holds no typed line break
        if (key == Qt::Key_Tab && (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier)) {
            m_message->insertPlainText(QStringLiteral("\t"));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each piece is formatted on its own and put back in its place. The number of pieces does not
// change, so the numbers still match m_contactIds by position.
void frmSendSMS::txtRecipientNumber_LostFocus()
{
    QStringList pieces = m_recipients->text().split(QLatin1Char(';'));
    for (QString& piece : pieces) {
        QString code;
        piece = FormatInternationalNumber(piece, code);
    }
    m_recipients->setText(pieces.join(QLatin1Char(';')));
}

void frmSendSMS::cmdSetupSMS_Click()
{
    ShowOptionsDialog(this, kSmsOptionsTab);
}

void frmSendSMS::cmdCancel_Click()
{
    closeAndUnload();
}

// The comparison lets a form made outside instance() close without unloading the shared one; such
// a form remains its maker's to delete.
void frmSendSMS::closeAndUnload()
{
    done(QDialog::Rejected);
    if (g_sendForm == this)
        Unload();
}

// Calls AddJournalEntry on the Journal section by name, so the types and order of the arguments
// must match that method, else invokeMethod gives false and error 438 is raised. Errors raised
// here reach cmdOK_Click, which still counts the recipient as sent, because the message has
// already gone.
void frmSendSMS::LogMessageToJournal(int ContactID, const QString& MessageRef, bool AssociateWithProperty)
{
    // A recipient without a contact of its own is logged without one (no record: 0).
    const int contact = ContactID < 1 ? 0 : ContactID;
    int property = 0;
    if (AssociateWithProperty && contact > 0) {
        clsADOAccess* d = db();
        // The lines below use d at once and rely on RaiseError not coming back.
        if (!d)
            qm::RaiseError(91, QStringLiteral("No data file is open"), kSendFormName);
        QVariant value;
        // property stays 0 unless the read gives 0 as its result, and a negative stored id such as
        // -1 also becomes 0.
        if (d->GetField(QStringLiteral("PropertyID"), value, QStringLiteral("tblContacts"), QStringLiteral("SELECT PropertyID FROM tblContacts WHERE ContactID=?"),
                        {contact}) == 0)
            property = std::max(0, value.toInt());
    }
    QObject* journal = qm::shell::frmMain::instance() ? qm::shell::frmMain::instance()->UserForm(QStringLiteral("Journal")) : nullptr;
    int result = 0;
    if (!journal ||
        !QMetaObject::invokeMethod(journal, "AddJournalEntry", Qt::DirectConnection, Q_RETURN_ARG(int, result), Q_ARG(QString, m_message->toPlainText()),
                                   Q_ARG(int, property), Q_ARG(int, 0), Q_ARG(int, 0), Q_ARG(QDateTime, qm::Clock::now()), Q_ARG(int, 0),
                                   Q_ARG(int, contact), Q_ARG(QString, MessageRef), Q_ARG(QString, QStringLiteral("SMS text sent"))))
        qm::RaiseError(438, QStringLiteral("The journal cannot log the message"), kSendFormName);
}

// Sends to the recipients in order. A message that is not accepted is reported and noted and the
// next number is still tried; only a raised error ends the loop early. Without a number the form
// stays open. Without a service or account it closes but keeps its text, after failures it keeps
// just the unsent recipients, and after full success it is unloaded.
void frmSendSMS::cmdOK_Click()
{
    // Nothing to send to: say so and keep the form as it is.
    bool anyNumber = false;
    for (const QString& piece : m_recipients->text().split(QLatin1Char(';')))
        anyNumber = anyNumber || !piece.trimmed().isEmpty();
    if (!anyNumber) {
        qm::MessageOK(QStringLiteral("No recipient"), QStringLiteral("Enter at least one mobile number to send the message to."));
        return;
    }
    // The service is tested first, so without a provider the account guide does not open.
    if (!SmsServiceSetUp() || !EnsureSmsAccount(this)) {
        // No service or no account yet: the form goes, with what was written, until both are there.
        m_unsent = true;
        done(QDialog::Rejected);
        return;
    }
    hide();
    frmBusy busy(qm::shell::frmMain::instance());
    busy.Display();
    QString recipients = m_recipients->text();
    // A single number gets a closing semicolon and so splits into itself and an empty piece, which
    // the loop passes over.
    if (!recipients.contains(QLatin1Char(';')))
        recipients += QLatin1Char(';');
    // An empty id list becomes two empty pieces; toInt gives 0 for them, which LogMessageToJournal
    // takes as no contact.
    QString ids = m_contactIds;
    if (!ids.contains(QLatin1Char(';')))
        ids += QLatin1Char(';');
    const QStringList pieces = recipients.split(QLatin1Char(';'));
    const QStringList idPieces = ids.split(QLatin1Char(';'));
    // The recipients the message has not reached, with their contacts: what the form keeps for another try.
    const QStringList names = m_contactName->text().split(QLatin1Char(';'));
    QStringList unsentPieces;
    QStringList unsentIds;
    QStringList unsentNames;
    // Adds the three matching pieces of one recipient, with an empty text where the id or name
    // list is shorter, so that the three unsent lists stay equally long.
    const auto keep = [&](int at) {
        unsentPieces << pieces[at];
        unsentIds << (at < idPieces.size() ? idPieces[at] : QString());
        unsentNames << (at < names.size() ? names[at] : QString());
    };
    // Declared outside the try because the catch block needs to know how far the sending got.
    // currentSent tells whether recipient i had been accepted when the error came.
    int i = 0;
    bool currentSent = false;
    try {
        // One client for the whole click: the service description is read once, however many recipients.
        modSMS::SmsClient client(true);
        QString failures;
        for (; i < pieces.size(); ++i) {
            currentSent = false;
            const QString recipient = pieces[i].trimmed();
            if (recipient.isEmpty())
                continue;
            // Each recipient gets its own reference, and the same one goes into the journal entry,
            // which ties the entry to its message.
            const QString ref = modSMS::MakeMessageRef(0);
            int out10 = 0;
            int out11 = 0;
            bool accepted = false;
            modSMS::SmsFailure failure = modSMS::SmsFailure::None;
            int failureCode = 0;
            const int code = modSMS::SendTextMessage(gSMSUsername, gSMSPassword, ref, kReferral, 2, gSMSMyNumber, 0, recipient,
                                                     m_message->toPlainText(), out10, out11, &accepted, &client, &failure, &failureCode);
            if (!accepted) {
                // The accepted flag alone decides about success. When no reason came back, a code
                // of 0 is reported as Refused and another code as NoConnection.
                if (failure == modSMS::SmsFailure::None)
                    failure = code == 0 ? modSMS::SmsFailure::Refused : modSMS::SmsFailure::NoConnection;
                qm::MessageOK(QStringLiteral("Message NOT sent!"),
                              QStringLiteral("The message to %1 was not sent: %2.\r\nIf this problem persists, contact your messaging "
                                             "support representative.")
                                  .arg(recipient, modSMS::SmsFailureText(failure, failureCode)));
                failures += pieces[i] + QLatin1Char('(') + modSMS::SmsFailureShort(failure, failureCode) + QStringLiteral("); ");
                keep(i);
                continue;
            }
            currentSent = true;
            if (m_addToJournal->isChecked()) {
                // With ids "12" and three numbers, the first is logged for contact 12, the second
                // finds the empty piece and gives 0, and the third lies beyond the list and gives
                // -1. LogMessageToJournal logs the last two without a contact.
                const int contact = i < idPieces.size() ? idPieces[i].trimmed().toInt() : -1;
                LogMessageToJournal(contact, ref, m_fileUnderProperty->isChecked());
            }
        }
        busy.CloseForm();
        if (!failures.isEmpty()) {
            // The form stays loaded and hidden with the message and the recipients it has not reached.
            keepUnsent(unsentPieces, unsentIds, unsentNames);
            qm::MessageOK(QStringLiteral("Message failures!"),
                          QStringLiteral("Messages to the following failed (recipients/failure code):\r\n") + failures);
            done(QDialog::Rejected);
            return;
        }
        qm::MessageOK(QStringLiteral("Messages sent!"), QStringLiteral("All messages have been successfully sent"));
        closeAndUnload();
    } catch (const qm::QmError&) {
        // Take three numbers where the second was accepted but its journal entry failed: i is 1
        // and currentSent is true, so only the third is added. Had the sending itself raised the
        // error, the second would be added too. Numbers refused earlier are in the unsent lists
        // already.
        busy.CloseForm();
        // What was not sent yet stays in the form.
        for (int rest = currentSent ? i + 1 : i; rest < pieces.size(); ++rest)
            if (!pieces[rest].trimmed().isEmpty())
                keep(rest);
        // When nobody is left, as after a failed journal entry for the last recipient, m_unsent
        // stays false and the message is not offered again.
        if (!unsentPieces.isEmpty())
            keepUnsent(unsentPieces, unsentIds, unsentNames);
        done(QDialog::Rejected);
        qm::shell::ReportError(QStringLiteral("Failed in OK function in form ") + kSendFormName, -1, true);
    }
}

// Leaves the form with just the recipients still to be reached. The three lists must be equally
// long and in the same order, because the next sending pairs them by position again.
void frmSendSMS::keepUnsent(const QStringList& recipients, const QStringList& contactIds, const QStringList& names)
{
    m_unsent = true;
    m_recipients->setText(recipients.join(QLatin1Char(';')));
    bool anyId = false;
    for (const QString& id : contactIds)
        anyId = anyId || !id.trimmed().isEmpty();
    // Two numbers without contacts would join to ";", which is not empty and would make Display
    // enable the property tick, so the result is an empty text instead. Ids "" and "7" join to
    // ";7", which keeps 7 with the second number.
    m_contactIds = anyId ? contactIds.join(QLatin1Char(';')) : QString();
    // An empty name box means no names were given, and it must not be filled with bare semicolons.
    if (!m_contactName->text().isEmpty())
        m_contactName->setText(names.join(QLatin1Char(';')));
}

} // namespace qm::contacts
