// The settings dialog of an inventory-depreciation action (see frminputdep.h).
#include "frminputdep.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "clsadoaccess.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "lists/listroutines.h"
#include "lookups.h"
#include "oledate.h"
#include "valuationrun.h"

namespace {

// Edits one depreciation action and moves its five parameters between the widgets and a record.
// The constructor creates the controls in their start state, RefreshDropdowns fills the lists,
// loadParams shows a stored row and writeParams puts the choices back. The lists must be filled
// before loadParams runs, because it looks up stored IDs among their items. The click handlers
// only enable or show widgets and change no text, so a figure survives a change of tick or type.
QLabel* label(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit* textBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

QComboBox* list(QWidget* parent, const QString& name, bool editable)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    // Without NoInsert, Enter in an editable list would add the typed text as a new item with no
    // database ID behind it.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QCheckBox* tick(QWidget* parent, const QString& name, const QString& text, bool ticked)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setChecked(ticked);
    return c;
}

} // namespace

// The handlers are connected last, so none of them runs while the ticks are first set. The start
// states must therefore match by hand what the handlers would give: all properties ticked with the
// property list off, override clear with the type and both figures off.
frmInputDep::frmInputDep(QWidget* parent)
    : AutoTaskDialog(QStringLiteral("frmInputDep"), QStringLiteral("Depreciate Inventory Task"), 1, parent)
{
    auto* outer = new QVBoxLayout(this);

    m_fraItems = new QGroupBox(QStringLiteral("What items should this task depreciate, and how?"), this);
    m_fraItems->setObjectName(QStringLiteral("fraItems"));
    auto* items = new QGridLayout(m_fraItems);
    items->addWidget(label(m_fraItems, QStringLiteral("lblProperty"), QStringLiteral("Property: *")), 0, 0);
    m_property = list(m_fraItems, QStringLiteral("cmbInputProperty"), true);
    m_property->setEnabled(false);
    items->addWidget(m_property, 0, 1, 1, 2);
    m_allProperties = tick(m_fraItems, QStringLiteral("chkApplyToAllProperties"), QStringLiteral("Apply task to all properties"), true);
    items->addWidget(m_allProperties, 1, 1, 1, 2);
    m_override = tick(m_fraItems, QStringLiteral("chkOverrideDefaults"),
                      QStringLiteral("Override individual inventory item settings"), false);
    m_override->setToolTip(
        QStringLiteral("Check to apply the setting below to all inventory items, regardless of their individual settings"));
    items->addWidget(m_override, 2, 0, 1, 3);
    items->addWidget(label(m_fraItems, QStringLiteral("lblDepreciationType"), QStringLiteral("Depreciation type:")), 3, 0);
    m_type = list(m_fraItems, QStringLiteral("cmbInputDepreciationType"), false);
    m_type->setEnabled(false);
    items->addWidget(m_type, 3, 1, 1, 2);
    // The rate and the amount share a row: one of them shows at a time.
    m_lblPercent = label(m_fraItems, QStringLiteral("lblDepreciationPercent"), QStringLiteral("Depreciation %:"));
    m_depreciator = textBox(m_fraItems, QStringLiteral("txtInputDepreciator"), 10);
    m_depreciator->setEnabled(false);
    m_lblPerYear = label(m_fraItems, QStringLiteral("lblPerYear"), QStringLiteral("(per year)"));
    // The amount that each run takes off every item's value, a year's worth.
    m_lblUsefulLife = label(m_fraItems, QStringLiteral("lblUsefulLife"), QStringLiteral("Amount:"));
    m_usefulLife = textBox(m_fraItems, QStringLiteral("txtInputUsefulLife"), 10);
    m_usefulLife->setEnabled(false);
    m_lblYears = label(m_fraItems, QStringLiteral("lblYears"), QStringLiteral("(per year)"));
    items->addWidget(m_lblPercent, 4, 0);
    items->addWidget(m_depreciator, 4, 1);
    items->addWidget(m_lblPerYear, 4, 2);
    items->addWidget(m_lblUsefulLife, 4, 0);
    items->addWidget(m_usefulLife, 4, 1);
    items->addWidget(m_lblYears, 4, 2);
    outer->addWidget(m_fraItems);

    addScheduleControls(outer);

    // toggled, unlike clicked, also fires when loadParams changes a tick from code, so the
    // dependent widgets follow a loaded row.
    connect(m_allProperties, &QCheckBox::toggled, this, &frmInputDep::chkApplyToAllProperties_Click);
    connect(m_override, &QCheckBox::toggled, this, &frmInputDep::chkOverrideDefaults_Click);
    connect(m_type, &QComboBox::currentIndexChanged, this, &frmInputDep::cmbInputDepreciationType_Click);
}

