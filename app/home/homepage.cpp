// The home page's headless part (see homepage.h).
#include "home/homepage.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "clsrecordset.h"
#include "convert/conversions.h"
#include "analysis/modanalysis.h"
#include "errorlog.h"
#include "oledate.h"

#include <QLocale>
#include <cmath>

namespace qm::home {

// Turns database records and settings into the home page's titles, panel positions and list rows,
// as plain values without widgets. The valuation and task lists run a query through the caller's
// clsADOAccess, then make one HomeRow per record, with a key such as PROP12 that RowKeyId can take
// apart again. They report through Progress, so an error that ends a reload leaves its step and
// finished rows in the caller's record. The forecast and the statistics build on the shared Sum
// functions instead. The database object has a current recordset slot, so the order of slot
// changes and reads matters.
QString HomePageTitle(const QString& ownerName, const QDate& today, bool sampleFile)
{
    const QString date = QLocale().toString(today, QStringLiteral("dd MMM yyyy"));
    // Trimming serves only the test for a blank owner: a name of spaces gives "My Home Page",
    // while any other name appears exactly as stored, outer spaces included.
    QString title = ownerName.trimmed().isEmpty() ? QStringLiteral("My Home Page: ") + date
                                                  : ownerName + QStringLiteral("'s Home Page: ") + date;
    if (sampleFile)
        title += QStringLiteral(" **");
    return title;
}

QString HomePageSubtitle(bool sampleFile)
{
    if (sampleFile)
        return QStringLiteral("Welcome to the Quillmoor example file! This is a typical homepage that shows a snapshot "
                              "summary of your data - click on items for more detail, or use the navigation buttons above.");
    return QStringLiteral("This is your personal Quillmoor home page. It shows today's snapshot of a cross-section of "
                          "information from your database.");
}

// Fills each row from the left and starts a new one when the next panel would not fit. With W
// 10000 and the default sizes, panel 1 fits (2 * 4600 + 0 + 100 = 9300) and goes to 4700, but
// panel 2 would need 14000 and wraps to (0, 2395). Six panels thus make three rows of two, with an
// inner size of 9300 by 7185.
PanelLayout LayoutPanels(int W, int panelWidth, int panelHeight, int count)
{
    PanelLayout out;
    int left = 0;
    int top = 0;
    int rightmost = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // Here left still belongs to the previous panel, so the sum is that panel, the gap and
            // the new panel. An exact fit stays on the row.
            if (panelWidth * 2 + left + 100 > W) {
                top += panelHeight + 100;
                left = 0;
            } else {
                left += panelWidth + 100;
            }
        }
        out.places << QPoint(left, top);
        // rightmost holds the left edge of the furthest column, not its right edge; the panel
        // width is added once after the loop. A later, shorter row cannot lower it, because
        // columns lie a panel width plus 100 apart.
        if (panelWidth + left > rightmost)
            rightmost = left;
    }
    out.innerHeight = top + panelHeight + 100;
    out.innerWidth = panelWidth + rightmost;
    return out;
}

int RowKeyId(const QString& key)
{
    // A key without a plain number after the fourth character, such as "STAT:RETIREMENTAGE", gives
    // 0 because toInt fails.
    return key.mid(4).toInt();
}

