#include "support/dynamiclibrary.h"

#include "support/installation.h"

#include <QFile>

#include <fcntl.h>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// Changes into a directory for its lifetime and back again, by descriptor so
// that a renamed former directory is still found.
class DirectorySwitch
{
public:
    explicit DirectorySwitch(const QString &directory)
    {
        if (directory.isEmpty())
            return;
        previous = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (previous >= 0 && ::chdir(QFile::encodeName(directory).constData()) != 0) {
            ::close(previous);
            previous = -1;
        }
    }
    ~DirectorySwitch()
    {
        if (previous >= 0) {
            if (::fchdir(previous) != 0) {
                // Nothing sensible remains to be done: the old directory is gone.
            }
            ::close(previous);
        }
    }
    DirectorySwitch(const DirectorySwitch &) = delete;
    DirectorySwitch &operator=(const DirectorySwitch &) = delete;

private:
    int previous = -1;
};

QString &lastError()
{
    static QString text;
    return text;
}

void noteError()
{
    const char *error = dlerror();
    lastError() = error ? QString::fromLocal8Bit(error) : QString();
}

} // namespace

LibraryHandle openLibrary(const QString &path)
{
    const Path install = installDirectory();
    const DirectorySwitch inBin(install.isEmpty() ? QString() : install.toString() + QLatin1String("/bin"));
    LibraryHandle library = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY);
    if (!library)
        noteError();
    return library;
}

void *librarySymbol(LibraryHandle library, const char *name)
{
    if (!library)
        return nullptr;
    void *symbol = dlsym(library, name);
    if (!symbol)
        noteError();
    return symbol;
}

int closeLibrary(LibraryHandle library)
{
    if (!library)
        return -1;
    const int result = dlclose(library);
    if (result != 0)
        noteError();
    return result;
}

QString libraryError()
{
    return lastError();
}
