// The register groups of SymbolicDebuggerInterface: the CPU registers of the
// project's register-description file and the peripheral registers of the
// device's memory map, each read once per debug session from the document the
// owner hands out and given back in reset.

#include "debugger/expressions/simpleexpressionparser.h"
#include "debugger/symbolic/debuggerregister.h"
#include "debugger/symbolic/registergrouptable.h"
#include "debugger/symbolic/studiowindowdebuggerhelperfunctions.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "project/memorymap.h"
#include "support/xmldocument.h"

#include <algorithm>
#include <cstring>

// ---- the table

RegisterGroupTable::RegisterGroupTable() = default;

RegisterGroupTable::~RegisterGroupTable() = default;

void RegisterGroup::addRegister(std::unique_ptr<DebuggerRegister> reg)
{
    registers.append(reg.get());
    owned.push_back(std::move(reg));
}

void RegisterGroup::release()
{
    registers.clear();
    std::vector<std::unique_ptr<DebuggerRegister>>().swap(owned);
}

RegisterGroup *RegisterGroupTable::find(const QString &name)
{
    const auto found = m_groups.find(name);
    return found == m_groups.end() ? nullptr : &found->second;
}

RegisterGroup *RegisterGroupTable::addNew(const QString &name)
{
    const auto [position, inserted] = m_groups.try_emplace(name);
    if (!inserted)
        return nullptr;
    m_names.append(name);
    return &position->second;
}

void RegisterGroupTable::clear()
{
    m_groups.clear();
    m_names.clear();
    loaded = false;
}

