// The check-in inventory plug-in (see chkinv.h).
#include "chkinv.h"

#include "frmadditionaltext.h"

#include "checkininventory.h"
#include "documentcontrols.h"
#include "documentoutput.h"
#include "documenttext.h"
#include "propertyaddresses.h"

#include "clsadoaccess.h"
#include "controls/vbutranstextbox.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "printing/cprintlistview.h"
#include "printing/printcanvas.h"
#include "printing/printtextdocument.h"
#include "qmglobal.h"
#include "registry.h"
#include "reportcombos.h"
#include "reportfactory.h"
#include "safepath.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "visual.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace qm::documents;

namespace {

// Builds the check-in inventory from templates held in hidden text boxes and lets the user edit,
// print or save the result. Choosing a property runs Display, which fills the list once and calls
// build when the inputs differ from those of the last build. build reads the address and the
// rooms, has the room list assembled in m_roomBuild and merges the parts into m_output. Printing
// and saving take m_output as it stands, the user's edits included. The additional texts are
// loaded on construction and written back by the destructor.
constexpr double kPrintMarginTwips = 1440.0;
const QString kSettingsKey = qm::kProgramRegistryKey + QStringLiteral("\\Plugins\\RptChkInv");
const QString kAboutValue = QStringLiteral("AboutText");
const QString kSignatureValue = QStringLiteral("SignatureText");

// The box starts ticked, so the first document carries the optional parts until the user clears
// them.
QCheckBox* option(QWidget* parent, const QString& name, const QString& caption, const QString& hint)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setToolTip(hint);
    box->setChecked(true);
    return box;
}

// A hidden rich-text box holding one of the plug-in's texts.
QTextEdit* textBox(QWidget* parent, const QString& name, const QByteArray& rtf, int index = -1)
{
    auto* box = new QTextEdit(parent);
    box->setObjectName(name);
    // The default of -1 leaves the property unset; the loop over m_input passes 0 to 4.
    if (index >= 0)
        box->setProperty("Index", index);
    box->hide();
    // Empty RTF leaves an empty document, as for m_roomBuild, which build fills later.
    if (!rtf.isEmpty())
        qm::RtfReader().read(rtf, *box->document());
    return box;
}

// An additional text as the user left it in an earlier run, else the built-in one.
void loadAdditionalText(QTextEdit* box, const QString& value, const QByteArray& builtIn)
{
    const QString stored = GetRegString(HKEY_LOCAL_MACHINE, kSettingsKey, value);
    // toLatin1 mirrors the fromLatin1 in saveAdditionalTexts, so the RTF bytes map back one to
    // one. The read sits in the condition, so only a successful one ends the method here.
    if (!stored.isEmpty() && qm::RtfReader::isRtf(stored) && qm::RtfReader().read(stored.toLatin1(), *box->document()))
        return;
    // Stored text without RTF markup, such as a plain "Hello", is taken over as characters. The
    // built-in text is used only when nothing is stored.
    if (!stored.isEmpty()) {
        box->setPlainText(stored);
        return;
    }
    qm::RtfReader().read(builtIn, *box->document());
}

} // namespace

