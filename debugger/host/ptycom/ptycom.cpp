// ptycom: joins the terminal it runs in to a pseudo-terminal. The host
// debugger starts it inside an external terminal program with the path of
// the slave side of a pseudo-terminal whose master the debugger holds: what
// is typed goes to the pseudo-terminal, what comes from it is shown.
//
// The terminal's own line editing and echo are switched off while it runs
// (when its input is a terminal at all): the debugged program's terminal
// does both. The pseudo-terminal joined is made raw too: it only carries
// bytes, and an echo there would send the program's output back to it as
// input. It ends when either side closes, with status 0, or with
// status 2 when the slave cannot be opened.

#include "support/standarddescriptors.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct RawInput
{
    bool active = false;
    termios saved{};

    void enable()
    {
        if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0)
            return;
        termios raw = saved;
        cfmakeraw(&raw);
        // Output stays as it was: the line ends of the program's terminal.
        raw.c_oflag = saved.c_oflag;
        active = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
    }
    ~RawInput()
    {
        if (active)
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    }
};

bool writeAll(int fd, const char *bytes, ssize_t count)
{
    while (count > 0) {
        const ssize_t wrote = write(fd, bytes, size_t(count));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        bytes += wrote;
        count -= wrote;
    }
    return true;
}

// Copies one read's worth; false at the end of either side.
bool carry(int from, int to)
{
    char buffer[4096];
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return true;
    return got > 0 && writeAll(to, buffer, got);
}

} // namespace

int main(int argc, char **argv)
{
    // A closed side would be taken by the pseudo-terminal, which would then
    // be joined to itself.
    if (!openStandardDescriptors())
        return 2;
    if (argc != 2) {
        std::fprintf(stderr, "usage: ptycom <pseudo-terminal slave>\n");
        return 2;
    }
    const int slave = open(argv[1], O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        std::perror(argv[1]);
        return 2;
    }
    termios plain{};
    if (tcgetattr(slave, &plain) == 0) {
        cfmakeraw(&plain);
        tcsetattr(slave, TCSANOW, &plain);
    }
    RawInput raw;
    raw.enable();
    pollfd sides[2] = {{STDIN_FILENO, POLLIN, 0}, {slave, POLLIN, 0}};
    for (;;) {
        if (poll(sides, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (sides[0].revents && !carry(STDIN_FILENO, slave))
            break;
        if (sides[1].revents && !carry(slave, STDOUT_FILENO))
            break;
    }
    close(slave);
    return 0;
}
