// Money texts: an amount with a currency symbol and the regional separators, as every page, list, report
// and document shows it. The currency object (clsExchangeRates::FormatInCurrency) picks the symbol; these
// routines do the formatting so that code without a currency object (printing, lists) formats the same way.
#pragma once

#include <QString>

// "-" when negative (decided on the exact amount), then `symbol`, then the magnitude with the regional
// thousands separator and `numDecimals` decimals (halves rounded away from zero): "£1,234.50",
// "-£1,234.50", "£1,235" with 0 decimals, "-5.00" with an empty symbol. With `prepForFormatString` every
// character of the symbol gets a backslash before it, for use inside a number-format pattern.
QString FormatMoneyWithSymbol(double amount, const QString& symbol, int numDecimals = 2,
                              bool prepForFormatString = false);

// The magnitude of `amount` with the regional separators and `numDecimals` decimals, no sign, no symbol.
QString FormatMoneyNumber(double amount, int numDecimals = 2);

// The amount in the regional currency format whole: regional symbol, its place and negative form.
QString FormatRegionalCurrency(double amount, int numDecimals = 2);

// `data` from its first digit (0-9) to its end; "0" when it holds no digit.
QString StripNonNumber(const QString& data);
