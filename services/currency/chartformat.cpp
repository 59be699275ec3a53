// Currency label formats of chart value axes (see chartformat.h).
#include "chartformat.h"

#include "clsexchangerates.h"

#include <QLocale>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>

namespace {

// A pattern piece with its backslash escapes removed, safe inside a printf-style label format.
QString literalPart(const QString& piece)
{
    // Escapes are removed before the percent test, so an escaped percent sign is doubled as well
    // and prints as one. A lone backslash at the very end has nothing to escape and is kept.
    QString out;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        QChar c = piece.at(i);
        if (c == QLatin1Char('\\') && i + 1 < piece.size())
            c = piece.at(++i);
        if (c == QLatin1Char('%'))
            out += QLatin1Char('%');
        out += c;
    }
    return out;
}

} // namespace

QString ChartCurrencyPattern(const clsExchangeRates& ExRate, int NumDecimals, int CurrencyID)
{
    // With "£" and 2 decimals, "\£1,220.00" becomes "\£0,220.00" and then "\£0,0.00".
    QString pattern = ExRate.FormatInCurrency(1220, CurrencyID, NumDecimals, true);
    pattern.replace(QLatin1Char('1'), QLatin1Char('0'));
    pattern.remove(QLatin1Char('2'));
    return pattern;
}

QString ChartCurrencyLabelFormat(const clsExchangeRates& ExRate, int NumDecimals, int CurrencyID)
{
    const QString pattern = ChartCurrencyPattern(ExRate, NumDecimals, CurrencyID);
    // Everything from the first to the last "0" is the number and gives way to one printf field.
    // In "\£0,0.00" these are positions 2 and 7, leaving "\£" before and nothing after, hence
    // "£%.2f".
    const qsizetype first = pattern.indexOf(QLatin1Char('0'));
    const qsizetype last = pattern.lastIndexOf(QLatin1Char('0'));
    if (first < 0)
        return QStringLiteral("%.%1f").arg(std::max(0, NumDecimals));
    return literalPart(pattern.left(first)) + QStringLiteral("%.%1f").arg(std::max(0, NumDecimals))
        + literalPart(pattern.mid(last + 1));
}

void SetChartCurrencyFormat(const clsExchangeRates& ExRate, QChart* Chart, int NumDecimals, int CurrencyID)
{
    if (!Chart)
        return;
    // Worked out before the chart is touched, so an error for an unknown currency leaves the chart
    // as it was.
    const QString format = ChartCurrencyLabelFormat(ExRate, NumDecimals, CurrencyID);
    Chart->setLocale(QLocale());
    Chart->setLocalizeNumbers(true);
    // Axes of other kinds, such as category axes, are passed over.
    for (QAbstractAxis* axis : Chart->axes(Qt::Vertical)) {
        if (auto* valueAxis = qobject_cast<QValueAxis*>(axis))
            valueAxis->setLabelFormat(format);
    }
}
