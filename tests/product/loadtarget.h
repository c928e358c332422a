#pragma once

// The product window's load operations under test: a target that records
// what the window asks of it (in `calls`, file names by their last
// component), a memory that records erase, lock and unlock, debuggers that
// record their starts and, optionally, write programs themselves, and a
// window over them with the plain load-file factory and a project load-file
// list over an in-memory solution.

#include "debugger/symbolic/programdownloadinterface.h"
#include "mainwindow/product/importprojecthelperfunctions.h"
#include "mainwindow/product/lumorawindow.h"
#include "support/path.h"
#include "target/loadfilefactory.h"
#include "target/projectloadfilelist.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/lumoraenvironmentsettings.h"
#include "tests/standard/standardtree.h"
#include "tests/product/stublumoradebugger.h"
#include "tests/target/recordinghost.h"
#include "tests/target/stubtarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QSet>

#include <functional>

namespace loadtest {

inline QString baseName(const char *path)
{
    return QFileInfo(QString::fromLocal8Bit(path)).fileName();
}

// The bytes i + seed of a SectionFile's section.
inline QByteArray seededBytes(uint32_t size, int seed)
{
    QByteArray bytes;
    for (uint32_t i = 0; i < size; ++i)
        bytes.append(char(uint8_t(i + uint32_t(seed))));
    return bytes;
}

// A load file made in the test from "address+size" parts separated by ','
// (bytes i + seed), with the enabled flag of its list entry.
class SectionFile : public StandardLoadFile
{
public:
    explicit SectionFile(const QString &parts, int seed = 1)
    {
        for (const QString &part : parts.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const uint64_t address = part.section(QLatin1Char('+'), 0, 0).toULongLong(nullptr, 0);
            const uint32_t size = part.section(QLatin1Char('+'), 1, 1).toUInt(nullptr, 0);
            auto bytes = std::make_unique<uint8_t[]>(size);
            for (uint32_t i = 0; i < size; ++i)
                bytes[i] = uint8_t(i + uint32_t(seed));
            sectionList().add(std::make_unique<UploadLoadFileSection>("s", address, size, std::move(bytes)));
        }
        setSectionsRead(true);
    }
    bool hasAddresses() const override { return true; }
    void setLoadAddress(uint64_t) override {}

protected:
    bool readSections() override { return true; }
};

// Records erase, lock and unlock of ranges; `erasedAlready` answers
// needsErase false (the memory erases on its own when programmed).
class RecordingMemory : public FakeMemory
{
public:
    RecordingMemory() : FakeMemory(0, 4, 0x10000) {}

    QStringList *log = nullptr;
    bool erasedAlready = false;

    bool needsErase() const override { return !erasedAlready; }
    // Called before each read (the upload tests cancel from it).
    std::function<void()> onRead;
    bool readBlock(uint64_t address, uint32_t length, unsigned char *buffer) override
    {
        if (onRead)
            onRead();
        return FakeMemory::readBlock(address, length, buffer);
    }
    void eraseRange(uint64_t address, uint32_t length, uint64_t *erasedAddress, uint32_t *erasedLength) override
    {
        note(QStringLiteral("eraseRange 0x%1").arg(address, 0, 16));
        *erasedAddress = address;
        *erasedLength = length;
    }
    void lockRange(uint64_t address, uint32_t) override { note(QStringLiteral("lock 0x%1").arg(address, 0, 16)); }
    void unlockRange(uint64_t address, uint32_t) override
    {
        note(QStringLiteral("unlock 0x%1").arg(address, 0, 16));
    }

private:
    void note(const QString &text)
    {
        if (log)
            *log << text;
    }
};

class LoadTarget : public StubTarget
{
public:
    explicit LoadTarget(TargetInterfaceHelperFunctions *host, uint32_t capabilities = 0x2F)
        : StubTarget(host, 0, 4, 16, "Board", capabilities)
    {
        memory_.log = &calls;
    }

    QStringList calls;
    RecordingMemory memory_;
    bool noMemory = false;
    bool eraseFirst = false;
    bool keepOnRestart = true;
    QStringList regions{QString()};
    QStringList memories{QString()};
    QSet<QString> mismatching; // files whose verification fails

