#pragma once

#include "target/gdbserverclientlink.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class GdbServerProcess;
class ProjectElement;
class ProjectSystem;
class PropertyClass;
class PropertyValueList;
class TargetInterface;
class TargetInterfaceHelperFunctions;
class TargetInterfacePropertyValue;

// One breakpoint of a GDB server target: the "Z"/"z" packet's type (0
// software, 1 hardware; others pass through), address and kind, and how
// many users asked for it.
class GdbServerBreakpoint
{
public:
    GdbServerBreakpoint(int type, uint64_t address, uint64_t length)
        : m_type(type), m_address(address), m_length(length)
    {
    }

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    uint64_t address() const { return m_address; }
    uint64_t length() const { return m_length; }
    int useCount() const { return m_useCount; }
    // Adds to the use count; the new count.
    int addUse(int delta) { return m_useCount += delta; }

    // "Z" (insert) or "z" (remove), type, address and length.
    QByteArray packet(bool insert) const;

private:
    int m_type;
    uint64_t m_address;
    uint64_t m_length;
    int m_useCount = 1;
};

// The part of a target interface that reaches the target through a GDB
// server: the fourteen GDB server properties of the target, the server
// program it may start, the protocol link, and on top of them reset by
// monitor command, run control, memory access that becomes flash
// programming inside a programming phase, flash erase, and a reference-
// counted breakpoint set with a hardware/software policy. The slot keeps the
// server-specific defaults in step when the user changes the server type.
class GdbServerTargetInterfaceImpl : public QObject, public GdbServerClientLinkHelper
{
    Q_OBJECT

public:
    // Neither is owned.
    GdbServerTargetInterfaceImpl(TargetInterface *target, TargetInterfaceHelperFunctions *output);
    // Deletes the breakpoints and the property values; the owner disconnects
    // first.
    ~GdbServerTargetInterfaceImpl() override;

    // Appends the fourteen property values in their order.
    void propertyValues(PropertyValueList &list);
    void setProjectSystem(ProjectSystem *system);
    // The property value of a key of the fourteen, or null.
    TargetInterfacePropertyValue *propertyValue(const QString &key) const;

    // Starts the server when set up to, then connects the link; throws
    // HException with a text for the user.
    void connect(int bigEndian, int defaultBits);
    void disconnect();
    bool isConnected() const { return m_link != nullptr; }
    bool linkLost() const { return m_link && !m_link->isAlive(); }
    GdbServerClientLink *link() const { return m_link.get(); }
    GdbServerProcess *serverProcess() const { return m_server.get(); }
    // "host:port" of the project's settings.
    QString connectionName();

    // Sends the reset command as a monitor command; the reply is not examined.
    void reset();
    void resume();
    // Starts one step without waiting for it to end.
    void step();
    void stop(bool wait);
    bool pollStopped(bool &justStopped);
    bool canAccessMemory() const { return true; }

    bool readMemory(uint64_t address, uint32_t count, unsigned char *buffer);
    // Inside a programming phase, a block at a flash address is programmed.
    bool writeMemory(uint64_t address, uint32_t count, const unsigned char *data);
    // Inside a programming phase, erases the flash blocks that hold the range
    // (whole blocks when the map gives a block size, otherwise exactly the
    // range); throws "invalid FLASH erase range" for a range that leaves
    // flash, HException when the server refuses. The erased range (the
    // request when nothing was erased) goes to the non-null outs.
    void eraseRange(uint64_t address, uint64_t length, uint64_t *startOut, uint64_t *lengthOut);
    void eraseAll();
    void beginProgramming();
    void endProgramming();
    bool isProgramming() const { return m_programming; }

    GdbServerBreakpoint *addBreakpoint(int type, uint64_t address, uint64_t length);
    void removeBreakpoint(GdbServerBreakpoint *breakpoint);
    void clearBreakpoints();
    // Inserts every breakpoint; on a refusal removes those inserted and
    // throws.
    void insertBreakpoints();
    void removeInsertedBreakpoints();
    const std::vector<std::unique_ptr<GdbServerBreakpoint>> &breakpoints() const { return m_breakpoints; }

    void consoleOutput(const char *text) override;

    // The four properties that the server type decides unless it is "Custom".
    static bool followsServerType(const QString &key);
    void updateReadOnly(ProjectElement *element, const QString &configuration, const PropertyValueList &values);

public Q_SLOTS:
    void propertyChanged(ProjectElement *element, const QString &configuration, const PropertyClass *definition);

private:
    // The project's value of the key, or the target's own when none is bound.
    QString settingValue(const QString &key);
    QString ownValue(const QString &key) const;
    QStringList serverCommandWords(const QString &commandLine);
    void requireLink() const;
    void eraseFlash(uint64_t start, uint64_t length);

    TargetInterface *m_target;
    TargetInterfaceHelperFunctions *m_output;
    std::unique_ptr<GdbServerClientLink> m_link;
    bool m_programming = false;
    bool m_flashTouched = false;
    std::vector<std::unique_ptr<GdbServerBreakpoint>> m_breakpoints;
    std::unique_ptr<GdbServerProcess> m_server;
    ProjectSystem *m_projectSystem = nullptr;
    std::vector<std::unique_ptr<TargetInterfacePropertyValue>> m_values;
};
