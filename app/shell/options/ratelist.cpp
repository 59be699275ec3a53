// The currency and rate list: rows, the rate editor, "Update rate" and "Set as home".
#include "ratelist.h"

#include "clsadoaccess.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "dialogs/messagedialogs.h"
#include "optionsmodel.h"
#include "validation/validateform.h"

namespace qm::options {

// Keeps a copy of the currencies as display rows, together with the selected row and the text of
// the rate editor. selectRow loads the editor from a row, and ChangeRate checks the text and
// carries it to the data file, then to the currency object, then to the row. The selection is an
// index that outlives a reload, so each method that uses it checks it against the current rows
// first.
RateList::RateList(clsADOAccess* db, RateSource source, QWidget* owner)
    : m_db(db), m_source(std::move(source)), m_owner(owner)
{
}

// Callbacks that are not set are tolerated: no currency source gives an empty list, and no home
// currency source compares the ids with 0.
void RateList::LoadRateList()
{
    m_rows.clear();
    const int home = m_source.homeCurrency ? m_source.homeCurrency() : 0;
    if (m_source.currencies) {
        for (const RateCurrency& c : m_source.currencies()) {
            RateRow r;
            r.key = QStringLiteral("R%1").arg(c.id);
            r.id = c.id;
            r.name = c.name;
            r.symbol = c.symbol;
            r.rateText = NumberText(c.rate);
            r.bold = c.id == home;
            m_rows.push_back(r);
        }
    }
    const QString provider = m_source.providerName ? m_source.providerName() : QString();
    // An empty name leaves the provider text as it was.
    if (!provider.isEmpty())
        m_provider = provider;
}

// An index outside the list is ignored, leaving the previous selection and editor text in place.
void RateList::selectRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_selected = row;
    m_label = m_rows[row].name;
    // The other rates are stated against the dollar, so its own is fixed at 1 and locked.
    if (m_rows[row].id == kUSDollarId) {
        m_rateText = QStringLiteral("1");
        m_editable = false;
    } else {
        m_rateText = m_rows[row].rateText;
        m_editable = true;
    }
}

bool RateList::ChangeRate()
{
    if (m_selected < 0 || m_selected >= m_rows.size()) {
        // A rate typed before any currency was chosen belongs to no currency.
        frmMessageOK box(m_owner);
        box.Display(QStringLiteral("Exchange Rates"), QStringLiteral("Choose the currency in the list first, then type its rate."));
        return false;
    }
    // A rate of 0 or below would break every conversion through this currency.
    if (!qm::IsRegionalNumber(m_rateText) || StrToDbl(m_rateText) <= 0) {
        frmMessageOK box(m_owner);
        box.Display(kInvalidRateTitle, kInvalidRateMessage);
        return false;
    }
    const auto report = [this] {
        if (m_source.reportError)
            m_source.reportError(kChangeRateError);
    };
    // This is where a missing database is caught; it gets the general error message.
    if (m_selected < 0 || m_selected >= m_rows.size() || !m_db) {
        report();
        return false;
    }
    RateRow& row = m_rows[m_selected];
    if (row.id == kUSDollarId)
        return false; // the dollar's rate is 1 by definition
    const double rate = StrToDbl(m_rateText);
    bool done = false;
    try {
        // UpdateField reports success as 0. An exception is treated like any other failure, so the
        // user sees one message for both.
        done = m_db->UpdateField({QStringLiteral("DollarRate")}, {rate}, QStringLiteral("lutISOCurrency"),
                                 QStringLiteral("SELECT * FROM lutISOCurrency WHERE Value=?"), {row.id}) == 0;
    } catch (const qm::QmError&) {
        done = false;
    }
    if (!done) {
        report();
        return false;
    }
    // The currency object follows only after the data file has taken the rate. If it refuses, the
    // row keeps its old text although the file already holds the new rate.
    if (m_source.setDollarRate && m_source.setDollarRate(row.id, rate) != 0) {
        report();
        return false;
    }
    // Keeps the text as typed: "1.50" stays so until LoadRateList formats the rate again.
    row.rateText = m_rateText;
    return true;
}

void RateList::SetAsBase()
{
    if (m_selected < 0 || m_selected >= m_rows.size()) {
        frmMessageOK box(m_owner);
        box.Display(kSelectItemTitle, kSelectItemMessage);
        return;
    }
    const int position = m_selected;
    if (m_source.setHomeCurrency)
        m_source.setHomeCurrency(m_rows[position].id);
    // Rebuilds the rows because the bold mark is worked out there, against the home currency just
    // set.
    LoadRateList();
    if (position < m_rows.size())
        m_selected = position;
}

} // namespace qm::options
