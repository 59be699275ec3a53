// Money texts of the calculator pages (see calculatormoney.h).
#include "calculatormoney.h"

#include "chartformat.h"
#include "charts/qmchart.h"
#include "clsexchangerates.h"
#include "errorlog.h"
#include "convert/moneyformat.h"
#include "settings/appstate.h"
#include "settings/settings.h"

#include <QLocale>

namespace qm::analysis {

QString HomeMoney(double amount, int decimals)
{
    if (auto* rates = qobject_cast<clsExchangeRates*>(gExRate)) {
        try {
            return rates->FormatInCurrency(amount, gDefaultHomeCurrency, decimals);
        } catch (const qm::QmError&) {
            // An unknown home currency: the regional format below.
        }
    }
    return FormatRegionalCurrency(amount, decimals);
}

QString PlainNumber(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

void HomeCurrencyAxis(qm::QmChart* chart)
{
    if (auto* rates = qobject_cast<clsExchangeRates*>(gExRate)) {
        try {
            SetChartCurrencyFormat(*rates, chart->chart(), 0, gDefaultHomeCurrency);
        } catch (const qm::QmError&) {
            // The axis keeps plain numbers when the home currency is not loaded.
        }
    }
}

} // namespace qm::analysis
