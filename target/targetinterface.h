#pragma once

#include "support/cachedfile.h"
#include "support/memoryrange.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ESContext;
class ESObject;
class ESValue;
class StandardProjectSystem;
class LoadFileInterface;
class ProjectElement;
class ProjectSystem;
class PropertyClass;
class PropertyValueList;
class QDomElement;
class TargetInterfaceHelperFunctions;
class TargetInterfacePropertyValue;
class TargetMemoryInterface;
class ConnectionPropertyClass;

// The abstract base of every kind of target connection; one object stands
// for one entry of the Targets window. It carries the connection's name and
// capability set, the properties "Device Type" (read-only, shown while
// connected) and "Connection" (the host connection, for kinds that offer
// one), the project whose settings it reads, and the depth of the target
// access in progress with the ranges erased during it. The host side of
// every long operation is reached through the helper functions given at
// construction; memory through the memory interfaces each kind hands out.
//
// Every long operation runs between beginTargetAccess and endTargetAccess;
// an access that begins inside another reuses it. The outermost access
// empties the range lists and runs the access hooks and the load begin and
// end scripts at its edges.
class TargetInterface
{
public:
    // The helper functions are not owned and must outlive the interface.
    TargetInterface(uint32_t capabilities, const char *name, TargetInterfaceHelperFunctions *helperFunctions);
    TargetInterface(const TargetInterface &) = delete;
    TargetInterface &operator=(const TargetInterface &) = delete;
    // Does not disconnect.
    virtual ~TargetInterface();

    // ---- properties and connection

    virtual void setProjectSystem(ProjectSystem *projectSystem);
    // Writes every editable value that differs from its default as an
    // attribute (HTML-escaped) named after its key.
    virtual void saveProperties(QDomElement &element);
    // Takes the attributes named after the keys of propertyValues
    // (HTML-unescaped); values without one keep their text. Answers true.
    virtual bool loadProperties(const QDomElement &element);
    virtual bool hasConnectionProperty();
    // The default connection text, or null.
    virtual const char *defaultConnection();
    virtual QStringList connectionChoices();
    virtual void setConnection(const QString &connection);
    // The Connection text; for a kind with a connection property and two or
    // more choices, the first choice unless the text is one of them.
    virtual QString connection();
    virtual void connect(const QString &connection, bool option) = 0;
    virtual void connect(const QString &connection);
    virtual void disconnect(bool option) = 0;
    virtual bool isConnected() = 0;
    virtual int presenceState();
    virtual bool isStopped() = 0;
    // Marks the debug session and runs the debug begin script.
    virtual bool beginDebug();
    // Runs the debug end script, then clears the mark.
    virtual bool endDebug();
    virtual int reservedQuery1();
    virtual bool connectionLost();

    // ---- memories

    // The memory that holds programs, and the one for general access.
    virtual TargetMemoryInterface *flashMemory() = 0;
    virtual TargetMemoryInterface *memory() = 0;
    virtual TargetMemoryInterface *eepromMemory();
    virtual QStringList memoryChoices();
    // One empty name by default.
    virtual QStringList memoryNames();
    virtual void selectMemory(const QString &name);
    virtual TargetMemoryInterface *selectedMemory();
    virtual void programmingFinished();
    virtual int reservedQuery2();

    // ---- cycle counter, capabilities, run control

    virtual bool cycleCounterRunning();
    virtual void setCycleCounter(bool run, bool reset);
    virtual uint64_t cycleCount();
    virtual bool processorMatches(const QString &processorName);
    virtual uint32_t capabilities();
    // Adds (on) or removes the mask's bits.
    virtual void setCapability(uint32_t mask, bool on);
    virtual void reset(bool first, bool second) = 0;
    virtual void go() = 0;
    virtual void runControl1() = 0;
    // Runs the attach script.
    virtual bool attach();
    virtual void runControl2() = 0;
    virtual void stop() = 0;
    virtual void runControl3(bool option) = 0;
    // Called when the outermost access begins and ends.
    virtual void beginAccessHook();
    virtual void endAccessHook();
    // Throws "Blank check not possible on this target interface".
    virtual bool blankCheck();
    virtual void loadFileHook(LoadFileInterface *loadFile);
    virtual bool eraseAllBeforeDownload() = 0;
    virtual bool isActive();

    // ---- target operations (targetoperations.cpp)
    //
    // Each is one target access with one build-log group, progress and a
    // final status line. A cancellation ends it with HException and the
    // operation's cancel text ("Erase cancelled", ...); any other failure
    // is reported with its failure text and passes on unchanged. The group
    // is closed before the access ends, on every way out.

