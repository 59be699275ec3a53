// Choosing and loading the template of a tenancy document (see documenttemplate.h).
#include "documenttemplate.h"

#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "qmglobal.h"
#include "registry.h"
#include "richtext/rtfreader.h"
#include "shippedtemplates.h"

#include <QDir>
#include <QFileInfo>

namespace qm::documents {

namespace {
// Finds, loads and changes the rich-text template of one plug-in. The paths are read from the
// registry at each call and not cached, so a choice stored by Choose counts from the next Load.
// Load tries the chosen file first and falls back to the default one.
const QString kRichTextFilter = QStringLiteral("Rich Text Format Files (*.rtf)");
} // namespace

QString DocumentTemplate::RegistryKey() const
{
    // The key "VellRptAST" gives the program's key followed by "\Plugins\VellRptAST".
    return qm::kProgramRegistryKey + QStringLiteral("\\Plugins\\") + m_pluginKey;
}

QString DocumentTemplate::SuppliedTemplatesFolder()
{
    return qm::ShippedTemplatesFolder();
}

QString DocumentTemplate::ChosenTemplate() const
{
    return GetRegString(HKEY_LOCAL_MACHINE, RegistryKey(), QStringLiteral("Template"));
}

QString DocumentTemplate::DefaultTemplatePath() const
{
    // The stored value is a file name joined on directly, which works because the folder ends with
    // "/".
    return SuppliedTemplatesFolder() + GetRegString(HKEY_LOCAL_MACHINE, RegistryKey(), QStringLiteral("DefaultTemplate"));
}

bool DocumentTemplate::Load(QTextDocument& document) const
{
    RtfReader reader;
    const QString chosen = ChosenTemplate();
    if (!chosen.isEmpty()) {
        if (reader.readFile(chosen, document))
            return true;
        // The error text is used before the same reader is put to work on the default file.
        qm::MessageOK(QStringLiteral("Error"), QStringLiteral("There was a problem loading the requested template. The error was: ") +
                                                   reader.errorString() + QStringLiteral(". The default template will be used."));
    }
    // Reached both when nothing is chosen and when the chosen file could not be read.
    if (reader.readFile(DefaultTemplatePath(), document))
        return true;
    qm::MessageOK(QStringLiteral("Error"), QStringLiteral("There was a problem loading the default template! The error was: ") +
                                               reader.errorString() +
                                               QStringLiteral(". You may need to reinstall or repair this installation."));
    return false;
}

bool DocumentTemplate::Choose(QWidget* parent) const
{
    QString folder = QFileInfo(ChosenTemplate()).absolutePath();
    // The dialog opens beside the current choice. With no choice, or when its folder is gone, it
    // opens in the supplied folder; the empty case is tested by itself because an empty path names
    // no folder.
    if (ChosenTemplate().isEmpty() || !QFileInfo(folder).isDir())
        folder = SuppliedTemplatesFolder();
    const QString file = qm::DialogSeam::openFileName(parent, QStringLiteral("Locate template"), folder, kRichTextFilter);
    if (file.isEmpty())
        return false;
    // Stored as an absolute path, so a later Load does not depend on the working directory. The
    // file is not read here; one that cannot be read shows up at the next Load.
    const long status = SaveRegValue(RegistryKey(), QStringLiteral("Template"), QFileInfo(file).absoluteFilePath(), REG_SZ);
    if (status != ERROR_SUCCESS) {
        qm::MessageOK(QStringLiteral("Error"), QStringLiteral("The chosen template could not be stored in the settings (error %1). "
                                                              "The template used before stays in use.")
                                                   .arg(status));
        return false;
    }
    return true;
}

} // namespace qm::documents
