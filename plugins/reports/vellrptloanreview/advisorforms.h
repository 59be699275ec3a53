// The loan review's windows: the preview of the document that will be sent (frmInfoPreview), the privacy
// statement (frmPrivacy) and the window where the user gives contact details and sends the summary to an
// advisor (frmSendToAdvisor). Each is shown modally through the dialog seam, whose request carries the window
// in extra "form", so tests use the real window while it is up.
#pragma once
#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QMFlButton;
class QMHLTxt;

namespace qm::reports::loanreview {

// Shows `form` modally over `owner`, unless the dialog seam answers for it.
void ShowFormModal(QDialog* form);

// The document as plain text: shown, and saved unchanged in Windows-1252.
class frmInfoPreview : public QDialog {
    Q_OBJECT
public:
    explicit frmInfoPreview(QWidget* parent = nullptr);

    // Appends the text, then CR LF unless SuppressNewLine.
    Q_INVOKABLE void AppendContent(const QString& Content, bool SuppressNewLine = false);
    // Writes the text to the file (mode 0600), replacing an earlier one. False, with the writer's reason in
    // LastError(), when it could not be written.
    Q_INVOKABLE bool SaveToFile(const QString& strFileName);
    Q_INVOKABLE void ClearForm();
    const QString& Content() const { return m_text; }
    QString LastError() const { return m_lastError; }

private:
    QString m_text;
    QString m_lastError;
    QPlainTextEdit* m_box = nullptr;
};

class frmPrivacy : public QDialog {
    Q_OBJECT
public:
    explicit frmPrivacy(QWidget* parent = nullptr);
};

class frmSendToAdvisor : public QDialog {
    Q_OBJECT
public:
    explicit frmSendToAdvisor(QWidget* parent = nullptr);

    // The report's inputs.
    QString strPortfolioData;
    int BaseCurrency = 0;
    QPointer<QObject> ExRate;

    // The subject of every mail and the file that goes with it.
    static QString Subject() { return QStringLiteral("Quillmoor Enquiry"); }
    static QString NoteText();
    static QString AttachmentName() { return QStringLiteral("QMLoanReview.xml"); }

    // Fills the preview with the document from the fields and the report's inputs.
    void BuildDocument();
    frmInfoPreview* Preview() const { return m_preview; }

    void cmdSend_Click();
    void cmdWhatWillBeSent_Click();
    void cmdPrivacy_Click();
    void cmdCancel_Click();

private:
    // Hands the saved file to the mail composer. False, with the reason in `failure`, when it was refused.
    bool SendDocumentByMail(const QString& AttachmentPath, QString& failure);
    // The advisor's address of the installation's settings (may be empty).
    static QString AdvisorAddress();
    void showSendFailure(const QString& description);

    QLineEdit* m_firstName = nullptr;
    QLineEdit* m_lastName = nullptr;
    QLineEdit* m_houseNumber = nullptr;
    QLineEdit* m_postCode = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_email = nullptr;
    QPlainTextEdit* m_comments = nullptr;
    QComboBox* m_title = nullptr;
    QListWidget* m_partners = nullptr;
    frmInfoPreview* m_preview = nullptr;
};

} // namespace qm::reports::loanreview
