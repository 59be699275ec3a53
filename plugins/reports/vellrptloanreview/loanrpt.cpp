// The loan review (see loanrpt.h).
#include "loanrpt.h"

#include "advisorforms.h"

#include "errorlog.h"
#include "clsadoaccess.h"
#include "lists/listroutines.h"
#include "lookups.h"
#include "qmflbutton.h"
#include "qmhltxt.h"
#include "visual.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

using namespace qm::reports;
using namespace qm::reports::loanreview;

namespace {
// These keys name the report list's columns. MakeReportList declares them in the constructor, and
// AddHoldings and AddLoan fill cells by the same keys, so a key must be changed in all three
// places together.
const QString kTitle = QStringLiteral("TITLE");
const QString kItem = QStringLiteral("ITEM");
const QString kValue = QStringLiteral("VALUE");
const QString kFixed = QStringLiteral("FIXED");
const QString kRate = QStringLiteral("RATE");
const QString kIntOnly = QStringLiteral("INTONLY");

// Design widths are in hundredths of a millimetre.
constexpr double hmm(double width)
{
    // 2540 hundredths of a millimetre make one inch, and an inch has 1440 twips. The "Item"
    // column's 4939 becomes 4939 * 1440 / 2540, about 2800 twips.
    return width * 1440.0 / 2540.0;
}

// Both the list's cells and the XML elements take their text from here, so translating it for the
// screen would also change the fragment that is sent out.
QString yesNo(bool yes)
{
    return yes ? QStringLiteral("Y") : QStringLiteral("N");
}

// The system's percentage: 0.05 -> "5.00%".
QString percent(double fraction, int decimals)
{
    // The decimal point follows the user's locale because this text is only shown in the list. The
    // fragment takes the same rate through XmlRate, which keeps "." in every locale.
    return QLocale().toString(fraction * 100.0, 'f', decimals) + QLatin1Char('%');
}

} // namespace

// Builds the controls and their connections but reads no data. The two filter lists stay empty
// until showEvent fills them, and the rows come with the first Display.
LoanRpt::LoanRpt(QWidget* parent)
    : ReportControl(parent, 9800, 8445)
{
    setObjectName(QStringLiteral("LoanRpt"));
    MakeTitle(QStringLiteral("Review your loans"));
    auto* subtitle = new QLabel(QStringLiteral("Review outstanding liabilites by asset"), TopArea());
    subtitle->setObjectName(QStringLiteral("lblSubTitle"));
    Top()->addWidget(subtitle);

    // The advice panel with the way to an advisor.
    auto* advice = new QFrame(TopArea());
    advice->setObjectName(QStringLiteral("fraAdvice"));
    advice->setFrameShape(QFrame::StyledPanel);
    auto* adviceLayout = new QHBoxLayout(advice);
    auto* adviceText = new QLabel(QStringLiteral("<b>Act on this information</b><br>Have an independent advisor look over this "
                                                 "report: they may find you a better deal on your lending."),
                                  advice);
    adviceText->setObjectName(QStringLiteral("lblAdvice"));
    adviceText->setWordWrap(true);
    adviceLayout->addWidget(adviceText, 1);
    m_email = new QMFlButton(advice);
    m_email->setObjectName(QStringLiteral("cmdEmail"));
    m_email->setButtonText(QStringLiteral("Reduce your loan costs"));
    m_email->setToolTipText(QStringLiteral("Send this information to an broker or advisor"));
    m_email->setMinimumHeight(24);
    // The width is measured in the button's own font, with 32 pixels to spare around the text. The
    // literal repeats the one given to setButtonText, so the two must change together.
    m_email->setMinimumWidth(m_email->fontMetrics().horizontalAdvance(QStringLiteral("Reduce your loan costs")) + 32);
    adviceLayout->addWidget(m_email);
    Top()->addWidget(advice);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    auto* portfolioLabel = new QLabel(QStringLiteral("Portfolio:"), TopArea());
    portfolioLabel->setObjectName(QStringLiteral("lblPortfolio"));
    filters->addWidget(portfolioLabel);
    m_assets = new QComboBox(TopArea());
    m_assets->setObjectName(QStringLiteral("cmbAssets"));
    m_assets->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The list is still empty here. The minimum length reserves room for 24 characters, so the
    // combo does not start out too narrow to read.
    m_assets->setMinimumContentsLength(24);
    filters->addWidget(m_assets);
    auto* ownerLabel = new QLabel(QStringLiteral("Owner:"), TopArea());
    ownerLabel->setObjectName(QStringLiteral("lblOwner"));
    filters->addWidget(ownerLabel);
    m_owner = new QComboBox(TopArea());
    m_owner->setObjectName(QStringLiteral("cmbOwner"));
    m_owner->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_owner->setMinimumContentsLength(18);
    filters->addWidget(m_owner);
    filters->addStretch(1);
    filters->addWidget(MakePrintLink(TopArea(), new QMHLTxt(TopArea())));
    Top()->addLayout(filters);

    // The first column has no title because it carries the headings and the holdings' names, while
    // the loans leave it blank and write their name under "Item".
    MakeReportList({{kTitle, QString(), hmm(4057)},
                    {kItem, QStringLiteral("Item"), hmm(4939)},
                    {kValue, QStringLiteral("Value"), hmm(2646), 1},
                    {kFixed, QStringLiteral("Fixed Rate"), hmm(1764)},
                    {kRate, QStringLiteral("Rate"), hmm(1235), 1},
                    {kIntOnly, QStringLiteral("Int Only"), hmm(1411)}});

    // A choice in either list rebuilds the report; reloading the lists chooses nothing.
    connect(m_assets, &QComboBox::activated, this, [this] { Display(); });
    connect(m_owner, &QComboBox::activated, this, [this] { Display(); });
    connect(m_email, &vbuFlatTextButton::Click, this, &LoanRpt::cmdEmail_Click);
}

