// The asset allocation (see assalloc.h).
#include "assalloc.h"

#include "allocation.h"
#include "chartprint.h"
#include "charts/qmchart.h"
#include "clock.h"
#include "controls/vbutranstextbox.h"
#include "errorlog.h"
#include "holdings.h"
#include "lists/listroutines.h"
#include "navigation.h"
#include "printing/cprintchart.h"
#include "printing/cprintlistview.h"
#include "reportcombos.h"
#include "reportrowmodel.h"
#include "visual.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QShowEvent>
#include <QTreeView>
#include <QVBoxLayout>

using namespace qm::reports;

namespace {

const QString kItem = QStringLiteral("ITEM");

// The colour is a VB colour value with blue in the high byte and red in the low one, so the
// 0x800000 passed below is a dark blue.
QLabel* colouredLabel(const QString& text, const char* name, QWidget* parent, long vbColour)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, qm::colorFromVb(vbColour));
    label->setPalette(pal);
    label->setWordWrap(true);
    return label;
}

QFont tahoma(double points, bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

AssAlloc::AssAlloc(QWidget* parent)
    : ReportControl(parent, 10935, 8445)
{
    setObjectName(QStringLiteral("AssAlloc"));
    MakeTitle(QStringLiteral("Asset Allocation"));
    Top()->addWidget(new QLabel(QStringLiteral("The makeup of your holdings by current value is shown below."), TopArea()));

    auto* filter = new QHBoxLayout;
    filter->setSpacing(8);
    filter->addWidget(new QLabel(QStringLiteral("Portfolio to view:"), TopArea()));
    m_portfolios = new QComboBox(TopArea());
    m_portfolios->setObjectName(QStringLiteral("cmbAssets"));
    m_portfolios->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_portfolios->setMinimumContentsLength(24);
    filter->addWidget(m_portfolios);
    filter->addStretch(1);
    filter->addWidget(MakePrintLink(TopArea()));
    Top()->addLayout(filter);

    auto* body = new QHBoxLayout;
    body->setSpacing(12);
    // The chart and, in its place when there is nothing to chart, the no-data message.
    auto* chartArea = new QWidget(TopArea());
    chartArea->setObjectName(QStringLiteral("fraChart"));
    // The chart and the message are placed by hand in this area, without a layout, from its
    // rectangle at this moment. The size must therefore be fixed before the two setGeometry calls;
    // if it could change later, neither child would follow.
    chartArea->setFixedSize(qm::twipsToPixelsX(5800), qm::twipsToPixelsY(5200));
    m_chart = new qm::QmChart(chartArea);
    m_chart->setObjectName(QStringLiteral("chtAllocations"));
    m_chart->SetType(qm::QmChart::Pie);
    m_chart->setGeometry(chartArea->rect());
    m_noData = new QLabel(QStringLiteral("No items with any current valuations!"), chartArea);
    m_noData->setObjectName(QStringLiteral("lblNoData"));
    m_noData->setAlignment(Qt::AlignCenter);
    m_noData->setGeometry(chartArea->rect());
    m_noData->hide();
    body->addWidget(chartArea, 0, Qt::AlignTop);

    auto* side = new QVBoxLayout;
    side->setSpacing(4);
    auto* totals = new QGroupBox(QStringLiteral("Summary Totals"), TopArea());
    totals->setObjectName(QStringLiteral("fraTotals"));
    auto* totalsLayout = new QVBoxLayout(totals);
    m_totalPurchaseCost = new QLabel(totals);
    m_totalPurchaseCost->setObjectName(QStringLiteral("lblTotalPurchaseCost"));
    m_totalValue = new QLabel(totals);
    m_totalValue->setObjectName(QStringLiteral("lblTotalValue"));
    m_totalItems = new QLabel(totals);
    m_totalItems->setObjectName(QStringLiteral("lbTotalItems"));
    totalsLayout->addWidget(m_totalPurchaseCost);
    totalsLayout->addWidget(m_totalValue);
    totalsLayout->addWidget(m_totalItems);
    side->addWidget(totals);

    m_points = new QLabel(QStringLiteral("Points to note"), TopArea());
    m_points->setObjectName(QStringLiteral("lblPoints"));
    m_points->setFont(tahoma(9.75, true));
    side->addWidget(m_points);
    m_separator = new QFrame(TopArea());
    m_separator->setObjectName(QStringLiteral("shpSep1"));
    m_separator->setFrameShape(QFrame::HLine);
    side->addWidget(m_separator);
    m_none = new QLabel(QStringLiteral("None"), TopArea());
    m_none->setObjectName(QStringLiteral("lblNone"));
    side->addWidget(m_none);
    m_noValuationCaption = colouredLabel(
        QStringLiteral("These assets do not have a valuation, or the valuation is greater than 6 month old:"),
        "lblNoValuation", TopArea(), 0x800000);
    side->addWidget(m_noValuationCaption);
    // The call fills two members at once: the view comes back as the result, the row model through
    // the reference argument.
    m_noValuation = makeItemList("lvwNoValuationData", m_noValuationRows);
    side->addWidget(m_noValuation);
    m_noPurchaseCaption =
        colouredLabel(QStringLiteral("These assets do not have purchase cost entered:"), "lblNoPurchaseCost", TopArea(), 0x800000);
    side->addWidget(m_noPurchaseCaption);
    m_noPurchase = makeItemList("lvwNoPurchaseData", m_noPurchaseRows);
    side->addWidget(m_noPurchase);
    side->addStretch(1);
    body->addLayout(side, 1);
    Top()->addLayout(body);

    // The captions and lists start hidden, so that an empty report shows no bare caption.
    // BuildReport hides them again at the start of each run and shows the valuation pair when it
    // finds a holding to note.
    for (QWidget* hidden : {static_cast<QWidget*>(m_noValuationCaption), static_cast<QWidget*>(m_noValuation),
                            static_cast<QWidget*>(m_noPurchaseCaption), static_cast<QWidget*>(m_noPurchase)})
        hidden->hide();

    // Qt emits currentIndexChanged for changes made by code too. Clearing and refilling the combo
    // in LoadPortfolios would otherwise run the whole report several times, with a half-filled
    // list; the flag set in showEvent holds that back.
    connect(m_portfolios, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loadingPortfolios)
            Display();
    });
    // A double-click on the chart switches its legend on or off. The choice lasts until the next
    // BuildReport, which turns the legend off again.
    connect(m_chart, &qm::QmChart::doubleClicked, this, [this] { m_chart->SetLegendShown(!m_chart->LegendShown()); });
    connect(m_noValuation, &QTreeView::doubleClicked, this, [this] { NavigateFrom(m_noValuation); });
    connect(m_noPurchase, &QTreeView::doubleClicked, this, [this] { NavigateFrom(m_noPurchase); });
}