    // The flash and EEPROM memories; eraseAll first records the whole 32-bit
    // space as erased, so that later erases in the same access skip it.
    virtual void eraseAll();
    virtual void lockAll();
    virtual void unlockAll();
    // One memory entirely; the name is shown in the progress line.
    virtual void eraseWholeMemory(TargetMemoryInterface *memory, const QString &memoryName);
    virtual void lockWholeMemory(TargetMemoryInterface *memory, const QString &memoryName);
    virtual void unlockWholeMemory(TargetMemoryInterface *memory, const QString &memoryName);
    // Erases [address, address + length - 1], skipping what `erased` holds
    // and adding what the memory reports it erased.
    virtual void eraseRange(TargetMemoryInterface *memory, MemoryRangeList &erased, uint64_t address,
                            uint32_t length);
    virtual void lockRange(TargetMemoryInterface *memory, uint64_t address, uint32_t length);
    virtual void unlockRange(TargetMemoryInterface *memory, uint64_t address, uint32_t length);
    // The load-file operations work on the flash memory and skip a file that
    // is not loadable without any report; only the last component of the
    // file name is shown.
    virtual void eraseLoadFile(LoadFileInterface *file, const char *fileName, bool preferCopy, bool differential);
    virtual void downloadLoadFile(LoadFileInterface *file, const char *fileName, bool preferCopy,
                                  bool differential);
    // False (after "Verify failed") when target memory differs.
    virtual bool verifyLoadFile(LoadFileInterface *file, const char *fileName, bool preferCopy, bool differential);
    // Adds the target's bytes of each section to the destination's sections.
    virtual void uploadLoadFile(LoadFileInterface *file, const char *fileName, LoadFileInterface *destination);
    // Throws when a section lies outside the flash memory's description.
    virtual void checkLoadFileFits(LoadFileInterface *file);

    // ---- target event scripts (targeteventscripts.cpp)
    //
    // Each runs the project's script for its event behind the target script
    // and answers whether it succeeded; an empty script answers true and
    // runs nothing.

    virtual bool executeResetScript(bool forDownload);
    virtual bool hasDebugInterfaceResetScript();
    virtual bool executeDebugInterfaceResetScript();
    virtual bool executeAttachScript();
    virtual bool executeRunScript();
    virtual bool executeStopScript();
    virtual bool executeDebugBeginScript();
    virtual bool executeDebugEndScript();
    virtual bool executeConnectScript();
    virtual bool executeDisconnectScript();
    virtual bool executeLoadBeginScript();
    virtual bool executeLoadEndScript();
    // The names of the extra entries of the Targets window's menu, from the
    // extras script (nothing while disconnected).
    virtual QStringList extras();
    // Runs the script of the extra entry of that name, as the last extras
    // answered them.
    virtual void executeExtra(const QString &name);

    // The project's target script file ("Target Script", else "Reset
    // Script" files), absolute, or empty.
    QString projectTargetScriptFile();
    // The target script's text; `fileName` receives the file it came from.
    // Throws "Cannot open " and the path.
    QString loadTargetScript(QString &fileName, bool quiet);
    // Run or evaluate the script behind the target script text in a group of
    // its own (none when quiet). The group is closed also when the script
    // throws.
    bool runScript(const QString &title, const QString &script, bool quiet, const QString &scriptName);
    QStringList evaluateScript(const QString &title, const QString &script, bool quiet, const QString &scriptName);
    const QStringList &extraEntries() const { return m_extraEntries; }

    // ---- the "TargetInterface" script object (targetscriptobject.cpp)

    // Publishes the forty methods on the prototype object.
    void defineScriptMethods(ESContext *context, ESObject *unused, ESObject *prototype);
    // Carries out the method of the function object; the result goes into
    // arguments[0]. Methods that reach memory throw "no target memory" on a
    // target without one.
    void callScriptMethod(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                          ESValue *arguments);

    // ---- values, project and reports

    // Device Type while connected, then Connection for a kind that offers one.
    virtual void propertyValues(PropertyValueList &list);
    virtual void allPropertyValues(PropertyValueList &list);
    virtual int64_t reservedQuery3();
    virtual QString addressText(uint64_t address);
    virtual void setProject(ProjectElement *project, const QString &configuration);
    virtual void reservedHook();
    // Whether the section is not to be loaded: its name, or the name of the
    // flash memory segment that holds it, is listed in the project's
    // "target_loader_no_load_sections" (unexpanded, in loadConfiguration).
    virtual bool isSectionExcluded(const QString &sectionName, uint64_t address, uint32_t length);
    virtual bool keepLoadFilesOnRestart();
    virtual bool isBusy();
    // The configuration in which isSectionExcluded reads its property
    // (empty: the bound configuration).
    virtual QString loadConfiguration();
    virtual bool projectPropertyEquals(const QString &key, bool expand, const QString &configuration,
                                       const QString &value);
    virtual int reservedQuery4();
    virtual int reservedQuery5();
    [[noreturn]] virtual void throwError(const QString &text);
    [[noreturn]] virtual void throwError(const std::string &text);
    [[noreturn]] virtual void throwError(const char *text);
    virtual QString stopStatusText();
    virtual void targetErrorHook(ProjectElement *project, const QString &text);
    // Whether the kind notices a connection lost from outside (the window
    // then polls connectionLost); false.
    virtual bool canDetectDisconnection();
    // A debug project of the connection reported an error; nothing.
    virtual void debugProjectFailed(ProjectElement *project, const QString &message);
    // The memory regions a download may choose from; one empty name.
    virtual QStringList downloadRegionNames();
    // The end of a download or verification, successful or not; nothing.
    virtual void finishAccess(bool success);
    // A load file the interface was given is no longer used; nothing.
    virtual void releaseLoadFile(LoadFileInterface *file);