void LoanRpt::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. The filters are left alone then, so the user's choice survives; a show made by the
    // program resets both lists.
    if (!event->spontaneous())
        ReloadFilters();
    ReportControl::showEvent(event);
}

void LoanRpt::ReloadFilters()
{
    // Without a database of the expected class the lists keep what they hold.
    auto* access = qobject_cast<clsADOAccess*>(db());
    if (!access)
        return;
    m_assets->clear();
    FillComboFromLUT(access, m_assets, QStringLiteral("SELECT PortfolioName, PortfolioID FROM tblPortfolioList ORDER BY PortfolioID"),
                     QStringLiteral("PortfolioName"), QStringLiteral("PortfolioID"));
    // The catch-all entry is added after the portfolios, so it is always the last one and count()
    // - 1 selects it. setCurrentIndex does not emit activated, so resetting the list starts no
    // Display.
    m_assets->addItem(QString::fromLatin1(kAllAssets), 0);
    m_assets->setCurrentIndex(m_assets->count() - 1);
    m_owner->clear();
    FillComboFromLUT(access, m_owner, QStringLiteral("SELECT ContactID, DisplayName FROM tblContacts ORDER BY ContactID"),
                     QStringLiteral("DisplayName"), QStringLiteral("ContactID"));
    m_owner->addItem(QString::fromLatin1(kAnyOwner), 0);
    m_owner->setCurrentIndex(m_owner->count() - 1);
}

