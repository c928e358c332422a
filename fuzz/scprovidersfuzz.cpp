#include "fuzz/scprovidersfuzz.h"

#include "project/propertyclass.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/macros/macrotable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A provider that answers everything and keeps nothing.
class StandInProvider final : public SourceCodeControlSystemInterface
{
public:
    void initialise(SourceCodeControlSystemProviderInterfaceHelpers *) override {}
    bool isWorkingCopy(const char *, SourceControlConnectionInfo &) override { return false; }
    void setProperty(const char *key, const char *value) override { settings += qstrlen(key) + qstrlen(value); }
    bool checkLogin(const SourceControlLogin &) override { return false; }
    bool connect(const SourceControlLogin &, const SourceControlConnectionInfo &) override { return false; }
    void disconnect() override {}
    bool supportsLocking() override { return false; }
    void refresh() override {}
    bool getStatus(const char *, SourceControlFileStatus *status) override
    {
        if (status)
            *status = SourceControlFileStatus{};
        return false;
    }
    bool add(const char *) override { return false; }
    bool fileSaved(const char *) override { return false; }
    bool update(const char *) override { return false; }
    bool exportFile(const char *, const char *, const char *) override { return false; }
    bool revert(const char *) override { return false; }
    bool lock(const char *, const char *) override { return false; }
    bool unlock(const char *) override { return false; }
    bool resolved(const char *) override { return false; }
    bool commit(const char *, const char *) override { return false; }
    void merged(const char *, const char *) override {}
    bool remove(const char *) override { return false; }
    const char *explorerRoot() override { return ""; }
    bool refreshDirectory(const char *) override { return false; }
    bool listDirectory(const char *, int, int &count) override
    {
        count = 0;
        return false;
    }
    const char *nextEntry() override { return ""; }
    bool makeDirectory(const char *, const char *) override { return false; }
    const char *lastCommand() override { return ""; }
    const char *lastOutput() override { return ""; }
    bool beginMultiple() override { return true; }
    bool endMultiple() override { return true; }
    void extraCommands(SourceControlTextList &) override {}
    bool runExtraCommand(const char *) override { return false; }
    const char *branches(SourceControlTextList &) override { return ""; }
    bool createBranch(const char *) override { return false; }
    bool deleteBranch(const char *) override { return false; }
    bool switchBranch(const char *) override { return false; }

    std::size_t settings = 0;
};

SourceCodeControlSystemInterface *allocateStandIn()
{
    return new StandInProvider;
}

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
        return path.size() % 2 == 0 ? &standInLibrary : nullptr;
    }
    void *symbol(LibraryHandle library, const char *name) override
    {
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
    int standInLibrary = 0;
    int nullLibrary = 0;
};

struct Stage
{
    Stage()
    {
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
        QFile file(s.directory.filePath(QStringLiteral("bin/scproviders.xml")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    SourceCodeControlSystem system(s.directory.path(), &s.macros);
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
