// The letter merge (see clsqmwordmerge.h).
#include "clsqmwordmerge.h"

#include "letterdata.h"
#include "letterpicker.h"
#include "wordpackage.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "desktopaddress.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "factory.h"
#include "filenames.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <exception>

QM_REGISTER_COMPONENT("QMWordMerge.clsQMWordMerge", clsQMWordMerge)

namespace {

// The library's hidden helper form carrying the letter selector: made when a template is first to be chosen,
// kept (hidden) after a cancelled choice and let go after a template was chosen.
QPointer<QWidget>& helperForm()
{
    // QPointer turns null by itself when the form is deleted, which is how helperPicker knows that
    // it has to make a new one.
    static QPointer<QWidget> form;
    return form;
}

LetterPicker* helperPicker()
{
    QPointer<QWidget>& form = helperForm();
    if (!form) {
        form = new QWidget;
        form->setObjectName(QStringLiteral("frmHelper"));
        // The form owns the picker, which is found again through findChild, so no second pointer
        // has to be kept in step.
        new LetterPicker(form);
    }
    return form->findChild<LetterPicker*>();
}

void showFailure(const QString& title, const QString& text)
{
    qm::DialogSeam::message(nullptr, title, text, {QStringLiteral("OK")}, 0, 3);
}

// Hands the number back so that callers can log, tell the user and return in one statement. The
// log entry comes first, before the user is shown the message.
int mergeFailed(int number, const QString& reason)
{
    LogError(number, QStringLiteral("A letter could not be written: ") + reason);
    showFailure(QStringLiteral("Automation error"), QStringLiteral("There was a problem with the mailmerge. The error was: \n") + reason);
    return number;
}

} // namespace

// Builds names such as "Reminder - Contact - 2024-03-05.docx". The date and the extension are kept
// whole; only the two names are shortened.
QString clsQMWordMerge::LetterFileName(const QString& templateName, const QString& contactName, const QDate& day, const QString& extension)
{
    const QString tail = QStringLiteral(" - ") + day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('.') + extension;
    const QString separator = QStringLiteral(" - ");
    QString first = qm::PlainFileNamePart(templateName);
    QString second = qm::PlainFileNamePart(contactName);
    // Room for the template's and the contact's names: what the date, the extension and a " (nn)" that
    // FreeFileName may add leave of the longest name the file system takes.
    const int room = qm::kMaxFileNameBytes - int(tail.toUtf8().size()) - kNumberRoom;
    // The limit counts bytes, not characters: "é" takes two in UTF-8.
    auto bytes = [](const QString& text) { return int(text.toUtf8().size()); };
    // With no contact name the separator is dropped as well, so the template's name may use the
    // whole room.
    if (second.isEmpty()) {
        first = qm::CutToBytes(first, room);
    } else if (const int names = room - bytes(separator); bytes(first) + bytes(second) > names) {
        // Each keeps its own length up to half of the room; what one leaves goes to the other.
        const int half = names / 2;
        // With 200 bytes for both names, half is 100. A first name of 40 bytes stays whole and a
        // second of 190 is cut to 160; when both are over 100, each is cut to about half.
        if (bytes(first) <= half) {
            second = qm::CutToBytes(second, names - bytes(first));
        } else if (bytes(second) <= half) {
            first = qm::CutToBytes(first, names - bytes(second));
        } else {
            first = qm::CutToBytes(first, half);
            // Measured after the cut: should the first name come out at 99 bytes, the second may
            // have 101.
            second = qm::CutToBytes(second, names - bytes(first));
        }
    }
    QStringList parts = {first};
    if (!second.isEmpty())
        parts << second;
    return parts.join(separator) + tail;
}

clsQMWordMerge::clsQMWordMerge(QObject* parent)
    : QObject(parent)
{
}