// Reads the scope from the filters and then fills three blocks: properties, other assets, loans of
// no holding. Rows and XML fragment grow side by side, and the sets of listed loans and holdings
// span all three blocks, so the order of the blocks decides where something reached twice appears.
void LoanRpt::BuildReport()
{
    try {
        // Clearing also sets the indent back to its start. A build that failed between opening and
        // closing a holding's element leaves the indent 5 too deep, and the next fragment would
        // otherwise begin there.
        m_xml.Clear();
        m_listedLoans.clear();
        m_listedHoldings.clear();
        ReviewScope scope;
        // A list with nothing selected counts as "all". The scope then keeps portfolio 0, which
        // stands for every active holding.
        const bool all = m_assets->currentText() == QLatin1String(kAllAssets) || m_assets->currentIndex() < 0;
        if (!all)
            scope.portfolioId = m_assets->currentData(kItemDataRole).toInt();
        if (m_owner->currentIndex() >= 0 && m_owner->currentText() != QLatin1String(kAnyOwner))
            scope.ownerId = m_owner->currentData(kItemDataRole).toInt();

        // Both kinds are read before the first heading is added, so a failure in either query
        // leaves no half-filled list behind.
        const std::vector<clsAbstractAsset> properties = ReadHoldings(Db(), HoldingKind::Property, scope);
        const std::vector<clsAbstractAsset> assets = ReadHoldings(Db(), HoldingKind::Asset, scope);

        AddHeading(QStringLiteral("PROPTITLE"), QStringLiteral("PROPERTIES"));
        // The heading appears even when the block is empty, but the loans query is spared if there
        // is no holding to attach loans to.
        if (!properties.empty())
            AddHoldings(HoldingKind::Property, properties, ReadHoldingLoans(Db(), HoldingKind::Property));
        AddHeading(QStringLiteral("ASSTITLE"), QStringLiteral("ASSETS"));
        if (!assets.empty())
            AddHoldings(HoldingKind::Asset, assets, ReadHoldingLoans(Db(), HoldingKind::Asset));
        AddHeading(QStringLiteral("UNASSOCTITLE"), QStringLiteral("OTHER LOANS"));
        for (const ReviewLoan& loan : ReadOtherLoans(Db(), scope))
            AddLoan(loan);
    } catch (const qm::QmError& e) {
        // The loan review's failures end with two blanks and "0".
        throw qm::QmError(e.number(), e.description() + QStringLiteral("  0"), e.source());
    } catch (const std::exception& e) {
        // Exceptions of other kinds are first turned into a QmError, so that the caller gets a
        // number, a source and the same ending on the description in either case.
        const qm::QmError error = qm::ErrorFromException(e, QStringLiteral("Display"));
        throw qm::QmError(error.number(), error.description() + QStringLiteral("  0"), error.source());
    }
}

void LoanRpt::AddHeading(const QString& key, const QString& text)
{
    AddTitleRow(key, text, true, true);
}

// Each holding's row is added before its loans so that it stands above them, and its "Item" cell
// is filled last, because the loan-to-value ratio is known only after the loans are summed. The
// XML element stays open over the same loop, which nests the "Loan" elements inside it.
void LoanRpt::AddHoldings(HoldingKind kind, const std::vector<clsAbstractAsset>& holdings,
                          const QHash<int, std::vector<ReviewLoan>>& loans)
{
    const bool property = kind == HoldingKind::Property;
    const QString keyWord = property ? QStringLiteral("PROP") : QStringLiteral("ASSE");
    const QString element = property ? QStringLiteral("Property") : QStringLiteral("Asset");
    const int base = BaseCurrency();
    for (const clsAbstractAsset& holding : holdings) {
        // The key joins kind and id, so property 12 and asset 12 remain two different holdings.
        const QString key = keyWord + QString::number(holding.ID());
        // A portfolio that names a holding twice lists it once.
        if (m_listedHoldings.contains(key))
            continue;
        m_listedHoldings.insert(key);
        // Value and debts are both brought into the report's currency before they are divided; a
        // ratio of amounts in different currencies would mean nothing.
        const double value = ConvertToCurrency(holding.AssetValue(), holding.AssetCurrency(), base);
        ReportRow row(Rows(), Rows()->AddRow(key, holding.AssetName()));
        row.Bold(kTitle).Set(kValue, FormatInCurrency(value, base, 0)).Colour(kValue, 0);

        m_xml.OpenXmlElement(element);
        m_xml.WriteXmlElement(QStringLiteral("Name"), holding.AssetName());
        m_xml.WriteXmlElement(QStringLiteral("LastValuation"), XmlNumber(value));
        double owed = 0;
        // A holding without loans has no entry in the hash, so a missing entry is an ordinary case
        // and leaves owed at 0.
        const auto found = loans.constFind(holding.ID());
        if (found != loans.constEnd()) {
            for (const ReviewLoan& loan : *found) {
                AddLoan(loan);
                owed += ConvertToCurrency(loan.amountOutstanding, loan.currency, base);
            }
        }
        // A holding with loans but no value has no ratio: it is not owned outright either.
        const double ltv = holding.AssetValue() > 0 && value != 0 ? owed / value : 0.0;
        // With a value of 200000 and 150000 owed the ratio is 0.75 and the cell reads "75% LTV".
        // The test uses the unrounded ratio, so a small debt of 0.4 % shows "0% LTV" and not
        // "(owned outright)".
        QString item;
        if (ltv > 0)
            item = QLocale().toString(static_cast<qlonglong>(std::llround(ltv * 100.0))) + QStringLiteral("% LTV");
        else if (holding.AssetValue() <= 0 && found != loans.constEnd() && !found->empty())
            item = QStringLiteral("<no valuation>");
        else
            item = QStringLiteral("(owned outright)");
        row.Set(kItem, item);
        m_xml.CloseXmlElement(element);
    }
}

