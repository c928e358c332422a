#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class TargetInterface;
class TargetInterfaceHelperFunctions;

// One kind of target interface a factory offers: its name and the alias it
// is also known by (the name a stored setting may use instead).
struct TargetInterfaceFactoryEntry
{
    QByteArray name;
    QByteArray alias;
};

// The base of the objects that make target interfaces of one kind. Every
// interface a factory makes gets the same helper functions object; the
// factory keeps a list of named entries, looked up by byte comparison.
class TargetInterfaceFactory
{
public:
    // The helper functions are not owned and must outlive the factory and
    // every interface it makes.
    explicit TargetInterfaceFactory(TargetInterfaceHelperFunctions *helperFunctions);
    TargetInterfaceFactory(const TargetInterfaceFactory &) = delete;
    TargetInterfaceFactory &operator=(const TargetInterfaceFactory &) = delete;
    virtual ~TargetInterfaceFactory();

    // A new interface of the factory's kind, built with helperFunctions().
    virtual std::unique_ptr<TargetInterface> create() = 0;

    bool contains(const QByteArray &name) const;
    // The first entry of the name, or null.
    const TargetInterfaceFactoryEntry *find(const QByteArray &name) const;
    // The name of the first entry with the alias; a null byte array when none has it.
    QByteArray nameFor(const QByteArray &alias) const;

    // Where the Targets window reads its list of targets from: the
    // installation's "targets/targets.xml".
    static QString targetsFile();

    const std::vector<TargetInterfaceFactoryEntry> &entries() const { return m_entries; }
    TargetInterfaceHelperFunctions *helperFunctions() const { return m_helperFunctions; }

protected:
    void addEntry(const QByteArray &name, const QByteArray &alias);

private:
    std::vector<TargetInterfaceFactoryEntry> m_entries;
    TargetInterfaceHelperFunctions *m_helperFunctions;
};
