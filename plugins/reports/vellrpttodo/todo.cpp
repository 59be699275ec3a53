// The job sheet (see todo.h).
#include "todo.h"

#include "controls/vbutranstextbox.h"
#include "lists/listroutines.h"
#include "reportcombos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

using namespace qm::reports;
using namespace qm::reports::todo;

namespace {
// These keys tie the columns declared in the constructor to the cells that the row-building
// methods set; both sides must use the same constants.
const QString kProperty = QStringLiteral("PROPERTY");
const QString kTask = QStringLiteral("TASK");
const QString kDue = QStringLiteral("DUE");
const QString kProgress = QStringLiteral("PROGRESS");
const QString kPriority = QStringLiteral("PRIORITY");
} // namespace

// Builds the controls and their connections only; no data is read here. The property list is
// filled by LoadFilters and the rows by BuildReport.
ToDo::ToDo(QWidget* parent)
    : ReportControl(parent, 10935, 8445)
{
    setObjectName(QStringLiteral("ToDo"));
    MakeTitle(QStringLiteral("Job Sheet by Property"));
    auto* intro = new QLabel(QStringLiteral("List out your 'To Do' list per property."), TopArea());
    Top()->addWidget(intro);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    filters->addWidget(new QLabel(QStringLiteral("Property:"), TopArea()));
    m_properties = new QComboBox(TopArea());
    m_properties->setObjectName(QStringLiteral("cmbProperties"));
    m_properties->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_properties->setMinimumContentsLength(24);
    filters->addWidget(m_properties);
    m_showCompleted = new QCheckBox(QStringLiteral("Show completed"), TopArea());
    m_showCompleted->setObjectName(QStringLiteral("chkShowCompleted"));
    filters->addWidget(m_showCompleted);
    // Only names the priorities; the user never sees it.
    m_priority = new QComboBox(TopArea());
    // The item data are the priority codes held in JobTask::priority, and PriorityName searches
    // them for the text to show. A further code needs an entry here, or its cell stays empty.
    m_priority->setObjectName(QStringLiteral("cmbPriority"));
    m_priority->addItem(QStringLiteral("Low"), 1);
    m_priority->addItem(QStringLiteral("Normal"), 2);
    m_priority->addItem(QStringLiteral("High"), 3);
    m_priority->hide();
    filters->addStretch(1);
    filters->addWidget(MakePrintLink(TopArea()));
    Top()->addLayout(filters);

    MakeReportList({{kProperty, QStringLiteral("Property"), 2200},
                    {kTask, QStringLiteral("Task"), 3000},
                    {kDue, QStringLiteral("Due"), 1300},
                    {kProgress, QStringLiteral("Progress"), 1100},
                    {kPriority, QStringLiteral("Priority"), 1100}});
    // Bold captions stand over the columns on screen; the printout prints the list's own titles.
    MakeCaptionRow({QStringLiteral("Property"), QStringLiteral("Task"), QStringLiteral("Due"), QStringLiteral("Progress"),
                    QStringLiteral("Priority")});
    lvwReport()->setHeaderHidden(true);

    // This signal also fires when code changes the combo, as LoadPropertyCombo does while clearing
    // and refilling it, hence the test before displaying. The check box below needs none, because
    // clicked comes from user action and not from setChecked.
    connect(m_properties, &QComboBox::currentIndexChanged, this, [this] {
        if (!FilterEventsIgnored())
            Display();
    });
    connect(m_showCompleted, &QCheckBox::clicked, this, [this] { Display(); });
}

void ToDo::LoadFilters()
{
    LoadPropertyCombo();
}

int ToDo::LoadPropertyCombo()
{
    m_properties->clear();
    LoadComboFromSQL(Db(), m_properties, QStringLiteral("SELECT PropertyID, PropertyName FROM tblProperties ORDER BY PropertyID"),
                     QStringLiteral("PropertyName"), QStringLiteral("PropertyID"));
    m_properties->addItem(QString::fromLatin1(kAllProperties), 0);
    // "[All properties]" was added last, so the last index selects it, even when the file has no
    // properties.
    m_properties->setCurrentIndex(m_properties->count() - 1);
    return 0;
}

