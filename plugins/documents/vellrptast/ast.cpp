// The tenancy agreement plug-in (see ast.h).
#include "ast.h"

#include "documentinputs.h"
#include "documenttext.h"
#include "propertyaddresses.h"
#include "tenancyagreement.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "controls/datepicker.h"
#include "reportfactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace qm::documents;

namespace {

// Builds the input page of the tenancy agreement and fills the document template from it. The
// constructor creates the groups for parties, property, clauses and terms; FillInputLists adds the
// contacts and addresses from the database; ReplacePlaceholders gathers the widgets' contents into
// one input record and replaces the placeholders one by one. The payment schedule is computed from
// start date and rent frequency but stays editable, and a later change of either overwrites what
// was typed. The plug-in class at the end offers the form to the report factory.
DocumentCaptions captions()
{
    DocumentCaptions c;
    c.pluginKey = QStringLiteral("VellRptAST");
    c.title = QStringLiteral("Assured Shorthold Tenancy Agreement");
    c.subtitle = QStringLiteral("Produce a tenancy agreement suitable for use in England and Wales.");
    c.generate = QStringLiteral("Generate Agreement");
    c.print = QStringLiteral("Print agreement...");
    c.save = QStringLiteral("Save agreement...");
    c.importantNotes = QStringLiteral("Important notes *");
    return c;
}

// The parent owns the new box. With an empty tag the "Tag" property is not set at all, so reading
// it gives an invalid value instead of an empty text.
QLineEdit* textBox(QWidget* parent, const QString& name, const QString& tag, const QString& text = QString())
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    if (!tag.isEmpty())
        box->setProperty("Tag", tag);
    return box;
}

// ContractEndDate compares the chosen text with exactly these words, so a changed or translated
// entry would no longer add anything to the start date.
const QStringList kPeriods = {QStringLiteral("months"), QStringLiteral("weeks"), QStringLiteral("years")};

} // namespace

