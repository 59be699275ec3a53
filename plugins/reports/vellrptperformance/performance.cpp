// The performance summary (see performance.h).
#include "performance.h"

#include <QSignalBlocker>

#include "clock.h"
#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "controls/datepicker.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "dateranges.h"
#include "errorlog.h"
#include "modanalysis.h"
#include "navigation.h"
#include "reportcombos.h"
#include "reportquery.h"
#include "visual.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

using namespace qm::reports;
using namespace qm::reports::performance;

namespace {

// Column keys of the report list. The constructor declares the columns with them, and the rows'
// cells are filled by the same keys.
const QString kTitle = QStringLiteral("TITLE");
const QString kItem = QStringLiteral("ITEM");
const QString kYield = QStringLiteral("GYIELD");
const QString kBasic = QStringLiteral("BASICCASHRETURN");
const QString kTotal = QStringLiteral("TRETURN");
constexpr long kButtonFace = 0x8000000F;
constexpr long kNegative = 0x80;
// The report has no tax-year setting: its tax year starts on 6 April (the year does not count).
const QDate kTaxYearStart(2000, 4, 6);

// The label gets an object name only when one is passed, and the bold font is derived from the
// label's own, so size and family stay as the style sets them.
QLabel* caption(const QString& text, QWidget* parent, bool bold = false, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

} // namespace

// Builds the filters, the caption line and the list, and sets the default period, but displays
// nothing. The portfolio list holds just its catch-all entry until the first build calls
// LoadPortfolios.
Performance::Performance(QWidget* parent)
    : ReportControl(parent, 9480, 6000)
{
    setObjectName(QStringLiteral("Performance"));
    // Showing the control tells the host nothing: its Resize comes from Display, with the list's height, so
    // the page's scroll range follows the list.
    SetResizeOnShow(false);
    MakeTitle(QStringLiteral("Performance Summary"));

    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    auto* help = caption(QStringLiteral("View the performance of your assets by portfolio. Return figures include any "
                                        "transactions within the date range."),
                         TopArea());
    help->setWordWrap(true);
    help->setMinimumWidth(qm::twipsToPixelsX(4000));
    first->addWidget(help, 1);
    auto* portfolio = new QVBoxLayout;
    portfolio->setSpacing(2);
    portfolio->addWidget(caption(QStringLiteral("Portfolio:"), TopArea()));
    m_assets = new QComboBox(TopArea());
    m_assets->setObjectName(QStringLiteral("cmbAssets"));
    m_assets->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_assets->setMinimumContentsLength(22);
    // This entry lets the first build run over all holdings before the portfolios have been read.
    // Its -1 is the same "no portfolio" value that BuildReport passes on.
    m_assets->addItem(QString::fromLatin1(kAllHoldings), -1);
    portfolio->addWidget(m_assets);
    first->addLayout(portfolio);
    first->addWidget(MakePrintLink(TopArea()), 0, Qt::AlignBottom);
    Top()->addLayout(first);

    auto* dates = new QHBoxLayout;
    dates->setSpacing(6);
    dates->addWidget(caption(QStringLiteral("Preset Date Range:"), TopArea()));
    m_dateRange = new QComboBox(TopArea());
    m_dateRange->setObjectName(QStringLiteral("cmbDateRange"));
    m_dateRange->addItems(DateRangeNames());
    dates->addWidget(m_dateRange);
    auto* fromCaption = caption(QStringLiteral("From:"), TopArea());
    fromCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dates->addWidget(fromCaption);
    m_from = qm::NewDatePicker(TopArea());
    m_from->setObjectName(QStringLiteral("dtFrom"));
    dates->addWidget(m_from);
    auto* toCaption = caption(QStringLiteral("To:"), TopArea());
    toCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dates->addWidget(toCaption);
    m_to = qm::NewDatePicker(TopArea());
    m_to->setObjectName(QStringLiteral("dtTo"));
    dates->addWidget(m_to);
    m_refresh = new vbuFlatTextButton(TopArea());
    m_refresh->setObjectName(QStringLiteral("cmdRefresh"));
    m_refresh->setButtonText(QStringLiteral("Refresh"));
    dates->addWidget(m_refresh);
    dates->addStretch(1);
    Top()->addSpacing(6);
    Top()->addLayout(dates);

    // The captions over the columns, in the columns' widths.
    const std::pair<const char*, double> columns[] = {{"Asset Type", 1500}, {"Item", 3000}, {"Gross Yield", 1440},
                                                      {"Basic RoC", 1400}, {"Total RoC", 1440}};
    auto* captions = new QHBoxLayout;
    captions->setSpacing(0);
    for (const auto& [text, width] : columns) {
        QLabel* label = caption(QString::fromLatin1(text), TopArea(), true,
                                QLatin1String(text) == QLatin1String("Total RoC") ? "lblTotalReturn" : nullptr);
        label->setMinimumWidth(qm::twipsToPixelsX(width));
        captions->addWidget(label);
    }
    captions->addStretch(1);
    Top()->addSpacing(6);
    Top()->addLayout(captions);
    auto* line = new QFrame(TopArea());
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    Top()->addWidget(line);

    // The titles here are longer than the captions on screen ("Basic Return on Cash" against
    // "Basic RoC") and are the ones that appear on paper.
    MakeReportList({{kTitle, QStringLiteral("Asset Type"), 1500},
                    {kItem, QStringLiteral("Item"), 3000},
                    {kYield, QStringLiteral("Gross Yield"), 1440},
                    {kBasic, QStringLiteral("Basic Return on Cash"), 1400},
                    {kTotal, QStringLiteral("Total Return"), 1440}});
    // The caption labels stand over the columns on screen; the printout prints the list's own titles.
    lvwReport()->setHeaderHidden(true);

    // "Last twelve months" at creation: the dates are set, nothing is displayed.
    m_dateRange->setCurrentIndex(3);
    // The range has to be applied by hand: setCurrentIndex does not emit activated, and the
    // connections are made only afterwards, so that setting up the dates cannot start a build.
    ApplyDateRange(m_dateRange->currentText());

    connect(m_refresh, &vbuFlatTextButton::Click, this, [this] { Display(); });
    m_dates.Watch(m_from, m_to, this, [this] { Display(); });
    connect(m_assets, &QComboBox::activated, this, [this] { Display(); });
    connect(m_dateRange, &QComboBox::activated, this, &Performance::DateRangeChosen);
    connect(lvwReport(), &QTreeView::doubleClicked, this, &Performance::NavigateToSelectedRow);
}

// Moves both pickers to the named range. GetDateRange receives the present dates and changes them
// in place; if it refuses the name, the pickers stay as they are.
void Performance::ApplyDateRange(const QString& name)
{
    QDate from = qm::PickerDate(m_from);
    QDate to = qm::PickerDate(m_to);
    // The last name in the list is the custom range. For it the To date the user already had is
    // put back after GetDateRange has run, so choosing it does not move the end of his period.
    const QDate keptTo = to;
    if (!GetDateRange(name, kTaxYearStart, from, to))
        return;
    if (name == DateRangeNames().last())
        to = keptTo;
    // A preset is one change: the caller displays once, and "Custom..." waits for the user.
    const QSignalBlocker holdFrom(m_from);
    // Both pickers stay blocked until the method returns. Without this, each of the two
    // assignments could set off a build of its own, the first with a new From date and an old To
    // date.
    const QSignalBlocker holdTo(m_to);
    qm::SetPickerDate(m_from, from);
    qm::SetPickerDate(m_to, to);
}

void Performance::DateRangeChosen()
{
    const QString name = m_dateRange->currentText();
    ApplyDateRange(name);
    if (name == DateRangeNames().last()) {
        // The user fills in his own range; leaving a picker rebuilds the report.
        m_from->setFocus(Qt::OtherFocusReason);
        // No Display here: the user has not entered his dates yet, and the rows for the former
        // period stay until he does.
        return;
    }
    // Until the first build has loaded the portfolios, a chosen preset only sets the dates, and
    // the build to come uses them.
    if (!m_loadingFlag)
        Display();
}

QString Performance::FailureInfo() const
{
    // BuildReport sets m_step at the start of each stage, so a failure names the stage that was
    // running. The numbers match the numbered comments there, and 12 means that the build got to
    // its end.
    return QStringLiteral("Sub: Display line ") + QString::number(m_step);
}

QString Performance::PrintFilterText() const
{
    return QStringLiteral(": ") + m_assets->currentText();
}

// Runs in numbered stages: type names, scope, period, holdings under their headings, portfolio
// loans, overall row. The holdings' figures are added up on the way, so the overall row must come
// after all of them, and m_listed keeps anything from being listed twice in one build.
void Performance::BuildReport()
{
    m_dates.Built();
    clsADOAccess& db = Db();
    m_listed.clear();
    // The list is hidden and empty by now: let the window show that once before the long read.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // 5: the asset types; the first heads the properties, type k + 1 the assets under heading k.
    m_step = 5;
    // The names are copied out and the recordset is closed before the holdings are read. Their
    // order matters, since the position in this list decides which holdings go under a heading.
    QStringList typeNames;
    {
        clsRecordset& rs = RunQuery(db, QStringLiteral("SELECT Display FROM lutSelectionLookup WHERE Type=? ORDER BY Value"), {17},
                                    QStringLiteral("Performance"));
        for (int r = 0; r < rs.RecordCount(); ++r)
            typeNames << rs.value(r, 0).toString();
        rs.Close();
    }

    // 6: the scope.
    m_step = 6;
    // A list with nothing selected is treated like the catch-all entry, so currentData is asked
    // only when a portfolio is really chosen.
    const bool all = m_assets->currentIndex() < 0 || m_assets->currentText() == QLatin1String(kAllHoldings);
    const int portfolioId = all ? -1 : m_assets->currentData().toInt();

    // 7: the period (an empty picker is no bound; the To day counts whole).
    m_step = 7;
    const QDate from = qm::PickerDate(m_from);
    const QDate to = qm::PickerDate(m_to);
    // A period from 1 to 31 March runs from 1 March 00:00 to the last millisecond of 31 March.
    // Taking the start of the To day instead would lose that day's transactions.
    m_periodFrom = from.isValid() ? from.startOfDay() : QDateTime();
    m_periodTo = to.isValid() ? to.endOfDay() : QDateTime();
    Figures totals;

    // 8: one heading per asset type, then its holdings.
    m_step = 8;
    for (int k = 0; k < typeNames.size(); ++k) {
        const QString kind = GetItemTypeCode(k);
        // The first heading passes type 0 and the later ones skip 1: k = 0 gives 0, k = 1 gives 2,
        // k = 2 gives 3.
        const std::vector<Item> items = GetItemList(db, kind, k == 0 ? 0 : k + 1, portfolioId);
        // The heading is added even when the type has no holdings, so the list shows the same
        // headings for every portfolio.
        AddTitleRow(QStringLiteral("ASSTITLE") + QString::number(k), typeNames.at(k), true, true);
        for (const Item& item : items) {
            // Ids of zero or less name no record. The key includes the kind, so a property and an
            // asset with the same id do not shut each other out.
            if (item.id <= 0 || m_listed.contains(kind + QString::number(item.id)))
                continue;
            Figures figures;
            // The figures count only if AddHolding reports that every amount could be converted;
            // the row itself is listed either way.
            if (AddHolding(kind, item, figures))
                totals += figures;
        }
    }

    // 9: the loans placed in the portfolio.
    m_step = 9;
    // Portfolio -1 means all holdings, and then there is no portfolio whose own loans could be
    // listed.
    if (portfolioId > -1)
        AddPortfolioLoans(portfolioId);

    // 10: the ratios of the totals.
    m_step = 10;
    AddOverallRow(totals);

    // 11: the portfolio list, after the first build.
    m_step = 11;
    // The flag is cleared at the very end of LoadPortfolios, so if reading the list fails with an
    // exception, the next build tries again.
    if (m_loadingFlag)
        LoadPortfolios();
    m_step = 12;
}

// Gathers one holding's amounts, converts them to the report's currency, fills its row and hands
// the amounts back in figures. The result says whether figures may be added to the totals.
bool Performance::AddHolding(const QString& kind, const Item& item, Figures& figures)
{
    clsADOAccess& db = Db();
    const int h = item.id;
    const bool property = kind == QLatin1String("PROP");
    // Properties and other assets have separate sums with the same arguments; this picks the right
    // one, so that the four calls below differ only in transaction type and period.
    auto sum = [&](int type, const QDateTime& from, const QDateTime& to) {
        return property ? SumPropertyTransactions(db, h, true, QString(), nullptr, type, QString(), QString(), 0, from, to)
                        : SumAssetTransactions(db, h, true, QString(), nullptr, type, QString(), QString(), 0, from, to);
    };
    // Only this income is limited to the chosen period. The other three sums pass empty times,
    // which set no bound, and so cover the holding's whole history.
    const double income = sum(2, m_periodFrom, m_periodTo);
    const double capital = sum(4, QDateTime(), QDateTime());
    const double incomeAll = sum(2, QDateTime(), QDateTime());
    // The sign is turned, so that expenses stored as negative amounts enter the figures as a
    // positive cost.
    const double expensesAll = -sum(3, QDateTime(), QDateTime());

    // All conversions of this holding share the flag. One failure is enough to clear it, and the
    // amount comes back unconverted so that the row can still be finished without an exception
    // ending the whole report.
    bool converted = true;
    QString failure;
    auto convert = [&](double amount, int currency) {
        try {
            return ConvertToCurrency(amount, currency, BaseCurrency());
        } catch (const qm::QmError& e) {
            converted = false;
            failure = e.description();
            return amount;
        }
    };

    double loans = 0;
    for (const Item& loan : GetItemLoans(db, kind, h)) {
        // Each loan is converted from its own currency, which may differ from the holding's. The
        // converted amounts can then be added together.
        if (loan.id > 0)
            loans += convert(GetLoanOutstanding(db, loan.id), GetLoanCurrency(db, loan.id));
    }

    clsRecordset& rs = RunQuery(db,
                                property ? QStringLiteral("SELECT CurrentValue,PurchaseCost,Currency FROM tblProperties WHERE PropertyID=?")
                                         : QStringLiteral("SELECT CurrentValue,PurchaseCost,Currency FROM tblAssets WHERE AssetID=?"),
                                {h}, QStringLiteral("Performance"));
    // A value left empty is no valuation.
    const double storedValue = rs.RecordCount() > 0 ? rs.value(0, rs.FieldIndex(QStringLiteral("CurrentValue"))).toDouble() : 0.0;
    // If the record is not found, the value is 0 and the report's own currency is used, so the
    // holding ends up as one without a valuation.
    const int currency = rs.RecordCount() > 0 ? rs.value(0, rs.FieldIndex(QStringLiteral("Currency"))).toInt() : BaseCurrency();
    rs.Close();

    figures.V = convert(storedValue, currency);
    figures.I = convert(income, currency);
    figures.C = convert(capital, currency);
    figures.IA = convert(incomeAll, currency);
    figures.EA = convert(expensesAll, currency);
    // The loans were converted one by one above. Converting the sum again from the holding's
    // currency would apply a rate twice.
    figures.L = loans;

    const QString key = kind + QString::number(h);
    // The key serves both as the row's key and as the mark in m_listed that BuildReport checks
    // before each holding.
    m_listed.insert(key);
    ReportRow row(Rows(), Rows()->AddRow(key, QString()));
    row.Set(kItem, item.name);
    if (!converted) {
        // An amount in the holding's own currency would falsify the totals: the holding stays out of them.
        LogError(5, QStringLiteral("Performance: the amounts of %1 could not be converted into the report's currency (%2); it is "
                                   "left out of the totals")
                        .arg(item.name, failure));
    }
    // Without a value there is nothing to divide by, so the row shows a note in place of the
    // ratios. A holding that has a value but failed to convert falls through both branches and
    // keeps its ratio cells empty.
    if (figures.V == 0) {
        row.Set(kYield, QStringLiteral("<no valuation>"));
        row.Colour(kItem, kButtonFace).Colour(kYield, kButtonFace);
    } else if (converted) {
        SetRatioCells(row, RatiosOf(figures), false);
    }
    // The result depends on the conversion alone: a holding without a valuation still passes its
    // income and costs on to the totals.
    return converted;
}

void Performance::SetRatioCells(ReportRow& row, const Ratios& ratios, bool bold)
{
    // The pairs point to the column keys at the top of the file, so the keys are not copied for
    // each row.
    const std::pair<const QString*, double> cells[] = {{&kYield, ratios.G}, {&kBasic, ratios.B}, {&kTotal, ratios.R}};
    for (const auto& [column, ratio] : cells) {
        row.Set(*column, PercentText(ratio));
        // The colour follows the percentage as shown, not the raw ratio, so that text and colour
        // of a cell agree.
        if (ShownPercent(ratio) < 0)
            row.Colour(*column, kNegative);
        if (bold)
            row.Bold(*column);
    }
}

// Lists the loans placed in the portfolio itself, each with its interest as an amount of money in
// the yield column. Nothing here goes into the totals.
void Performance::AddPortfolioLoans(int portfolioId)
{
    clsADOAccess& db = Db();
    const std::vector<Item> loans = GetItemList(db, QStringLiteral("LOAN"), 0, portfolioId);
    AddTitleRow(QStringLiteral("PLOANTITLE"), QStringLiteral("Portfolio loans"), true, true);
    for (const Item& loan : loans) {
        const QString key = QStringLiteral("LOAN") + QString::number(loan.id);
        // The key starts with "LOAN", so a loan cannot be mistaken for a holding with the same
        // number; a loan that the query returns twice gets one row.
        if (loan.id <= 0 || m_listed.contains(key))
            continue;
        m_listed.insert(key);
        ReportRow row(Rows(), Rows()->AddRow(key, QString()));
        row.Set(kItem, loan.name);
        const double interest = SumLoanTransactions(db, loan.id, nullptr, 0);
        const int currency = GetLoanCurrency(db, loan.id);
        // The conversion is guarded loan by loan. If it fails, the row stays with its name and an
        // empty cell, the reason goes to the log, and the remaining loans are still listed.
        try {
            // Converted into the report's currency, and so shown with its symbol.
            row.Set(kYield, FormatInCurrency(ConvertToCurrency(interest, currency, BaseCurrency()), BaseCurrency(), 1));
        } catch (const qm::QmError& e) {
            LogError(5, QStringLiteral("Performance: the interest paid on %1 could not be converted into the report's currency (%2)")
                            .arg(loan.name, e.description()));
        }
    }
}

void Performance::AddOverallRow(const Figures& totals)
{
    ReportRow row = AddTitleRow(QStringLiteral("TOTTITLE"), QStringLiteral("Overall"), true, true);
    // The ratios are worked out from the summed amounts and are not an average of the percentages
    // in the rows above.
    SetRatioCells(row, OverallRatiosOf(totals), true);
}

// Replaces the constructor's single entry with the stored portfolios and puts the catch-all entry
// back at the end.
void Performance::LoadPortfolios()
{
    m_assets->clear();
    LoadComboFromSQL(Db(), m_assets, QStringLiteral("SELECT PortfolioName,PortfolioID FROM tblPortfolioList"),
                     QStringLiteral("PortfolioName"), QStringLiteral("PortfolioID"));
    m_assets->addItem(QString::fromLatin1(kAllHoldings), -1);
    // The first build ran over all holdings, so the selection must stand on that entry to match
    // the rows. setCurrentIndex does not emit activated, so this starts no second build.
    m_assets->setCurrentIndex(m_assets->count() - 1);
    // From here on, choosing a date preset rebuilds the report, and later builds leave the
    // portfolio list and the user's choice in it alone.
    m_loadingFlag = false;
}

void Performance::NavigateToSelectedRow()
{
    // Showing the record switches the section, which removes this report: nothing may follow.
    ShowSelectedRowInMainWindow(MainForm(), lvwReport());
}
