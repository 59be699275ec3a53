// The settable program clock.
#include "clock.h"

namespace qm {

namespace {
// Keeps one process-wide override for the time: while it is valid it answers every query, and
// while invalid, as at the start, the system clock does.
QDateTime& fixedNow()
{
    static QDateTime value;
    return value;
}
} // namespace

QDateTime Clock::now()
{
    return fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

void Clock::setNow(const QDateTime& when)
{
    fixedNow() = when;
}

void Clock::reset()
{
    fixedNow() = QDateTime();
}

bool Clock::isFixed()
{
    return fixedNow().isValid();
}

} // namespace qm