void frmInputDep::chkApplyToAllProperties_Click()
{
    m_property->setEnabled(!m_allProperties->isChecked());
}

void frmInputDep::chkOverrideDefaults_Click()
{
    const bool on = m_override->isChecked();
    m_type->setEnabled(on);
    m_depreciator->setEnabled(on);
    m_usefulLife->setEnabled(on);
}

// Type 2 shows the rate fields, type 3 the amount fields and type 1 neither. A value outside 1 to
// 3 leaves the fields as they were.
void frmInputDep::cmbInputDepreciationType_Click()
{
    const int type = GetComboItemData(m_type);
    if (type < 1 || type > 3)
        return;
    const bool rate = type == 2;
    const bool amount = type == 3;
    for (QWidget* w : {static_cast<QWidget*>(m_lblPercent), static_cast<QWidget*>(m_lblPerYear), static_cast<QWidget*>(m_depreciator)})
        w->setVisible(rate);
    for (QWidget* w : {static_cast<QWidget*>(m_lblUsefulLife), static_cast<QWidget*>(m_lblYears), static_cast<QWidget*>(m_usefulLife)})
        w->setVisible(amount);
}

void frmInputDep::RefreshDropdowns()
{
    clsADOAccess* data = qobject_cast<clsADOAccess*>(mvarDBAccess());
    if (!data)
        return;
    // A list that cannot be filled has told the user itself; the dialog still opens.
    FillComboFromLUT(data, m_type, QStringLiteral("SELECT * from lutSelectionLookup WHERE Type=15 ORDER BY Value"),
                     QStringLiteral("Display"), QStringLiteral("Value"));
    m_type->setCurrentIndex(m_type->count() > 0 ? 0 : -1);
    // Called directly because setCurrentIndex signals only a change: if filling already left index
    // 0 selected, no signal would come and the figure fields would keep their earlier visibility.
    cmbInputDepreciationType_Click();
    FillComboFromLUT(data, m_property, QStringLiteral("SELECT PropertyName,PropertyID from tblProperties ORDER BY PropertyName"),
                     QStringLiteral("PropertyName"), QStringLiteral("PropertyID"));
    m_property->setCurrentIndex(m_property->count() > 1 ? 1 : -1);
    fillFrequencies(data);
}

void frmInputDep::loadParams(clsRecordset* rs)
{
    // A null rate leaves the box blank while a stored 0 is shown as a figure; for the amount
    // below, null and 0 both come out blank.
    const QVariant rate = rs->Fields(QStringLiteral("Param1"));
    m_depreciator->setText(rate.isNull() ? QString() : qm::valuation::percentText(rate.toDouble()));
    const QVariant amount = rs->Fields(QStringLiteral("Param2"));
    m_usefulLife->setText(amount.isNull() || amount.toDouble() == 0 ? QString() : qm::valuation::numberText(amount.toDouble()));
    m_type->setCurrentIndex(FindComboItemData(m_type, rs->Fields(QStringLiteral("Param3")).toInt()));
    m_override->setChecked(rs->Fields(QStringLiteral("Param4")).toDouble() != 0);
    // A null column reads as 0, so null, 0 and negative values all tick the all-properties box,
    // and the list selection is then left alone.
    const int property = rs->Fields(QStringLiteral("Param5")).toInt();
    if (property > 0)
        m_property->setCurrentIndex(FindComboItemData(m_property, property));
    m_allProperties->setChecked(property <= 0);
}

// Stores both figures, the type and the override tick whatever is enabled or visible, so a hidden
// figure is kept in the row too. A rate typed as 12.5 goes into Param1 as 0.125.
void frmInputDep::writeParams(clsRecordset* rs)
{
    const int property = GetComboItemData(m_property);
    rs->setFields(QStringLiteral("Param1"), StrToDbl(m_depreciator->text()) / 100);
    rs->setFields(QStringLiteral("Param2"), StrToDbl(m_usefulLife->text()));
    rs->setFields(QStringLiteral("Param3"), GetComboItemData(m_type));
    rs->setFields(QStringLiteral("Param4"), m_override->isChecked() ? 1 : 0);
    // The ID is stored only when the all-properties tick is clear and the selected ID is above 0;
    // otherwise -1 goes in, which loadParams reads back as all properties.
    rs->setFields(QStringLiteral("Param5"), !m_allProperties->isChecked() && property > 0 ? property : -1);
}
