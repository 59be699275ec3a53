// Telephone numbers in the international form the text-message service expects ("+447700900123").
#pragma once
#include <QString>

// Drops a leading "0", puts "+" and the country code in front when the number does not start with "+", then
// removes blanks and "-". An empty CountryCode becomes "44" (the caller's variable too).
QString FormatInternationalNumber(QString& Number, QString& CountryCode);
