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

// Edits one revaluation action: a percentage change, and either one portfolio or all of them.
// RefreshDropdowns has to fill the portfolio list before loadParams, which selects the stored
// portfolio by its ID. writeParams turns the percentage back into a fraction, and the tick box
// decides whether the selected portfolio can be stored.
QLabel* label(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

frmInputRev::frmInputRev(QWidget* parent)
    : AutoTaskDialog(QStringLiteral("frmInputRev"), QStringLiteral("Revalue Properties & Assets Task"), 2, parent)
{
    auto* outer = new QVBoxLayout(this);

    auto* fraItems = new QGroupBox(QStringLiteral("What items should this task revalue, and by what amount?"), this);
    fraItems->setObjectName(QStringLiteral("fraItems"));
    auto* items = new QGridLayout(fraItems);
    items->addWidget(label(fraItems, QStringLiteral("lblPortfolio"), QStringLiteral("Portfolio:")), 0, 0);
    m_portfolio = new QComboBox(fraItems);
    m_portfolio->setObjectName(QStringLiteral("cmbInputPortfolio"));
    m_portfolio->setEditable(true);
    // Keeps typed text from becoming a list item without a PortfolioID.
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

    addScheduleControls(outer);

    // Connected after the tick is first set, which is why the list is switched off by hand above;
    // from here on a tick changed by loadParams reaches the handler just as a click does.
    connect(m_allPortfolios, &QCheckBox::toggled, this, &frmInputRev::chkApplyToAllPortfolios_Click);
}

void frmInputRev::chkApplyToAllPortfolios_Click()
{
    m_portfolio->setEnabled(!m_allPortfolios->isChecked());
}

void frmInputRev::RefreshDropdowns()
{
    // The cast gives null for a missing connection or one of another class, and the lists then
    // stay untouched.
    clsADOAccess* data = qobject_cast<clsADOAccess*>(mvarDBAccess());
    if (!data)
        return;
    FillComboFromLUT(data, m_portfolio, QStringLiteral("SELECT PortfolioName,PortfolioID from tblPortfolioList ORDER BY PortfolioName"),
                     QStringLiteral("PortfolioName"), QStringLiteral("PortfolioID"));
    m_portfolio->setCurrentIndex(m_portfolio->count() > 1 ? 1 : -1);
    fillFrequencies(data);
}

void frmInputRev::loadParams(clsRecordset* rs)
{
    const QVariant change = rs->Fields(QStringLiteral("Param1"));
    m_change->setText(change.isNull() ? QString() : qm::valuation::percentText(change.toDouble()));
    // A null column becomes 0 here, which ticks the all-portfolios box below just as a stored 0 or
    // a negative number does.
    const int portfolio = rs->Fields(QStringLiteral("Param2")).toInt();
    m_portfolio->setCurrentIndex(FindComboItemData(m_portfolio, portfolio));
    m_allPortfolios->setChecked(portfolio <= 0);
}

void frmInputRev::writeParams(clsRecordset* rs)
{
    const int portfolio = GetComboItemData(m_portfolio);
    // Typing 5 stores 0.05, and typing -2.5 stores -0.025.
    rs->setFields(QStringLiteral("Param1"), StrToDbl(m_change->text()) / 100);
    // An ID goes in only if the tick is clear and the ID is above 0; otherwise 0 is written, where
    // the depreciation dialog uses -1.
    rs->setFields(QStringLiteral("Param2"), !m_allPortfolios->isChecked() && portfolio > 0 ? portfolio : 0);
}
