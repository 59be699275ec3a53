// Message and file dialogs behind one seam (see dialogseam.h).
#include "dialogseam.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace qm {

namespace {
// Puts a request in front of each dialog, so that an installed answerer or an unattended run can
// reply before a window opens. The message, file and form helpers describe their dialog, pass it
// to intercept(), and build the real window only when no answer comes back. The answerer and the
// request history are shared by the whole process, and an answerer takes precedence over the
// unattended setting. The form loops ask again after each refused answer, so every round adds its
// own entry to the history.
struct SeamState {
    DialogSeam::Answerer answerer;
    QList<DialogRequest> history;
};
SeamState& state()
{
    static SeamState s;
    return s;
}
} // namespace

void DialogSeam::setAnswerer(Answerer answerer)
{
    state().answerer = std::move(answerer);
}

bool DialogSeam::hasAnswerer()
{
    return static_cast<bool>(state().answerer);
}

bool DialogSeam::unattended()
{
    const QByteArray v = qgetenv("QM_UNATTENDED");
    return !v.isEmpty() && v != "0";
}

void DialogSeam::askUntilDone(QDialog* form, const DialogRequest& request, const std::function<bool(const DialogAnswer&)>& take,
                              const std::function<void()>& cancel)
{
    // The loop ends by a modal run, a cancelled answer or `take` returning true. Each round asks
    // anew, so an answerer can give a wrong input first and a right one next; one that repeats a
    // refused input never gets out.
    while (true) {
        const auto answer = intercept(request);
        if (!answer) {
            form->exec();
            return;
        }
        if (answer->cancelled) {
            cancel();
            return;
        }
        if (take(*answer))
            return;
    }
}

void DialogSeam::askOkCancelUntilClosed(QDialog* form, const DialogRequest& request, const std::function<bool()>& closed,
                                        const std::function<void(const QVariantMap&)>& fill, const std::function<void()>& ok,
                                        const std::function<void()>& cancel)
{
    askUntilDone(
        form, request,
        [&](const DialogAnswer& answer) {
            // The form may already have closed, for instance while the answerer ran; it must then
            // be neither filled nor confirmed again.
            if (!closed()) {
                // An answer of another type, such as a plain true, presses OK with the controls as
                // they stand.
                if (answer.value.typeId() == QMetaType::QVariantMap)
                    fill(answer.value.toMap());
                ok();
            }
            // If OK refused the input the form is still open, and this false brings another round.
            return closed();
        },
        [&] {
            if (!closed())
                cancel();
        });
}

std::optional<DialogAnswer> DialogSeam::intercept(const DialogRequest& request)
{
    if (state().answerer) {
        // Recorded before the answerer runs, so the request is in the history even when the window
        // is then shown.
        state().history.append(request);
        DialogAnswer answer = state().answerer(request);
        // The window opens as it does without a seam.
        if (answer.showWindow)
            return std::nullopt;
        return answer;
    }
    if (unattended()) {
        state().history.append(request);
        DialogAnswer a;
        a.value = request.defaultAnswer;
        // A null default text means there is none, while an empty but non-null one counts as an
        // answer. With neither default the request comes back cancelled.
        if (!a.value.isValid() && !request.defaultText.isNull())
            a.value = request.defaultText;
        a.cancelled = !a.value.isValid();
        return a;
    }
    return std::nullopt;
}

QList<DialogRequest> DialogSeam::history()
{
    return state().history;
}

void DialogSeam::clearHistory()
{
    state().history.clear();
}

int DialogSeam::message(QWidget* parent, const QString& title, const QString& text, const QStringList& buttons, int defaultButton,
                        int icon)
{
    DialogRequest req;
    req.kind = QStringLiteral("message");
    req.title = title;
    req.text = text;
    req.buttons = buttons;
    req.defaultAnswer = defaultButton;
    req.extra.insert(QStringLiteral("icon"), icon);
    // The cancelled flag is not looked at here: a cancelled answer without a number gives the
    // default button, as does any value that toInt() cannot convert.
    if (auto answer = intercept(req)) {
        bool ok = false;
        const int v = answer->value.toInt(&ok);
        return ok ? v : defaultButton;
    }
    // A message box needs a QApplication; without one the default button is returned and nothing
    // is shown.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return defaultButton;
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical, QMessageBox::Question};
    // The number is an index into the table, so 2 gives Warning; a number outside 0 to 4 shows no
    // icon.
    box.setIcon(icon >= 0 && icon <= 4 ? icons[icon] : QMessageBox::NoIcon);
    QList<QPushButton*> pushes;
    for (const QString& caption : buttons)
        pushes.append(box.addButton(caption, QMessageBox::AcceptRole));
    if (defaultButton >= 0 && defaultButton < pushes.size())
        box.setDefaultButton(pushes.at(defaultButton));
    box.exec();
    // The position in `pushes` matches the position in `buttons`. If no button was clicked the
    // lookup gives -1, which becomes the default button.
    const int index = pushes.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return index < 0 ? defaultButton : index;
}

namespace {
QString fileDialog(const QString& kind, QWidget* parent, const QString& title, const QString& proposed, const QString& filter,
                   bool confirmOverwrite = true)
{
    DialogRequest req;
    req.kind = kind;
    req.title = title;
    // Left null on purpose of the unattended run: with no default answer either, intercept()
    // cancels and the caller gets an empty path. The proposed name travels in `extra` instead.
    req.defaultText = QString();
    req.filter = filter;
    req.extra.insert(QStringLiteral("proposed"), proposed);
    if (!confirmOverwrite)
        req.extra.insert(QStringLiteral("confirmOverwrite"), false);
    if (auto answer = DialogSeam::intercept(req))
        return answer->cancelled ? QString() : answer->value.toString();
    if (kind == QLatin1String("open-file"))
        return QFileDialog::getOpenFileName(parent, title, proposed, filter);
    if (kind == QLatin1String("save-file"))
        return QFileDialog::getSaveFileName(parent, title, proposed, filter, nullptr,
                                            confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
    // Reached by the remaining kind, "folder", which has no use for the filter.
    return QFileDialog::getExistingDirectory(parent, title, proposed);
}
} // namespace

QString DialogSeam::openFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    return fileDialog(QStringLiteral("open-file"), parent, title, folder, filter);
}

QString DialogSeam::saveFileName(QWidget* parent, const QString& title, const QString& proposed, const QString& filter,
                                 bool confirmOverwrite)
{
    return fileDialog(QStringLiteral("save-file"), parent, title, proposed, filter, confirmOverwrite);
}

QString DialogSeam::existingFolder(QWidget* parent, const QString& title, const QString& folder)
{
    return fileDialog(QStringLiteral("folder"), parent, title, folder, QString());
}

} // namespace qm
