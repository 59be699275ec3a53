// "Important Information": the notes on using the tenancy documents, shown by "Important notes" of the
// agreement and the notice. "Close" hides the window; it keeps its state for the next showing.
#pragma once
#include <QDialog>

class QTextEdit;
class vbuFlatTextButton;

class frmImportantInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmImportantInfo(QWidget* owner);

    // Shows the window modally (asking the dialog seam first, kind "frmImportantInfo").
    void Display();

    QTextEdit* txtInformation() const { return m_information; }
    vbuFlatTextButton* cmdClose() const { return m_close; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTextEdit* m_information;
    vbuFlatTextButton* m_close;
};
