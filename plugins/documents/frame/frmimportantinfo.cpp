// The important-information window of the tenancy documents (see frmimportantinfo.h).
#include "frmimportantinfo.h"

#include "dialogs/formlook.h"
#include "dialogseam.h"
#include "controls/vbuflattextbutton.h"
#include "visual.h"

#include <QTextEdit>

namespace {

// The notes, as the documents' own text.
const char* const kNotes =
    "<p><b>Please read these notes before you use a tenancy agreement or a notice made here.</b></p>"
    "<p>The documents are general forms for assured shorthold tenancies of residential property in England and "
    "Wales. They are not legal advice, and they cannot take account of your own circumstances. The law on "
    "renting changes from time to time: check that a document is still right for your tenancy, and take advice "
    "from a solicitor or an advice service when you are unsure.</p>"
    "<ul>"
    "<li>Read the whole document before anyone signs it, and change any words that do not fit the letting.</li>"
    "<li>A tenancy deposit must be protected in a government-authorised scheme within 30 days of receiving it, "
    "and the tenant must be given the scheme's prescribed information.</li>"
    "<li>Before the tenancy starts the tenant must be given a current gas safety record, an energy performance "
    "certificate, an electrical safety report and the government's guide for tenants.</li>"
    "<li>A notice requiring possession is only valid when the deposit has been protected, the documents above "
    "were given and the notice period required by law and by the agreement has been allowed. A prescribed form "
    "of notice may be required.</li>"
    "<li>Keep a signed copy of every document and note how and when it was served.</li>"
    "</ul>"
    "<p>The publisher accepts no liability for any loss arising from the use of these documents.</p>";

} // namespace

// Shows a fixed set of notes in a read-only text box with a single closing button. The constructor
// fills the text once; Display first offers it as a request to the dialog seam and runs the window
// only when the seam does not take it. There is no layout object, so resizeEvent places both
// children by hand and relies on the constructor having created them.
frmImportantInfo::frmImportantInfo(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmImportantInfo"));
    setWindowTitle(QStringLiteral("Important Information"));
    qm::applyFormLook(this);
    m_information = new QTextEdit(this);
    m_information->setObjectName(QStringLiteral("txtInformation"));
    m_information->setReadOnly(true);
    // The notes are parsed as HTML, so a literal "<" or "&" added to them has to be written as an
    // entity.
    m_information->setHtml(QString::fromUtf8(kNotes));
    m_close = new vbuFlatTextButton(this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setButtonText(QStringLiteral("Close"));
    m_close->setIsDefault(true);
    // Hiding a modal dialog ends its exec() loop, so Display returns while the object and its text
    // live on.
    connect(m_close, &vbuFlatTextButton::Click, this, &QDialog::hide);
    // Comes after both children exist, because the resize event that follows reads them.
    resize(qm::twipsToPixelsX(7500), qm::twipsToPixelsY(6000));
}

void frmImportantInfo::Display()
{
    qm::DialogRequest request;
    request.kind = objectName();
    request.title = windowTitle();
    // The request carries the notes without their HTML markup.
    request.text = m_information->toPlainText();
    request.buttons = {QStringLiteral("Close")};
    request.defaultAnswer = 0;
    // When the seam takes the request, no window opens and nothing waits for the user.
    if (qm::DialogSeam::intercept(request))
        return;
    exec();
}

void frmImportantInfo::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // "Close" 20 twips from the right and bottom; the notes over the full width, down to 50 twips above it.
    const QSize button = m_close->sizeHint().expandedTo(QSize(qm::twipsToPixelsX(1000), qm::twipsToPixelsY(350)));
    const int gapX = qm::twipsToPixelsX(20);
    const int gapY = qm::twipsToPixelsY(20);
    // Measured back from the far edges: a window 500 wide with a gap of 1 and a button 67 wide
    // puts the button at x = 432.
    m_close->setGeometry(width() - gapX - button.width(), height() - gapY - button.height(), button.width(), button.height());
    // Uses the button's new position, so the button has to be placed first. In a very low window
    // the difference turns negative, and the notes then get height 0.
    m_information->setGeometry(0, 0, width(), std::max(0, m_close->y() - qm::twipsToPixelsY(50)));
}
