/*
 * Keeps register descriptions in named groups and their contents apart from them, in one map. A
 * test builds the groups, adds registers to them and seeds the map; a key that is missing there
 * makes a read fail, and a write creates it. CPU registers and memory-mapped ones share that map,
 * so number 0x10 and address 0x10 are the same entry. Which path a caller took shows only in the
 * log, where the mapped calls start with "direct". Groups are looked up by name, with separate
 * lists for CPU and peripheral groups.
 */
#pragma once

// A scripted debugger for the Registers windows' tests: CPU register groups
// and peripheral groups made by the test, register values in a map keyed by
// number or address, and every read and write logged in order as text
// ("read 0x4000", "write 0x4000 0x30", "direct read ...").

#include "tests/symbolic/testdebugger.h"

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/variablelistbuilder.h"
#include "debugger/symbolic/debuggerregister.h"
#include "debugger/symbolic/studiowindowdebuggerhelperfunctions.h"

#include <QMap>

#include <memory>
#include <vector>

namespace registertest {

// A register description whose bit fields the test gives.
class ScriptedRegister : public DebuggerRegister
{
public:
    // The value member receives the register's number or address, not its content; the content is
    // looked up under that key in RegisterDebugger::values.
    ScriptedRegister(const QString &registerName, quint64 numberOrAddress, int bytes, int accessCode, bool cpu)
    {
        name = registerName;
        value = numberOrAddress;
        size = bytes;
        access = accessCode;
        isCPURegister = cpu;
        isFloating = false;
    }
    // The fields keep the order of the calls. Without enumerations the field gets an empty list.
    void addField(const QString &fieldName, quint32 start, quint32 width,
                  std::vector<EnumValue> enumerations = {})
    {
        BitFieldDescription field;
        field.name = fieldName;
        field.start = start;
        field.size = width;
        field.enumerations = std::move(enumerations);
        fields.push_back(std::move(field));
    }
};

// A named list of registers. CPU groups are queried for visible and open, peripheral groups for
// start; the other members keep their defaults.
struct Group
{
    QString name;
    bool visible = false;
    bool open = false;
    quint64 start = 0;
    // The form in which the interface hands registers out. These pointers own nothing; the objects
    // live in owned, in the same order.
    QList<DebuggerRegister *> registers;
    // Each register has its own allocation, so pointers to it stay valid when the vector grows.
    std::vector<std::unique_ptr<ScriptedRegister>> owned;

    // Returns the new register so that the test can go on with addField. It belongs to the group
    // and must not be deleted.
    ScriptedRegister *add(const QString &name, quint64 numberOrAddress, int size, int access, bool cpu)
    {
        owned.push_back(std::make_unique<ScriptedRegister>(name, numberOrAddress, size, access, cpu));
        registers << owned.back().get();
        return owned.back().get();
    }
};

class RegisterDebugger : public TestDebugger
{
public:
    RegisterDebugger() : TestDebugger(&m_owner) {}

    // Groups are allocated singly because callers keep the Group pointers, and pointers to their
    // register lists, while more groups are added.
    std::vector<std::unique_ptr<Group>> cpuGroups;
    std::vector<std::unique_ptr<Group>> peripheralGroups;
    // Keyed by register number or address. An absent key means unreadable, which differs from a
    // stored 0.
    QMap<quint64, quint64> values;
    QStringList log;
    int word = 4;
    // The answer of registerWriteLeavesContext, the same for whichever register is asked about.
    bool leavesContext = false;

    Group *addCPUGroup(const QString &name, bool visible, bool open)
    {
        cpuGroups.push_back(std::make_unique<Group>());
        cpuGroups.back()->name = name;
        cpuGroups.back()->visible = visible;
        cpuGroups.back()->open = open;
        return cpuGroups.back().get();
    }
    Group *addPeripheralGroup(const QString &name, quint64 start)
    {
        peripheralGroups.push_back(std::make_unique<Group>());
        peripheralGroups.back()->name = name;
        peripheralGroups.back()->start = start;
        return peripheralGroups.back().get();
    }

    int wordSize() override { return word; }
    QStringList registerGroupNames() override { return namesOf(cpuGroups); }
    void registerGroupDisplay(const QString &name, bool &visible, bool &open) override
    {
        const Group *group = find(cpuGroups, name);
        // An unknown name gives false for both, since the null check comes before the member
        // access.
        visible = group && group->visible;
        open = group && group->open;
    }
    const QList<DebuggerRegister *> *registersOfGroup(const QString &name) override
    {
        const Group *group = find(cpuGroups, name);
        // Points at the group's own list, so registers added later appear in it. An unknown name
        // gives null.
        return group ? &group->registers : nullptr;
    }
    QStringList peripheralGroupNames() override { return namesOf(peripheralGroups); }
    const QList<DebuggerRegister *> *registersOfPeripheralGroup(const QString &name, quint64 &start) override
    {
        const Group *group = find(peripheralGroups, name);
        // For an unknown name start is left as the caller had it.
        if (!group)
            return nullptr;
        start = group->start;
        return &group->registers;
    }
    bool registerWriteLeavesContext(const DebuggerRegister *) override { return leavesContext; }
    // Memory everywhere, none of it read (the Memory window's checks pass).
    quint32 accessibleBytes(const QString &, quint64) override { return 0x10000; }
    // Every expression is a 2-byte value 0x20 (the watches the window adds).
    bool evaluateInto(DebugContext *, const QString &name, const QString &expression,
                      VariableListBuilder *builder) override
    {
        log << QStringLiteral("evaluate ") + expression;
        builder->addValue(name, expression, DebugValue(quint64(0x20), 2), QStringLiteral("unsigned short"),
                          QString());
        return true;
    }
    bool readRegister(DebugContext *, unsigned number, int, bool, quint64 &value) override
    {
        // Logged before the lookup, so a failed read appears in the log as well.
        log << QStringLiteral("read 0x%1").arg(number, 0, 16);
        // On a missing key the caller's value is not touched; compare readMappedRegister, which
        // sets it to 0.
        if (!values.contains(number))
            return false;
        value = values.value(number);
        return true;
    }
    bool writeRegister(DebugContext *, unsigned number, int, quint64 value, bool) override
    {
        log << QStringLiteral("write 0x%1 0x%2").arg(number, 0, 16).arg(value, 0, 16);
        // The size is ignored and the value stored whole: 0x1FF written to a 1-byte register reads
        // back as 0x1FF.
        values[number] = value;
        return true;
    }
    bool readMappedRegister(quint64 address, int, quint64 &value) override
    {
        log << QStringLiteral("direct read 0x%1").arg(address, 0, 16);
        // For an address without an entry this sets 0, and the return value false tells it from a
        // register that holds 0.
        value = values.value(address);
        return values.contains(address);
    }
    bool writeMappedRegister(quint64 address, int, quint64 value) override
    {
        log << QStringLiteral("direct write 0x%1 0x%2").arg(address, 0, 16).arg(value, 0, 16);
        values[address] = value;
        return true;
    }

private:
    static QStringList namesOf(const std::vector<std::unique_ptr<Group>> &groups)
    {
        QStringList names;
        for (const auto &group : groups)
            names << group->name;
        return names;
    }
    // Compares names exactly, and the first match wins if two groups share a name.
    static const Group *find(const std::vector<std::unique_ptr<Group>> &groups, const QString &name)
    {
        for (const auto &group : groups)
            if (group->name == name)
                return group.get();
        return nullptr;
    }

    StudioWindowDebuggerHelperFunctions m_owner;
};

} // namespace registertest
