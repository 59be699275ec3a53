// The letter and document templates that come with the program ("Letter.docx", "Letter.odt", "Standing Order
// Setup.docx", the tenancy documents' .rtf templates) lie in the program folder's "Data/Templates". They are
// offered for every data file: a new data file gets a copy of each in its own "Templates" folder, and a data
// file's folder that has no template of a shipped name finds the program's own.
#pragma once
#include <QString>
#include <QStringList>

namespace qm {

// The program folder's "Data/Templates/" (ending with "/").
QString ShippedTemplatesFolder();

// The names of the shipped templates (regular files of that folder), by name without letter case.
QStringList ShippedTemplateNames();

// The template `name` as a data file's templates' folder offers it: the folder's own file when it has one, else
// the shipped template of that name when there is one, else the folder's path (a file that is missing). An empty
// folder is the working folder (the name alone).
QString TemplateFile(const QString& folder, const QString& name);

// True when `path` is one of the shipped templates themselves.
bool IsShippedTemplate(const QString& path);

// Copies each shipped template that `folder` has no file of that name for into it; a file already there (the
// user's own) is never replaced. The number copied.
int CopyShippedTemplates(const QString& folder);

} // namespace qm
