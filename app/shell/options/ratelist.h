// The currency and rate list of the options dialog: every currency of the currency object with its rate
// against the US dollar, the home currency in bold, correcting a rate by hand and choosing another home
// currency. A rate goes to lutISOCurrency and the currency object at once; the home currency becomes the
// program-wide setting at once. Headless: the options dialog shows rows() and the editor state.
#pragma once
#include <QList>
#include <QString>
#include <functional>

class clsADOAccess;
class QWidget;

namespace qm::options {

// One currency as the currency object holds it.
struct RateCurrency {
    int id = 0;
    QString name;
    QString symbol;
    double rate = 1;
};

// What the list needs of the program: the currency object's table and its rate setter, the home currency
// setting, the provider of the downloaded rates and the error report.
struct RateSource {
    std::function<QList<RateCurrency>()> currencies;
    std::function<int(int id, double rate)> setDollarRate;   // 0 when taken
    std::function<int()> homeCurrency;
    std::function<void(int id)> setHomeCurrency;
    std::function<QString()> providerName;
    std::function<void(const QString& text)> reportError;
};

struct RateRow {
    QString key;       // "R" and the currency id
    int id = 0;
    QString name, symbol, rateText;
    bool bold = false; // the home currency
};

inline constexpr int kUSDollarId = 68;

class RateList {
public:
    RateList(clsADOAccess* db, RateSource source, QWidget* owner);

    void LoadRateList();
    const QList<RateRow>& rows() const { return m_rows; }
    QString providerText() const { return m_provider; }

    int selectedRow() const { return m_selected; }
    // A click on a row: the editor shows the row's rate (the US dollar's "1", not editable).
    void selectRow(int row);
    QString rateText() const { return m_rateText; }
    void setRateText(const QString& text) { m_rateText = text; }
    bool rateEditable() const { return m_editable; }
    QString currencyLabel() const { return m_label; }

    // "Update rate" with the typed text; true when the rate was stored.
    bool ChangeRate();
    // "Set as home".
    void SetAsBase();

private:
    clsADOAccess* m_db;
    RateSource m_source;
    QWidget* m_owner;
    QList<RateRow> m_rows;
    QString m_provider = QStringLiteral("<no downloaded rates>");
    int m_selected = -1;
    QString m_rateText;
    bool m_editable = true;
    QString m_label = QStringLiteral("<select a currency>");
};

inline const QString kInvalidRateTitle = QStringLiteral("Invalid Input");
inline const QString kInvalidRateMessage = QStringLiteral("The exchange rate you entered is not valid.");
inline const QString kChangeRateError = QStringLiteral("A problem occurred in changerate function in form frmOptions");
inline const QString kSelectItemTitle = QStringLiteral("Select an item");
inline const QString kSelectItemMessage =
    QStringLiteral("You need to click on the item you want to specify as your home currency first.");
inline const QString kRateNotesTitle = QStringLiteral("Important notes about exchange rates");
inline const QString kRateNotesMessage = QStringLiteral(
    "Downloaded exchange rates are intended to be indicative 'mid price' closing rates. They are intended for rough "
    "valuation purposes and for your guidance only. These rates do not necessarily reflect the rates which you will "
    "actually obtain. For more information, visit the Quillmoor web site.");

} // namespace qm::options
