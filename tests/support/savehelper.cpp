// savehelper <file> <step> <size>: saves stoppedsave::contents('n', size)
// as the file's new contents the way the binary editor saves (FileBinaryEdit,
// one backup) and stops itself (SIGSTOP) at the named step, for a test that
// kills the save there or acts while it lives (tests/stoppedsave.h). Exits
// 0 once the save succeeded.
//
// The steps are found at the system calls that begin them, which this
// program takes over from the C library for the calls the project's code
// makes: write and fsync of the temporary file, and the renames of the
// temporary file and of the old file kept aside. Each passes the call on
// to the kernel.

#include "support/filebinaryedit.h"
#include "tests/stoppedsave.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const char *stopStep = "";

bool stopsAt(const char *step)
{
    return std::strcmp(stopStep, step) == 0;
}

void stopHere(const char *step)
{
    if (stopsAt(step)) {
        stopStep = ""; // once
        ::raise(SIGSTOP);
    }
}

bool isTemporaryDescriptor(int descriptor)
{
    char link[64];
    char name[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = ::readlink(link, name, sizeof name - 1);
    if (length <= 0)
        return false;
    name[length] = '\0';
    return std::strstr(name, ".saving-") != nullptr;
}

} // namespace

extern "C" {

ssize_t write(int descriptor, const void *bytes, size_t count)
{
    if (stopsAt("writing") && count > 1 && isTemporaryDescriptor(descriptor)) {
        const size_t half = count / 2;
        const long written = ::syscall(SYS_write, descriptor, bytes, half);
        if (written <= 0)
            return written;
        stopHere("writing");
        return written; // a short write: the caller writes the rest
    }
    return ::syscall(SYS_write, descriptor, bytes, count);
}

int fsync(int descriptor)
{
    if (stopsAt("syncing") && isTemporaryDescriptor(descriptor))
        stopHere("syncing");
    return int(::syscall(SYS_fsync, descriptor));
}

int rename(const char *from, const char *to) noexcept
{
    if (std::strstr(from, ".saving-"))
        stopHere("renaming");
    else if (std::strstr(from, ".keeping-"))
        stopHere("keeping");
    return int(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

} // extern "C"

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("usage: savehelper <file> <step> <size>\n", stderr);
        return 2;
    }
    FileBinaryEdit file{Path(QString::fromLocal8Bit(argv[1]))};
    file.setBackupCount(1);
    file.setData(stoppedsave::contents('n', std::atoll(argv[3])));
    stopStep = argv[2];
    return file.save() ? 0 : 1;
}