namespace {

bool isYesText(const XMLElement *element, const char *attribute)
{
    const char *text = element->attribute(attribute);
    return text && std::strcmp(text, "Yes") == 0;
}

// The children of an element up to the first node that is not an element.
template<class Visit>
void forEachChildElement(const XMLNode *parent, Visit visit)
{
    for (const XMLNode *child = parent->firstChild(); child && child->isElement(); child = child->nextSibling())
        visit(static_cast<const XMLElement *>(child));
}

// Asks the owner for a description document; a failure the owner explains
// is shown (once: the caller asks once per session).
template<class Document>
Document *documentFromOwner(StudioWindowDebuggerHelperFunctions *owner,
                            Document *(StudioWindowDebuggerHelperFunctions::*load)(QString &))
{
    if (!owner)
        return nullptr;
    QString error;
    Document *document = (owner->*load)(error);
    if (!document && !error.isEmpty())
        owner->reportError(error);
    return document;
}

// Puts the memory-map children of an element on a walk's stack so that they
// come off in document order (ending at the first child that is none).
void pushChildren(std::vector<const MemoryMapElement *> &pending, const MemoryMapElement *element)
{
    const auto first = std::ptrdiff_t(pending.size());
    for (const MemoryMapElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
        pending.push_back(child);
    std::reverse(pending.begin() + first, pending.end());
}

// The kinds of memory-map element whose children are walked for groups.
bool isMemoryMapContainer(int kind)
{
    return kind == MemoryMapElement::MemorySegment || kind == MemoryMapElement::Root
        || kind == MemoryMapElement::Processor;
}

} // namespace

// ---- CPU register groups

QStringList SymbolicDebuggerInterface::registerGroupNames()
{
    if (!m_registerGroups->loaded)
        readRegisterDescription();
    return m_registerGroups->names();
}

void SymbolicDebuggerInterface::readRegisterDescription()
{
    m_registerGroups->loaded = true;
    m_registerDescription = documentFromOwner(m_owner, &StudioWindowDebuggerHelperFunctions::loadCPURegisters);
    if (!m_registerDescription)
        return;
    const XMLElement *root = m_registerDescription->rootElement();
    if (!root)
        return;
    forEachChildElement(root, [&](const XMLElement *element) {
        if (!m_owner->elementApplies(element))
            return;
        RegisterGroup *group = m_registerGroups->addNew(elementText(element, "name"));
        if (!group)
            return;
        group->elements.append(element);
        group->defaultVisible = isYesText(element, "default_visible");
        group->defaultOpen = isYesText(element, "default_open");
    });
}

void SymbolicDebuggerInterface::registerGroupDisplay(const QString &name, bool &visible, bool &open)
{
    const RegisterGroup *group = m_registerGroups->find(name);
    visible = group && group->defaultVisible;
    open = group && group->defaultOpen;
}

const QList<DebuggerRegister *> *SymbolicDebuggerInterface::registersOfGroup(const QString &name)
{
    RegisterGroup *group = m_registerGroups->find(name);
    if (!group)
        return nullptr;
    if (!group->registersMade) {
        group->registersMade = true;
        forEachChildElement(group->elements.constFirst(), [&](const XMLElement *element) {
            if (std::strcmp(element->name(), "Register") != 0 || !m_owner->elementApplies(element))
                return;
            const QString start = elementText(element, "start");
            quint64 value = 0;
            if (start.startsWith(QLatin1Char('@'))) {
                value = registerIndex(start.mid(1));
            } else {
                bool ok = false;
                value = SimpleExpressionParser::instance().evaluateInteger(start, &ok);
            }
            const int size = int(strtoulNumber(element->attribute("size")));
            const char *format = element->attribute("format");
            const bool floating = format && std::strcmp(format, "fp") == 0;
            group->addRegister(
                std::make_unique<XMLDebuggerRegister>(m_owner, "value", element, value, true, size, floating));
        });
    }
    return &group->registers;
}

// ---- peripheral groups of the memory map

QStringList SymbolicDebuggerInterface::peripheralGroupNames()
{
    if (!m_peripheralGroups->loaded)
        readMemoryMap();
    return m_peripheralGroups->names();
}

void SymbolicDebuggerInterface::readMemoryMap()
{
    m_peripheralGroups->loaded = true;
    m_memoryMap = documentFromOwner(m_owner, &StudioWindowDebuggerHelperFunctions::loadRegisterDescription);
    if (!m_memoryMap)
        return;
    // Containers are entered; a group is not searched for groups inside it.
    std::vector<const MemoryMapElement *> pending;
    if (const MemoryMapElement *root = m_memoryMap->rootElement())
        pending.push_back(root);
    while (!pending.empty()) {
        const MemoryMapElement *element = pending.back();
        pending.pop_back();
        if (isMemoryMapContainer(element->kind())) {
            pushChildren(pending, element);
        } else if (element->kind() == MemoryMapElement::RegisterGroup) {
            const QString name = element->nameText();
            if (RegisterGroup *group = m_peripheralGroups->find(name)) {
                group->elements.append(element);
            } else if ((group = m_peripheralGroups->addNew(name))) {
                group->elements.append(element);
                group->start = element->start();
                group->defaultVisible = isYesText(element, "default_visible");
                group->defaultOpen = isYesText(element, "default_open");
            }
        }
    }
}

void SymbolicDebuggerInterface::peripheralGroupDisplay(const QString &name, bool &visible, bool &open)
{
    if (const RegisterGroup *group = m_peripheralGroups->find(name)) {
        visible = group->defaultVisible;
        open = group->defaultOpen;
    }
}

const QList<DebuggerRegister *> *SymbolicDebuggerInterface::registersOfPeripheralGroup(const QString &name,
                                                                                      quint64 &start)
{
    RegisterGroup *group = m_peripheralGroups->find(name);
    if (!group)
        return nullptr;
    start = group->start;
    if (group->registersMade)
        return &group->registers;
    group->registersMade = true;
    for (const XMLElement *groupElement : std::as_const(group->elements)) {
        std::vector<const MemoryMapElement *> pending{static_cast<const MemoryMapElement *>(groupElement)};
        while (!pending.empty()) {
            const MemoryMapElement *element = pending.back();
            pending.pop_back();
            const int kind = element->kind();
            if (isMemoryMapContainer(kind) || kind == MemoryMapElement::RegisterGroup) {
                pushChildren(pending, element);
                continue;
            }
            if (kind != MemoryMapElement::Register)
                continue;
            const QString startText = element->startText();
            const bool cpu = startText.startsWith(QLatin1Char('@'));
            const quint64 value = cpu ? quint64(registerIndex(startText.mid(1))) : element->start();
            // Registers that are not memory mapped (but say so) show decimal
            // values as floating point.
            const bool floating = element->hasMemoryMapped() && !element->isMemoryMapped();
            group->addRegister(std::make_unique<XMLDebuggerRegister>(nullptr, "start", element, value, cpu,
                                                                     int(element->size()), floating));
        }
    }
    return &group->registers;
}

// ---- end of a session

void SymbolicDebuggerInterface::releaseRegisterGroups()
{
    m_registerGroups->clear();
    if (m_registerDescription) {
        XMLDocument *document = m_registerDescription;
        m_registerDescription = nullptr;
        if (m_owner)
            m_owner->releaseCPURegisters(document);
    }
    m_peripheralGroups->clear();
    if (m_memoryMap) {
        MemoryMap *document = m_memoryMap;
        m_memoryMap = nullptr;
        if (m_owner)
            m_owner->releaseRegisterDescription(document);
    }
}
