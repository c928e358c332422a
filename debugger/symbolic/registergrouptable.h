#pragma once

// The register groups of one description document, shared by the CPU
// register file and the device memory map. Internal to the debugger library.

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class DebuggerRegister;
class XMLElement;

struct RegisterGroup
{
    // The elements of the group in document order (groups of one name in a
    // memory map merge into one).
    QList<const XMLElement *> elements;
    // The start address of a memory-map group (that of its first element).
    quint64 start = 0;
    bool defaultVisible = false;
    bool defaultOpen = false;
    bool registersMade = false;
    // The registers the group made (null entries are allowed and skipped),
    // and the list the windows are shown, which owns nothing.
    std::vector<std::unique_ptr<DebuggerRegister>> owned;
    QList<DebuggerRegister *> registers;

    void addRegister(std::unique_ptr<DebuggerRegister> reg);
    // Deletes every owned register once, frees the owned list and empties
    // the shown one, so that no pointer to a deleted register stays behind.
    void release();
};

class RegisterGroupTable
{
public:
    RegisterGroupTable();
    ~RegisterGroupTable();

    // The group of that name, or null.
    RegisterGroup *find(const QString &name);
    // A new group of that name; null, and nothing changed, when one exists.
    RegisterGroup *addNew(const QString &name);
    // Frees every group with its registers and forgets the names.
    void clear();

    const QStringList &names() const { return m_names; }
    bool loaded = false;

private:
    std::map<QString, RegisterGroup> m_groups;
    QStringList m_names;
};