namespace {

// Keeps the step and the rows in the caller's record (or in a record of its own).
class Progress {
public:
    // Clearing the rows keeps a reused record from listing the previous reload's rows again. The
    // caller's record must outlive this object, which holds only a pointer to it.
    explicit Progress(ReloadProgress* given)
        : m_p(given ? given : &m_own)
    {
        m_p->rows.clear();
    }
    void step(int n) { m_p->step = n; }
    void add(const HomeRow& row) { m_p->rows.append(row); }
    QList<HomeRow> rows() const { return m_p->rows; }

private:
    ReloadProgress m_own;
    ReloadProgress* m_p;
};

// Shared by PropertyTotals and AssetTotals, which differ only in query, column names and key
// prefix. The query must return CurrentValue and Currency besides the two named fields. Each step
// number is set before the work it covers, so after an error the record names the part that was
// running.
QList<HomeRow> holdingTotals(clsADOAccess& db, const clsExchangeRates& rates, int homeCurrency, const QString& sql,
                             const QString& idField, const QString& nameField, const QString& type, ReloadProgress* given)
{
    Progress p(given);
    p.step(50);
    if (db.RunCommand(sql) != 0)
        qm::RaiseError(3001, QStringLiteral("The list of ") + nameField + QStringLiteral(" could not be read"));
    clsRecordset* rs = db.RecordSet();
    for (int r = 0; r < rs->RecordCount(); ++r) {
        p.step(120);
        const int id = rs->value(r, rs->FieldIndex(idField)).toInt();
        p.step(140);
        const double value = rs->value(r, rs->FieldIndex(QStringLiteral("CurrentValue"))).toDouble();
        const int currency = rs->value(r, rs->FieldIndex(QStringLiteral("Currency"))).toInt();
        p.step(150);
        // A currency of 0 or less counts as the home currency, so such a value is taken over
        // unconverted.
        const double home = currency > 0 && currency != homeCurrency ? rates.ConvertToCurrency(value, currency, homeCurrency)
                                                                      : value;
        p.step(170);
        p.add({type + QString::number(id), rs->value(r, rs->FieldIndex(nameField)).toString(),
               rates.FormatInCurrency(home, homeCurrency, 0)});
    }
    return p.rows();
}

} // namespace

QList<HomeRow> PropertyTotals(clsADOAccess& db, const clsExchangeRates& rates, int homeCurrency, ReloadProgress* progress)
{
    return holdingTotals(db, rates, homeCurrency,
                         QStringLiteral("SELECT PropertyID, PropertyName, CurrentValue, Currency FROM tblProperties"),
                         QStringLiteral("PropertyID"), QStringLiteral("PropertyName"), QStringLiteral("PROP"), progress);
}

QList<HomeRow> AssetTotals(clsADOAccess& db, const clsExchangeRates& rates, int homeCurrency, ReloadProgress* progress)
{
    return holdingTotals(db, rates, homeCurrency,
                         QStringLiteral("SELECT AssetID, AssetName, CurrentValue, Currency FROM tblAssets"),
                         QStringLiteral("AssetID"), QStringLiteral("AssetName"), QStringLiteral("ASSE"), progress);
}

// Works in two passes: it first copies the portfolio list out of its recordset, then has
// SumPortfolioPropertyAssets value each portfolio with queries of its own on the same database
// object.
QList<HomeRow> PortfolioTotals(clsADOAccess& db, clsExchangeRates& rates, int homeCurrency, ReloadProgress* progress)
{
    Progress p(progress);
    p.step(50);
    // The list has to be opened in slot 0, because the sums below use slot 1.
    db.setCurrentRecordset(0);
    if (db.RunCommand(QStringLiteral("SELECT PortfolioID, PortfolioName FROM tblPortfolioList")) != 0)
        qm::RaiseError(3001, QStringLiteral("The list of portfolios could not be read"));
    clsRecordset* rs = db.RecordSet();
    QList<std::pair<int, QString>> portfolios;
    for (int r = 0; r < rs->RecordCount(); ++r)
        portfolios.append({rs->value(r, 0).toInt(), rs->value(r, 1).toString()});
    for (const auto& [id, name] : portfolios) {
        // The sum runs in slot 1, so the portfolio list in slot 0 stays open.
        p.step(140);
        const double value = SumPortfolioPropertyAssets(db, rates, homeCurrency, id, nullptr, 0, false, 0, 1);
        p.step(150);
        // Makes slot 0 current again after the sum, so the caller also gets the database object
        // back on that slot.
        db.setCurrentRecordset(0);
        p.step(170);
        p.add({QStringLiteral("PORT") + QString::number(id), name, rates.FormatInCurrency(value, homeCurrency, 0)});
    }
    return p.rows();
}