ChkInv::ChkInv(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ChkInv"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(qm::kFormBackColour));
    setPalette(pal);
    setFont(qm::formFont(8.25));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 6);
    root->setSpacing(4);

    auto* title = new QLabel(QStringLiteral("Check-in inventory"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setFont(qm::formFont(14.25, true));
    title->setStyleSheet(QStringLiteral("color: #000080;"));
    root->addWidget(title);

    auto* chooser = new QHBoxLayout;
    auto* propertyLabel = new QLabel(QStringLiteral("Property:"), this);
    propertyLabel->setObjectName(QStringLiteral("lblProperty"));
    m_properties = new QComboBox(this);
    m_properties->setObjectName(QStringLiteral("cmbProperties"));
    m_properties->setEditable(false);
    m_properties->setMinimumContentsLength(30);
    m_properties->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    propertyLabel->setBuddy(m_properties);
    // activated fires for a choice by the user and not for setCurrentIndex, so the reset to -1
    // inside Display does not call Display again.
    connect(m_properties, &QComboBox::activated, this, [this] { cmbProperties_Click(); });
    chooser->addWidget(propertyLabel);
    chooser->addWidget(m_properties);
    chooser->addSpacing(12);
    m_viewAbout = DocumentLink(this, QStringLiteral("cmdViewAboutText"), QStringLiteral("View/Edit additional text..."));
    connect(m_viewAbout, &vbuTransTextBox::Click, this,
            [this] { RunHandler(this, QStringLiteral("cmdViewAboutText_Click"), [this] { cmdViewAboutText_Click(); }); });
    chooser->addWidget(m_viewAbout);
    chooser->addStretch(1);
    root->addLayout(chooser);

    auto* options = new QHBoxLayout;
    m_about = option(this, QStringLiteral("chkIncludeAbout"), QStringLiteral("Include 'About' text"),
                     QStringLiteral("Include the 'About this document' section"));
    m_services = option(this, QStringLiteral("chkIncludeServices"), QStringLiteral("Include Services"),
                        QStringLiteral("Allows you to record meter readings."));
    m_fabric = option(this, QStringLiteral("chkIncludeFabric"), QStringLiteral("Include Building Fabric"),
                      QStringLiteral("Add a standard section to each room for walls, ceiling, doors, etc."));
    m_help = option(this, QStringLiteral("chkIncludeHelp"), QStringLiteral("Include Helpsheet"),
                    QStringLiteral("Print out separate instruction sheet on how to fill in this form."));
    // No signal of these boxes is connected: a changed tick takes effect at the next Display,
    // where buildStamp differs. m_help is not part of the stamp, because PrintControl reads it at
    // the moment of printing.
    for (QCheckBox* box : {m_about, m_services, m_fabric, m_help})
        options->addWidget(box);
    options->addStretch(1);
    root->addLayout(options);

    m_page = new QWidget(this);
    m_page->setObjectName(QStringLiteral("fraPage"));
    auto* page = new QVBoxLayout(m_page);
    page->setContentsMargins(0, 4, 0, 0);
    auto* buttons = new QHBoxLayout;
    auto* print = DocumentLink(m_page, QStringLiteral("cmdPrint"), QStringLiteral("Print Form..."));
    auto* save = DocumentLink(m_page, QStringLiteral("cmdSave"), QStringLiteral("Save Form..."));
    connect(print, &vbuTransTextBox::Click, this,
            [this] { RunHandler(this, QStringLiteral("cmdPrint_Click"), [this] { PrintControl(); }); });
    connect(save, &vbuTransTextBox::Click, this,
            [this] { RunHandler(this, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); }); });
    buttons->addWidget(print);
    buttons->addSpacing(12);
    buttons->addWidget(save);
    buttons->addStretch(1);
    page->addLayout(buttons);
    m_output = new QTextEdit(m_page);
    m_output->setObjectName(QStringLiteral("txtOutput"));
    m_output->setAcceptRichText(true);
    m_output->setMinimumHeight(qm::twipsToPixelsY(2000));
    page->addWidget(m_output, 1);
    root->addWidget(m_page, 1);
    // Before a property is chosen (the form hidden) the choice keeps to the top of the page.
    root->addStretch(0);
    m_page->hide();

    // The texts of the form, held in the plug-in.
    const QByteArray texts[5] = {CheckInFramework(), CheckInListHeader(), CheckInItemRow(), CheckInServices(), CheckInHelpNotes()};
    // The position in texts is the index the other methods rely on: build uses 0 for the framework
    // and 3 for the services, the room builder gets 1 and 2, and PrintControl takes 4 for the help
    // sheet. A changed order here has to be followed there.
    for (int i = 0; i < 5; ++i)
        m_input[i] = textBox(this, QStringLiteral("txtInput"), texts[i], i);
    m_fabricSection = textBox(this, QStringLiteral("txtFabricSection"), CheckInFabricSection());
    m_roomBuild = textBox(this, QStringLiteral("txtRoomBuild"), QByteArray());
    // The three boxes must exist by now, since their documents are dereferenced here. As a member
    // the builder is destroyed before the child widgets are, so those documents outlive it.
    m_builder = std::make_unique<RoomListBuilder>(*m_input[1]->document(), *m_input[2]->document(), *m_fabricSection->document());

    m_additional = new frmAdditionalText(this);
    loadAdditionalText(m_additional->txtAboutText(), kAboutValue, CheckInDefaultAboutText());
    loadAdditionalText(m_additional->txtSignatureText(), kSignatureValue, CheckInDefaultSignatureText());

    // Without a parent there is no host to follow, and the height changes only through
    // ReOrderPage.
    if (parent)
        parent->installEventFilter(this);
}

