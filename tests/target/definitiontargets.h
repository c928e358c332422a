#pragma once

// Two target kinds for the tests of the stored target list and the Targets
// window: "Probe" (three connection choices, the reset bit and the erase
// bits) and "Simulator" (no connection choice). Each target has three
// properties besides the base's: "Speed" with the default "4000", the
// read-only "Serial" (default "none") and "Script" (empty by default).
// A kind can be told to refuse its properties; the targets are
// disconnected until the test connects them.

#include "recordinghost.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/macros/macrotable.h"
#include "target/targetinterface.h"
#include "target/targetinterfacefactories.h"
#include "target/targetinterfacefactory.h"
#include "target/targetinterfacepropertyvalue.h"

#include <QDomElement>

#include <memory>

class DefinitionTarget : public TargetInterface
{
public:
    DefinitionTarget(const char *kind, uint32_t capabilities, bool choices, TargetInterfaceHelperFunctions *host)
        : TargetInterface(capabilities, kind, host),
          offersChoices(choices),
          speedProperty(property("Speed", "4000")),
          serialProperty(property("Serial", "none")),
          scriptProperty(property("Script", "")),
          speed(this, &speedProperty),
          serial(this, &serialProperty),
          script(this, &scriptProperty)
    {
        serialProperty.setReadOnly(true);
        serial.setReadOnly(true);
        for (TargetInterfacePropertyValue *value : {&speed, &serial, &script})
            value->setRefreshTargetsWindow(true);
    }

    bool offersChoices;
    bool connected = false;
    bool refuse = false;
    // Lists none of the three properties.
    bool bare = false;
    int present = 0;
    QStringList events;

    PropertyClass speedProperty;
    PropertyClass serialProperty;
    PropertyClass scriptProperty;
    TargetInterfacePropertyValue speed;
    TargetInterfacePropertyValue serial;
    TargetInterfacePropertyValue script;

    bool loadProperties(const QDomElement &element) override
    {
        return !refuse && TargetInterface::loadProperties(element);
    }
    void propertyValues(PropertyValueList &list) override
    {
        TargetInterface::propertyValues(list);
        if (bare)
            return;
        list.append(&speed);
        list.append(&serial);
        list.append(&script);
    }
    bool hasConnectionProperty() override { return offersChoices; }
    const char *defaultConnection() override { return offersChoices ? "USB" : nullptr; }
    QStringList connectionChoices() override
    {
        return offersChoices ? QStringList{QStringLiteral("USB"), QStringLiteral("TCP"), QStringLiteral("Serial")}
                             : QStringList();
    }
    int presenceState() override { return present; }
    // A kind with the erase bits has a flash memory to program.
    QStringList memoryNames() override
    {
        return capabilities() & 0x100 ? QStringList{QStringLiteral("Flash")} : TargetInterface::memoryNames();
    }
    void connect(const QString &, bool) override { connected = true; }
    using TargetInterface::connect;
    void disconnect(bool) override { connected = false; }
    bool isConnected() override { return connected; }
    bool isStopped() override { return true; }
    TargetMemoryInterface *flashMemory() override { return nullptr; }
    TargetMemoryInterface *memory() override { return nullptr; }
    void reset(bool first, bool second) override { events << QStringLiteral("reset %1 %2").arg(first).arg(second); }
    void go() override {}
    void runControl1() override {}
    void runControl2() override {}
    void stop() override {}
    void runControl3(bool) override {}
    bool eraseAllBeforeDownload() override { return false; }

private:
    static PropertyClass property(const char *name, const char *defaultText)
    {
        return PropertyClass(QLatin1String(name), PropertyClass::String, QStringList(), QStringLiteral("Target"),
                             QStringLiteral("Target"), QLatin1String(name), QString(), QLatin1String(defaultText),
                             0, 0);
    }
};

class DefinitionFactory : public TargetInterfaceFactory
{
public:
    DefinitionFactory(TargetInterfaceHelperFunctions *host, const char *kind, const char *alias,
                      uint32_t capabilities, bool choices)
        : TargetInterfaceFactory(host), m_kind(kind), m_capabilities(capabilities), m_choices(choices)
    {
        addEntry(kind, alias);
    }

    // Every target made, in order (owned by whoever took it).
    QList<DefinitionTarget *> made;
    bool refuse = false;
    bool bare = false;

    std::unique_ptr<TargetInterface> create() override
    {
        auto target = std::make_unique<DefinitionTarget>(m_kind, m_capabilities, m_choices, helperFunctions());
        target->refuse = refuse;
        target->bare = bare;
        made.append(target.get());
        return target;
    }

private:
    const char *m_kind;
    uint32_t m_capabilities;
    bool m_choices;
};

// The two kinds registered in one set of factories.
struct DefinitionKinds
{
    MacroTable macros;
    RecordingHost host{&macros};
    // Reset (0x10), erase range (0x100) and erase all (0x800).
    DefinitionFactory probe{&host, "Probe", "probe-alias", 0x10 | 0x100 | 0x800, true};
    DefinitionFactory simulator{&host, "Simulator", "sim", 0, false};
    TargetInterfaceFactories factories;

    DefinitionKinds()
    {
        factories.add(&probe);
        factories.add(&simulator);
    }
};