// Settles the template, checks it, prepares the folder, gathers the data, writes the letter and
// opens it, stopping at the first failure. The result is 0 for an opened letter and also for a
// cancelled choice. Any other number is an error that has already been logged and shown, so the
// caller need not report it again.
int clsQMWordMerge::OpenWordDoc(clsADOAccess* db, QObject* ExRate, int ContactID, const QString& DBPath, const QString& TEMPLATEPATH,
                                QString& ErrDescription, const QString& SpecifyTemplate, int LandlordID)
{
    try {
        QString templatePath = SpecifyTemplate;
        if (templatePath.isEmpty()) {
            QString extension = QStringLiteral("dot");
            // A copy, because Display takes the folder by reference and may append "/" to it.
            QString folder = TEMPLATEPATH;
            templatePath = helperPicker()->Display(extension, folder);
            if (templatePath.isEmpty())
                return 0;
            // Deleting the form takes the picker with it and empties the QPointer, so the next
            // choice starts with a new form.
            delete helperForm().data();
        }
        // Has to come before the data file's path is asked for below.
        if (!db)
            return mergeFailed(91, QStringLiteral("No data file is open."));

        const QFileInfo templateInfo(templatePath);
        // The kind also decides the letter's extension further down.
        const qm::wordmerge::PackageKind kind = qm::wordmerge::KindOfTemplate(templatePath);
        if (kind == qm::wordmerge::PackageKind::Unknown)
            return mergeFailed(kTemplateUnreadable,
                               QStringLiteral("The template \"%1\" is not a document that can be filled (.docx, .dotx, .odt or .ott).")
                                   .arg(templateInfo.fileName()));
        if (const QString problem = qm::wordmerge::TemplateFileProblem(templatePath); !problem.isEmpty())
            return mergeFailed(templateInfo.exists() ? kTemplateUnreadable : kTemplateNotFound, problem);

        // The letter goes beside the data file, never into the templates' folder.
        const QString dataFolder = db->FilePath().isEmpty() ? QDir::currentPath() : db->FilePath();
        const QString documents = QDir(dataFolder).filePath(QStringLiteral("Documents"));
        // mkpath also succeeds when the folder is already there, so this stops only when it cannot
        // be made.
        if (!QDir().mkpath(documents))
            return mergeFailed(kDocumentNotWritten, QStringLiteral("The folder \"Documents\" beside the data file could not be made."));

        const qm::wordmerge::LetterData data(*db, ExRate, ContactID, LandlordID);
        const QString document = qm::FreeFileName(documents, LetterFileName(templateInfo.completeBaseName(), data.ContactName(),
                                                                            qm::Clock::today(), qm::wordmerge::DocumentExtension(kind)));

        // The callback holds data by reference, so data has to outlive this call.
        const qm::wordmerge::MergeOutcome written = qm::wordmerge::WriteMergedDocument(
            templatePath, document, [&data](const QString& bookmark) { return data.TextFor(bookmark); });
        if (!written.ok)
            return mergeFailed(written.templateFault ? kTemplateUnreadable : kDocumentNotWritten, written.error);

        // The letter is already on disk here. A failed start is therefore reported with the
        // letter's place and a number of its own, not as a failed merge.
        if (!qm::OpenDocumentFile(document)) {
            LogError(kWordProcessorNotStarted, QStringLiteral("No program opened the letter ") + document);
            qm::SayDocumentSaved(QStringLiteral("Cannot start word processor"),
                                 QStringLiteral("The word processor could not be started. Ensure that it is installed correctly."),
                                 QStringLiteral("letter"), document);
            return kWordProcessorNotStarted;
        }
        return 0;
    } catch (const qm::QmError& e) {
        // An error numbered 0 gets another number, because the caller would take 0 for success.
        return mergeFailed(int(e.number()) != 0 ? int(e.number()) : kTemplateUnreadable, e.description());
    } catch (const std::exception& e) {
        const qm::QmError error = qm::ErrorFromException(e, QStringLiteral("clsQMWordMerge.OpenWordDoc"));
        return mergeFailed(int(error.number()), error.description());
    }
}
