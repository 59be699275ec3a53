// The one clock of the program: "today" and "now" everywhere come from here, so tests can set them.
#pragma once
#include <QDate>
#include <QDateTime>

namespace qm {

class Clock {
public:
    static QDateTime now();
    static QDate today();
    // Fixes the clock at `when` (tests); an invalid value returns to the system clock.
    static void setNow(const QDateTime& when);
    static void reset();
    static bool isFixed();
};

} // namespace qm
