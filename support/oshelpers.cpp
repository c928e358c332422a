#include "support/oshelpers.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <sys/utsname.h>
#include <termios.h>
#include <unistd.h>

void sleepMilliseconds(quint32 milliseconds)
{
    timespec rest{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // nanosleep, unlike usleep, accepts any length and can be resumed after a signal.
    while (nanosleep(&rest, &rest) == -1 && errno == EINTR) {
    }
}

quint32 currentMilliseconds()
{
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<quint32>(static_cast<quint64>(now.tv_sec) * 1000u + static_cast<quint64>(now.tv_usec) / 1000u);
}

qint64 steadyMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int readRawCharacter()
{
    termios kept{};
    const bool isTerminal = tcgetattr(STDIN_FILENO, &kept) == 0;
    if (isTerminal) {
        termios raw = kept;
        raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    const int c = std::getchar();
    if (isTerminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &kept);
    return c;
}

bool terminalSize(int *columns, int *rows)
{
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == -1)
        return false;
    if (columns)
        *columns = size.ws_col;
    if (rows)
        *rows = size.ws_row;
    return true;
}

bool isSuperUser()
{
    return getuid() == 0;
}

void setHomeFromPasswordEntry()
{
    const passwd *entry = getpwuid(getuid());
    if (entry && entry->pw_dir && *entry->pw_dir)
        setenv("HOME", entry->pw_dir, 1);
}

void setEnvironmentVariable(const char *name, const char *value)
{
    setenv(name, value, 1);
}

const char *architectureName()
{
    return "x64";
}

namespace {
int (*appearanceSource)() = nullptr;
}

int systemAppearance()
{
    return appearanceSource ? appearanceSource() : 0;
}

void setSystemAppearanceSource(int (*source)())
{
    appearanceSource = source;
}

bool interruptProcess(pid_t processId)
{
    // kill() reads 0 as the caller's own process group and -1 as every
    // process it may signal: an id that is not a process is refused.
    if (processId <= 0)
        return false;
    return ::kill(processId, SIGINT) == 0;
}

bool isApplicationBundle(const QString &path)
{
    return path.size() >= 5 && path.endsWith(QLatin1String(".app")) && QFileInfo(path).isDir();
}

namespace {

// Reads a decimal number at pos; false when there is no digit there.
bool readNumber(const QByteArray &text, qsizetype &pos, int &value)
{
    const qsizetype start = pos;
    long long n = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        n = std::min<long long>(n * 10 + (text[pos] - '0'), 1000000);
        ++pos;
    }
    value = static_cast<int>(n);
    return pos > start;
}

} // namespace

bool parseSystemRelease(const QByteArray &release, SystemVersionNumbers &numbers)
{
    SystemVersionNumbers parsed;
    qsizetype pos = 0;
    if (!readNumber(release, pos, parsed.major))
        return false;
    int *rest[] = {&parsed.minor, &parsed.patch};
    for (int *part : rest) {
        if (pos + 1 >= release.size() || release[pos] != '.')
            break;
        ++pos;
        if (!readNumber(release, pos, *part))
            break;
    }
    numbers = parsed;
    return true;
}

bool systemVersionNumbers(SystemVersionNumbers &numbers)
{
    utsname name{};
    if (uname(&name) != 0)
        return false;
    return parseSystemRelease(QByteArray(name.release), numbers);
}

quint32 systemVersion()
{
    static const quint32 packed = [] {
        SystemVersionNumbers numbers;
        if (!systemVersionNumbers(numbers))
            return quint32(0);
        const auto field = [](int value, int limit) { return static_cast<quint32>(std::clamp(value, 0, limit)); };
        return field(numbers.major, 0xFFFF) << 16 | field(numbers.minor, 0xFF) << 8 | field(numbers.patch, 0xFF);
    }();
    return packed;
}