QList<HomeRow> ForthcomingTasks(clsADOAccess& db, const QDate& today, ReloadProgress* progress)
{
    Progress p(progress);
    p.step(50);
    // The limit is midnight at the start of the fourteenth day. For 17 Dec 2026 it is 31 Dec 2026
    // 0:00, so a task due at 09:00 on the 31st is left out. There is no lower limit except 0, so
    // overdue tasks are listed, while tasks with a due date of 0 are not.
    const double limit = toOleDate(today.addDays(14));
    if (db.RunCommand(QStringLiteral("SELECT TaskID, Description, DueDateTime, Priority, Status, Completed FROM tblTasks "
                                     "WHERE Status<>5 AND Status<>6 AND DueDateTime>0 AND DueDateTime<=? "
                                     "ORDER BY DueDateTime"),
                      {limit}) != 0)
        qm::RaiseError(3001, QStringLiteral("The forthcoming tasks could not be read"));
    clsRecordset* rs = db.RecordSet();
    const QLocale loc;
    for (int r = 0; r < rs->RecordCount(); ++r) {
        p.step(120);
        const QVariant due = rs->value(r, 2);
        // The due date may arrive as a date-time or as an OLE day number; both are reduced to the
        // day, as the row shows no time.
        const QDate day = due.typeId() == QMetaType::QDateTime ? due.toDateTime().date() : oleDateToDate(due.toDouble());
        HomeRow row;
        row.key = QStringLiteral("TASK") + QString::number(rs->value(r, 0).toInt());
        p.step(130);
        row.text = QStringLiteral("  ") + rs->value(r, 1).toString() + QStringLiteral(" - Due: ") +
                   loc.toString(day, QLocale::ShortFormat);
        p.step(140);
        row.high = rs->value(r, 3).toInt() == 3;
        // Status and completion travel with the row so that SetTaskCompleted can put them back
        // when the tick is removed.
        row.status = rs->value(r, 4).toInt();
        row.completed = rs->value(r, 5).toInt();
        p.step(row.high ? 150 : 170);
        p.add(row);
    }
    return p.rows();
}

// A task read with status 2 and completion 40 is written as 6 and 100 when ticked, and as 2 and 40
// again when unticked. Once ticked, it no longer meets the condition of ForthcomingTasks and is
// missing from the next reload.
int SetTaskCompleted(clsADOAccess& db, int taskId, bool ticked, int oldStatus, int oldCompleted)
{
    try {
        return db.UpdateField({QStringLiteral("Status"), QStringLiteral("Completed")},
                              {ticked ? 6 : oldStatus, ticked ? 100 : oldCompleted}, QStringLiteral("tblTasks"),
                              QStringLiteral("SELECT * FROM tblTasks WHERE TaskID=?"), {taskId});
    } catch (const QmError& e) {
        // An error without a number becomes 1, since 0 would tell the caller that the task was
        // written.
        return int(e.number() ? e.number() : 1);
    }
}

// Computes eleven points, from today (0 months) to ten years ahead (120 months), by asking the
// three sums for their value that many months on. Labels and values are appended together, so
// equal indexes belong to the same year.
NetWorthForecast NetWorth(clsADOAccess& db, clsExchangeRates& rates, int homeCurrency, const QDate& today)
{
    NetWorthForecast out;
    clsError err;
    for (int i = 0; i <= 10; ++i) {
        const int months = 12 * i;
        const double properties = SumAllProperties(db, rates, homeCurrency, false, &err, months, true, true, 0, 0);
        const double assets = SumAllAssets(db, rates, homeCurrency, false, &err, months, false, true, true, 0, 0);
        double repaid = 0;
        const double loans = SumAllLoans(db, rates, homeCurrency, false, &err, months, true, 0, false, repaid, 0);
        // Two digits with a leading zero: 2026 gives '26, and 2100 gives '00.
        out.labels << QStringLiteral("'%1").arg((today.year() + i) % 100, 2, 10, QLatin1Char('0'));
        out.values << qm::roundHalfEven(properties + assets - loans, 0);
    }
    return out;
}

