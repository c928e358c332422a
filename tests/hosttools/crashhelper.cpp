// Installs the crash handler and crashes as asked:
//   crashhelper <dump folder> <reporter or "-"> <pass-through 0|1> <null|abort>
// Exits with status 3 when the crash did not end it.

#include "debugger/host/tools/crashhandler.h"

#include <QString>

#include <cstdlib>
#include <cstring>

// A genuine memory fault. The sanitizer build checks for a null pointer
// before the write and would end the program with its own report, not with
// the signal the crash handler is there for: this function goes unchecked.
__attribute__((no_sanitize("undefined"))) void writeToNowhere()
{
    volatile int *nowhere = nullptr;
    *nowhere = 1;
}

int main(int argc, char **argv)
{
    if (argc != 5)
        return 2;
    const QString reporter = std::strcmp(argv[2], "-") == 0 ? QString() : QString::fromLocal8Bit(argv[2]);
    static CrashHandler handler(QString::fromLocal8Bit(argv[1]), reporter, std::strcmp(argv[3], "1") == 0);
    if (std::strcmp(argv[4], "abort") == 0)
        std::abort();
    writeToNowhere();
    return 3;
}
