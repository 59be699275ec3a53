// The check-in inventory (VellRptChkInv.ChkInv): for the property chosen in its list, the form that landlord
// and tenant agree at the start of a tenancy: the address, an optional section about the document, the items
// room by room with their condition at handover, optional building-fabric tables, an optional services page,
// the certification and the signatures; printed with an optional help sheet.
//
// One page: the property list and the four check boxes over "fraPage" (print, save and the editable document
// "txtOutput"), hidden until a document has been built. The texts are held in the plug-in; Display (and a
// choice in the list) builds the document, reporting a failure through PluginError. The additional texts are
// edited in frmAdditionalText and kept in the user's store ("Plugins\RptChkInv"), so a later run starts from
// them.
#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QTextDocument;
class QTextEdit;
class clsADOAccess;
class frmAdditionalText;
class vbuTransTextBox;

namespace qm::documents {
class RoomListBuilder;
}

class ChkInv : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QObject* db READ db WRITE setDb)
    Q_PROPERTY(QObject* MainForm READ MainForm WRITE setMainForm)
    Q_PROPERTY(QString DataBaseName READ DataBaseName WRITE setDataBaseName)
    Q_PROPERTY(QString DataBasePath READ DataBasePath WRITE setDataBasePath)

public:
    explicit ChkInv(QWidget* parent = nullptr);
    ~ChkInv() override;

    QObject* db() const { return m_db; }
    void setDb(QObject* db) { m_db = db; }
    QObject* MainForm() const { return m_mainForm; }
    void setMainForm(QObject* mainForm) { m_mainForm = mainForm; }
    QString DataBaseName() const { return m_dataBaseName; }
    void setDataBaseName(const QString& name) { m_dataBaseName = name; }
    QString DataBasePath() const { return m_dataBasePath; }
    void setDataBasePath(const QString& path) { m_dataBasePath = path; }

    // Fills the property list the first time; with a property chosen, builds the document (again only when
    // the property, a check box or an additional text changed since the last build, so a repeated Display
    // keeps the user's edits) and shows the page. PluginBusy first; TaskComplete, or PluginError with
    // OtherInfo "Sub: Display" on a failure (the page then stays hidden).
    Q_INVOKABLE void Display();
    // Lays the page out and tells the host the control's size (Resize).
    Q_INVOKABLE void ReOrderPage();
    // One printer dialog, then the document and, when "Include Helpsheet" is ticked, the help notes as a job
    // of their own (a PDF file's help sheet goes to the same name with "-help" before ".pdf"). 0 always.
    Q_INVOKABLE int PrintControl();

signals:
    void PluginError(int errNumber, const QString& errDescription, const QString& OtherInfo, bool IsCritical);
    void Resize(int x, const QString& Y);
    void PluginBusy();
    void TaskComplete();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(clsADOAccess& db, int propertyId);
    void cmbProperties_Click();
    void cmdViewAboutText_Click();
    void cmdSave_Click();
    void followHostHeight();
    void saveAdditionalTexts();
    // What the last build was made from; a Display with the same inputs keeps the document as it is.
    QString buildStamp() const;

    QPointer<QObject> m_db;
    QPointer<QObject> m_mainForm;
    QString m_dataBaseName;
    QString m_dataBasePath;
    bool m_listNotFilled = true;
    QString m_lastBuild;
    QString m_lastFile;

    QComboBox* m_properties = nullptr;
    QCheckBox* m_about = nullptr;
    QCheckBox* m_services = nullptr;
    QCheckBox* m_fabric = nullptr;
    QCheckBox* m_help = nullptr;
    vbuTransTextBox* m_viewAbout = nullptr;
    QWidget* m_page = nullptr;
    QTextEdit* m_output = nullptr;
    QTextEdit* m_input[5] = {};
    QTextEdit* m_fabricSection = nullptr;
    QTextEdit* m_roomBuild = nullptr;
    frmAdditionalText* m_additional = nullptr;
    std::unique_ptr<qm::documents::RoomListBuilder> m_builder;
};
