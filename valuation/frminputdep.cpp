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

// The date of a stored NextRunDate, or tomorrow at 00:00 when none is stored.
QDateTime storedOrTomorrow(const QVariant& stored)
{
    if (!stored.isNull() && stored.toDouble() != 0) {
        const QDateTime when = qm::fromOleDate(stored.toDouble());
        if (when.isValid())
            return when;
    }
    return qm::valuation::tomorrowMidnight();
}

} // namespace

frmInputDep::frmInputDep(QWidget* parent)
    : AutoTaskDialog(QStringLiteral("frmInputDep"), QStringLiteral("Depreciate Inventory Task"), parent)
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

    m_fraWhen = new QGroupBox(QStringLiteral("When should this task be run?"), this);
    m_fraWhen->setObjectName(QStringLiteral("fraWhen"));
    auto* when = new QGridLayout(m_fraWhen);
    when->addWidget(label(m_fraWhen, QStringLiteral("lblFrequency"), QStringLiteral("Repeat every: *")), 0, 0);
    m_frequency = list(m_fraWhen, QStringLiteral("cmbInputFrequency"), false);
    when->addWidget(m_frequency, 0, 1);
    when->addWidget(label(m_fraWhen, QStringLiteral("lblFirstRun"), QStringLiteral("First run: *")), 1, 0);
    m_firstRun = new QDateTimeEdit(qm::valuation::tomorrowMidnight(), m_fraWhen);
    m_firstRun->setObjectName(QStringLiteral("dtFirstRun"));
    m_firstRun->setCalendarPopup(true);
    when->addWidget(m_firstRun, 1, 1);
    outer->addWidget(m_fraWhen);

    auto* notesRow = new QGridLayout;
    notesRow->addWidget(label(this, QStringLiteral("lblNotes"), QStringLiteral("Notes:")), 0, 0);
    m_notes = textBox(this, QStringLiteral("txtNotes"), 50);
    notesRow->addWidget(m_notes, 0, 1);
    m_active = tick(this, QStringLiteral("chkActive"), QStringLiteral("This task is active"), true);
    notesRow->addWidget(m_active, 1, 1);
    outer->addLayout(notesRow);
    outer->addWidget(label(this, QStringLiteral("lblRequired"), QStringLiteral("* Required Field")));
    outer->addWidget(makeButtons());

    connect(m_allProperties, &QCheckBox::toggled, this, &frmInputDep::chkApplyToAllProperties_Click);
    connect(m_override, &QCheckBox::toggled, this, &frmInputDep::chkOverrideDefaults_Click);
    connect(m_type, &QComboBox::currentIndexChanged, this, &frmInputDep::cmbInputDepreciationType_Click);
    routeKeys();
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
    cmbInputDepreciationType_Click();
    FillComboFromLUT(data, m_property, QStringLiteral("SELECT PropertyName,PropertyID from tblProperties ORDER BY PropertyName"),
                     QStringLiteral("PropertyName"), QStringLiteral("PropertyID"));
    m_property->setCurrentIndex(m_property->count() > 1 ? 1 : -1);
    FillComboFromLUT(data, m_frequency, QStringLiteral("SELECT * from lutSelectionLookup WHERE Type=3 ORDER BY Value"),
                     QStringLiteral("Display"), QStringLiteral("Value"));
    m_frequency->setCurrentIndex(FindComboItemData(m_frequency, 12));
}

int frmInputDep::PrepopulateForm(int AutoTaskID)
{
    try {
        clsADOAccess* data = db();
        qm::valuation::runQuery(data, QStringLiteral("SELECT * FROM tblAutoTasks WHERE AutoTaskID=?"), {AutoTaskID}, objectName());
        clsRecordset* rs = data->RecordSet();
        if (rs->Eof()) {
            reportLoadFailure(AutoTaskID, QString());
            return 6;
        }
        const QVariant rate = rs->Fields(QStringLiteral("Param1"));
        m_depreciator->setText(rate.isNull() ? QString() : qm::valuation::percentText(rate.toDouble()));
        const QVariant amount = rs->Fields(QStringLiteral("Param2"));
        m_usefulLife->setText(amount.isNull() || amount.toDouble() == 0 ? QString() : qm::valuation::numberText(amount.toDouble()));
        m_type->setCurrentIndex(FindComboItemData(m_type, rs->Fields(QStringLiteral("Param3")).toInt()));
        m_override->setChecked(rs->Fields(QStringLiteral("Param4")).toDouble() != 0);
        const int property = rs->Fields(QStringLiteral("Param5")).toInt();
        if (property > 0)
            m_property->setCurrentIndex(FindComboItemData(m_property, property));
        m_allProperties->setChecked(property <= 0);
        // The stored due time stays, so editing the notes does not reschedule the action.
        m_firstRun->setDateTime(storedOrTomorrow(rs->Fields(QStringLiteral("NextRunDate"))));
        m_frequency->setCurrentIndex(FindComboItemData(m_frequency, rs->Fields(QStringLiteral("Frequency")).toInt()));
        m_active->setChecked(rs->Fields(QStringLiteral("Active")).toInt() != 0);
        m_notes->setText(rs->Fields(QStringLiteral("Notes")).toString());
        return 0;
    } catch (const qm::QmError& e) {
        reportLoadFailure(AutoTaskID, e.description());
        return 6;
    }
}

int frmInputDep::CommitChanges(int AutoTaskID)
{
    clsRecordset* rs = nullptr;
    try {
        clsADOAccess* data = db();
        // A new action is added to an empty result of the same table.
        qm::valuation::runQuery(data, QStringLiteral("SELECT * FROM tblAutoTasks WHERE AutoTaskID=?"),
                                {AutoTaskID < 1 ? -1 : AutoTaskID}, objectName());
        rs = data->RecordSet();
        if (AutoTaskID < 1)
            rs->AddNew();
        else if (rs->Eof())
            qm::RaiseError(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                                "Requested operation requires a current record."),
                           objectName());
        const int property = GetComboItemData(m_property);
        rs->setFields(QStringLiteral("Param1"), StrToDbl(m_depreciator->text()) / 100);
        rs->setFields(QStringLiteral("Param2"), StrToDbl(m_usefulLife->text()));
        rs->setFields(QStringLiteral("Param3"), GetComboItemData(m_type));
        rs->setFields(QStringLiteral("Param4"), m_override->isChecked() ? 1 : 0);
        rs->setFields(QStringLiteral("Param5"), !m_allProperties->isChecked() && property > 0 ? property : -1);
        rs->setFields(QStringLiteral("TaskType"), 1);
        rs->setFields(QStringLiteral("NextRunDate"), m_firstRun->dateTime());
        if (m_frequency->currentIndex() < 0)
            qm::RaiseError(94, QStringLiteral("Invalid use of Null"), objectName());
        rs->setFields(QStringLiteral("Frequency"), GetComboItemData(m_frequency));
        rs->setFields(QStringLiteral("Notes"), m_notes->text());
        rs->setFields(QStringLiteral("Active"), m_active->isChecked() ? 1 : 0);
        rs->Update();
        return 0;
    } catch (const qm::QmError& e) {
        if (rs && rs->isOpen() && rs->EditMode() != clsRecordset::adEditNone)
            rs->CancelUpdate();
        reportSaveFailure(AutoTaskID, e.description());
        return 6;
    }
}
