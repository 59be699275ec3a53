// The control of a two-page tenancy document (the tenancy agreement, the section 21 notice), as the report
// page hosts it: a title, "Select template...", the tab strip "TabStrip" over the input page (fraPage 1,
// with the plug-in's inputs and its generate button) and the preview page (fraPage 2, added as "Contract
// preview" by the first generation: the editable document "txtOutput" under "Change items", print, save and
// "Important notes").
//
// Generating checks every tagged input, loads the template afresh into the invisible "txtInput", copies it
// into the preview and lets the plug-in replace its placeholders; the preview is then shown with the caret
// at its start. The plug-in supplies its inputs (FillInputLists on the first Display) and its placeholders
// (ReplacePlaceholders); everything else is here.
//
// Host contract: properties db and MainForm, Display / PrintControl / DateExtension by name, the signals
// PluginError, Resize, PluginBusy and TaskComplete. Display reports no failure itself: a failure (no db, a
// query that fails) goes back to the host's call, and the next Display fills the lists again.
#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include "documenttemplate.h"

class QLabel;
class QTabBar;
class QTextDocument;
class QTextEdit;
class QVBoxLayout;
class clsADOAccess;
class frmImportantInfo;
class vbuFlatTextButton;
class vbuTransTextBox;

namespace qm::documents {

// The texts that differ between the documents.
struct DocumentCaptions {
    QString pluginKey;     // the plug-in's key under "Plugins" ("VellRptSect21")
    QString title;         // "Section 21 'Notice To Quit' letter"
    QString subtitle;
    QString generate;      // "Generate letter"
    QString print;         // "Print letter"
    QString save;          // "Save letter"
    QString importantNotes; // "Important notes*"
};

class TwoPageDocument : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QObject* db READ db WRITE setDb)
    Q_PROPERTY(QObject* MainForm READ MainForm WRITE setMainForm)

public:
    ~TwoPageDocument() override;

    QObject* db() const { return m_db; }
    void setDb(QObject* db) { m_db = db; }
    // The host's main window: kept, never called.
    QObject* MainForm() const { return m_mainForm; }
    void setMainForm(QObject* mainForm) { m_mainForm = mainForm; }

    // Fills the input lists the first time (and again after a failed time), lays the pages out and says so
    // through Resize; PluginBusy first, TaskComplete last.
    Q_INVOKABLE void Display();
    // Prints the document after the printer dialog; 0 in every case.
    Q_INVOKABLE int PrintControl();
    Q_INVOKABLE QString DateExtension(const QString& DateNum) const;

    QTabBar* TabStrip() const { return m_tabs; }
    QWidget* fraPage(int index) const;
    QTextEdit* txtOutput() const { return m_output; }
    QTextEdit* txtInput() const { return m_input; }
    // True until the input lists have been filled.
    bool ListsNotLoaded() const { return m_listsNotLoaded; }

signals:
    void PluginError(int errNumber, const QString& errDescription, const QString& OtherInfo, bool IsCritical);
    void Resize(int x, const QString& Y);
    void PluginBusy();
    void TaskComplete();

protected:
    TwoPageDocument(const DocumentCaptions& captions, QWidget* parent);

    // The input page's layout, for the plug-in's inputs; it ends with the generate button, which the plug-in
    // places with AddGenerateButton.
    QVBoxLayout* InputLayout() const { return m_inputLayout; }
    vbuFlatTextButton* AddGenerateButton(QLayout* layout);

    // The data-access object the host handed over; raises 91 when there is none.
    clsADOAccess& DataAccess() const;

    // Fills the plug-in's lists from the data file; failures raise.
    virtual void FillInputLists(clsADOAccess& db) = 0;
    // Replaces the placeholders of the freshly copied document, in the plug-in's order.
    virtual void ReplacePlaceholders(QTextDocument& document) = 0;

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdGenerateReport_Click();
    void cmdChangeItems_Click();
    void TabStrip_Click(int index);
    void cmdSave_Click();
    void cmdSetTemplate_Click();
    void cmdImportantNotes_Click();
    // The page layout of every Display: the control takes its host's height (at least what its pages
    // need) and tells the host its size.
    void layoutPages();
    void followHostHeight();

    DocumentCaptions m_captions;
    DocumentTemplate m_template;
    QPointer<QObject> m_db;
    QPointer<QObject> m_mainForm;
    bool m_listsNotLoaded = true;
    QString m_lastFile; // the file dialogs propose the name last chosen in any of them

    QLabel* m_title = nullptr;
    QTabBar* m_tabs = nullptr;
    QWidget* m_pages[2] = {nullptr, nullptr};
    QVBoxLayout* m_inputLayout = nullptr;
    vbuFlatTextButton* m_generate = nullptr;
    QTextEdit* m_output = nullptr;
    QTextEdit* m_input = nullptr;
    vbuTransTextBox* m_importantNotes = nullptr;
    QLabel* m_notes = nullptr;
    frmImportantInfo* m_info = nullptr;
};

} // namespace qm::documents
