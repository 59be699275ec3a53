// "Additional document text": the about text and the tenant's certification that the check-in inventory
// prints when its "Include 'About' text" box is ticked, both editable rich text. "OK" hides the window; it
// stays with the plug-in, so the edited texts stay in effect.
#pragma once
#include <QDialog>

class QLabel;
class QTextEdit;
class vbuFlatTextButton;

class frmAdditionalText : public QDialog {
    Q_OBJECT
public:
    explicit frmAdditionalText(QWidget* owner);

    // Shows the window modally (through the dialog seam, kind "frmAdditionalText", which is handed the form).
    void Display();

    QTextEdit* txtAboutText() const { return m_about; }
    QTextEdit* txtSignatureText() const { return m_signature; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    QLabel* m_explanation;
    QLabel* m_aboutLabel;
    QLabel* m_aboutNote;
    QTextEdit* m_about;
    QLabel* m_signatureLabel;
    QLabel* m_signatureNote;
    QTextEdit* m_signature;
    vbuFlatTextButton* m_ok;
    bool m_shown = false;
};