// Each group box goes into the left or right column. The signals are connected last, and the first
// schedule is computed only when the date picker, the frequency list and the schedule box exist.
AST::AST(QWidget* parent)
    : TwoPageDocument(captions(), parent)
{
    setObjectName(QStringLiteral("AST"));
    QWidget* page = fraPage(1);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    InputLayout()->addLayout(columns);

    auto* items = InputGroup(page, QStringLiteral("The parties to the contract - select existing or type new information"),
                             QStringLiteral("fraItems"));
    auto* ig = new QGridLayout(items);
    // The three contact boxes are created with the same name and told apart by the index: 0
    // landlord, 1 first tenant, 2 second tenant. The same numbers are their places in m_contacts.
    m_contacts[0] = InputCombo(items, QStringLiteral("cmbContacts"), 0, QStringLiteral("#TEXTINPUT"));
    AddInputRow(ig, 0, QStringLiteral("Landlord:"), m_contacts[0]);
    m_landlordAddress = InputCombo(items, QStringLiteral("cmbLandlordAddress"), -1, QStringLiteral("#TEXTINPUT"));
    AddInputRow(ig, 1, QStringLiteral("Address:"), m_landlordAddress);
    m_contacts[1] = InputCombo(items, QStringLiteral("cmbContacts"), 1, QStringLiteral("#TEXTINPUT"));
    AddInputRow(ig, 2, QStringLiteral("Tenant 1:"), m_contacts[1]);
    // Stored under the tenant's number, so slot 0 stays null and a loop must not run over the
    // whole array.
    m_tenantAddress[1] = InputCombo(items, QStringLiteral("cmbTenantAddress"), 1, QStringLiteral("#TEXTINPUT"));
    AddInputRow(ig, 3, QStringLiteral("Address:"), m_tenantAddress[1]);
    m_contacts[2] = InputCombo(items, QStringLiteral("cmbContacts"), 2, QStringLiteral("TEXTINPUT"));
    AddInputRow(ig, 4, QStringLiteral("Tenant 2:"), m_contacts[2]);
    m_tenantAddress[2] = InputCombo(items, QStringLiteral("cmbTenantAddress"), 2, QStringLiteral("TEXTINPUT"));
    AddInputRow(ig, 5, QStringLiteral("Address:"), m_tenantAddress[2]);
    // These hints are ordinary edit text, so currentText() returns them until something else
    // replaces them.
    m_contacts[0]->setEditText(QStringLiteral("[Name of landlord]"));
    m_contacts[1]->setEditText(QStringLiteral("[Select or type new]"));
    m_contacts[2]->setEditText(QStringLiteral("[Select or type new]"));
    left->addWidget(items);

    auto* property = InputGroup(page, QStringLiteral("The property to be let - select existing or type new information"));
    auto* pg = new QGridLayout(property);
    m_propertyAddress = InputCombo(property, QStringLiteral("cmbPropertyAddress"));
    AddInputRow(pg, 0, QStringLiteral("Address of Property:"), m_propertyAddress);
    left->addWidget(property);

    auto* clauses = InputGroup(page, QStringLiteral("Optional clauses"), QStringLiteral("fraOptionalClauses"));
    auto* cg = new QGridLayout(clauses);
    const char* optionCaptions[4] = {"No pets", "No smoking", "No subletting", "Rent in advance (recommended)"};
    // Counting down puts the last caption first: option 3 lands in row 0, column 0, option 2
    // beside it, option 1 in row 1, column 0 and option 0 beside that. The index, not the place on
    // screen, is what ReplacePlaceholders goes by.
    for (int i = 3; i >= 0; --i) {
        m_options[i] = new QCheckBox(QString::fromLatin1(optionCaptions[i]), clauses);
        m_options[i]->setObjectName(QStringLiteral("chkOptions"));
        // All four boxes share one object name, so this property is what distinguishes them from
        // outside.
        m_options[i]->setProperty("Index", i);
        m_options[i]->setChecked(true);
        cg->addWidget(m_options[i], (3 - i) / 2, (3 - i) % 2);
    }
    auto* notesLabel = new QLabel(QStringLiteral("Other Notes"), clauses);
    // Rows 0 and 1 hold the four check boxes; the label and the notes follow below, across both
    // columns.
    cg->addWidget(notesLabel, 2, 0, 1, 2);
    m_notes = NotesBox(clauses);
    notesLabel->setBuddy(m_notes);
    cg->addWidget(m_notes, 3, 0, 1, 2);
    left->addWidget(clauses);
    left->addStretch(1);

    auto* terms = InputGroup(page, QStringLiteral("The contract terms"), QStringLiteral("fraTerms"));
    auto* tg = new QGridLayout(terms);
    m_from = qm::NewDatePicker(terms);
    m_from->setObjectName(QStringLiteral("dtFrom"));
    qm::SetPickerDate(m_from, qm::Clock::today());
    AddInputRow(tg, 0, QStringLiteral("Start Date:"), m_from, false);

    // Puts two widgets side by side in one grid cell. Adding them to the layout makes the holder
    // their parent, and the stretch keeps them to the left.
    auto pair = [terms](QWidget* a, QWidget* b) {
        auto* holder = new QWidget(terms);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        h->addWidget(b);
        h->addStretch(1);
        return holder;
    };
    m_contractLength = textBox(terms, QStringLiteral("txtContractLength"), QStringLiteral("#INTEGERINPUT"), QStringLiteral("6"));
    // Room for about six digits plus 12 pixels: with digits 8 pixels wide the limit is 60. It
    // bounds the width on screen, not the number of characters.
    m_contractLength->setMaximumWidth(m_contractLength->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 6 + 12);
    m_contractLengthQualifier = ChoiceList(terms, QStringLiteral("cmbContractLengthQualifier"), kPeriods);
    AddInputRow(tg, 1, QStringLiteral("Contract length:"), pair(m_contractLength, m_contractLengthQualifier));
    m_noticePeriod = textBox(terms, QStringLiteral("txtNoticePeriod"), QStringLiteral("#INTEGERINPUT"), QStringLiteral("1"));
    m_noticePeriod->setMaximumWidth(m_contractLength->maximumWidth());
    m_noticePeriodQualifier = InputCombo(terms, QStringLiteral("cmbNoticePeriodQualifier"));
    m_noticePeriodQualifier->setMinimumContentsLength(8);
    m_noticePeriodQualifier->addItems(kPeriods);
    // Unlike the unit of the contract length, this text is only printed and never used for
    // reckoning, so any wording works.
    m_noticePeriodQualifier->setEditText(QStringLiteral("months"));
    AddInputRow(tg, 2, QStringLiteral("Notice period:"), pair(m_noticePeriod, m_noticePeriodQualifier));
    m_deposit = textBox(terms, QStringLiteral("txtDamageDeposit"), QStringLiteral("CURRENCYINPUT"));
    AddInputRow(tg, 3, QStringLiteral("Damage Deposit:"), m_deposit);
    m_rent = textBox(terms, QStringLiteral("txtRentAmount"), QStringLiteral("#CURRENCYINPUT"));
    AddInputRow(tg, 4, QStringLiteral("Rent Amount:"), m_rent);
    m_rentFrequency = InputCombo(terms, QStringLiteral("cmbRentFrequency"));
    m_rentFrequency->addItems({QStringLiteral("week"), QStringLiteral("month"), QStringLiteral("quarter"), QStringLiteral("year")});
    m_rentFrequency->setCurrentIndex(1); // "month"
    AddInputRow(tg, 5, QStringLiteral("Paid every:"), m_rentFrequency);
    m_schedule = textBox(terms, QStringLiteral("txtPaymentSchedule"), QStringLiteral("#TEXTINPUT"));
    // The limit also cuts a computed schedule that is longer, since setText obeys it.
    m_schedule->setMaxLength(100);
    AddInputRow(tg, 6, QStringLiteral("Paid on this day: (modify if required)"), m_schedule);
    m_paymentMethod = InputCombo(terms, QStringLiteral("cmbPaymentMethod"));
    m_paymentMethod->addItems({QStringLiteral("direct deposit"), QStringLiteral("cheque"),
                               QStringLiteral("payment to the Landlord's agent"), QStringLiteral("cash")});
    // Adding entries to an empty combo box selects the first one; -1 takes that back, so the
    // method starts blank.
    m_paymentMethod->setCurrentIndex(-1);
    AddInputRow(tg, 7, QStringLiteral("Payment method:"), m_paymentMethod);
    right->addWidget(terms);
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    AddGenerateButton(buttons);
    right->addLayout(buttons);
    InputLayout()->addStretch(1);

    qm::OnDateTaken(m_from, this, [this] { ComputePaymentSchedule(); });
    // `activated` answers to the user's choice and not to setCurrentIndex, so selecting an entry
    // in code does not recompute the schedule.
    connect(m_rentFrequency, qOverload<int>(&QComboBox::activated), this, [this](int) { ComputePaymentSchedule(); });
    // Neither signal has fired yet, so the first text is set here: a start on the 22nd with
    // "month" gives "22nd of each month".
    ComputePaymentSchedule();
}

