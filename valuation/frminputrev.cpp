// The settings dialog of a revaluation action (see frminputrev.h).
#include "frminputrev.h"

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

} // namespace

frmInputRev::frmInputRev(QWidget* parent)
    : AutoTaskDialog(QStringLiteral("frmInputRev"), QStringLiteral("Revalue Properties & Assets Task"), parent)
{
    auto* outer = new QVBoxLayout(this);

    auto* fraItems = new QGroupBox(QStringLiteral("What items should this task revalue, and by what amount?"), this);
    fraItems->setObjectName(QStringLiteral("fraItems"));
    auto* items = new QGridLayout(fraItems);
    items->addWidget(label(fraItems, QStringLiteral("lblPortfolio"), QStringLiteral("Portfolio:")), 0, 0);
    m_portfolio = new QComboBox(fraItems);
    m_portfolio->setObjectName(QStringLiteral("cmbInputPortfolio"));
    m_portfolio->setEditable(true);
    m_portfolio->setInsertPolicy(QComboBox::NoInsert);
    m_portfolio->setEnabled(false);
    items->addWidget(m_portfolio, 0, 1, 1, 2);
    m_allPortfolios = new QCheckBox(QStringLiteral("Apply task to all portfolios"), fraItems);
    m_allPortfolios->setObjectName(QStringLiteral("chkApplyToAllPortfolios"));
    m_allPortfolios->setChecked(true);
    items->addWidget(m_allPortfolios, 1, 1, 1, 2);
    items->addWidget(label(fraItems, QStringLiteral("lblIncreaseBy"), QStringLiteral("Increase by:")), 2, 0);
    m_change = new QLineEdit(fraItems);
    m_change->setObjectName(QStringLiteral("txtInputDepreciator"));
    m_change->setMaxLength(10);
    items->addWidget(m_change, 2, 1);
    items->addWidget(label(fraItems, QStringLiteral("lblPercent"), QStringLiteral("%")), 2, 2);
    outer->addWidget(fraItems);

    auto* fraWhen = new QGroupBox(QStringLiteral("When should this task be run?"), this);
    fraWhen->setObjectName(QStringLiteral("fraWhen"));
    auto* when = new QGridLayout(fraWhen);
    when->addWidget(label(fraWhen, QStringLiteral("lblFrequency"), QStringLiteral("Repeat every: *")), 0, 0);
    m_frequency = new QComboBox(fraWhen);
    m_frequency->setObjectName(QStringLiteral("cmbInputFrequency"));
    when->addWidget(m_frequency, 0, 1);
    when->addWidget(label(fraWhen, QStringLiteral("lblFirstRun"), QStringLiteral("First run: *")), 1, 0);
    m_firstRun = new QDateTimeEdit(qm::valuation::tomorrowMidnight(), fraWhen);
    m_firstRun->setObjectName(QStringLiteral("dtFirstRun"));
    m_firstRun->setCalendarPopup(true);
    when->addWidget(m_firstRun, 1, 1);
    outer->addWidget(fraWhen);

    auto* notesRow = new QGridLayout;
    notesRow->addWidget(label(this, QStringLiteral("lblNotes"), QStringLiteral("Notes:")), 0, 0);
    m_notes = new QLineEdit(this);
    m_notes->setObjectName(QStringLiteral("txtNotes"));
    m_notes->setMaxLength(50);
    notesRow->addWidget(m_notes, 0, 1);
    m_active = new QCheckBox(QStringLiteral("This task is active"), this);
    m_active->setObjectName(QStringLiteral("chkActive"));
    m_active->setChecked(true);
    notesRow->addWidget(m_active, 1, 1);
    outer->addLayout(notesRow);
    outer->addWidget(label(this, QStringLiteral("lblRequired"), QStringLiteral("* Required Field")));
    outer->addWidget(makeButtons());

    connect(m_allPortfolios, &QCheckBox::toggled, this, &frmInputRev::chkApplyToAllPortfolios_Click);
    routeKeys();
}

void frmInputRev::chkApplyToAllPortfolios_Click()
{
    m_portfolio->setEnabled(!m_allPortfolios->isChecked());
}

void frmInputRev::RefreshDropdowns()
{
    clsADOAccess* data = qobject_cast<clsADOAccess*>(mvarDBAccess());
    if (!data)
        return;
    FillComboFromLUT(data, m_portfolio, QStringLiteral("SELECT PortfolioName,PortfolioID from tblPortfolioList ORDER BY PortfolioName"),
                     QStringLiteral("PortfolioName"), QStringLiteral("PortfolioID"));
    m_portfolio->setCurrentIndex(m_portfolio->count() > 1 ? 1 : -1);
    FillComboFromLUT(data, m_frequency, QStringLiteral("SELECT * from lutSelectionLookup WHERE Type=3 ORDER BY Value"),
                     QStringLiteral("Display"), QStringLiteral("Value"));
    m_frequency->setCurrentIndex(FindComboItemData(m_frequency, 12));
}

int frmInputRev::PrepopulateForm(int AutoTaskID)
{
    try {
        clsADOAccess* data = db();
        qm::valuation::runQuery(data, QStringLiteral("SELECT * FROM tblAutoTasks WHERE AutoTaskID=?"), {AutoTaskID}, objectName());
        clsRecordset* rs = data->RecordSet();
        if (rs->Eof()) {
            reportLoadFailure(AutoTaskID, QString());
            return 6;
        }
        const QVariant change = rs->Fields(QStringLiteral("Param1"));
        m_change->setText(change.isNull() ? QString() : qm::valuation::percentText(change.toDouble()));
        const int portfolio = rs->Fields(QStringLiteral("Param2")).toInt();
        m_portfolio->setCurrentIndex(FindComboItemData(m_portfolio, portfolio));
        m_allPortfolios->setChecked(portfolio <= 0);
        // The stored due time stays, so editing the notes does not reschedule the action.
        const QVariant next = rs->Fields(QStringLiteral("NextRunDate"));
        m_firstRun->setDateTime(!next.isNull() && next.toDouble() != 0 && qm::fromOleDate(next.toDouble()).isValid()
                                    ? qm::fromOleDate(next.toDouble())
                                    : qm::valuation::tomorrowMidnight());
        m_frequency->setCurrentIndex(FindComboItemData(m_frequency, rs->Fields(QStringLiteral("Frequency")).toInt()));
        m_active->setChecked(rs->Fields(QStringLiteral("Active")).toInt() != 0);
        m_notes->setText(rs->Fields(QStringLiteral("Notes")).toString());
        return 0;
    } catch (const qm::QmError& e) {
        reportLoadFailure(AutoTaskID, e.description());
        return 6;
    }
}

int frmInputRev::CommitChanges(int AutoTaskID)
{
    clsRecordset* rs = nullptr;
    try {
        clsADOAccess* data = db();
        qm::valuation::runQuery(data, QStringLiteral("SELECT * FROM tblAutoTasks WHERE AutoTaskID=?"),
                                {AutoTaskID < 1 ? -1 : AutoTaskID}, objectName());
        rs = data->RecordSet();
        if (AutoTaskID < 1)
            rs->AddNew();
        else if (rs->Eof())
            qm::RaiseError(3021, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                                "Requested operation requires a current record."),
                           objectName());
        const int portfolio = GetComboItemData(m_portfolio);
        rs->setFields(QStringLiteral("Param1"), StrToDbl(m_change->text()) / 100);
        rs->setFields(QStringLiteral("Param2"), !m_allPortfolios->isChecked() && portfolio > 0 ? portfolio : 0);
        rs->setFields(QStringLiteral("TaskType"), 2);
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
