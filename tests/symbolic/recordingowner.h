/*
 * Each load call writes its event first, then either keeps a new document in a unique_ptr member
 * and returns a raw pointer to it, or returns null with a message. The matching release call
 * writes its event and destroys the document if the pointer is the one held. A test sets the
 * public fields before it drives the debugger, then compares `events`, so the order of the appends
 * is part of what is tested.
 */
#pragma once

// An owner of the debugger for the tests: it serves source lines from texts
// the test gives, loads the CPU register file and the memory map from
// fixtures (an empty path: none, with an error message), decides which
// description elements apply by their "property"/"value" attributes, and
// records every call that matters in `events`.

#include "debugger/symbolic/studiowindowdebuggerhelperfunctions.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "project/memorymap.h"
#include "settings/macros/macrotable.h"
#include "support/path.h"
#include "support/xmldocument.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

class RecordingOwner : public StudioWindowDebuggerHelperFunctions
{
public:
    bool disassemblyShowLabels() override { return showLabels; }
    bool disassemblyShowSource() override { return showSource; }
    void reportError(const QString &text) override { events.append(QLatin1String("error ") + text); }

    QString sourceLineText(const Path &file, int line) override
    {
        const QStringList lines = sources.value(file.fileName());
        return line >= 1 && line <= lines.size() ? lines.at(line - 1) : QString();
    }

    XMLDocument *loadCPURegisters(QString &error) override
    {
        events.append(QStringLiteral("load cpu"));
        if (cpuRegisterFile.isEmpty()) {
            error = cpuRegisterError;
            return nullptr;
        }
        // Loaded into a local first, so a failed load leaves the document already in `cpuDocument`
        // alone.
        auto document = std::make_unique<XMLDocument>();
        if (!document->loadFile(cpuRegisterFile)) {
            error = QLatin1String("Failed to load ") + cpuRegisterFile;
            return nullptr;
        }
        cpuDocument = std::move(document);
        return cpuDocument.get();
    }
    void releaseCPURegisters(XMLDocument *document) override
    {
        // The probe has to run before the reset below, since it asks the debugger about its groups
        // while their document still exists.
        events.append(QLatin1String("release cpu") + groupsFreedText(false));
        if (document == cpuDocument.get())
            cpuDocument.reset();
    }

    bool elementApplies(const XMLElement *element) override
    {
        // No "property" means the element applies; a "property" without "value" means it does not.
        const char *property = element->attribute("property");
        if (!property)
            return true;
        const char *value = element->attribute("value");
        return value && properties.value(QString::fromUtf8(property)) == QString::fromUtf8(value);
    }

    MemoryMap *loadRegisterDescription(QString &error) override
    {
        events.append(QStringLiteral("load map"));
        // The factory wins over `memoryMapFile`, and if it returns null, `error` stays as the
        // caller passed it.
        if (makeMemoryMap) {
            memoryMap = makeMemoryMap(macros);
            return memoryMap.get();
        }
        if (memoryMapFile.isEmpty()) {
            error = memoryMapError;
            return nullptr;
        }
        auto map = std::make_unique<MemoryMap>(macros);
        if (!map->load(memoryMapFile, QString(), false)) {
            error = QLatin1String("Failed to load ") + memoryMapFile;
            return nullptr;
        }
        memoryMap = std::move(map);
        return memoryMap.get();
    }
    void releaseRegisterDescription(MemoryMap *document) override
    {
        events.append(QLatin1String("release map") + groupsFreedText(true));
        if (document == memoryMap.get())
            memoryMap.reset();
    }

    // " (groups freed)" when the debugger no longer holds the registers of
    // the group the test named, at the moment their document comes back.
    QString groupsFreedText(bool peripheral) const
    {
        if (!debugger)
            return QString();
        quint64 start = 0;
        // A null answer counts as freed, so the probe name must be a group the debugger finds
        // while the document is loaded. `start` is only there for the call.
        const bool freed = peripheral ? !debugger->registersOfPeripheralGroup(probePeripheralGroup, start)
                                      : !debugger->registersOfGroup(probeGroup);
        return freed ? QStringLiteral(" (groups freed)") : QStringLiteral(" (groups alive)");
    }

    bool showLabels = false;
    bool showSource = false;
    QHash<QString, QStringList> sources;
    QHash<QString, QString> properties;

    QString cpuRegisterFile;
    QString cpuRegisterError;
    QString memoryMapFile;
    QString memoryMapError;
    std::function<std::unique_ptr<MemoryMap>(MacroTable &)> makeMemoryMap;

    // Not owned. While null, release events carry no suffix.
    SymbolicDebuggerInterface *debugger = nullptr;
    QString probeGroup;
    QString probePeripheralGroup;

    QStringList events;
    // Declared before `memoryMap`, so it is destroyed after the map built with it.
    MacroTable macros;
    std::unique_ptr<XMLDocument> cpuDocument;
    std::unique_ptr<MemoryMap> memoryMap;
};
