// Telephone numbers in the international form the text-message service expects ("+447700900123").
#pragma once
#include <QString>

// An empty number stays empty. Otherwise drops a leading "0", puts "+" and the country code in front when the
// number does not start with "+", then removes blanks and "-". An empty CountryCode becomes the setting
// gDefaultPhoneCountryCode, or "44" when that is empty too (the caller's variable too). Several numbers joined
// by ";" count as one: only the first gets the prefix.
QString FormatInternationalNumber(QString& Number, QString& CountryCode);
