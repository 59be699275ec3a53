// The additional-text window of the check-in inventory (see frmadditionaltext.h).
#include "frmadditionaltext.h"

#include "controls/vbuflattextbutton.h"
#include "dialogs/formlook.h"
#include "dialogs/formseam.h"
#include "dialogseam.h"
#include "visual.h"

#include <QLabel>
#include <QTextEdit>

// A window with two rich-text boxes whose contents outlive each showing: OK only hides it, and its
// owner reads the texts through the two accessors. Display shows the window and hands it to
// AskFormUntilClosed together with a test that takes "not visible" as closed. Each resize runs
// layOut, which sets the geometry of every control. layOut uses the controls without a null check,
// so they must all exist before the first resize event arrives.
frmAdditionalText::frmAdditionalText(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAdditionalText"));
    setWindowTitle(QStringLiteral("Additional document text"));
    qm::applyFormLook(this);
    auto label = [this](const QString& name, const QString& text, bool bold) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setWordWrap(true);
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        return l;
    };
    m_explanation = label(QStringLiteral("lblExplanation"),
                          QStringLiteral("If selected, the following text items will be printed in your document. You can "
                                         "modify the items below if they do not fit your needs."),
                          false);
    m_aboutLabel = label(QStringLiteral("lblAboutText"), QStringLiteral("'About' text:"), true);
    m_aboutNote = label(QStringLiteral("lblAboutNote"), QStringLiteral("Included at the start of the document."), false);
    m_about = new QTextEdit(this);
    m_about->setObjectName(QStringLiteral("txtAboutText"));
    m_about->setAcceptRichText(true);
    m_signatureLabel = label(QStringLiteral("lblSignatureText"), QStringLiteral("'Signature' text:"), true);
    m_signatureNote = label(QStringLiteral("lblSignatureNote"),
                            QStringLiteral("Included at the end of the document before the signatures"), false);
    m_signature = new QTextEdit(this);
    m_signature->setObjectName(QStringLiteral("txtSignatureText"));
    m_signature->setAcceptRichText(true);
    m_ok = new vbuFlatTextButton(this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setButtonText(QStringLiteral("OK"));
    m_ok->setIsDefault(true);
    connect(m_ok, &vbuFlatTextButton::Click, this, &QDialog::hide);
    resize(qm::twipsToPixelsX(7200), qm::twipsToPixelsY(6600));
}

void frmAdditionalText::Display()
{
    qm::DialogRequest request;
    // The default answer is the object name of a button, because the answer handler below passes
    // the answer to PressFlatButton.
    request.defaultAnswer = QStringLiteral("cmdOK");
    request.text = m_about->toPlainText();
    // Answered through the seam, the window is open while the answers work on it; else it runs modally.
    if (qm::DialogSeam::hasAnswerer() || qm::DialogSeam::unattended())
        show();
    qm::AskFormUntilClosed(
        this, request, [this] { return !isVisible(); },
        [this](const QVariant& answer) {
            // An answer for which no button press succeeds hides the window, so the visibility
            // test can still end the wait.
            if (!qm::PressFlatButton(this, answer.toString()))
                hide();
        },
        [this] { hide(); });
}

void frmAdditionalText::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layOut();
}

// The labels and boxes from the top; "OK" 20 twips from the right and bottom edges; both boxes stretch to 50
// twips from the right edge. A window too low for them gives each box its share of what there is, rather than
// cutting anything off.
void frmAdditionalText::layOut()
{
    const int margin = qm::twipsToPixelsX(120);
    const int gap = qm::twipsToPixelsY(60);
    const int right = width() - qm::twipsToPixelsX(50);
    // Held at zero, since a window narrower than the margins would give a negative width.
    const int textWidth = std::max(0, right - margin);
    // The button grows with its caption but is at least 1000 by 350 twips.
    const QSize button = m_ok->sizeHint().expandedTo(QSize(qm::twipsToPixelsX(1000), qm::twipsToPixelsY(350)));
    const int buttonTop = height() - qm::twipsToPixelsY(20) - button.height();
    m_ok->setGeometry(width() - qm::twipsToPixelsX(20) - button.width(), buttonTop, button.width(), button.height());

    int y = gap;
    // Places one label and moves y below it. y is captured by reference, so the order of the calls
    // is the order on the screen.
    auto place = [&](QLabel* l) {
        // heightForWidth gives the height after word wrap; where it has no positive answer the
        // size hint stands in.
        const int h = l->heightForWidth(textWidth) > 0 ? l->heightForWidth(textWidth) : l->sizeHint().height();
        l->setGeometry(margin, y, textWidth, h);
        y += h + gap / 2;
    };
    place(m_explanation);
    y += gap;
    // The heights of the labels over each box.
    const int fixedAbout = m_aboutLabel->sizeHint().height() + m_aboutNote->heightForWidth(textWidth) + gap;
    const int fixedSignature = m_signatureLabel->sizeHint().height() + m_signatureNote->heightForWidth(textWidth) + gap;
    // What is left for the two boxes once the labels and gaps are taken off. With buttonTop 440,
    // gap 4, y 40 and 38 for each pair of labels it is 440 - 4 - 40 - 38 - 38 - 8 = 312, so each
    // box gets 156 pixels.
    const int room = buttonTop - gap - y - fixedAbout - fixedSignature - 2 * gap;
    // Two lines of text are the least height of a box, even when the room is smaller or negative.
    const int boxHeight = std::max(m_about->fontMetrics().height() * 2, room / 2);
    place(m_aboutLabel);
    place(m_aboutNote);
    m_about->setGeometry(margin, y, textWidth, boxHeight);
    y += boxHeight + 2 * gap;
    place(m_signatureLabel);
    place(m_signatureNote);
    m_signature->setGeometry(margin, y, textWidth, boxHeight);
}