// Makes one single-column list of holdings and its row model. The model belongs to the report, the
// view to the top area. NavigateFrom relies on the view holding this model directly, so a sorting
// or filtering proxy placed between them would break its cast and its row numbers.
QTreeView* AssAlloc::makeItemList(const char* name, ReportRowModel*& model)
{
    model = new ReportRowModel(this);
    model->AddColumn(kItem, kItem, 4000);
    auto* list = new QTreeView(TopArea());
    list->setObjectName(QString::fromLatin1(name));
    list->setModel(model);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    // Each row has the same height, which lets the view lay out a long list without measuring
    // every row.
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setStretchLastSection(true);
    QPalette pal = list->palette();
    pal.setColor(QPalette::Text, qm::colorFromVb(0x800000));
    pal.setColor(QPalette::Base, qm::colorFromVb(qm::kFormBackColour));
    list->setPalette(pal);
    list->setMinimumHeight(qm::twipsToPixelsY(1500));
    return list;
}

void AssAlloc::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. The portfolios are left alone then, so the user's choice survives; a show made by
    // the program reloads them and goes back to the entry for all holdings.
    if (!event->spontaneous()) {
        m_loadingPortfolios = true;
        try {
            LoadPortfolios();
        } catch (const qm::QmError& e) {
            // A failed load is reported by signal and not thrown on, since an exception must not
            // leave a Qt event handler. The combo may then be empty, which BuildReport treats as
            // all holdings.
            emit PluginError(static_cast<int>(e.number()), e.description(), QStringLiteral("Sub: LoadPortfolios"), true);
        }
        // Reached after a successful load and after a reported failure alike. If the flag stayed
        // set, choosing a portfolio would no longer rebuild the report.
        m_loadingPortfolios = false;
    }
    // The base class gets the event after the combo has its entries and its selection, so whatever
    // it starts from here finds the filter ready.
    ReportControl::showEvent(event);
}

void AssAlloc::LoadPortfolios()
{
    // The list is filled on each show made by the program; without clearing it, the portfolios
    // would appear twice the second time.
    m_portfolios->clear();
    LoadComboFromSQL(Db(), m_portfolios, QStringLiteral("SELECT PortfolioName,PortfolioID FROM tblPortfolioList"),
                     QStringLiteral("PortfolioName"), QStringLiteral("PortfolioID"));
    // The entry for all holdings is added after the portfolios and is thus the last one, which the
    // next line selects. BuildReport recognises it by its text, so both places must use the same
    // constant.
    m_portfolios->addItem(QString::fromLatin1(kAllHoldings), 0);
    m_portfolios->setCurrentIndex(m_portfolios->count() - 1);
}