// Adds the row and then the XML element, which lands inside whatever element is open: within the
// holding when called from AddHoldings, at the top level for the other loans.
bool LoanRpt::AddLoan(const ReviewLoan& loan)
{
    // A loan reached twice (a loan of a holding that the portfolio also holds itself) is listed once.
    if (m_listedLoans.contains(loan.id))
        return false;
    // The id is marked before the conversion below, which can throw; BuildReport empties the set
    // at its start, so a failed build leaves no mark for the next one.
    m_listedLoans.insert(loan.id);
    const int base = BaseCurrency();
    ReportRow row(Rows(), Rows()->AddRow(QStringLiteral("LOAN") + QString::number(loan.id), QString()));
    row.Set(kItem, loan.displayName)
        .Set(kValue, FormatInCurrency(ConvertToCurrency(loan.amountOutstanding, loan.currency, base), base, 0))
        .Colour(kValue, 255)
        .Set(kFixed, yesNo(loan.IsFixed()))
        .Set(kRate, percent(loan.interestRate, 2))
        .Set(kIntOnly, yesNo(loan.IsInterestOnly()));
    WriteLoanElement(loan);
    return true;
}

void LoanRpt::WriteLoanElement(const ReviewLoan& loan)
{
    m_xml.OpenXmlElement(QStringLiteral("Loan"));
    m_xml.WriteXmlElement(QStringLiteral("LoanName"), loan.displayName);
    m_xml.WriteXmlElement(QStringLiteral("CurrentBalance"), XmlNumber(loan.amountOutstanding));
    // The rate goes out as a fraction with four decimals, so 4.2 % is written as 0.0420, while the
    // list shows it as a percentage.
    m_xml.WriteXmlElement(QStringLiteral("InterestRate"), XmlRate(loan.interestRate));
    m_xml.WriteXmlElement(QStringLiteral("IsFixed"), yesNo(loan.IsFixed()));
    m_xml.WriteXmlElement(QStringLiteral("InterestOnly"), yesNo(loan.IsInterestOnly()));
    m_xml.WriteXmlElement(QStringLiteral("Notes"), loan.notes);
    m_xml.CloseXmlElement(QStringLiteral("Loan"));
}

QString LoanRpt::PrintFilterText() const
{
    return QStringLiteral(": ") + m_assets->currentText();
}

void LoanRpt::cmdEmail_Click()
{
    // The fragment is the one the last build wrote, so what is sent matches the rows on screen;
    // nothing is read again here. The form lives on the stack and ends with this method.
    frmSendToAdvisor form(window());
    form.strPortfolioData = m_xml.Text();
    form.BaseCurrency = BaseCurrency();
    form.ExRate = ExRate();
    ShowFormModal(&form);
}
