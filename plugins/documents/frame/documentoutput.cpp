// Saving and printing a tenancy document (see documentoutput.h).
#include "documentoutput.h"

#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "printing/cprintlistview.h"
#include "printing/printcanvas.h"
#include "printing/printtextdocument.h"
#include "richtext/rtfwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTextDocument>

namespace qm::documents {

namespace {
constexpr double kPrintMarginTwips = 1440.0;
const QString kSaveTitle = QStringLiteral("Enter Path and Filename");
} // namespace

bool SaveDocument(QWidget* parent, const QTextDocument& document, QString& lastFile, const QString& folder)
{
    // The first save of a session starts where the letters go, never in the folder the program runs from.
    QString proposed = lastFile;
    if (proposed.isEmpty() && !folder.isEmpty() && QDir().mkpath(folder))
        proposed = QDir(folder).absolutePath() + QLatin1Char('/');
    // The dialog does not ask about an existing file: the name it gives may still take its extension here, so
    // the question is asked below for the name as it will be written.
    QString chosen = qm::DialogSeam::saveFileName(parent, kSaveTitle, proposed, QStringLiteral("Rich Text Format Files (*.rtf)"),
                                                  false);
    if (chosen.isEmpty())
        return false;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".rtf");
    lastFile = chosen;
    const bool exists = QFileInfo::exists(chosen) || QFileInfo(chosen).isSymLink();
    if (exists && qm::MessageYesNo(QStringLiteral("The file \"%1\" already exists. Do you want to replace it?")
                                       .arg(QDir::toNativeSeparators(chosen)),
                                   kSaveTitle, 7, 48) != 6)
        return false;
    RtfWriter writer;
    if (!writer.writeFile(document, chosen)) {
        LogError(75, QStringLiteral("The document could not be saved as ") + chosen + QStringLiteral(": ") + writer.errorString());
        qm::MessageOK(QStringLiteral("Error"), QStringLiteral("There was a problem saving the file \"%1\". The error was: %2.")
                                                   .arg(QDir::toNativeSeparators(chosen), writer.errorString()));
        return false;
    }
    return true;
}

bool PrintDocument(QWidget* parent, const QTextDocument& document)
{
    qm::PrintCanvas& printer = qm::Printer();
    qm::StandardPrintHost host(parent);
    int orientation = 0; // the printer's own paper and orientation
    try {
        // A cancelled printer dialog prints nothing.
        if (!host.ShowPrinter(printer, orientation))
            return false;
        qm::PrintTextDocument(printer, document, kPrintMarginTwips);
        printer.EndDoc();
        return true;
    } catch (const qm::QmError& e) {
        printer.KillDoc();
        LogError(e.number(), QStringLiteral("Printing a document failed: ") + e.description());
        qm::DialogSeam::message(parent, QStringLiteral("Print error"), QStringLiteral("There was a problem printing"),
                                {QStringLiteral("OK")}, 0, 2);
        return false;
    }
}

} // namespace qm::documents
