#pragma once

// Descriptors 0, 1 and 2 open before a program opens anything: a program
// started with one of them closed (`prog >&-`) would otherwise get it back
// for the first file it opens, and whatever it prints to that stream would
// land in the file (a progress line in the middle of a solution file). A
// closed one gets /dev/null, so that its output goes nowhere and reading it
// gives end of file. Called first thing in main by every program of the
// installation; header-only, since some of them link no library of ours.
// False when /dev/null could not be opened in a gap: the program should end
// at once (it cannot even say why, its error stream may be the gap).

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

inline bool openStandardDescriptors()
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free descriptor is this one: those below it are open.
        const int opened = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        if (opened != descriptor) {
            if (opened >= 0)
                ::close(opened);
            return false;
        }
    }
    return true;
}
