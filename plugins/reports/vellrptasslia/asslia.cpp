// The assets and liabilities statement (see asslia.h).
#include "asslia.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "controls/vbutranstextbox.h"
#include "holdings.h"
#include "navigation.h"
#include "reportcombos.h"
#include "reportquery.h"
#include "visual.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>

using namespace qm::reports;

namespace {

const QString kTitle = QStringLiteral("TITLE");
const QString kItem = QStringLiteral("ITEM");
const QString kValue = QStringLiteral("VALUE");
const QString kSource = QStringLiteral("AssLia");
// The high bit marks a system colour by its index. The two values below are plain colours with
// blue in the high byte and red in the low one.
constexpr long kButtonFace = 0x8000000F;
constexpr long kBlue = 0xFF0000;
constexpr long kDarkRed = 0x80;

// The key of a holding in the lookup of loans by what secures them.
QString holdingKey(const QString& kind, int id)
{
    // Kind and number together keep property 12 (PROP12) apart from asset 12 (ASSE12). The same
    // key identifies the row in the list, so its form must stay one that the navigation can read.
    return kind + QString::number(id);
}

} // namespace

AssLia::AssLia(QWidget* parent)
    : ReportControl(parent, 9480, 6000)
{
    setObjectName(QStringLiteral("AssLia"));
    SetFilterLoading(FilterLoading::EveryShow);
    MakeTitle(QStringLiteral("Asset & Liability Summary"));
    auto* help = new QLabel(QStringLiteral("View the value of your assets versus outstanding liabilites by portfolio or owner."),
                            TopArea());
    help->setWordWrap(true);
    Top()->addWidget(help);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    filters->addWidget(new QLabel(QStringLiteral("Portfolio:"), TopArea()));
    m_assets = new QComboBox(TopArea());
    m_assets->setObjectName(QStringLiteral("cmbAssets"));
    m_assets->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_assets->setMinimumContentsLength(22);
    filters->addWidget(m_assets);
    filters->addSpacing(8);
    filters->addWidget(new QLabel(QStringLiteral("Owner:"), TopArea()));
    m_contacts = new QComboBox(TopArea());
    m_contacts->setObjectName(QStringLiteral("cmbContacts"));
    m_contacts->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_contacts->setMinimumContentsLength(16);
    filters->addWidget(m_contacts);
    filters->addStretch(1);
    filters->addWidget(MakePrintLink(TopArea()));
    Top()->addLayout(filters);

    MakeReportList({{kTitle, QStringLiteral("Title"), 2400}, {kItem, QStringLiteral("ITEM"), 4200}, {kValue, QStringLiteral("VALUE"), 2400}});
    QPalette pal = lvwReport()->palette();
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Base, qm::colorFromVb(qm::kFormBackColour));
    lvwReport()->setPalette(pal);

    // Qt emits activated for a choice made by the user, not for changes made by code, so refilling
    // the combos in LoadFilters does not come through here. Choosing the current entry again does,
    // and rebuilds the report.
    connect(m_assets, &QComboBox::activated, this, &AssLia::FilterChosen);
    connect(m_contacts, &QComboBox::activated, this, &AssLia::FilterChosen);
    connect(lvwReport(), &QTreeView::doubleClicked, this, [this] {
        // Showing the record switches the section, which removes this report: nothing may follow.
        ShowSelectedRowInMainWindow(MainForm(), lvwReport());
    });
}

void AssLia::FilterChosen()
{
    if (!FilterEventsIgnored())
        Display();
}

// Fills both combos afresh, each with its catch-all entry last and selected, so an earlier choice
// is dropped. BuildReport recognises these entries by their text, which is why both places use the
// same constants.
void AssLia::LoadFilters()
{
    clsADOAccess& db = Db();
    m_assets->clear();
    LoadComboFromSQL(db, m_assets, QStringLiteral("SELECT PortfolioName,PortfolioID FROM tblPortfolioList"),
                     QStringLiteral("PortfolioName"), QStringLiteral("PortfolioID"));
    m_assets->addItem(QString::fromLatin1(kAllHoldings), 0);
    m_assets->setCurrentIndex(m_assets->count() - 1);
    m_contacts->clear();
    LoadComboFromSQL(db, m_contacts, QStringLiteral("SELECT ContactID,DisplayName FROM tblContacts"), QStringLiteral("DisplayName"),
                     QStringLiteral("ContactID"));
    m_contacts->addItem(QString::fromLatin1(kAnyOwner), 0);
    m_contacts->setCurrentIndex(m_contacts->count() - 1);
}

QString AssLia::PrintFilterText() const
{
    return QStringLiteral(": ") + m_assets->currentText();
}