void AST::ComputePaymentSchedule()
{
    m_schedule->setText(PaymentSchedule(qm::PickerDate(m_from), m_rentFrequency->currentText()));
}

void AST::FillInputLists(clsADOAccess& db)
{
    for (QComboBox* box : m_contacts)
        FillContactList(db, box);
    // One query serves all four address boxes.
    const QStringList addresses = ReadPropertyAddresses(db);
    for (QComboBox* box : {m_propertyAddress, m_landlordAddress, m_tenantAddress[1], m_tenantAddress[2]})
        AddListEntries(box, addresses);
    m_contractLengthQualifier->setCurrentText(QStringLiteral("months"));
}

// Inside this class the name hides the free function ReplacePlaceholders. The loop below calls
// ReplacePlaceholder for each pair instead, because it needs the inserted ranges that the free
// function discards.
void AST::ReplacePlaceholders(QTextDocument& document)
{
    TenancyAgreementInputs in;
    in.landlord = m_contacts[0]->currentText();
    in.landlordAddress = m_landlordAddress->currentText();
    in.tenant1 = m_contacts[1]->currentText();
    in.tenantAddress = m_tenantAddress[1]->currentText();
    in.tenant2 = m_contacts[2]->currentText();
    in.propertyAddress = m_propertyAddress->currentText();
    in.start = qm::PickerDate(m_from);
    in.contractLength = m_contractLength->text();
    in.contractLengthQualifier = m_contractLengthQualifier->currentText();
    in.notice = m_noticePeriod->text();
    in.noticeQualifier = m_noticePeriodQualifier->currentText();
    in.rent = m_rent->text();
    in.rentFrequency = m_rentFrequency->currentText();
    in.paymentMethod = m_paymentMethod->currentText();
    in.paymentSchedule = m_schedule->text();
    in.deposit = m_deposit->text();
    in.notes = m_notes->toPlainText();
    // The numbers follow the captions in the constructor: 0 no pets, 1 no smoking, 2 no
    // subletting, 3 rent in advance. Reordering the captions means changing these lines too.
    in.inAdvance = m_options[3]->isChecked();
    in.noSubletting = m_options[2]->isChecked();
    in.noSmoking = m_options[1]->isChecked();
    in.noPets = m_options[0]->isChecked();
    // Charges that cannot be read count as nothing.
    TenancyCharges charges;
    // If db() gives no clsADOAccess, the cast yields null and both charges keep their default of
    // 0.
    if (auto* data = qobject_cast<clsADOAccess*>(db()))
        charges = ReadTenancyCharges(*data);
    for (const Placeholder& p : TenancyAgreementPlaceholders(in, charges)) {
        const QList<TextRange> inserted = ReplacePlaceholder(document, p.name, p.text);
        // The bullets are made straight after the insertion, while the ranges still fit the
        // document. With only "no pets" ticked the text has 35 characters, break included: put in
        // at 500 it gives {500, 535}, and the paragraph that begins at 535 stays outside the list.
        if (p.name == QLatin1String("<TENANTOPTIONALOBLIGATIONS>"))
            for (const TextRange& range : inserted)
                MakeBulletedList(document, range, kObligationsIndentTwips);
    }
}

// Because this Q_OBJECT class is declared in a source file, its meta-object code comes in through
// the "ast.moc" include below, which has to stay after the class.
class VellRptASTPlugin : public QObject, public qm::reports::ReportFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QM_REPORT_PLUGIN_IID FILE "vellrptast.json")
    Q_INTERFACES(ReportPluginFactory)
public:
    VellRptASTPlugin() : ReportFactory({qm::reports::Offer<AST>("VellRptAST.AST")}) {}
};

#include "ast.moc"