// Turns a stored amount into the base currency and never lets a bad one stop the report: an empty
// amount or a failed conversion is logged with the holding's name and counts 0. For a current
// value, that 0 also makes NeedsValuation put the holding under the points to note, if it has an
// id.
double AssAlloc::converted(const std::optional<double>& amount, int currency, const QString& what, const QString& name) const
{
    if (!amount) {
        LogError(13, QStringLiteral("Asset allocation: the %1 of %2 is empty or not a number and counts 0").arg(what, name));
        return 0;
    }
    try {
        return ConvertToCurrency(*amount, currency, BaseCurrency());
    } catch (const qm::QmError& e) {
        LogError(e.number(), QStringLiteral("Asset allocation: the %1 of %2 could not be converted (%3) and counts 0")
                                 .arg(what, name, e.description()));
        return 0;
    }
}

// Rebuilds everything from the database in one pass: slots and labels first, then the holdings,
// which feed the slots, the totals and the list to note, and last the chart and the total labels.
// The chart has to wait for the end of the loop, because each slice's share needs the final total.
void AssAlloc::BuildReport()
{
    using namespace qm::reports::assalloc;
    for (QWidget* w : {static_cast<QWidget*>(m_noValuation), static_cast<QWidget*>(m_noPurchase),
                       static_cast<QWidget*>(m_noPurchaseCaption), static_cast<QWidget*>(m_noValuationCaption)})
        w->hide();
    m_noValuationRows->Clear();
    m_noPurchaseRows->Clear();

    // The asset-type slots: slot 1 the properties, then the asset types in value order.
    clsADOAccess& db = Db();
    // This combo has no parent and is not shown; it serves as a container for the rows the lookup
    // query returns.
    QComboBox types;
    LoadComboFromSQL(db, &types, QStringLiteral("SELECT Display,Value FROM lutSelectionLookup WHERE Type=? ORDER BY Value"),
                     QStringLiteral("Display"), QStringLiteral("Value"), {17});
    const int n = types.count();
    // One element more than there are types, so that slots count from 1. With 5 types the vector
    // has 6 elements and element 0 stays unused; the empty label added below keeps the labels at
    // the same index.
    m_slotValues.assign(n + 1, 0.0);
    m_slotLabels.clear();
    m_slotLabels << QString();
    for (int i = 0; i < n; ++i)
        m_slotLabels << types.itemText(i);

    // No selection at all, as after a failed load, counts as all holdings.
    const bool all = m_portfolios->currentIndex() < 0 || m_portfolios->currentText() == QLatin1String(kAllHoldings);
    const int portfolioId = all ? 0 : m_portfolios->currentData(kItemDataRole).toInt();
    const std::vector<Holding> holdings = ReadHoldings(db, portfolioId);

    m_totalCurrentValue = 0;
    m_totalCost = 0;
    // Read once before the loop, so that all holdings are judged against the same day even if
    // midnight passes meanwhile.
    const QDate today = qm::Clock::today();
    for (const Holding& h : holdings) {
        const double value = converted(h.currentValue, h.currency, QStringLiteral("current value"), h.name);
        const double cost = converted(h.purchaseCost, h.currency, QStringLiteral("purchase cost"), h.name);
        // A slot is a position in the lookup's order, while an asset brings its stored type
        // number. The two agree only as long as the lookup values run 1, 2, 3 without a gap; with
        // values 1, 2, 4, type 4 would miss the third slot, which carries its label.
        const int slot = h.kind == QLatin1String("PROP") ? 1 : h.assetType;
        // The check keeps an unknown type from writing outside the vector. Such a holding still
        // counts in the totals: with 20 of 100 in no slot, the labelled shares add up to 80%.
        if (slot >= 1 && slot <= n)
            m_slotValues[slot] += value;
        m_totalCurrentValue += value;
        m_totalCost += cost;
        if (NeedsValuation(h.id, value, h.valuationDate, today)) {
            // The row key joins kind and id, as in PROP12; NavigateFrom splits it again to find
            // the record to show.
            m_noValuationRows->AddRow(h.kind + QString::number(h.id), QString(QChar(25)) + QLatin1Char(' ') + h.name);
            m_noValuation->show();
            m_noValuationCaption->show();
            m_separator->show();
            m_points->show();
            m_none->hide();
        }
    }
    m_noValuationRows->Publish();
    m_noPurchaseRows->Publish();

    m_chart->SetLegendShown(false);
    if (m_totalCurrentValue != 0) {
        QStringList labels;
        QList<QList<qm::QmChart::Cell>> rows;
        // Labels and rows are built in step, one single-cell row per slot from 1 on. A type
        // without holdings keeps its place with a share of 0.0.
        for (int i = 1; i <= n; ++i) {
            labels << SliceLabel(m_slotLabels[i], m_slotValues[i], m_totalCurrentValue);
            rows << QList<qm::QmChart::Cell>{m_slotValues[i]};
        }
        m_chart->SetData(labels, rows);
        m_chart->SetLegendShown(false);
        m_noData->hide();
        m_chart->show();
    } else {
        m_chart->Clear();
        m_chart->hide();
        m_noData->show();
        // Chart and message cover the same rectangle of the same parent, so the message is brought
        // to the front.
        m_noData->raise();
    }

    const int base = BaseCurrency();
    m_totalPurchaseCost->setText(QStringLiteral("Total purchase cost: ") + FormatInCurrency(m_totalCost, base, 0));
    m_totalValue->setText(QStringLiteral("Total current value: ") + FormatInCurrency(m_totalCurrentValue, base, 0));
    // This counts all the holdings read, including those without a value or with a type that has
    // no slot.
    m_totalItems->setText(QStringLiteral("Number of items: ") + QString::number(holdings.size()));
}

