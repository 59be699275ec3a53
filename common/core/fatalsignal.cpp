// The fatal-signal log line (see fatalsignal.h). The handler may call only async-signal-safe functions: the
// line and the path are byte arrays made at start-up, the time is turned into a date with arithmetic alone.
#include "fatalsignal.h"


#include <QDateTime>
#include <QFile>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace qm {

namespace {

constexpr int kPathMax = 4096;
char g_path[kPathMax];
std::atomic<bool> g_ready{false};
long g_utcOffset = 0; // seconds east of UTC when the handler was installed

// Appends the decimal form of `v`, at least `width` digits.
char* putNumber(char* out, long v, int width)
{
    char digits[24];
    int n = 0;
    if (v < 0)
        v = 0;
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0 && n < 20);
    while (n < width && n < 20)
        digits[n++] = '0';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

char* putText(char* out, const char* text)
{
    const size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    return out + n;
}

const char* signalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "a fatal signal";
    }
}

void onFatalSignal(int sig)
{
    if (g_ready.exchange(false)) {
        char line[256];
        char* p = line;
        timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        long long t = static_cast<long long>(now.tv_sec) + g_utcOffset;
        long long days = t / 86400;
        long secs = long(t % 86400);
        // Civil date from days since 1970-01-01 (Howard Hinnant's algorithm).
        days += 719468;
        const long long era = days / 146097;
        const long doe = long(days - era * 146097);
        const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const long mp = (5 * doy + 2) / 153;
        const long day = doy - (153 * mp + 2) / 5 + 1;
        const long month = mp < 10 ? mp + 3 : mp - 9;
        const long year = long(yoe + era * 400) + (month <= 2 ? 1 : 0);
        p = putNumber(p, year, 4);
        *p++ = '-';
        p = putNumber(p, month, 2);
        *p++ = '-';
        p = putNumber(p, day, 2);
        *p++ = ' ';
        p = putNumber(p, secs / 3600, 2);
        *p++ = ':';
        p = putNumber(p, secs / 60 % 60, 2);
        *p++ = ':';
        p = putNumber(p, secs % 60, 2);
        p = putText(p, "\tError\tThe program ended on ");
        p = putText(p, signalName(sig));
        p = putText(p, " (signal ");
        p = putNumber(p, sig, 1);
        p = putText(p, ").\t0\t\t\t0\r\n");
        const int fd = ::open(g_path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const ssize_t ignored = ::write(fd, line, size_t(p - line));
            (void)ignored;
            ::close(fd);
        }
    }
    // The handler was installed to run once: the signal again ends the process the usual way.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

} // namespace

void InstallFatalSignalLog(const QString& logFolder)
{
    g_ready = false;
    const QByteArray path = QFile::encodeName(logFolder + QStringLiteral("/errorlog.txt"));
    if (path.size() >= kPathMax)
        return;
    std::memcpy(g_path, path.constData(), size_t(path.size()) + 1);
    g_utcOffset = QDateTime::currentDateTime().offsetFromUtc();
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        sigaction(sig, &action, nullptr);
    g_ready = true;
}

} // namespace qm
