#pragma once

#include <QMap>
#include <QString>

class MacroTable;
class MemoryMap;
class TargetInterface;
class XMLDocument;
class XMLElement;

// The documents that describe the target's registers, for the project the
// target interface serves: the CPU register file (read anew for each call)
// and the register definition file (an SVD device file or a memory map, or
// the project's located memory-map file), loaded once and shared by every
// debugger of the session until the last one gives it back. The product
// window owns it and answers the debuggers' requests through it.
class LumoraRegisterDescriptions
{
public:
    // The table expands the files' macros; it must outlive this object.
    explicit LumoraRegisterDescriptions(MacroTable *macros);
    ~LumoraRegisterDescriptions();
    LumoraRegisterDescriptions(const LumoraRegisterDescriptions &) = delete;
    LumoraRegisterDescriptions &operator=(const LumoraRegisterDescriptions &) = delete;

    // A new document owned by the caller, or null with "Failed to load "
    // and the file in `error`.
    XMLDocument *loadCPURegisters(TargetInterface *target, QString &error);
    // The shared document with its use count raised, or null with "Cannot
    // access " or "Failed to load " and the file in `error`.
    MemoryMap *load(TargetInterface *target, QString &error);
    // Lowers the use count; the document goes at 0. A document not handed
    // out here is left alone.
    void release(MemoryMap *document);
    // The users of the file's document; 0 when none is loaded.
    int useCount(const QString &path) const;

    // Whether an element of a description applies to the target: its
    // "property" attribute (none: always) names a target property that has
    // one of the comma-separated "value" values; "property2"/"value2" must
    // match as well when given.
    static bool elementApplies(TargetInterface *target, const XMLElement *element);
    // How a register definition file of the "Default" type is read: "SVD"
    // for a complete suffix of "svd" (any case) or an ".xml" file whose
    // first element is "device"; "Memory Map" otherwise.
    static QString definitionFileType(const QString &path);

private:
    struct Entry
    {
        MemoryMap *document = nullptr;
        int users = 0;
    };
    MemoryMap *cached(const QString &path);
    MemoryMap *loadDefinitionFile(TargetInterface *target, const QString &path, QString &error);
    MemoryMap *loadMemoryMapFile(TargetInterface *target, QString &error);
    MemoryMap *remember(const QString &path, MemoryMap *document);

    MacroTable *m_macros;
    QMap<QString, Entry> m_cache;
};