void ToDo::BuildReport()
{
    // The "all" entry is recognised by its text, and a combo with nothing selected counts as "all"
    // too. Either way ReadJobSheet gets 0, which makes it read every property.
    const bool all = m_properties->currentText() == QLatin1String(kAllProperties) || m_properties->currentIndex() < 0;
    const int propertyId = all ? 0 : m_properties->currentData(kItemDataRole).toInt();
    // The sheet is kept in a member because AddPropertyTasks looks its tasks up there. It must be
    // read, and the grand count reset, before the first call of that method.
    m_sheet = ReadJobSheet(Db(), propertyId, m_showCompleted->isChecked());
    m_grandCount = 0;

    lblTitle()->setText(QStringLiteral("Job Sheet for ") + m_properties->currentText());
    for (const auto& [id, name] : m_sheet.properties)
        AddPropertyTasks(id, name);
    // Key 0 holds the tasks of no property. They close the list even when a single property is
    // chosen, and they count towards the grand total.
    AddPropertyTasks(0, QStringLiteral("General tasks"));

    // The count is formatted as money only to measure the separator line: 12 tasks shown as
    // "£12.00" are six characters, giving five underscores. The lower bound of 0 covers an empty
    // text.
    const QString countAsMoney = FormatInCurrency(m_grandCount, BaseCurrency(), 2);
    AddTitleRow(QStringLiteral("VALUETOTALSEP"), QString(), false, false)
        .Set(kDue, QString(std::max<qsizetype>(0, countAsMoney.size() - 1), QLatin1Char('_')));
    AddTitleRow(QStringLiteral("VALUETOTALTITLE"), QString(), true, true)
        .Set(kTask, QStringLiteral("TOTAL TASKS"))
        .Bold(kTask)
        .Set(kDue, QString::number(m_grandCount))
        .Bold(kDue);
}

void ToDo::AddPropertyTasks(int PropertyID, const QString& Name)
{
    // The id goes into every row key to keep the keys of different properties apart: property 7
    // with task 12 yields PROPTITLE7, PROP7AGRE12 and PROPSUBTOTAL7.
    const QString id = QString::number(PropertyID);
    // The heading is added before the tasks are looked up, so a property without any still
    // appears, with "[no tasks]" on the heading row and no subtotal.
    ReportRow heading = AddTitleRow(QStringLiteral("PROPTITLE") + id, Name, true, true);
    const auto found = m_sheet.tasks.constFind(PropertyID);
    if (found == m_sheet.tasks.constEnd() || found->empty()) {
        heading.Set(kTask, QStringLiteral("[no tasks]"));
        return;
    }
    int count = 0;
    for (const JobTask& task : *found) {
        AddTitleRow(QStringLiteral("PROP") + id + QStringLiteral("AGRE") + QString::number(task.id), QString(), false, false)
            .Set(kTask, task.description)
            .Set(kDue, DueText(task.due))
            .Set(kProgress, ProgressText(task.completed))
            .Set(kPriority, PriorityName(task.priority));
        // count serves this property's subtotal and starts at 0 on each call, while m_grandCount
        // runs on across the calls made by one BuildReport.
        ++count;
        ++m_grandCount;
    }
    AddTitleRow(QStringLiteral("PROPSUBTOTAL") + id, QString(), true, false)
        .Set(kTask, QStringLiteral("Task subtotal"))
        .Set(kDue, QString::number(count));
}

QString ToDo::PriorityName(int priority) const
{
    // A code without an entry gives an empty cell: a NULL priority was read as 0, which matches
    // none of 1 to 3.
    const int entry = FindComboItemData(m_priority, priority);
    return entry >= 0 ? m_priority->itemText(entry) : QString();
}

QString ToDo::PrintFilterText() const
{
    // Names the property choice only, such as ": [All properties]"; the state of "Show completed"
    // is not part of it.
    return QStringLiteral(": ") + m_properties->currentText();
}
