// Chart value axes in a currency: the axis labels show the currency's symbol, group separators and the
// chosen number of decimals (the net-worth, transaction, loan-comparison, value-forecast and retirement
// charts pass 0 decimals and the home currency).
#pragma once

#include <QString>

class clsExchangeRates;
class QChart;

// The number-format pattern of a currency: the sample amount 1220 formatted by ExRate with
// PrepForFormatString, every "1" made "0" and every "2" removed. For "£" and 2 decimals: "\£0,0.00".
QString ChartCurrencyPattern(const clsExchangeRates& ExRate, int NumDecimals, int CurrencyID);

// The same pattern as a label format of Qt's value axes ("£%.2f"), used with the chart's numbers localised
// so that the regional group and decimal separators appear.
QString ChartCurrencyLabelFormat(const clsExchangeRates& ExRate, int NumDecimals, int CurrencyID);

// Gives every value axis on the vertical side of Chart the currency's label format and localises the
// chart's numbers with the regional settings. Throws qm::QmError 5 for a currency id that is not loaded.
void SetChartCurrencyFormat(const clsExchangeRates& ExRate, QChart* Chart, int NumDecimals, int CurrencyID);
