// What the home page shows, without widgets: its title, the placing of its six panels, the rows of the
// valuation and task panels and the completion of a task from its check box.
#pragma once
#include <QDate>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class clsADOAccess;
class clsExchangeRates;

namespace qm::home {

// "Ann Lee's Home Page: 17 Dec 2026", "My Home Page: ..." for a blank owner; " **" for the sample file.
QString HomePageTitle(const QString& ownerName, const QDate& today, bool sampleFile);
QString HomePageSubtitle(bool sampleFile);

// Where the panels go for a page W twips wide (less the scroll bar): panels keep their order row by row,
// 100 twips apart; innerWidth / innerHeight size the area that holds them.
struct PanelLayout {
    QList<QPoint> places;
    int innerWidth = 0;
    int innerHeight = 0;
};
PanelLayout LayoutPanels(int W, int panelWidth = 4600, int panelHeight = 2295, int count = 6);

// One row of a home-page list: its key ("PROP12", "TASK7"), text and value text.
struct HomeRow {
    QString key;
    QString text;
    QString value;
    bool high = false;  // tasks: priority 3
    int status = 0;     // tasks: as read with the list
    int completed = 0;  // tasks: as read with the list
};

// The number in a row key after its four-letter type ("PROP12" -> 12; 0 when there is none).
int RowKeyId(const QString& key);

// How far a panel's reload got: the step it was at (its number in the error text) and the rows made so far,
// which stay listed when a later step fails.
struct ReloadProgress {
    int step = 0;
    QList<HomeRow> rows;
};

// Every property / asset at its stored value converted into the home currency, no decimals.
QList<HomeRow> PropertyTotals(clsADOAccess& db, const clsExchangeRates& rates, int homeCurrency,
                              ReloadProgress* progress = nullptr);
QList<HomeRow> AssetTotals(clsADOAccess& db, const clsExchangeRates& rates, int homeCurrency,
                           ReloadProgress* progress = nullptr);
// Every portfolio with the value of its properties and assets today (loans not deducted).
QList<HomeRow> PortfolioTotals(clsADOAccess& db, clsExchangeRates& rates, int homeCurrency,
                               ReloadProgress* progress = nullptr);

// Open tasks (status neither 5 nor 6) with a due date up to the first moment of the day two weeks after
// `today`, earliest first: "  <Description> - Due: <short date>".
QList<HomeRow> ForthcomingTasks(clsADOAccess& db, const QDate& today, ReloadProgress* progress = nullptr);
// Ticked: Status 6 and Completed 100; unticked: the values read with the list. The data layer's status (0 when
// written).
int SetTaskCompleted(clsADOAccess& db, int taskId, bool ticked, int oldStatus, int oldCompleted);

// The settings the statistics roundup reads.
struct StatisticSettings {
    double inflation = 0;
    double annuityRate = 0;
    double growthForUnspecified = 0;
    double desiredIncome = 0;
    int currentAge = 0;
};

// The statistics roundup: six figures of the active holdings and the retirement line ("STAT:RETIREMENTAGE").
// A ratio without a divisor is left empty; the yields divide the active holdings' income by their value.
QList<HomeRow> StatisticRows(clsADOAccess& db, clsExchangeRates& rates, int homeCurrency,
                             const StatisticSettings& settings, const QDate& today);
// The retirement line for n years (0 none, -4 not possible) and the owner's age now (below 1: unknown).
HomeRow RetirementRow(int years, int currentAge, const QDate& today);

// Net worth (active properties with their income less costs, plus assets, less loans, inflation ignored)
// this year and the next ten, labelled "'26" ... "'36", each rounded to a whole amount (halves to even).
// Values stay Doubles: no year is dropped for its size.
struct NetWorthForecast {
    QStringList labels;
    QList<double> values;
};
NetWorthForecast NetWorth(clsADOAccess& db, clsExchangeRates& rates, int homeCurrency, const QDate& today);

} // namespace qm::home
