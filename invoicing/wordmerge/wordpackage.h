// A merged document: a copy of a letter template (a zip package) whose text part has its bookmarks filled.
// The template itself is only read. In the copy, the changed parts are swapped in (every other entry keeps its
// place, its bytes and its compression); a template (.dotx, .ott) becomes a document (.docx, .odt): the main
// part's content type, the "mimetype" entry (first and stored, as OpenDocument requires) and the manifest's
// root entry say so.
#pragma once
#include "bookmarkfill.h"

#include <QString>
#include <QStringList>

namespace qm::wordmerge {

enum class PackageKind { Unknown, WordDocument, WordTemplate, OdfDocument, OdfTemplate };

// The kind of a template by its extension (letter case not counting).
PackageKind KindOfTemplate(const QString& path);
// The extension of the document made from a template of that kind ("docx", "odt"; empty for Unknown).
QString DocumentExtension(PackageKind kind);

struct MergeOutcome {
    bool ok = false;
    bool templateFault = false; // the failure lies in the template (else in writing the document)
    QString error;              // why not, for the user
    QStringList filled;         // the bookmarks that got a text
};

// A part of a template that unpacks to more than this is refused before it is read (templates hold kilobytes).
inline constexpr int kMaxPartMegabytes = 64;

// Writes `documentPath` (which must not exist yet) from `templatePath` with each bookmark's text after it.
// The document is made in a hidden work file of its folder (".qm-letter-<process id>-...") and renamed to its
// name only when whole, never over a file that took the name meanwhile: a failure, or a kill on the way,
// leaves nothing at `documentPath`, and a failure no work file either; the work files of a killed run are
// removed by the next merge into that folder. Messages name the files, not their folders.
MergeOutcome WriteMergedDocument(const QString& templatePath, const QString& documentPath, const BookmarkText& textFor);

// Why the template cannot be read as a file: it is not there, or it is not a regular file (a folder, a pipe,
// a device). Empty when it can.
QString TemplateFileProblem(const QString& templatePath);

} // namespace qm::wordmerge
