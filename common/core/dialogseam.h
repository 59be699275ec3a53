// The one road of every modal message and file dialog. Tests install an answerer, so no test blocks on a
// modal window; an unattended run of the program (QM_UNATTENDED=1) answers every dialog with its default.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace qm {

// What a dialog asks. `kind` names the dialog ("message", "frmMessageYesNo", "open-file", ...).
struct DialogRequest {
    QString kind;
    QString title;
    QString text;
    QStringList buttons;          // captions, in order, where the dialog has buttons
    QVariant defaultAnswer;       // what Enter (or an unattended run) answers
    QString defaultText;          // input dialogs and file dialogs: the proposed text or folder
    QString filter;               // file dialogs
    QVariantMap extra;            // anything else a dialog wants to show a test
};

// How it was answered. `value` holds the button's result code (an int) or the chosen text / path.
struct DialogAnswer {
    QVariant value;
    bool cancelled = false;
    // The window that asked opens as without a seam (`intercept` gives no answer); a test then works it as
    // the user does.
    bool showWindow = false;
};

class DialogSeam {
public:
    using Answerer = std::function<DialogAnswer(const DialogRequest&)>;

    // Installs (or, with an empty function, removes) the answerer. Tests do this through tests/support.
    static void setAnswerer(Answerer answerer);
    static bool hasAnswerer();
    // True when QM_UNATTENDED is set to a non-empty value other than "0".
    static bool unattended();

    // Every dialog calls this before it shows itself: an answer means "do not show, use this".
    // Requests are recorded while an answerer is installed or the run is unattended.
    static std::optional<DialogAnswer> intercept(const DialogRequest& request);
    // A form that asks until its input is accepted (a login, a new password). Without an answerer the form runs
    // modally. Otherwise each answer goes to `take`, which fills the form, presses OK and returns true once the
    // form is done; a cancelled answer calls `cancel` and ends it.
    static void askUntilDone(QDialog* form, const DialogRequest& request, const std::function<bool(const DialogAnswer&)>& take,
                             const std::function<void()>& cancel);
    // askUntilDone for a form with OK and Cancel whose answer may set its controls: while the form is open
    // (`closed` false), an answer that is a map goes to `fill`, then OK is pressed (`ok`); a cancelled answer
    // presses Cancel (`cancel`). It ends once the form has closed.
    static void askOkCancelUntilClosed(QDialog* form, const DialogRequest& request, const std::function<bool()>& closed,
                                       const std::function<void(const QVariantMap&)>& fill, const std::function<void()>& ok,
                                       const std::function<void()>& cancel);
    static QList<DialogRequest> history();
    static void clearHistory();

    // Message box helpers (plain QMessageBox behind the seam). Icons: 0 none, 1 information, 2 warning,
    // 3 critical, 4 question. Buttons are captions; the result is the index of the button pressed.
    static int message(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons = {QStringLiteral("OK")},
                       int defaultButton = 0, int icon = 0);

    // File dialogs; an empty text means cancelled.
    static QString openFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter);
    // `confirmOverwrite` false leaves the question about an existing file to the caller (which may still add
    // an extension to the name); the seam's request then carries extra "confirmOverwrite" = false.
    static QString saveFileName(QWidget* parent, const QString& title, const QString& proposed, const QString& filter,
                                bool confirmOverwrite = true);
    static QString existingFolder(QWidget* parent, const QString& title, const QString& folder);
};

} // namespace qm
