// The section 21 notice plug-in (see s21.h).
#include "s21.h"

#include "documentinputs.h"
#include "propertyaddresses.h"
#include "sectionnotice.h"

#include "clock.h"
#include "controls/datepicker.h"
#include "reportfactory.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

using namespace qm::documents;

namespace {

// Collects the names, the address, the leaving date and the notes for the letter and turns them
// into placeholder values. The base class TwoPageDocument is built with the wording from captions,
// and the constructor then fills its input page. Of the two overrides, FillInputLists offers known
// contacts and addresses from the database, and ReplacePlaceholders reads the inputs as they stand
// when it is called. Index 0 of m_contacts is the landlord, 1 and 2 are the tenants.
DocumentCaptions captions()
{
    DocumentCaptions c;
    c.pluginKey = QStringLiteral("VellRptSect21");
    c.title = QStringLiteral("Section 21 'Notice To Quit' letter");
    c.subtitle = QStringLiteral("Generate a Section 21 'notice to quit' letter.");
    c.generate = QStringLiteral("Generate letter");
    c.print = QStringLiteral("Print letter");
    c.save = QStringLiteral("Save letter");
    c.importantNotes = QStringLiteral("Important notes*");
    return c;
}

} // namespace

S21::S21(QWidget* parent)
    : TwoPageDocument(captions(), parent)
{
    setObjectName(QStringLiteral("S21"));
    QVBoxLayout* page = InputLayout();

    auto* names = InputGroup(fraPage(1), QStringLiteral("The names on the letter - select existing or type new information"));
    auto* ng = new QGridLayout(names);
    const char* labels[3] = {"Landlord:", "Tenant 1:", "Tenant 2:"};
    const char* tags[3] = {"#TEXTINPUT", "#TEXTINPUT", "TEXTINPUT"};
    // One index ties label, tag, grid row and m_contacts together, and ReplacePlaceholders depends
    // on the same order.
    for (int i = 0; i < 3; ++i) {
        m_contacts[i] = InputCombo(names, QStringLiteral("cmbContacts"), i, QString::fromLatin1(tags[i]));
        AddInputRow(ng, i, QString::fromLatin1(labels[i]), m_contacts[i]);
    }
    page->addWidget(names);

    auto* property = InputGroup(fraPage(1), QStringLiteral("The property you want possession of - select existing or type new information"));
    auto* pg = new QGridLayout(property);
    m_property = InputCombo(property, QStringLiteral("cmbPropertyAddress"));
    AddInputRow(pg, 0, QStringLiteral("Address of Property:"), m_property);
    page->addWidget(property);

    auto* leaving = InputGroup(fraPage(1), QStringLiteral("The leaving details"));
    auto* lg = new QGridLayout(leaving);
    m_leaving = qm::NewDatePicker(leaving);
    m_leaving->setObjectName(QStringLiteral("dtLeavingDate"));
    // The date is proposed once, from the day the control is created; after that the picker holds
    // whatever the user sets.
    qm::SetPickerDate(m_leaving, DefaultLeavingDate(qm::Clock::today()));
    AddInputRow(lg, 0, QStringLiteral("Leaving Date:"), m_leaving, false);
    auto* hint = new QLabel(QStringLiteral("Set the move out date here. Ensure that you conform to the length of notice as "
                                           "specified in the tenancy agreement."),
                            leaving);
    hint->setObjectName(QStringLiteral("lblLeavingHint"));
    hint->setWordWrap(true);
    lg->addWidget(hint, 0, 2);
    // The third column takes the spare width, which gives the wrapping hint room beside the
    // picker.
    lg->setColumnStretch(2, 1);
    page->addWidget(leaving);

    auto* notes = InputGroup(fraPage(1), QStringLiteral("Other notes"));
    auto* nl = new QVBoxLayout(notes);
    m_notes = NotesBox(notes);
    nl->addWidget(m_notes);
    page->addWidget(notes);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    AddGenerateButton(buttons);
    page->addLayout(buttons);
    page->addStretch(1);
}

void S21::FillInputLists(clsADOAccess& db)
{
    // The landlord and both tenants choose from the same contact list.
    for (QComboBox* box : m_contacts)
        FillContactList(db, box);
    AddListEntries(m_property, ReadPropertyAddresses(db));
}

void S21::ReplacePlaceholders(QTextDocument& document)
{
    SectionNoticeInputs in;
    // The text is read and not the selected entry, so a name or address typed in by hand counts
    // like one from the list.
    in.landlord = m_contacts[0]->currentText();
    in.tenant1 = m_contacts[1]->currentText();
    in.tenant2 = m_contacts[2]->currentText();
    in.propertyAddress = m_property->currentText();
    in.notes = m_notes->toPlainText();
    in.leavingDate = qm::PickerDate(m_leaving);
    // The full qualification is needed: inside this method the plain name finds the member, which
    // hides the namespace's function of two arguments.
    qm::documents::ReplacePlaceholders(document, SectionNoticePlaceholders(in));
}

class VellRptSect21Plugin : public QObject, public qm::reports::ReportFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QM_REPORT_PLUGIN_IID FILE "vellrptsect21.json")
    Q_INTERFACES(ReportPluginFactory)
public:
    VellRptSect21Plugin() : ReportFactory({qm::reports::Offer<S21>("VellRptSect21.S21")}) {}
};

#include "s21.moc"