bool AssLia::LookupLoan(int LoanID, double& AmountOutstanding, QString& DisplayName, int& Currency)
{
    clsADOAccess& db = Db();
    // The loan is read in slot 1 so that a recordset held in slot 0 is left untouched.
    db.setCurrentRecordset(1);
    try {
        clsRecordset& rs = RunQuery(db, QStringLiteral("SELECT Active,AmountOutstanding,DisplayName,Currency FROM tblLoans WHERE LoanID=?"),
                                    {LoanID}, kSource);
        // A loan that is not found stays inactive and leaves the caller's variables as they were,
        // so they may be used only when the result is true.
        bool active = false;
        if (rs.RecordCount() > 0) {
            active = rs.value(0, 0).toInt() != 0;
            AmountOutstanding = rs.value(0, 1).toDouble();
            DisplayName = rs.value(0, 2).toString();
            Currency = rs.value(0, 3).toInt();
        }
        rs.Close();
        db.setCurrentRecordset(0);
        return active;
    } catch (...) {
        // Slot 0 must be selected again before the error goes on; otherwise later queries on this
        // connection would run in slot 1.
        db.setCurrentRecordset(0);
        throw;
    }
}

// Reads all active loans at once, so that BuildReport can match them to holdings in memory instead
// of querying for each holding. The columns of the query stand in the order of the fields of Loan,
// which are filled by position: a change to one needs the same change to the other.
std::vector<AssLia::Loan> AssLia::ActiveLoans()
{
    clsRecordset& rs = RunQuery(Db(),
                                QStringLiteral("SELECT LoanID,DisplayName,AmountOutstanding,Currency,PropertyID,AssetID,OwnerID "
                                               "FROM tblLoans WHERE Active<>0"),
                                {}, kSource);
    std::vector<Loan> loans;
    loans.reserve(rs.RecordCount());
    for (int r = 0; r < rs.RecordCount(); ++r)
        loans.push_back({rs.value(r, 0).toInt(), rs.value(r, 1).toString(), rs.value(r, 2).toDouble(), rs.value(r, 3).toInt(),
                         rs.value(r, 4).toInt(), rs.value(r, 5).toInt(), rs.value(r, 6).toInt()});
    // All values have been copied into the vector by now, so the recordset can be closed before
    // the next query.
    rs.Close();
    return loans;
}

void AssLia::AddLoanRow(int id, const QString& name, double outstanding, int currency)
{
    // A loan both secured on a listed holding and placed in the portfolio counts once.
    if (id <= 0 || m_listedLoans.contains(id))
        return;
    // From here on the loan counts as listed, so a second route to it in the same build adds
    // neither a row nor an amount.
    m_listedLoans.insert(id);
    // A conversion error is not caught here; it leaves BuildReport and ends the build.
    const double amount = ConvertToCurrency(outstanding, currency, BaseCurrency());
    ReportRow row(Rows(), Rows()->AddRow(QStringLiteral("LOAN") + QString::number(id), QString()));
    row.Set(kItem, name).Set(kValue, FormatInCurrency(amount, BaseCurrency(), 0));
    // The sum grows with each row, so the rows for total liabilities and net value must come after
    // the last loan.
    m_totalLiabilities += amount;
}

