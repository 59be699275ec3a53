// LetterPicker (class identifier "QMLetter.LetterPicker"): the letter-template selector. A control with no
// visible content of its own that a form carries (the merge service's hidden helper form, the invoice
// register); when a template is needed the form calls Display, which shows the shared dialog
// frmLetterSelector modally and returns the chosen template's full path. It raises no events.
//
// Placing it on a form:
//     auto* picker = new LetterPicker(form);              // or ComponentFactory::create("QMLetter.LetterPicker")
//     QString ext = QStringLiteral("dot");
//     QString folder = templatesFolder;                   // "" = the process's working folder
//     const QString chosen = picker->Display(ext, folder); // "" when the user cancelled or chose nothing
//
// API
//   QString Display(QString& FilterExt, QString& strDefaultDocPath)   (also callable by name: Q_INVOKABLE)
//     FilterExt          the templates' extension without its point. "dot" (or an empty text) lists the
//                        word-processor templates and documents the merge fills: .dotx, .docx, .ott, .odt;
//                        any other text lists the files ending in "." + FilterExt. Letter case does not count.
//     strDefaultDocPath  the templates' folder. When it is not empty and does not end with "/", "/" is
//                        appended and the caller's variable receives the changed text. Empty: the working folder.
//     result             the full path (the folder followed by the file name) of the chosen template, or an
//                        empty text after "Cancel", the close box, Esc, or "Select" with nothing chosen.
//   In the dialog the user also adds a file to the folder ("Add": a copy under its own name, after a question
//   when that name is taken), opens the chosen template in its program ("Edit", qm::OpenDocumentFile) and
//   deletes it ("Delete", after a question). The folder's files are the templates: nothing is stored anywhere
//   else. The dialog answers the dialog seam as kind "frmLetterSelector" (see frmletterselector.h).
#pragma once
#include <QString>
#include <QWidget>

class LetterPicker : public QWidget {
    Q_OBJECT
public:
    explicit LetterPicker(QWidget* parent = nullptr);

    Q_INVOKABLE QString Display(QString& FilterExt, QString& strDefaultDocPath);

    QSize sizeHint() const override { return QSize(0, 0); }
};