// The order of the tests matters: 0 and negative years are special results and must be handled
// before years is added to an age or a date. With 12 years, age 50 and today in 2026 the value
// reads "62 (2038)"; with an unknown age it is just "2038".
HomeRow RetirementRow(int years, int currentAge, const QDate& today)
{
    HomeRow row{QStringLiteral("STAT:RETIREMENTAGE"), {}, {}};
    if (years == 0) {
        row.text = QStringLiteral("<Click to set up retirement goals>");
    } else if (years < 0) {
        row.text = QStringLiteral("<Retirement goals not possible!>");
    } else if (currentAge < 1) {
        row.text = QStringLiteral("Your projected retirement date is");
        row.value = QString::number(today.year() + years);
    } else {
        row.text = QStringLiteral("Your projected retirement age is");
        row.value = QStringLiteral("%1 (%2)").arg(currentAge + years).arg(today.year() + years);
    }
    return row;
}

// All sums are taken before the rows are built, because the ratios combine several of them.
QList<HomeRow> StatisticRows(clsADOAccess& db, clsExchangeRates& rates, int homeCurrency,
                             const StatisticSettings& settings, const QDate& today)
{
    const QLocale loc;
    auto money = [&](double value) { return rates.FormatInCurrency(value, homeCurrency, 0); };
    auto percent = [&](double part, double whole) {
        const double ratio = part / whole;
        // Dividing by zero gives infinity or NaN, which is shown as an empty text rather than a
        // figure. Loans of 120000 against holdings of 300000 give 40.0%, with the decimal sign of
        // the user's locale.
        return std::isfinite(ratio) ? loc.toString(ratio * 100.0, 'f', 1) + QLatin1Char('%') : QString();
    };
    // Each figure stands alone: a sum that fails gives 0 inside, an income that cannot be read counts 0.
    auto income = [&](const QString& type) {
        try {
            // Slot 0 is selected anew for each income, whatever slot the sums before it left
            // current.
            db.setCurrentRecordset(0);
            return SumEstimatedIncome(db, rates, homeCurrency, type, true);
        } catch (const qm::QmError&) {
            return 0.0;
        }
    };
    clsError err;
    double repaid = 0;
    const double P = SumAllProperties(db, rates, homeCurrency, false, &err, 0, false, false, settings.inflation, 0);
    const double A = SumAllAssets(db, rates, homeCurrency, false, &err, 0, false, true, false, settings.inflation, 0);
    const double L = SumAllLoans(db, rates, homeCurrency, false, &err, 0, false, settings.inflation, false, repaid, 0);
    const double IP = income(QStringLiteral("PROP"));
    const double IA = income(QStringLiteral("ASSE"));
    // The result keeps its special values of zero and below; RetirementRow turns them into text.
    const int years = CalcRetirementAge(db, rates, homeCurrency, settings.desiredIncome, settings.annuityRate,
                                        settings.growthForUnspecified, settings.inflation, 0);
    return {
        {QStringLiteral("STAT0"), QStringLiteral("Total value of properties"), money(P)},
        {QStringLiteral("STAT1"), QStringLiteral("Total value of non-property assets"), money(A)},
        {QStringLiteral("STAT2"), QStringLiteral("Total loans outstanding"), money(L)},
        {QStringLiteral("STAT3"), QStringLiteral("Loan to asset value ratio"), percent(L, A + P)},
        {QStringLiteral("STAT4"), QStringLiteral("Gross property yield"), percent(IP, P)},
        {QStringLiteral("STAT5"), QStringLiteral("Gross asset yield"), percent(IA, A)},
        RetirementRow(years, settings.currentAge, today),
    };
}

} // namespace qm::home