ChkInv::~ChkInv()
{
    // The child widgets are deleted later, by the base class destructor, so the two text documents
    // can still be read at this point.
    saveAdditionalTexts();
}

void ChkInv::saveAdditionalTexts()
{
    // The plug-in's own values live in the user's store (the installation's "Plugins" key lists plug-ins);
    // a failed write is not reported.
    CreateRegKey(kSettingsKey, HKEY_LOCAL_MACHINE);
    qm::RtfWriter writer;
    SaveRegValue(kSettingsKey, kAboutValue, QString::fromLatin1(writer.write(*m_additional->txtAboutText()->document())), REG_SZ);
    SaveRegValue(kSettingsKey, kSignatureValue, QString::fromLatin1(writer.write(*m_additional->txtSignatureText()->document())),
                 REG_SZ);
}

// Joins the inputs that shape the document into one string for comparison. Property 7 with all
// three boxes ticked and text revisions 3 and 5 gives "7|111|3|5"; clearing the services box makes
// it "7|101|3|5". An edit raises the revision of a text document, so the texts themselves need not
// be compared.
QString ChkInv::buildStamp() const
{
    return QStringLiteral("%1|%2%3%4|%5|%6")
        .arg(m_properties->currentData().toString())
        .arg(m_about->isChecked())
        .arg(m_services->isChecked())
        .arg(m_fabric->isChecked())
        .arg(m_additional->txtAboutText()->document()->revision())
        .arg(m_additional->txtSignatureText()->document()->revision());
}

void ChkInv::Display()
{
    emit PluginBusy();
    try {
        // Hidden first, so that no earlier document stays in view while no property is chosen or
        // after a failure.
        m_page->hide();
        // The cast gives null when no object was set, when it has since been destroyed (m_db is a
        // QPointer) or when it is of another type; all three end in error 91.
        auto* db = qobject_cast<clsADOAccess*>(m_db.data());
        if (!db)
            qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"), QStringLiteral("Display"));
        if (m_listNotFilled) {
            qm::reports::LoadComboFromSQL(*db, m_properties,
                                          QStringLiteral("SELECT PropertyID,PropertyName FROM tblProperties ORDER BY PropertyName"),
                                          QStringLiteral("PropertyName"), QStringLiteral("PropertyID"));
            // A combo box selects its first entry by itself when it is filled. The reset keeps the
            // first property from counting as the user's choice.
            m_properties->setCurrentIndex(-1);
            // Cleared only after the list was loaded, so a load that throws is tried again at the
            // next Display.
            m_listNotFilled = false;
        }
        if (m_properties->currentIndex() < 0) {
            // Nothing chosen yet (always so at the first showing): the choice itself shows at the page's size.
            ReOrderPage();
            emit TaskComplete();
            return;
        }
        if (buildStamp() != m_lastBuild)
            build(*db, m_properties->currentData().toInt());
        ReOrderPage();
        m_page->show();
        m_page->raise();
        emit TaskComplete();
    } catch (const qm::QmError& e) {
        m_page->hide();
        emit PluginError(static_cast<int>(e.number()), e.description(), QStringLiteral("Sub: Display"), true);
    }
}

void ChkInv::build(clsADOAccess& db, int propertyId)
{
    // With the stamp empty, a failure in a later step makes the next Display build again instead
    // of accepting a half-made document.
    m_lastBuild.clear();
    const int status = db.RunCommand(
        QStringLiteral("SELECT Address1, Address2, City, County, Postcode FROM tblProperties WHERE PropertyID=?"), {propertyId});
    if (status != 0)
        qm::RaiseError(status, QStringLiteral("The property could not be read"), QStringLiteral("Display"));
    QVariantList address;
    clsRecordset* rs = db.RecordSet();
    // A property without a row leaves the list empty; otherwise the fields follow the order of the
    // SELECT, from Address1 to Postcode.
    if (!rs->Eof())
        for (int i = 0; i < rs->FieldCount(); ++i)
            address << rs->Fields(i);
    rs->Close();

    // The room list has to be complete before BuildCheckInDocument runs, since parts.roomList
    // refers to this same document.
    m_builder->Build(*m_roomBuild->document(), ReadInventoryRooms(db, propertyId), m_fabric->isChecked());
    CheckInParts parts;
    parts.address = JoinAddress(address);
    parts.includeAbout = m_about->isChecked();
    parts.includeServices = m_services->isChecked();
    // The parts hold pointers to the live documents of the dialog and the hidden boxes, which keep
    // the ownership.
    parts.about = m_additional->txtAboutText()->document();
    parts.signature = m_additional->txtSignatureText()->document();
    parts.services = m_input[3]->document();
    parts.roomList = m_roomBuild->document();
    BuildCheckInDocument(*m_input[0]->document(), parts, *m_output->document());
    // A fresh cursor stands at the start of the document, so the user begins at its top and not
    // where the last insertion ended.
    m_output->setTextCursor(QTextCursor(m_output->document()));
    // Set last, so it exists only when each step before it succeeded.
    m_lastBuild = buildStamp();
}

