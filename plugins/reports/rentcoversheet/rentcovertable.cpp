// The figures of the rent cover worksheet (see rentcovertable.h).
#include "rentcovertable.h"

#include "convert/conversions.h"
#include "reportcontrol.h"

#include <QLocale>

#include <cmath>

namespace qm::reports::rentcover {

namespace {
// A rate that shows as ".0%" or below gives no loan: dividing by it would give nothing, an absurd amount
// or a negative one.
bool showsAboveZero(double rate)
{
    return std::lround(rate * 1000) > 0;
}
} // namespace

QString RateText(double rate)
{
    double shown = std::round(rate * 1000) / 10;
    if (shown == 0)
        shown = 0; // no "-.0%"
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(shown, 'f', 1);
    const QString zero = locale.toString(0) + locale.decimalPoint();
    if (text.startsWith(zero))
        text.remove(0, locale.toString(0).size());
    else if (text.startsWith(locale.negativeSign() + zero))
        text.remove(locale.negativeSign().size(), locale.toString(0).size());
    return text + QLatin1Char('%');
}

std::array<RentCoverColumn, kColumns> RentCoverTable(const QString& rentText, int paymentsPerYear, const QString& rateText)
{
    const double annualRent = StrToDbl(rentText) * paymentsPerYear;
    double rate = StrToDbl(rateText) / 100 - 0.075;
    std::array<RentCoverColumn, kColumns> columns;
    for (RentCoverColumn& column : columns) {
        column.rate = rate;
        column.rateText = RateText(rate);
        if (showsAboveZero(rate)) {
            column.cover125 = FormatReportMoney(nullptr, annualRent / (rate * 1.25), 0, 0);
            column.cover130 = FormatReportMoney(nullptr, annualRent / (rate * 1.3), 0, 0);
        } else {
            column.cover125 = column.cover130 = QString::fromLatin1(kNoFigure);
        }
        rate += 0.025;
    }
    return columns;
}

} // namespace qm::reports::rentcover
