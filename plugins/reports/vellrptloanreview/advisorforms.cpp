// The loan review's windows (see advisorforms.h).
#include "advisorforms.h"

#include "modxml.h"
#include "convert/xmltext.h"

#include "clsexchangerates.h"
#include "controls/namedlabel.h"
#include "desktopaddress.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "privatefile.h"
#include "qmflbutton.h"
#include "qmglobal.h"
#include "qmhltxt.h"
#include "registry.h"
#include "validation/validateform.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qm::reports::loanreview {

namespace {

// Builds the dialogs through which a user checks a portfolio summary and mails it to an advisor.
// The send window collects contact details and owns one preview dialog, whose text is both what
// the user can look at and what is written to the attachment. Sending checks the fields, checks
// the advisor's address, rebuilds the document, saves it and passes it to the mail program; a step
// that fails stops the rest and leaves the window open. The report's inputs must be set before the
// document is built.
const QString kSettingsKey = kProgramRegistryKey + QStringLiteral("\\Plugins\\VellRptLoanReview");
// Upper limit of the numbered partner settings that are looked up.
constexpr int kMaxPartners = 50;

// The button belongs to its parent, so callers never delete it; the object name is what a lookup
// by name finds.
QMFlButton* flatButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QMFlButton(parent);
    b->setObjectName(name);
    b->setButtonText(text);
    b->setMinimumHeight(24);
    return b;
}

QMHLTxt* textLink(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QMHLTxt(parent);
    l->setObjectName(name);
    l->setCaption(text);
    l->setDynamicColour(true);
    l->setCursor(Qt::PointingHandCursor);
    // The link takes the room its caption needs (the layout would give it none).
    l->setMinimumSize(l->fontMetrics().horizontalAdvance(text) + 8, l->fontMetrics().height() + 6);
    return l;
}

// The Tag property marks the field for the checks that ValidateForm makes; an input without it,
// such as the comments box, is not made here.
QLineEdit* textInput(QWidget* parent, const QString& name, const QString& tag)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setProperty("Tag", tag);
    return e;
}

// "Close Window" at the foot of a window, closing it.
void addCloseButton(QDialog* window, QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    // The stretch before the button takes the spare width and pushes it to the right edge.
    row->addStretch(1);
    QMFlButton* close = flatButton(window, QStringLiteral("cmdCancel"), QStringLiteral("Close Window"));
    close->setMinimumWidth(140);
    row->addWidget(close);
    layout->addLayout(row);
    // Closes with the rejected result; the windows that use this button only show text, so there
    // is nothing to accept.
    QObject::connect(close, &vbuFlatTextButton::Click, window, &QDialog::reject);
}

// Escapes the text before adding the bold tags, so a caption with & or < shows those characters
// instead of being read as markup.
QString heading(const QString& text)
{
    return QStringLiteral("<b>") + text.toHtmlEscaped() + QStringLiteral("</b>");
}

} // namespace

// Blocks until the window is closed, or returns at once when the seam has answered. The dialog's
// result is dropped, so a caller that needs it must ask the form. Ownership stays with the caller.
void ShowFormModal(QDialog* form)
{
    qm::DialogRequest request;
    // The object name identifies the window to the seam, so each dialog sets its name in its
    // constructor, and renaming one changes what the seam is asked.
    request.kind = form->objectName();
    request.title = form->windowTitle();
    request.extra.insert(QStringLiteral("form"), QVariant::fromValue<QObject*>(form));
    if (qm::DialogSeam::intercept(request))
        return;
    form->exec();
}

// ---- frmInfoPreview

