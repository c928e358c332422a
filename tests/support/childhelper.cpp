// A small program the support tests run as a child process or copy into a
// temporary installation tree. The first argument selects what it does.
#include "support/atomicfile.h"
#include "support/installation.h"
#include "support/oshelpers.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

void writeAll(int descriptor, const char *text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(descriptor, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= size_t(written);
    }
}

void pause(int milliseconds)
{
    usleep(useconds_t(milliseconds) * 1000);
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "args") { // each further argument on a line of its own
        for (int i = 2; i < argc; ++i) {
            writeAll(1, argv[i]);
            writeAll(1, "\n");
        }
        return 0;
    }
    if (mode == "print") { // raw bytes: argument 2 to stdout, argument 3 to stderr
        if (argc > 2)
            writeAll(1, argv[2]);
        if (argc > 3)
            writeAll(2, argv[3]);
        return 0;
    }
    if (mode == "pieces") { // each further argument written separately, 50 ms apart
        for (int i = 2; i < argc; ++i) {
            writeAll(1, argv[i]);
            pause(50);
        }
        return 0;
    }
    if (mode == "lines") { // N numbered lines, written in large blocks
        const int count = argc > 2 ? std::atoi(argv[2]) : 0;
        std::string block;
        for (int i = 1; i <= count; ++i) {
            block += "line " + std::to_string(i) + "\n";
            if (block.size() > 60000 || i == count) {
                writeAll(1, block.c_str());
                block.clear();
            }
        }
        return 0;
    }
    if (mode == "background") { // leaves a grandchild holding standard output
        if (fork() == 0) {
            pause(argc > 2 ? std::atoi(argv[2]) : 5000);
            _exit(0);
        }
        writeAll(1, "parent done\n");
        return 0;
    }
    if (mode == "exit")
        return argc > 2 ? std::atoi(argv[2]) : 0;
    if (mode == "signal") {
        std::raise(argc > 2 ? std::atoi(argv[2]) : SIGTERM);
        return 0;
    }
    if (mode == "sleep") {
        pause(argc > 2 ? std::atoi(argv[2]) : 1000);
        return 0;
    }
    if (mode == "ignore-hup") { // announces itself once SIGHUP is ignored
        std::signal(SIGHUP, SIG_IGN);
        writeAll(1, "ready\n");
        pause(argc > 2 ? std::atoi(argv[2]) : 30000);
        return 0;
    }
    if (mode == "cwd") {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer)) {
            writeAll(1, buffer);
            writeAll(1, "\n");
        }
        return 0;
    }
    if (mode == "cat") { // standard input to standard output
        char buffer[4096];
        ssize_t count;
        while ((count = ::read(0, buffer, sizeof buffer)) > 0) {
            if (::write(1, buffer, size_t(count)) != count)
                return 1;
        }
        return 0;
    }
    if (mode == "install") { // where the program finds itself and its installation
        setInstallDirectory(executablePath(), argc > 2 ? std::atoi(argv[2]) : 1);
        const std::string lines = executablePath().toStdString() + "\n" + executableDirectory().toString().toStdString()
            + "\n" + installDirectory().toString().toStdString() + "\n";
        writeAll(1, lines.c_str());
        return 0;
    }
    if (mode == "raw") { // three characters from standard input, as numbers
        for (int i = 0; i < 3; ++i) {
            const std::string line = std::to_string(readRawCharacter()) + "\n";
            writeAll(1, line.c_str());
        }
        return 0;
    }
    if ((mode == "replace" || mode == "replace-unsynced") && argc > 3) { // argument 3 as the new contents of file 2
        AtomicFile::setSyncToDiskByDefault(mode == "replace");
        return writeFileAtomically(QString::fromLocal8Bit(argv[2]), QByteArrayView(argv[3])) ? 0 : 1;
    }
    writeAll(2, "childhelper: unknown mode\n");
    return 2;
}
