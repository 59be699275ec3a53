// File > Set File Password (see frmsetpassword.h).
#include "files/frmsetpassword.h"

#include "files/filepassword.h"
#include "passwordhash.h"
#include "settings/appstate.h"
#include "splash/productinfo.h"

#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "lists/controlroutines.h"
#include "qmglobal.h"
#include "visual.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm::shell {

// Lets the user set, change or remove the file password of a data file. The form's constructor
// reads the stored password once and hands it, with a writer bound to the same data-access object,
// to a rule class that knows nothing of the window. OK, whether by click, key or seam answer, ends
// in cmdOK_Click, which turns the rule's outcome into a message and either keeps the dialog open
// or closes it. Both ways of closing set m_closed before done(), because Display asks again until
// that flag is set.
SetPasswordLogic::SetPasswordLogic(QString stored, std::function<long(const QString&)> writer)
    : m_stored(std::move(stored)), m_writer(std::move(writer))
{
}

SetPasswordLogic::Outcome SetPasswordLogic::pressOK(const QString& current, const QString& new1, const QString& new2)
{
    // The old password is tested first, so a wrong one is reported even when the new entries
    // differ too. Without a stored password the test is skipped and `current` is ignored.
    if (hasPassword() && !CheckFilePassword(current, m_stored))
        return Outcome::WrongOldPassword;
    // Two empty entries count as equal and go on to the writer as an empty password, which removes
    // the existing one.
    if (new1 != new2)
        return Outcome::Mismatch;
    // Calling an empty std::function would throw, so a missing writer counts as a failed write.
    // m_stored keeps the value read at load even after a successful write.
    if (!m_writer || m_writer(new1) != 0)
        return Outcome::WriteFailed;
    return Outcome::Stored;
}

QString SetPasswordLogic::messageFor(Outcome outcome)
{
    switch (outcome) {
    case Outcome::WrongOldPassword:
        return QStringLiteral("The old password you entered is not correct. Check that Caps Lock is not ") +
               QStringLiteral("on by mistake and try again.");
    case Outcome::Mismatch:
        return QStringLiteral("The new passwords you entered do not match. Check that Caps Lock is not ") +
               QStringLiteral("on by mistake and try again.");
    case Outcome::WriteFailed:
        return QStringLiteral("There was a problem setting the password. Exit the application, restart") +
               QStringLiteral(" the computer and try again. If the problem persists, contact your support centre.");
    // Success has no message; the caller gets an empty string.
    case Outcome::Stored:
        break;
    }
    return QString();
}

} // namespace qm::shell

frmSetPassword::frmSetPassword(QWidget* parent, clsADOAccess* db)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmSetPassword"));
    qm::shell::applyShellLook(this);
    setWindowTitle(QStringLiteral("Set Database Password"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* intro = new QLabel(QStringLiteral("Enter your current and new password below. If you wish to remove an existing "
                                            "password, leave the New Password fields blank."),
                             this);
    intro->setObjectName(QStringLiteral("lblIntro"));
    intro->setWordWrap(true);
    // Both new-password boxes share one object name and are told apart by the "Index" property, 0
    // or 1; an index of -1 leaves the property off.
    auto makeBox = [this](const QString& name, int index) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        if (index >= 0)
            box->setProperty("Index", index);
        // The limit also cuts text set by code, so an answer that Display fills in is shortened to
        // 25 characters as well.
        box->setMaxLength(25);
        box->setEchoMode(QLineEdit::Password);
        return box;
    };
    m_current = makeBox(QStringLiteral("txtPassword"), -1);
    m_new1 = makeBox(QStringLiteral("txtNewPassword"), 0);
    m_new2 = makeBox(QStringLiteral("txtNewPassword"), 1);
    m_hide = new QCheckBox(QStringLiteral("Hide typing"), this);
    m_hide->setObjectName(QStringLiteral("chkHideTyping"));
    m_hide->setChecked(true);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);
    // The helper watches the two buttons from its own constructor; the three boxes are added
    // below.
    m_keys = new qm::OkCancelKeys(m_ok, m_cancel, [this] { cmdOK_Click(); }, [this] { cmdCancel_Click(); }, this);
    for (QLineEdit* box : {m_current, m_new1, m_new2})
        m_keys->watch(box);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Current Password"), this), 0, 0);
    grid->addWidget(m_current, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("New Password"), this), 1, 0);
    grid->addWidget(m_new1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Repeat New Password"), this), 2, 0);
    grid->addWidget(m_new2, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_hide);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Ties the window to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_hide, &QCheckBox::toggled, this, [this](bool hide) {
        for (QLineEdit* box : {m_current, m_new1, m_new2})
            box->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal);
    });
    connect(m_ok, &QPushButton::clicked, this, &frmSetPassword::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmSetPassword::cmdCancel_Click);

    // The load: the stored password of the file, held for the check.
    clsADOAccess* target = db ? db : gDBAccess;
    // Stays empty when the read fails, which looks the same as a file without a password;
    // m_loadFailed tells the two cases apart.
    QString stored;
    try {
        if (!target)
            qm::RaiseError(91, QStringLiteral("No data file is open."), QStringLiteral("frmSetPassword"));
        stored = ReadFilePassword(*target);
    } catch (const qm::QmError& e) {
        LogError(e.number(), QStringLiteral("A problem occurred in Form_Load in form frmSetPassword: ") + e.description());
        m_loadFailed = true;
    }
    // The lambda holds the pointer chosen at load, so the new password goes to the file the old
    // one came from even if gDBAccess changes meanwhile. The data-access object must outlive any
    // press of OK. Without a target it answers 1, a failed write.
    m_logic = std::make_unique<qm::shell::SetPasswordLogic>(stored, [target](const QString& password) -> long {
        return target ? WriteFilePassword(*target, password) : 1;
    });
    if (!m_logic->hasPassword()) {
        // No password yet: nothing to confirm.
        QPalette pal = m_current->palette();
        pal.setColor(QPalette::Base, qm::colorFromVb(0xE0E0E0));
        m_current->setPalette(pal);
        m_current->setEnabled(false);
    }
}

