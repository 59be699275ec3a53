// The inventory valuation (see inv.h).
#include "inv.h"

#include "invdata.h"
#include "reportcombos.h"

#include "controls/namedlabel.h"
#include "controls/vbutranstextbox.h"
#include "lists/listroutines.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace qm::reports;
using namespace qm::reports::inv;

namespace {
// Lists inventory items by property and room, with their value and yearly depreciation.
// LoadFilters fills the property list and a hidden list of condition names, which BuildReport
// needs in order to turn condition ids into text. BuildReport passes the chosen property and order
// to ReadInventoryValuation and writes the returned blocks as title, room, item and subtotal rows,
// followed by a grand total. The totals arrive ready-made and are not added up here.
const QString kProperty = QStringLiteral("PROPERTY");
const QString kItem = QStringLiteral("ITEM");
const QString kCondition = QStringLiteral("CONDITION");
const QString kValue = QStringLiteral("VALUE");
const QString kDepreciation = QStringLiteral("YRLYDEP");
// Serves both as the text of the extra entry and as the text BuildReport compares with, so the two
// must stay the same.
const QString kAllProperties = QStringLiteral("[All properties]");
constexpr long kRoomColour = 0x000080;
constexpr int kConditionLookup = 5;
} // namespace

Inv::Inv(QWidget* parent)
    : ReOrderPageReport(parent, 10935, 8445)
{
    setObjectName(QStringLiteral("Inv"));
    MakeTitle(QStringLiteral("Landlord Inventory"));
    Top()->addWidget(qm::NamedLabel(TopArea(), QStringLiteral("lblDescription"),
                                    QStringLiteral("View the value of your inventory by property.")));
    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    QLabel* caption = qm::NamedLabel(TopArea(), QStringLiteral("lblProperty"), QStringLiteral("Property:"));
    filters->addWidget(caption);
    m_properties = new QComboBox(TopArea());
    m_properties->setObjectName(QStringLiteral("cmbProperties"));
    m_properties->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_properties->setMinimumContentsLength(24);
    caption->setBuddy(m_properties);
    filters->addWidget(m_properties);
    filters->addSpacing(12);
    // BuildReport treats index 1, Value, as ordering by value and any other index as ordering by
    // name, so the captions must keep this order.
    MakeOrderOptions(filters, {QStringLiteral("Item Name"), QStringLiteral("Value")});
    // Only names the conditions; the user never sees it.
    m_condition = new QComboBox(TopArea());
    m_condition->setObjectName(QStringLiteral("cmbCondition"));
    m_condition->hide();
    filters->addStretch(1);
    filters->addWidget(MakePrintLink(TopArea()));
    Top()->addLayout(filters);

    // The item's column has no key of its own: ITEM only names it here.
    MakeReportList({{kProperty, QStringLiteral("Property"), 2000},
                    {kItem, QStringLiteral("Item"), 2400},
                    {kCondition, QStringLiteral("Condition"), 1440},
                    {kValue, QStringLiteral("Value"), 1440},
                    {kDepreciation, QStringLiteral("Yearly Depreciation"), 1700}});
    MakeCaptionRow({QStringLiteral("Property"), QStringLiteral("Item"), QStringLiteral("Condition"), QStringLiteral("Value"),
                    QStringLiteral("Expected Depreciation")});

    // Reacts to the user's choice; changes made while filter events are ignored do not redraw the
    // report.
    connect(m_properties, &QComboBox::currentIndexChanged, this, [this] {
        if (!FilterEventsIgnored())
            Display();
    });
}

void Inv::LoadFilters()
{
    m_properties->clear();
    LoadComboFromSQL(Db(), m_properties, QStringLiteral("SELECT PropertyID,PropertyName FROM tblProperties ORDER BY PropertyID"),
                     QStringLiteral("PropertyName"), QStringLiteral("PropertyID"));
    m_properties->addItem(kAllProperties, 0);
    // The extra entry was added last, so this selects it: with three properties it sits at index
    // 3, and the report opens on all of them.
    m_properties->setCurrentIndex(m_properties->count() - 1);
    LoadLookupItems(Db(), m_condition, kConditionLookup);
}

void Inv::BuildReport()
{
    // An empty selection counts as all properties, so the report can be built even when no entry
    // is current.
    const bool all = m_properties->currentIndex() < 0 || m_properties->currentText() == kAllProperties;
    // An id of 0 stands for all properties in the call below.
    const int propertyId = all ? 0 : m_properties->currentData(kItemDataRole).toInt();
    const int base = BaseCurrency();
    const InventoryValuation valuation =
        ReadInventoryValuation(Db(), propertyId, OrderIndex() == 1 ? ItemOrder::ByValue : ItemOrder::ByName,
                               [&](double amount, int currency) { return ConvertToCurrency(amount, currency, base); });

    for (const PropertyBlock& block : valuation.properties) {
        const QString id = QString::number(block.id);
        AddTitleRow(QStringLiteral("PROPTITLE") + id, block.name, true, true);
        // For property 4 a room labelled Kitchen gets the key "PROP4|Kitchen", while the inventory
        // item with id 4 gets "PROP4".
        for (const RoomGroup& room : block.rooms) {
            // "|" keeps a room's key apart from the items' keys ("PROP" and digits) and from other rooms'.
            AddTitleRow(QStringLiteral("PROP") + id + QLatin1Char('|') + room.label, QString(), false, false)
                .Set(kItem, room.label)
                .Colour(kItem, kRoomColour);
            for (const InvItem& item : room.items) {
                // Looks the id up in the hidden list. An id without an entry leaves the condition
                // cell empty, and the item is still listed with its figures.
                const int condition = FindComboItemData(m_condition, item.condition);
                ReportRow row(Rows(), Rows()->AddRow(QStringLiteral("PROP") + QString::number(item.id), QString()));
                row.Set(kItem, item.description)
                    .Set(kCondition, condition >= 0 ? m_condition->itemText(condition) : QString())
                    .Set(kValue, FormatInCurrency(item.value, base, 0))
                    .Set(kDepreciation, FormatInCurrency(item.depreciation, base, 0));
            }
        }
        // Written after the rooms of each block, also when only one property is chosen, so the
        // grand total then follows a single subtotal.
        AddTitleRow(QStringLiteral("PROPSUBTOTAL") + id, QString(), true, false)
            .Set(kItem, QStringLiteral("Subtotal"))
            .Set(kValue, FormatInCurrency(block.valueTotal, base, 0))
            .Set(kDepreciation, FormatInCurrency(block.depreciationTotal, base, 0));
    }

    // Both totals are formatted before the separator row because their lengths set its
    // underscores: "1,250" gets five, and each column has a rule of its own width.
    const QString value = FormatInCurrency(valuation.valueTotal, base, 0);
    const QString depreciation = FormatInCurrency(valuation.depreciationTotal, base, 0);
    AddTitleRow(QStringLiteral("VALUETOTALSEP"), QString(), false, false)
        .Set(kValue, QString(value.size(), QLatin1Char('_')))
        .Set(kDepreciation, QString(depreciation.size(), QLatin1Char('_')));
    AddTitleRow(QStringLiteral("VALUETOTALTITLE"), QString(), true, true)
        .Set(kItem, QStringLiteral("GRAND TOTAL"))
        .Bold(kItem)
        .Set(kValue, value)
        .Bold(kValue)
        .Set(kDepreciation, depreciation)
        .Bold(kDepreciation);
}

// Starts with a colon and a space so that it can follow on from other text, for example ": [All
// properties]".
QString Inv::PrintFilterText() const
{
    return QStringLiteral(": ") + m_properties->currentText();
}
