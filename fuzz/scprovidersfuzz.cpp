/*
 * Writes the input to bin/scproviders.xml below a temporary directory and runs a
 * SourceCodeControlSystem over it, from reading and loading the providers to announcing their
 * settings and asking for a working copy. RecordingOpener stands in for the dynamic loader: its
 * handles are addresses of its own members and its symbols are functions defined here. The
 * directory and macro table sit in one Stage shared by the inputs, while the system and its opener
 * are made anew each time.
 */
#include "fuzz/scprovidersfuzz.h"

#include "project/propertyclass.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrolnullprovider.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/macros/macrotable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A provider that answers nothing and counts the bytes of its settings.
class StandInProvider final : public NullSourceControlProvider
{
public:
    void setProperty(const char *key, const char *value) override { settings += qstrlen(key) + qstrlen(value); }

    std::size_t settings = 0;
};

SourceCodeControlSystemInterface *allocateStandIn()
{
    return new StandInProvider;
}

// The cast is unchecked, so a provider that is not null must have come from allocateStandIn.
// Deleting null, which is what allocateNothing hands out, does nothing.
void releaseStandIn(SourceCodeControlSystemInterface *provider)
{
    delete static_cast<StandInProvider *>(provider);
}

SourceCodeControlSystemInterface *allocateNothing()
{
    return nullptr;
}

// Opens nothing: a library whose name has an even length "opens" and
// offers the stand-in; one whose name ends in "null.so" allocates nothing;
// the rest do not open.
class RecordingOpener final : public ProviderLibraryOpener
{
public:
    LibraryHandle open(const QString &path) override
    {
        opened.append(path);
        if (path.endsWith(QLatin1String("null.so")))
            return &nullLibrary;
        // "a.so" (4 characters) opens, "ab.so" (5) does not.
        return path.size() % 2 == 0 ? &standInLibrary : nullptr;
    }
    void *symbol(LibraryHandle library, const char *name) override
    {
        // Both libraries offer the same release function; only the allocate function depends on
        // the handle.
        if (qstrcmp(name, SOURCE_CONTROL_RELEASE_FUNCTION) == 0)
            return reinterpret_cast<void *>(&releaseStandIn);
        if (qstrcmp(name, SOURCE_CONTROL_ALLOCATE_FUNCTION) != 0)
            return nullptr;
        return library == &nullLibrary ? reinterpret_cast<void *>(&allocateNothing)
                                       : reinterpret_cast<void *>(&allocateStandIn);
    }
    void close(LibraryHandle library) override { closed += library ? 1 : 0; }

    QStringList opened;
    int closed = 0;

private:
    // Only the addresses of these two serve, as distinct handles that are not null; their values
    // are not read.
    int standInLibrary = 0;
    int nullLibrary = 0;
};

struct Stage
{
    Stage()
    {
        // QFile creates no directories, so "bin" has to exist before the first input is written.
        QDir().mkpath(directory.filePath(QStringLiteral("bin")));
        macros.setSystemMacro(QStringLiteral("StudioDir"), directory.path());
    }

    QTemporaryDir directory;
    MacroTable macros;
};

Stage &stage()
{
    static Stage *const kept = new Stage; // lives for the process
    return *kept;
}

} // namespace

int fuzzScProviders(const std::uint8_t *data, std::size_t size)
{
    Stage &s = stage();
    {
        // The block closes the file, and so flushes it, before readProviders runs.
        QFile file(s.directory.filePath(QStringLiteral("bin/scproviders.xml")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    SourceCodeControlSystem system(s.directory.path(), &s.macros);
    // The opener goes in before loadProviders, so that library paths from the input reach the fake
    // one.
    system.setLibraryOpener(std::make_unique<RecordingOpener>());
    system.readProviders();
    system.loadProviders();
    for (const auto &provider : system.providers()) {
        system.findProvider(provider->name);
        for (const EnvironmentPropertyValue *value : provider->properties)
            system.settingChanged(value->propertyClass()->name());
    }
    SourceControlConnectionInfo info;
    system.findWorkingCopyProvider(s.directory.path(), info);
    return 0;
}