    TargetMemoryInterface *memory() override { return noMemory ? nullptr : &memory_; }
    TargetMemoryInterface *flashMemory() override { return memory(); }
    QStringList memoryNames() override { return memories; }
    QStringList downloadRegionNames() override { return regions; }
    bool eraseAllBeforeDownload() override { return eraseFirst; }
    bool keepLoadFilesOnRestart() override { return keepOnRestart; }
    void eraseAll() override { calls << QStringLiteral("eraseAll"); }
    void eraseLoadFile(LoadFileInterface *, const char *name, bool restart, bool) override
    {
        calls << QStringLiteral("erase %1 %2").arg(baseName(name)).arg(restart);
    }
    void downloadLoadFile(LoadFileInterface *, const char *name, bool restart, bool) override
    {
        calls << QStringLiteral("download %1 %2").arg(baseName(name)).arg(restart);
    }
    bool verifyLoadFile(LoadFileInterface *, const char *name, bool, bool finalPass) override
    {
        calls << QStringLiteral("verify %1 %2").arg(baseName(name)).arg(finalPass);
        return !mismatching.contains(baseName(name));
    }
    void checkLoadFileFits(LoadFileInterface *) override {}
    void programmingFinished() override { calls << QStringLiteral("finished"); }
    void finishAccess(bool success) override { calls << QStringLiteral("finishAccess %1").arg(success); }
    void releaseLoadFile(LoadFileInterface *) override { calls << QStringLiteral("release"); }
    void selectMemory(const QString &name) override { calls << QStringLiteral("select ") + name; }
    void reset(bool first, bool second) override { calls << QStringLiteral("reset %1 %2").arg(first).arg(second); }
    void stop() override { calls << QStringLiteral("stop"); }
    bool executeLoadBeginScript() override
    {
        calls << QStringLiteral("load begin");
        return true;
    }
    bool executeLoadEndScript() override
    {
        calls << QStringLiteral("load end");
        return true;
    }

    QStringList callsMatching(const QString &prefix) const { return calls.filter(QRegularExpression(u'^' + prefix)); }
};

// A debugger of a debug project: its starts in `log`.
class LoadDebugger : public StubLumoraDebugger
{
public:
    void start(const QString &location, bool) override { log << QStringLiteral("start ") + location; }
};

// A debugger that writes programs into its target itself.
class DownloadingDebugger : public LoadDebugger, public ProgramDownloadInterface
{
public:
    bool downloadProgram(const Path &file, QString &) override
    {
        log << QStringLiteral("downloadProgram ") + file.fileName();
        return true;
    }
};

// The plain formats; counts the files given back.
class CountingFactory : public LoadFileFactory
{
public:
    int closed = 0;
    void close(std::unique_ptr<LoadFileInterface> file) override
    {
        ++closed;
        LoadFileFactory::close(std::move(file));
    }
};

class LoadWindow : public LumoraWindow
{
public:
    explicit LoadWindow(MacroTable *macros, StandardProjectSystem *system)
        : LumoraWindow(macros, QStringLiteral("templates.xml")), list(this, &factory, system)
    {
        setLoadFileFactory(&factory);
        setLoadFileList(&list);
        setProjectSystem(system);
    }
    ~LoadWindow() override
    {
        clearDebugProjects();
        setProjectSystem(nullptr);
    }

    SymbolicDebuggerInterface *createDebugger(ProjectElement *, const QString &, TargetInterface *) override
    {
        if (downloadingDebuggers)
            return new DownloadingDebugger;
        return new LoadDebugger;
    }
    void destroyDebugger(ProjectElement *, SymbolicDebuggerInterface *debugger) override { delete debugger; }
    std::unique_ptr<ImportProjectHelperFunctions> createImportHelper() override { return nullptr; }
    bool loadAddress(std::uint64_t &) override
    {
        ++loadQuestions;
        return false;
    }

    void connectTarget(TargetInterface *target) { setTargetInterface(target); }
    DebugProject *addProject(ProjectElement *project, const QString &configuration)
    {
        return appendDebugProject(project, configuration);
    }

    CountingFactory factory;
    ProjectLoadFileList list;
    bool downloadingDebuggers = false;
    int loadQuestions = 0;
};

// The product's environment settings in a temporary directory.
struct LumoraSettings
{
    QTemporaryDir directory;
    std::unique_ptr<LumoraEnvironmentSettings> settings = std::make_unique<LumoraEnvironmentSettings>(
        false, directory.filePath(QStringLiteral("shared")), directory.filePath(QStringLiteral("version")),
        QStringList{QStringLiteral("UTF-8")});

    // False when there is no such setting.
    bool set(const QString &key, const QString &value)
    {
        EnvironmentPropertyValue *setting = settings->setting(key);
        if (setting)
            setting->setPropertyValue(value);
        return setting;
    }
};

// Settings, macros, an in-memory solution with the project "App" in a
// temporary directory, the window and a connected target.
struct LoadFixture
{
    LumoraSettings settings;
    StandardTree tree;
    ProjectElement *project = nullptr;
    std::unique_ptr<LoadWindow> window;
    RecordingHost host{&tree.macros};
    LoadTarget target{&host};

    LoadFixture()
    {
        tree.solution->setResolvedPath(settings.directory.filePath(QStringLiteral("s.kwp")));
        project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        QDir(settings.directory.path()).mkpath(QStringLiteral("App"));
        window = std::make_unique<LoadWindow>(&tree.macros, &tree.system);
        window->connectTarget(&target);
    }
    ~LoadFixture() { window->connectTarget(nullptr); }

    QString path(const QString &name) const { return settings.directory.filePath(name); }
    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return file.fileName();
    }
    void set(const QString &key, const QString &value) { tree.set(project, key, value); }
};

} // namespace loadtest
