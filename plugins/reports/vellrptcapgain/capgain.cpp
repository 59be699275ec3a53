// The capital gains report (see capgain.h).
#include "capgain.h"

#include "capgaindata.h"

#include "controls/namedlabel.h"
#include "controls/vbutranstextbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace qm::reports;
using namespace qm::reports::capgain;

namespace {
// Builds the capital gains page and fills its list. The constructor lays out the order options,
// print link and columns. BuildReport then has ReadCapitalGains fetch, convert and sort the
// figures, and writes them as two titled sections and a grand total. The column keys below tie the
// two together: a cell set under a key lands in the column declared with that key.
const QString kItem = QStringLiteral("ITEM");
const QString kCost = QStringLiteral("COST");
const QString kSpend = QStringLiteral("SPEND");
const QString kValue = QStringLiteral("VALUE");
const QString kGain = QStringLiteral("GAIN");
constexpr long kRed = 255;
} // namespace

CapGain::CapGain(QWidget* parent)
    : ReOrderPageReport(parent, 10935, 8445)
{
    setObjectName(QStringLiteral("CapGain"));
    MakeTitle(QStringLiteral("Capital Gains"));
    Top()->addWidget(qm::NamedLabel(TopArea(), QStringLiteral("lblDescription"),
                                    QStringLiteral("View the potential chargeable gain on each asset or property.")));
    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    // The position of each caption matters: BuildReport reads index 1 as ordering by name and any
    // other index as ordering by gain.
    MakeOrderOptions(filters, {QStringLiteral("Capital gain"), QStringLiteral("Item name")});
    filters->addStretch(1);
    filters->addWidget(MakePrintLink(TopArea()));
    Top()->addLayout(filters);

    // The purchase cost's column has no key of its own: COST only names it here.
    MakeReportList({{kItem, QStringLiteral("Item"), 2000},
                    {kCost, QStringLiteral("Purchase Cost"), 1800},
                    {kSpend, QStringLiteral("Capital Spend"), 1600},
                    {kValue, QStringLiteral("Current Value"), 1800},
                    {kGain, QStringLiteral("Capital Gain"), 1800}});
    MakeCaptionRow({QStringLiteral("Property / Asset"), QStringLiteral("Purchase cost"), QStringLiteral("Capital Spend"),
                    QStringLiteral("Current Value"), QStringLiteral("Chargeable Gain")});
}

void CapGain::BuildReport()
{
    // Read once, so that the conversion and the formatting of this run use the same currency.
    const int base = BaseCurrency();
    const CapitalGains gains = ReadCapitalGains(
        Db(), [&](double amount, int currency) { return ConvertToCurrency(amount, currency, base); },
        OrderIndex() == 1 ? GainOrder::ByName : GainOrder::ByGain);

    // The heading is written before the rows are looked at, so a section with no holdings still
    // shows its title.
    auto addSection = [&](const QString& key, const QString& heading, const std::vector<GainRow>& rows) {
        AddTitleRow(key, heading, true, true);
        for (const GainRow& holding : rows) {
            ReportRow row(Rows(), Rows()->AddRow(holding.key, holding.name));
            row.Set(kCost, FormatInCurrency(holding.purchaseCost, base, 0))
                .Set(kValue, FormatInCurrency(holding.currentValue, base, 0))
                .Set(kGain, FormatInCurrency(holding.gain, base, 0))
                .Set(kSpend, FormatInCurrency(holding.capitalSpend, base, 0));
            // Spend can be negative when adjustments reduce it. It then raises the gain, and the
            // colour marks the cell.
            if (holding.capitalSpend < 0)
                row.Colour(kSpend, kRed);
        }
    };
    addSection(QStringLiteral("PROPERTYTITLE"), QStringLiteral("PROPERTIES"), gains.properties);
    addSection(QStringLiteral("ASSETTITLE"), QStringLiteral("ASSETS"), gains.assets);

    const QString total = FormatInCurrency(gains.total, base, 0);
    // One underscore per character of the formatted total, so "12,500" gets a rule of six.
    AddTitleRow(QStringLiteral("VALUETOTALSEP"), QString(), false, false).Set(kGain, QString(total.size(), QLatin1Char('_')));
    AddTitleRow(QStringLiteral("VALUETOTALTITLE"), QString(), true, true)
        .Set(kCost, QStringLiteral("GRAND TOTAL"))
        .Bold(kCost)
        .Set(kGain, total)
        .Bold(kGain);
}
