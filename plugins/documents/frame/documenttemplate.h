// The template of a tenancy document: the user's choice ("Template") or the supplied one ("DefaultTemplate")
// under the document plug-in's key of the settings store, loaded as rich text at every generation.
#pragma once
#include <QString>

class QTextDocument;
class QWidget;

namespace qm::documents {

class DocumentTemplate {
public:
    // `pluginKey` is the plug-in's sub-key of "Plugins" ("VellRptSect21", "VellRptAST").
    explicit DocumentTemplate(const QString& pluginKey) : m_pluginKey(pluginKey) {}

    // The plug-in's key in the store.
    QString RegistryKey() const;
    // The folder of the supplied templates: "Data/Templates/" in the program folder (ends with "/").
    static QString SuppliedTemplatesFolder();
    // "Template" (the user's choice, a full path) and the supplied template's path, read from the store
    // (the user's part first).
    QString ChosenTemplate() const;
    QString DefaultTemplatePath() const;

    // Loads the chosen template into `document`, or the supplied one when none is chosen or the chosen one
    // cannot be read (after saying so, titled "Error"). False when the supplied one cannot be read either
    // (said too): `document` is then left as it was.
    bool Load(QTextDocument& document) const;

    // Asks for a template file ("Locate template") and stores the choice as "Template". Cancelling changes
    // nothing; a choice that cannot be stored is reported. True when a choice was stored.
    bool Choose(QWidget* parent) const;

private:
    QString m_pluginKey;
};

} // namespace qm::documents