    // ---- access bracket

    void beginTargetAccess(uint64_t context = 0);
    void endTargetAccess();
    int accessDepth() const { return m_accessDepth; }
    uint64_t accessContext() const { return m_accessContext; }
    MemoryRangeList &erasedRanges() { return m_erasedRanges; }
    MemoryRangeList &changedRanges() { return m_changedRanges; }

    // ---- project binding and values
    //
    // The look-ups answer the empty text when nothing is bound or found;
    // they never throw.

    ProjectSystem *projectSystem() const { return m_projectSystem; }
    ProjectElement *project() const { return m_project; }
    const QString &configuration() const { return m_configuration; }
    // The value of the definition for the bound project, in the given
    // configuration (empty: the bound one); `expand` expands its macros.
    QString projectPropertyValue(const PropertyClass *definition, bool expand, const QString &configuration);
    // The same by key: a registered definition, else a property-value group
    // of the project, else the attribute of the project's "Common"
    // configuration.
    QString projectProperty(const QString &key, bool expand, const QString &configuration);
    // The text expanded with the bound project's build macros, the global
    // and the system macros.
    QString expandProjectMacros(const QString &text);
    // The memory segments of the bound project and configuration, asked of
    // the project system once and kept until clearProjectMemoryRanges.
    const MemoryRangeList &projectMemoryRanges();
    void clearProjectMemoryRanges();
    QString debugProjectName();

    // ---- small operations

    QString name() const { return m_name; }
    bool isDebugging() const { return m_debugging; }
    // Disconnects and connects again to the current connection, when connected.
    void reconnect();
    void setDeviceType(const QString &deviceType);
    TargetInterfacePropertyValue *deviceTypeValue() const { return m_deviceTypeValue.get(); }
    TargetInterfacePropertyValue *connectionValue() const { return m_connectionValue.get(); }
    const PropertyClass *deviceTypeProperty() const;
    const ConnectionPropertyClass *connectionProperty() const { return m_connectionProperty.get(); }
    TargetInterfaceHelperFunctions *helperFunctions() const { return m_helperFunctions; }
    // The kept contents of the target script file.
    CachedFileText &targetScriptCache() { return m_targetScriptCache; }

    void defineScriptMethod(ESContext *context, ESObject *object, const char *name, const char *qualifiedName,
                            int argumentCount, int flags, int id, const char *helpText);
    QString expandMacros(const QString &text);
    QString expandSystemMacros(const QString &text);
    QString expandMacrosWith(const QString &text, const QString &definitions);

private:
    struct MemoryRangeCacheEntry
    {
        ProjectElement *project;
        QString configuration;
        MemoryRangeList ranges;
    };

    QString m_name;
    uint32_t m_capabilities;
    // Definitions before their values: the values go first.
    std::unique_ptr<PropertyClass> m_deviceTypeProperty;
    std::unique_ptr<TargetInterfacePropertyValue> m_deviceTypeValue;
    std::unique_ptr<ConnectionPropertyClass> m_connectionProperty;
    std::unique_ptr<TargetInterfacePropertyValue> m_connectionValue;
    TargetInterfaceHelperFunctions *m_helperFunctions;
    uint64_t m_accessContext = 0;
    int m_accessDepth = 0;
    MemoryRangeList m_erasedRanges;
    MemoryRangeList m_changedRanges;
    bool m_debugging = false;
    ProjectSystem *m_projectSystem = nullptr;
    ProjectElement *m_project = nullptr;
    QString m_configuration;
    CachedFileText m_targetScriptCache;
    // Most recent first.
    std::vector<std::unique_ptr<MemoryRangeCacheEntry>> m_memoryRangeCache;
    // Entry names at even positions, each followed by its script.
    QStringList m_extraEntries;
};

// Registers the sixteen target project properties with the project system,
// private where the project keeps them per element.
void registerTargetProjectProperties(StandardProjectSystem *system);