// Builds the statement from top to bottom: the holdings and their total, the loans and their
// total, then the net value. The holdings have to come first, because the list of those shown
// decides which secured loans belong below.
void AssLia::BuildReport()
{
    clsADOAccess& db = Db();
    m_totalValue = 0;
    m_totalLiabilities = 0;
    // Ids left over from the previous build would make AddLoanRow pass over loans that belong in
    // this one.
    m_listedLoans.clear();
    const int base = BaseCurrency();

    AddTitleRow(QStringLiteral("ASSTITLE"), QStringLiteral("ASSETS"), true, true);
    // An empty combo without a selection counts as the whole file.
    const bool all = m_assets->currentIndex() < 0 || m_assets->currentText() == QLatin1String(kAllHoldings);
    const int portfolioId = all ? 0 : m_assets->currentData().toInt();
    const bool ownerChosen = m_contacts->currentIndex() > -1 && m_contacts->currentText() != QLatin1String(kAnyOwner);
    const int owner = ownerChosen ? m_contacts->currentData().toInt() : 0;

    // The holdings, each with its value converted into the report's currency.
    std::vector<std::pair<QString, int>> listed;
    QSet<QString> listedKeys;
    for (const Holding& h : ReadHoldings(db, all ? 0 : portfolioId)) {
        if (ownerChosen && h.owner != owner)
            continue;
        const QString key = holdingKey(h.kind, h.id);
        // A holding that turns up more than once is listed and counted once; one without a valid
        // id is left out of the rows and the total.
        if (h.id <= 0 || listedKeys.contains(key))
            continue;
        const double stored = h.currentValue.value_or(0.0);
        const double value = ConvertToCurrency(stored, h.currency, base);
        m_totalValue += value;
        ReportRow row(Rows(), Rows()->AddRow(key, QString()));
        row.Set(kItem, h.name);
        // The stored amount is tested, not the converted one: an empty or zero value is shown as
        // having no valuation and adds 0 to the total.
        if (stored == 0) {
            row.Set(kValue, QStringLiteral("<no valuation>")).Colour(kItem, kButtonFace).Colour(kValue, kButtonFace);
        } else {
            row.Set(kValue, FormatInCurrency(value, base, 0));
        }
        // The vector keeps the holdings in display order for the loans below; the set beside it
        // answers quickly whether a key was seen.
        listed.emplace_back(h.kind, h.id);
        listedKeys.insert(key);
    }
    ReportRow valueTotal = AddTitleRow(QStringLiteral("ASSTOTALTITLE"), QStringLiteral(" "), true, true);
    valueTotal.Set(kItem, QStringLiteral("Total Current Value:")).Set(kValue, FormatInCurrency(m_totalValue, base, 0));
    valueTotal.Colour(kItem, kBlue).Colour(kValue, kBlue);

    AddTitleRow(QStringLiteral("LIATITLE"), QStringLiteral("LIABILITIES"), true, true);
    const std::vector<Loan> loans = ActiveLoans();
    // Skipped for the whole file without an owner, where the last branch lists every active loan
    // anyway.
    if (!all || ownerChosen) {
        // The loans secured on each listed holding, in the holdings' order.
        QHash<QString, std::vector<const Loan*>> secured;
        // The hash holds pointers into the vector of loans, which must not change while the hash
        // is in use. A loan secured on both an asset and a property is entered under both, and
        // AddLoanRow then lets it through once.
        for (const Loan& loan : loans) {
            if (loan.assetId > 0)
                secured[holdingKey(QStringLiteral("ASSE"), loan.assetId)].push_back(&loan);
            if (loan.propertyId > 0)
                secured[holdingKey(QStringLiteral("PROP"), loan.propertyId)].push_back(&loan);
        }
        // A holding without loans yields an empty vector and so no rows.
        for (const auto& [kind, id] : listed)
            for (const Loan* loan : secured.value(holdingKey(kind, id)))
                AddLoanRow(loan->id, loan->name, loan->outstanding, loan->currency);
    }
    if (!all) {
        // The loans placed in the portfolio itself.
        clsRecordset& rs = RunQuery(db, QStringLiteral("SELECT LoanID FROM tblPortfolioContents WHERE PortfolioID=? AND LoanID<>0"),
                                    {portfolioId}, kSource);
        // The ids are copied and the recordset closed first, because LookupLoan runs a query of
        // its own for each of them.
        QList<int> placed;
        for (int r = 0; r < rs.RecordCount(); ++r)
            placed << rs.value(r, 0).toInt();
        rs.Close();
        if (!placed.isEmpty()) {
            AddTitleRow(QStringLiteral("PORTFOLIOLIABILITYTITLE"), QStringLiteral(" "), true, true)
                .Set(kItem, QStringLiteral("Liabilities associated with this portfolio:"));
            for (int id : placed) {
                double outstanding = 0;
                QString name;
                int currency = base;
                // Loans that are no longer active, or no longer exist, give false and are passed
                // over.
                if (LookupLoan(id, outstanding, name, currency))
                    AddLoanRow(id, name, outstanding, currency);
            }
        }
    } else {
        // Every active loan; with an owner chosen, those of his listed holdings (above) and his loans that no
        // holding secures, so that other owners' loans are not set against his holdings.
        for (const Loan& loan : loans) {
            // With owner 3 chosen, an unsecured loan of owner 3 is added here; his loan secured on
            // an asset of owner 5 is not, as that asset is not listed either.
            if (ownerChosen && (loan.propertyId > 0 || loan.assetId > 0 || loan.owner != owner))
                continue;
            AddLoanRow(loan.id, loan.name, loan.outstanding, loan.currency);
        }
    }

    ReportRow liabilityTotal = AddTitleRow(QStringLiteral("LIABILITYTOTALTITLE"), QStringLiteral(" "), true, true);
    liabilityTotal.Set(kItem, QStringLiteral("Total Outstanding Liabilities:"))
        .Set(kValue, FormatInCurrency(m_totalLiabilities, base, 0))
        .Colour(kItem, kDarkRed)
        .Colour(kValue, kDarkRed);

    const double net = m_totalValue - m_totalLiabilities;
    ReportRow netRow = AddTitleRow(QStringLiteral("TOTTITLE"), QStringLiteral("NET VALUE"), true, true);
    netRow.Set(kItem, QStringLiteral(" ")).Set(kValue, FormatInCurrency(net, base, 0)).Bold(kValue);
    // The net value is rounded to hundredths before its sign is tested, so a tiny remainder of the
    // floating-point sums is not coloured as a debt: -0.004 rounds to zero and keeps its colour,
    // -0.01 becomes -1 and turns red.
    if (std::round(net * 100.0) < 0)
        netRow.Colour(kValue, kDarkRed);
}
