// The small login dialog (see frmlogin.h).
#include "frmlogin.h"

#include "passwordhash.h"
#include "dialogs/formlook.h"

#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "lists/controlroutines.h"
#include "qmglobal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

// Only mode 1 compares the typed text; in the other modes OK accepts whatever was entered. A wrong
// password leaves OK as it was, so the dialog can ask again.
LoginLogic::Outcome LoginLogic::pressOK(const QString& typed)
{
    if (mode == 1 && !CheckFilePassword(typed, Pwd))
        return Outcome::WrongPassword;
    OK = true;
    return Outcome::Accepted;
}

} // namespace qm

namespace {
const QString kWrongPassword = QStringLiteral(
    "The password you entered was not correct. Ensure Caps Lock is not accidentaly on and re-enter your password.");
}

frmLogin::frmLogin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmLogin"));
    qm::applyFormLook(this);
    setWindowTitle(QStringLiteral("Login"));
    // Removes the question-mark button that Windows can put in a dialog's title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_dialogText = new QLabel(this);
    m_dialogText->setObjectName(QStringLiteral("lblDialog"));
    m_dialogText->setWordWrap(true);
    m_usernameLabel = new QLabel(QStringLiteral("Username:"), this);
    m_usernameLabel->setObjectName(QStringLiteral("lblUsername"));
    m_username = new QLineEdit(this);
    m_username->setObjectName(QStringLiteral("txtUsername"));
    // QLineEdit cuts longer text at this limit, also when Display fills the box through setText.
    m_username->setMaxLength(50);
    // Kept as a local because no mode hides this label; the layout and the dialog hold on to it.
    auto* passwordLabel = new QLabel(QStringLiteral("Password:"), this);
    passwordLabel->setObjectName(QStringLiteral("lblPassword"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setMaxLength(30);
    m_password->setEchoMode(QLineEdit::Password);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    // With autoDefault off, moving the focus does not turn a button into the default one, so OK
    // stays the default while Cancel has the focus.
    m_ok->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(m_usernameLabel, 0, 0);
    grid->addWidget(m_username, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(m_password, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_dialogText);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Ties the window size to the layout's size hint, so the dialog shrinks or grows when SetMode
    // hides or shows the user name row.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // These connections serve the mouse and the space bar. Enter and Escape are taken by the key
    // filter below and do not reach the buttons.
    connect(m_ok, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    // The form sees keys before its controls do.
    m_keys = new qm::OkCancelKeys(m_ok, m_cancel, [this] { cmdOK_Click(); }, [this] { cmdCancel_Click(); }, this);
    // The filter's constructor already watches both buttons, so only the two text boxes are added
    // here. As a child of the dialog, the filter is deleted with it.
    m_keys->watch(m_username);
    m_keys->watch(m_password);
}

// Call this before Display, which copies the prompt text and the mode into its request.
void frmLogin::SetMode(int mode)
{
    m_logic.mode = mode;
    if (mode == 1) {
        m_dialogText->setText(QStringLiteral("This file has been password protected. Please enter your password below:"));
        m_username->setVisible(false);
        m_usernameLabel->setVisible(false);
    } else if (mode == 2) {
        // The doubled ampersand of the caption shows as one.
        m_dialogText->setText(QStringLiteral("This service requires a username & password. Please enter the account details below:"));
        m_username->setVisible(true);
        m_usernameLabel->setVisible(true);
    }
}

// Leaves the dialog open after a wrong password, with the rejected text selected so that typing
// replaces it. Otherwise it closes with Accepted; callers read the outcome from OK().
void frmLogin::cmdOK_Click()
{
    if (m_logic.pressOK(m_password->text()) == qm::LoginLogic::Outcome::WrongPassword) {
        qm::MessageOK(QStringLiteral("Login"), kWrongPassword);
        SelectAllText(m_password);
        return;
    }
    hide();
    done(QDialog::Accepted);
}

void frmLogin::cmdCancel_Click()
{
    m_logic.pressCancel();
    hide();
    done(QDialog::Rejected);
}

// Qt calls this when the window is closed by its title bar. Going through the Cancel handler
// clears OK as the button does, and as that handler ends in done and not in reject, the two do not
// call each other endlessly.
void frmLogin::reject()
{
    cmdCancel_Click();
}

// The focus is chosen at showing time because the mode is not yet known in the constructor.
void frmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The account prompt starts with its user name; the file-password prompt has only the password.
    if (m_logic.mode == 2)
        m_username->setFocus();
    else
        m_password->setFocus();
}



void frmLogin::Display()
{
    // Mode 1 without a stored password: nothing to ask.
    if (m_logic.mode == 1 && m_logic.Pwd.isEmpty()) {
        // Reports success without a window, so a caller that tests OK() goes on as if the right
        // password had been given.
        m_logic.OK = true;
        return;
    }
    qm::DialogRequest request;
    request.kind = QStringLiteral("frmLogin");
    request.title = windowTitle();
    request.text = m_dialogText->text();
    request.buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    request.extra.insert(QStringLiteral("mode"), m_logic.mode);
    request.extra.insert(QStringLiteral("username"), m_username->text());
    qm::DialogSeam::askUntilDone(
        this, request,
        [this](const qm::DialogAnswer& answer) {
            // A map may leave out the user name, which then keeps the text already in the box. A
            // missing password gives an empty text.
            if (answer.value.typeId() == QMetaType::QVariantMap) {
                const QVariantMap map = answer.value.toMap();
                if (map.contains(QStringLiteral("username")))
                    m_username->setText(map.value(QStringLiteral("username")).toString());
                m_password->setText(map.value(QStringLiteral("password")).toString());
            } else {
                m_password->setText(answer.value.toString());
            }
            cmdOK_Click();
            // False after a wrong password, which makes the seam ask again; true ends the asking.
            return m_logic.OK;
        },
        [this] { cmdCancel_Click(); });
}