frmInfoPreview::frmInfoPreview(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfoPreview"));
    setWindowTitle(QStringLiteral("Quillmoor"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(qm::NamedLabel(this, QStringLiteral("Label1"),
                       QStringLiteral("This is the contents of the file attachment that will be sent in the email."), true));
    m_box = new QPlainTextEdit(this);
    m_box->setObjectName(QStringLiteral("RichTextBox1"));
    m_box->setReadOnly(true);
    // Without wrapping and in a fixed-width font, each line of the document stays one line on
    // screen and its indentation lines up.
    m_box->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_box->setFont(QFont(QStringLiteral("Courier New")));
    m_box->setMinimumSize(520, 360);
    v->addWidget(m_box, 1);
    addCloseButton(this, v);
}

// m_text is the document and the box only a view of it. The box is refilled from the whole text on
// each call, so the two cannot drift apart, at a cost that grows with the length of the document.
void frmInfoPreview::AppendContent(const QString& Content, bool SuppressNewLine)
{
    m_text += Content;
    if (!SuppressNewLine)
        m_text += kXmlLineEnd;
    // The box shows lines; the CR LF line ends stay in the document that is saved.
    m_box->setPlainText(QString(m_text).replace(kXmlLineEnd, QStringLiteral("\n")));
}

bool frmInfoPreview::SaveToFile(const QString& strFileName)
{
    // Cleared first, so that LastError does not keep the reason of an earlier attempt after a save
    // that worked.
    m_lastError.clear();
    // Saves m_text and not the box's content, because the box has had its line ends changed. The
    // encoding matches the windows-1252 named in the XML declaration that BuildDocument writes.
    return qm::WriteUserOnlyFile(strFileName, ToWindows1252(m_text), &m_lastError);
}

// Empties text and view together; BuildDocument relies on this to start afresh each time.
void frmInfoPreview::ClearForm()
{
    m_text.clear();
    m_box->clear();
}

// ---- frmPrivacy

frmPrivacy::frmPrivacy(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrivacy"));
    setWindowTitle(QStringLiteral("Privacy of your information"));
    auto* v = new QVBoxLayout(this);
    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("Text1"));
    text->setReadOnly(true);
    text->setPlainText(QStringLiteral(
        "What gets sent and how\n\n"
        "The information you enter in this form, together with the details of your assets and loans as shown on the "
        "report, is sent by email to the partner you have chosen.\n\n"
        "Email is not a secure medium. Although it is extremely unlikely, a message could be intercepted and read by "
        "a third party. If this concerns you, please contact the partner directly on the phone number shown and tell "
        "them that you are using Quillmoor.\n\n"
        "More questions?\n\n"
        "Write to our support team at support@quillmoor.example or visit the members' website at "
        "https://members.quillmoor.example."));
    text->setMinimumSize(460, 260);
    v->addWidget(text, 1);
    addCloseButton(this, v);
}

// ---- frmSendToAdvisor

frmSendToAdvisor::frmSendToAdvisor(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSendToAdvisor"));
    setWindowTitle(QStringLiteral("Send my portfolio information to an advisor"));
    // Closing only hides the window, so its fields and the preview it owns can still be read until
    // its owner destroys it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The tagged fields are made in the order the checks visit them: e-mail, post code, house number, last
    // name, phone, first name. Their places and tab order follow the form.
    m_email = textInput(this, QStringLiteral("txtEmail"), QStringLiteral("#EMAILINPUT"));
    m_postCode = textInput(this, QStringLiteral("txtPostCode"), QStringLiteral("#TEXTINPUT"));
    m_houseNumber = textInput(this, QStringLiteral("txtHouseNumber"), QStringLiteral("#TEXTINPUT"));
    m_lastName = textInput(this, QStringLiteral("txtLastName"), QStringLiteral("#TEXTINPUT"));
    m_phone = textInput(this, QStringLiteral("txtPhone"), QStringLiteral("#TEXTINPUT"));
    m_firstName = textInput(this, QStringLiteral("txtFirstName"), QStringLiteral("#TEXTINPUT"));
    m_comments = new QPlainTextEdit(this);
    m_comments->setObjectName(QStringLiteral("txtComments"));
    // Tab moves on to the next field instead of typing a tab, which the tab order set below
    // depends on.
    m_comments->setTabChangesFocus(true);
    // Room for four lines of text plus 12 pixels for frame and margins.
    m_comments->setFixedHeight(m_comments->fontMetrics().lineSpacing() * 4 + 12);
    m_title = new QComboBox(this);
    m_title->setObjectName(QStringLiteral("cmbTitle"));
    // The listed titles are suggestions: the user may type another, and BuildDocument takes the
    // current text, not an index.
    m_title->setEditable(true);
    m_title->addItems({QStringLiteral("Mr"), QStringLiteral("Miss"), QStringLiteral("Ms"), QStringLiteral("Dr"), QStringLiteral("Sir")});
    m_title->setCurrentIndex(0);

    auto* v = new QVBoxLayout(this);
    QFont big = font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    QLabel* head = qm::NamedLabel(this, QStringLiteral("lblHeading"), QStringLiteral("Ask an advisor to get a better deal on my loans"));
    head->setFont(big);
    v->addWidget(head);
    v->addWidget(qm::NamedLabel(this, QStringLiteral("lblIntro"),
                       QStringLiteral("This free service, with no obligation, sends concise and up-to-date information about your "
                                      "loans from QM to selected partner organisations that give mortgage advice."),
                       true));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    // The order here is the order of the rows on screen, from Title in row 0 to the comments in
    // row 7. It is independent of the order in which the fields were made.
    const std::pair<const char*, QWidget*> fields[] = {
        {"Title", m_title},           {"First name", m_firstName}, {"Last name", m_lastName},
        {"House number/ name", m_houseNumber}, {"Postal code", m_postCode}, {"Phone number", m_phone},
        {"Email", m_email},           {"Comments / special requests", m_comments}};
    int row = 0;
    for (const auto& [caption, field] : fields) {
        // Swaps the three-letter prefix of the field's name: txtPostCode gets the label
        // lblPostCode, cmbTitle gets lblTitle. A new field therefore needs a prefix of three
        // letters.
        QLabel* l = qm::NamedLabel(this, QStringLiteral("lbl") + field->objectName().mid(3), QString::fromLatin1(caption));
        l->setBuddy(field);
        grid->addWidget(l, row, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(field, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);

    auto* partnerColumn = new QVBoxLayout;
    QLabel* choose = qm::NamedLabel(this, QStringLiteral("lblChoosePartner"), heading(QStringLiteral("Choose a Partner Advisor")));
    partnerColumn->addWidget(choose);
    partnerColumn->addWidget(qm::NamedLabel(this, QStringLiteral("lblPartnerText"),
                                   QStringLiteral("Choose an advisor from the list below and your portfolio loan details will be "
                                                  "sent to them by email. A representative will contact you from that "
                                                  "organisation to discuss how you can save money."),
                                   true));
    m_partners = new QListWidget(this);
    m_partners->setObjectName(QStringLiteral("lstPartners"));
    // Reads Partner1, Partner2 and so on, and stops at the first empty one. With Partner1,
    // Partner2 and Partner4 set, only two are listed, so the numbers must run without a gap.
    for (int i = 1; i <= kMaxPartners; ++i) {
        const QString partner = GetRegString(HKEY_LOCAL_MACHINE, kSettingsKey, QStringLiteral("Partner%1").arg(i));
        if (partner.isEmpty())
            break;
        m_partners->addItem(partner);
    }
    // Preselects the first partner; an empty list has no row to select.
    if (m_partners->count() > 0)
        m_partners->setCurrentRow(0);
    partnerColumn->addWidget(m_partners, 1);

    auto* body = new QHBoxLayout;
    // The stretch factors share spare width 3 to 2 between the fields and the partner column.
    body->addLayout(grid, 3);
    body->addSpacing(12);
    body->addLayout(partnerColumn, 2);
    v->addLayout(body, 1);

    auto* links = new QHBoxLayout;
    QMHLTxt* what = textLink(this, QStringLiteral("cmdWhatWillBeSent"), QStringLiteral("Show me what will be sent..."));
    QMHLTxt* privacy = textLink(this, QStringLiteral("cmdPrivacy"), QStringLiteral("How your information will be sent..."));
    links->addWidget(what);
    links->addSpacing(16);
    links->addWidget(privacy);
    links->addStretch(1);
    v->addLayout(links);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QMFlButton* send = flatButton(this, QStringLiteral("cmdSend"), QStringLiteral("Send by email"));
    QMFlButton* cancel = flatButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    send->setMinimumWidth(120);
    cancel->setMinimumWidth(120);
    buttons->addWidget(send);
    buttons->addWidget(cancel);
    v->addLayout(buttons);

    // Each call links one pair, so together they form a chain that follows the screen from first
    // name to comments. Title comes after the comments, because typing starts at the first name.
    QWidget::setTabOrder(m_firstName, m_lastName);
    QWidget::setTabOrder(m_lastName, m_houseNumber);
    QWidget::setTabOrder(m_houseNumber, m_postCode);
    QWidget::setTabOrder(m_postCode, m_phone);
    QWidget::setTabOrder(m_phone, m_email);
    QWidget::setTabOrder(m_email, m_comments);
    QWidget::setTabOrder(m_comments, m_title);
    m_firstName->setFocus(Qt::OtherFocusReason);

    // Made once and reused for showing and for sending; as a child it is destroyed with this
    // window.
    m_preview = new frmInfoPreview(this);

    connect(send, &vbuFlatTextButton::Click, this, &frmSendToAdvisor::cmdSend_Click);
    connect(cancel, &vbuFlatTextButton::Click, this, &frmSendToAdvisor::cmdCancel_Click);
    connect(what, &vbuTransTextBox::Click, this, &frmSendToAdvisor::cmdWhatWillBeSent_Click);
    connect(privacy, &vbuTransTextBox::Click, this, &frmSendToAdvisor::cmdPrivacy_Click);
}

QString frmSendToAdvisor::NoteText()
{
    return QStringLiteral("Attachment automatically generated by Quillmoor\r \r   ");
}

// Rebuilds the whole document from the current fields, so it can be called any number of times
// without adding to the previous text. cmdSend_Click and cmdWhatWillBeSent_Click both use it, so a
// preview and an attachment made from the same input are alike.
void frmSendToAdvisor::BuildDocument()
{
    m_preview->ClearForm();
    m_preview->AppendContent(QStringLiteral("<?xml version='1.0' encoding='windows-1252' standalone='yes'?>"));
    m_preview->AppendContent(QStringLiteral("<qm.portfolio>"));
    QString currency;
    // ExRate is a QPointer and turns null when its object is destroyed. With no rates object, or
    // one of another class, the currency element is still written but with empty text.
    if (auto* rates = qobject_cast<clsExchangeRates*>(ExRate.data())) {
        try {
            currency = rates->GetDescription(BaseCurrency);
        } catch (const qm::QmError&) {
            currency.clear();
        }
    }
    QString comments = m_comments->toPlainText();
    // CR LF is first reduced to LF; replacing LF directly would turn an existing CR LF into CR CR
    // LF.
    comments.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), kXmlLineEnd);
    m_preview->AppendContent(FormatXmlElement(QStringLiteral("Source"), QStringLiteral("Quillmoor 2.0"), false, 3));
    const std::pair<const char*, QString> lines[] = {
        {"Title", m_title->currentText()},       {"FirstName", m_firstName->text()}, {"LastName", m_lastName->text()},
        {"HouseNumber", m_houseNumber->text()},  {"PostCode", m_postCode->text()},   {"Phone", m_phone->text()},
        {"Email", m_email->text()},              {"Comments", comments},            {"PortfolioBaseCurrency", currency}};
    // What the user typed is escaped here, so a comment such as "rate < 5 & fixed" cannot break
    // the XML.
    for (const auto& [name, text] : lines)
        m_preview->AppendContent(FormatXmlElement(QString::fromLatin1(name), EscapeXmlText(text), false, 3));
    // Added as it is, without escaping, because it holds elements and not plain text. The caller
    // must supply it already formed and escaped.
    m_preview->AppendContent(strPortfolioData);
    m_preview->AppendContent(QStringLiteral("</qm.portfolio>"));
}

// Each early return leaves the window open with its input kept, so the user can correct it and try
// again. The window is accepted only after the mail program has taken the document.
void frmSendToAdvisor::cmdSend_Click()
{
    // Any result other than ValidateOK ends the attempt here, before a file is written.
    if (ValidateForm(this, false) != ValidateOK)
        return;
    // An advisor's address that the mail program cannot take as it stands is refused before anything is made.
    const QString recipient = AdvisorAddress();
    if (const QString problem = qm::MailRecipientProblem(recipient); !problem.isEmpty()) {
        LogError(0, QStringLiteral("The advisor's mail address was refused: ") + problem);
        // Both values go into one arg call, which fills the places in a single pass, so a "%2"
        // inside the address is not taken for a place. The address is also reduced to one line for
        // the message.
        qm::MessageOK(QStringLiteral("A problem has occurred"),
                      QStringLiteral("The advisor's address \"%1\" cannot be used: %2. Nothing was sent; the address is "
                                     "the setting AdvisorMailAddress of the loan review.")
                          .arg(qm::XmlCarriableText(recipient).simplified(), problem));
        return;
    }
    // Built again even if the user has just previewed it, since fields may have changed after
    // that.
    BuildDocument();
    const QString folder = qm::UserPrivateFolder();
    if (folder.isEmpty()) {
        showSendFailure(QStringLiteral("Your private folder could not be made"));
        return;
    }
    // The file name is fixed, so each send replaces the file of the one before and the folder does
    // not fill up.
    const QString path = folder + QLatin1Char('/') + AttachmentName();
    if (!m_preview->SaveToFile(path)) {
        showSendFailure(m_preview->LastError());
        return;
    }
    QString failure;
    if (!SendDocumentByMail(path, failure)) {
        showSendFailure(failure);
        return;
    }
    qm::MessageOK(QStringLiteral("Your details have been sent"),
                  QStringLiteral("A representative should contact you shortly. If you do not hear anything within 48hours, "
                                 "please contact the organisation direct."));
    accept();
}

// Read from the settings at each call, so a change counts without reopening the window. An address
// made only of blanks becomes empty.
QString frmSendToAdvisor::AdvisorAddress()
{
    return GetRegString(HKEY_LOCAL_MACHINE, kSettingsKey, QStringLiteral("AdvisorMailAddress")).trimmed();
}

bool frmSendToAdvisor::SendDocumentByMail(const QString& AttachmentPath, QString& failure)
{
    return qm::LaunchMailComposer(AdvisorAddress(), Subject(), NoteText(), AttachmentPath, &failure);
}

// Common end of the failures after the document is built: the reason goes to the log and, in
// brackets, into the message. It does not close the window.
void frmSendToAdvisor::showSendFailure(const QString& description)
{
    LogError(0, QStringLiteral("The loan summary could not be handed to the mail program: ") + description);
    qm::MessageOK(QStringLiteral("A problem has occurred"),
                  QStringLiteral("Unable to send email! (") + description +
                      QStringLiteral(") Try rebooting your PC, or contact support for assistance."));
}

void frmSendToAdvisor::cmdWhatWillBeSent_Click()
{
    // Must come before showing, as the preview is otherwise empty or holds the state of an earlier
    // call.
    BuildDocument();
    ShowFormModal(m_preview);
}

void frmSendToAdvisor::cmdPrivacy_Click()
{
    // Lives on the stack, which works because ShowFormModal returns only once the window is done
    // with; it also leaves this window's children when it goes.
    frmPrivacy privacy(this);
    ShowFormModal(&privacy);
}

void frmSendToAdvisor::cmdCancel_Click()
{
    reject();
}

} // namespace qm::reports::loanreview