void AssAlloc::NavigateFrom(QTreeView* list)
{
    const QModelIndexList selected = list->selectionModel() ? list->selectionModel()->selectedRows() : QModelIndexList();
    if (selected.isEmpty() || !MainForm())
        return;
    // The cast holds because makeItemList gives each list a ReportRowModel; the selected row
    // number can be used on it directly.
    auto* rows = static_cast<ReportRowModel*>(list->model());
    QString type;
    int id = 0;
    // A key that does not split into a kind and an id leads nowhere, and the report stays as it
    // is.
    if (!SplitItemKey(rows->Key(selected.first().row()), type, id))
        return;
    // Showing the holding switches the section, which removes this report: nothing may follow.
    ShowItemInMainWindow(MainForm(), type, id);
}

// Hands the drawing to the print job as a function: the chart page first, then the two totals,
// then each list that has rows. The function returns false as soon as one part fails to print, and
// nothing after that part is drawn.
int AssAlloc::PrintControl()
{
    return RunReportPrintJob(this, [this](qm::PrintCanvas& canvas) {
        CPrintChart chart(canvas);
        // isHidden asks whether the chart itself was hidden by BuildReport. isVisible would also
        // be false when a parent is off the screen, and the message would then be printed in place
        // of a valid chart.
        chart.setImageList(&ImageList1());
        // What the user sees: the chart, or the message standing in its place.
        chart.setControl(!m_chart->isHidden() ? static_cast<QWidget*>(m_chart) : static_cast<QWidget*>(m_noData));
        SetUpChartReportPage(chart.Page(), chart.Title());
        chart.HeaderFont().setBold(true);
        chart.Title().setText(modPrintFunctions::CaptionToText(lblTitle()->text()) + QStringLiteral(" as at ") +
                              QLocale().toString(qm::Clock::today(), QLocale::LongFormat) + QStringLiteral(": ") +
                              m_portfolios->currentText());
        if (!chart.PrintControl(false, nullptr, true))
            return false;

        CText summary;
        summary.setFont(tahoma(10, false));
        summary.setAlignment(0);
        const int L = chart.Page().LeftMargin() * 567;
        const int R = chart.Page().RightMargin() * 567;
        // The lines are taken from the labels on the screen, so paper and screen show the same
        // figures without a second calculation.
        for (const QLabel* line : {m_totalPurchaseCost, m_totalValue}) {
            summary.setText(line->text());
            modPrintFunctions::PrintText(summary, L, R, canvas);
        }

        const std::pair<QTreeView*, QLabel*> lists[] = {{m_noValuation, m_noValuationCaption},
                                                        {m_noPurchase, m_noPurchaseCaption}};
        for (const auto& [view, caption] : lists) {
            // The row count decides here: a list without rows prints neither its caption nor an
            // empty table.
            if (view->model()->rowCount() == 0)
                continue;
            qm::ItemViewList printable(view);
            // Each list gets its own printer object, while the canvas is shared and its current
            // position carries on from the output before.
            CPrintListView printer(canvas);
            printer.setImageList(&ImageList1());
            printer.setControl(&printable);
            SetUpChartReportPage(printer.Page(), printer.Title());
            printer.HeaderFont().setBold(true);
            // Leaves a gap below the preceding output before the caption is printed at the new
            // position.
            canvas.setCurrentY(canvas.CurrentY() + 283.5);
            summary.setText(caption->text());
            modPrintFunctions::PrintText(summary, L, R, canvas);
            if (!printer.PrintControl(false, nullptr, false, false))
                return false;
        }
        return true;
    });
}
