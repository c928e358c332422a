#include "support/dynamiclibrary.h"

#include "support/installation.h"
#include "support/libraryneeds.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <dlfcn.h>
#include <vector>

namespace {

// Deep enough for any real chain of companions; a loop of needs ends here.
constexpr int maximumDepth = 16;

// The installation's libraries that a library needs, loaded by absolute
// path (their own needs first) and held while the library itself loads;
// the library then holds them itself.
class CompanionLoads
{
public:
    explicit CompanionLoads(const QString &bin) : m_bin(bin) {}
    ~CompanionLoads()
    {
        for (auto library = m_loaded.rbegin(); library != m_loaded.rend(); ++library)
            dlclose(*library);
    }
    CompanionLoads(const CompanionLoads &) = delete;
    CompanionLoads &operator=(const CompanionLoads &) = delete;

    void loadNeedsOf(const QString &file, int depth = 0)
    {
        if (m_bin.isEmpty() || depth > maximumDepth)
            return;
        for (const QByteArray &name : libraryNeeds(file)) {
            if (name.contains('/'))
                continue;
            const QString companion = m_bin + QLatin1Char('/') + QFile::decodeName(name);
            if (m_seen.contains(companion) || !QFileInfo(companion).isFile())
                continue;
            m_seen.insert(companion);
            loadNeedsOf(companion, depth + 1);
            if (LibraryHandle library = dlopen(QFile::encodeName(companion).constData(), RTLD_LAZY))
                m_loaded.push_back(library);
        }
    }

private:
    QString m_bin;
    QSet<QString> m_seen;
    std::vector<LibraryHandle> m_loaded;
};

// The installation's bin folder; empty without an installation.
QString installationBin()
{
    const Path install = installDirectory();
    return install.isEmpty() ? QString() : install.toString() + QLatin1String("/bin");
}

// A relative path with a '/' names a file of bin; a bare name is the
// linker's to search, an absolute path stays.
QString libraryFile(const QString &path, const QString &bin)
{
    if (bin.isEmpty() || path.startsWith(QLatin1Char('/')) || !path.contains(QLatin1Char('/')))
        return path;
    return bin + QLatin1Char('/') + path;
}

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
    const QString bin = installationBin();
    const QString file = libraryFile(path, bin);
    CompanionLoads companions(bin);
    if (file.contains(QLatin1Char('/')))
        companions.loadNeedsOf(file);
    // A companion that failed to load leaves its error; the library's own
    // answer is the one that counts.
    dlerror();
    LibraryHandle library = dlopen(QFile::encodeName(file).constData(), RTLD_LAZY);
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
