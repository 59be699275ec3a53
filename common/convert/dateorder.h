// The order in which the locale writes a numeric date, shared by every reader of typed dates.
#pragma once
#include <QLocale>
#include <QString>

// The order of day, month and year in the locale's short date: "dmy", "mdy" or "ymd".
QString regionalDateOrder(const QLocale& loc);