void ChkInv::ReOrderPage()
{
    // The height is adjusted before it is reported, otherwise Resize would tell the host the old
    // one.
    followHostHeight();
    emit Resize(static_cast<int>(qm::pixelsToTwipsX(width())), QString::number(qm::pixelsToTwipsY(height()), 'f', 0));
}

void ChkInv::followHostHeight()
{
    FollowHostHeight(this);
}

bool ChkInv::eventFilter(QObject* watched, QEvent* event)
{
    // The report page sets the width; the height follows the page itself.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        followHostHeight();
    // The base class returns false, so the parent still handles its own resize event.
    return QWidget::eventFilter(watched, event);
}

void ChkInv::cmbProperties_Click()
{
    Display();
}

void ChkInv::cmdViewAboutText_Click()
{
    m_additional->Display();
}

void ChkInv::cmdSave_Click()
{
    const auto* db = qobject_cast<clsADOAccess*>(m_db.data());
    // Without a database object the suggested folder is empty; saving needs only the finished
    // document.
    SaveDocument(this, *m_output->document(), m_lastFile, db ? qm::documentsFolderOf(db->FilePath()) : QString());
}

int ChkInv::PrintControl()
{
    qm::PrintCanvas& printer = qm::Printer();
    qm::StandardPrintHost host(this);
    int orientation = 0; // the printer's own paper and orientation
    if (!host.ShowPrinter(printer, orientation))
        return 0; // a cancelled printer dialog prints nothing
    // Kept because the help sheet may change the name below; it is put back at the end after
    // success and failure alike.
    const QString file = printer.printer().outputFileName();
    try {
        qm::PrintTextDocument(printer, *m_output->document(), kPrintMarginTwips);
        printer.EndDoc();
        if (m_help->isChecked()) {
            // The help sheet is a job of its own; printed to a PDF file, it gets a file of its own.
            if (file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                printer.printer().setOutputFileName(file.left(file.size() - 4) + QStringLiteral("-help") + file.right(4));
            // Its heading starts a new page inside a document; as a job of its own it starts on the first one.
            QTextDocument help;
            // The page break is removed in a copy, so the template in m_input[4] stays as it was
            // for the next printing.
            CopyDocument(*m_input[4]->document(), help);
            QTextCursor first(&help);
            QTextBlockFormat format = first.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            first.setBlockFormat(format);
            qm::PrintTextDocument(printer, help, kPrintMarginTwips);
            printer.EndDoc();
        }
    } catch (const qm::QmError& e) {
        // Reached from either job. When the help sheet fails, the inventory itself has already
        // been ended as a job of its own.
        printer.KillDoc();
        LogError(e.number(), QStringLiteral("Printing the check-in inventory failed: ") + e.description());
        qm::DialogSeam::message(this, QStringLiteral("Print error"), QStringLiteral("There was a problem printing"),
                                {QStringLiteral("OK")}, 0, 2);
    }
    printer.printer().setOutputFileName(file);
    return 0;
}

// The class is declared with Q_OBJECT in a source file, so chkinv.moc has to be included after it.
class VellRptChkInvPlugin : public QObject, public qm::reports::ReportFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QM_REPORT_PLUGIN_IID FILE "vellrptchkinv.json")
    Q_INTERFACES(ReportPluginFactory)
public:
    VellRptChkInvPlugin() : ReportFactory({qm::reports::Offer<ChkInv>("VellRptChkInv.ChkInv")}) {}
};

#include "chkinv.moc"
