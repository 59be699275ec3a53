// Saving a tenancy document as a rich-text file and printing it, as the document plug-ins' buttons do.
#pragma once
#include <QString>

class QTextDocument;
class QWidget;

namespace qm::documents {

// Asks for a file ("Enter Path and Filename", rich-text files, ".rtf" added to a name without an extension),
// asks before replacing an existing file (default No) and writes the whole document as rich text through a
// save file. A failed write is reported. `lastFile` is what the dialog proposes and becomes the name chosen;
// while it is empty the dialog opens in `folder` (made when missing), the data file's "Documents".
// True when the file was written.
bool SaveDocument(QWidget* parent, const QTextDocument& document, QString& lastFile, const QString& folder = QString());

// Shows the printer dialog of the program's printer; unless cancelled, prints the document page by page
// with 1 inch (1440 twips) margins. A failure is shown as "There was a problem printing" ("Print error") and
// nothing of the job is printed. True when printed.
bool PrintDocument(QWidget* parent, const QTextDocument& document);

} // namespace qm::documents