void frmSetPassword::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A disabled box cannot take the focus, so without a stored password typing starts in the
    // first new-password box.
    if (m_logic->hasPassword())
        m_current->setFocus();
    else
        m_new1->setFocus();
}

void frmSetPassword::cmdOK_Click()
{
    using Outcome = qm::shell::SetPasswordLogic::Outcome;
    // A file whose password could not be read is never written: the old password would go unchecked.
    const Outcome outcome = m_loadFailed ? Outcome::WriteFailed
                                         : m_logic->pressOK(m_current->text(), m_new1->text(), m_new2->text());
    // The two entry errors return with the dialog still open and the text to retype selected. A
    // failed write closes it just as success does, with Accepted, so only stored() tells a caller
    // whether the password was changed.
    switch (outcome) {
    case Outcome::WrongOldPassword:
        qm::MessageOK(qm::kProductTitle, qm::shell::SetPasswordLogic::messageFor(outcome));
        SelectAllText(m_current);
        return;
    case Outcome::Mismatch:
        qm::MessageOK(qm::kProductTitle, qm::shell::SetPasswordLogic::messageFor(outcome));
        SelectAllText(m_new1);
        return;
    case Outcome::WriteFailed:
        qm::MessageOK(qm::kProductTitle, qm::shell::SetPasswordLogic::messageFor(outcome));
        break;
    case Outcome::Stored:
        m_stored = true;
        break;
    }
    m_closed = true;
    done(QDialog::Accepted);
}

void frmSetPassword::cmdCancel_Click()
{
    m_closed = true;
    done(QDialog::Rejected);
}

void frmSetPassword::reject()
{
    // Closing the window or Qt's own Escape handling arrives here and must set m_closed like the
    // button does. cmdCancel_Click ends with done(), not reject(), which would call itself without
    // end.
    cmdCancel_Click();
}

void frmSetPassword::Display()
{
    qm::DialogRequest request;
    request.kind = QStringLiteral("frmSetPassword");
    request.title = windowTitle();
    request.buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    request.extra.insert(QStringLiteral("hasPassword"), m_logic->hasPassword());
    qm::DialogSeam::askUntilDone(
        this, request,
        [this](const qm::DialogAnswer& answer) {
            // value(i) gives an empty string for a missing item. A list holding only the current
            // password therefore leaves both new entries empty and equal, which asks for removal.
            const QStringList texts = answer.value.toStringList();
            m_current->setText(texts.value(0));
            m_new1->setText(texts.value(1));
            m_new2->setText(texts.value(2));
            cmdOK_Click();
            // False after a mismatch or a wrong old password, so the seam asks again; true once
            // cmdOK_Click has closed the dialog.
            return m_closed;
        },
        [this] { cmdCancel_Click(); });
}

namespace qm::shell {

void ShowSetFilePassword(QWidget* owner)
{
    // The form gets no data-access object, so it works on gDBAccess as it stands at this moment.
    frmSetPassword dialog(owner);
    dialog.Display();
}

} // namespace qm::shell
