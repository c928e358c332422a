/*
 * Turns a register-description element into a register that owns copies of its texts and bit
 * fields. The constructor reads the element's attributes, then hands each child element that the
 * owner accepts to bitFieldOf, which collects the field's named values in turn. Both go through
 * elementText for strings and strtoulNumber for numbers, so an absent attribute becomes a null
 * text or 0 and not an error.
 */
#include "debugger/symbolic/debuggerregister.h"

#include "debugger/symbolic/studiowindowdebuggerhelperfunctions.h"
#include "project/memorymap.h"
#include "support/xmldocument.h"

#include <cstring>

QString elementText(const XMLElement *element, const char *attribute)
{
    const char *text = element->attribute(attribute);
    return text ? QString::fromUtf8(text) : QString();
}

quint64 strtoulNumber(const char *text)
{
    return text ? parseCNumber(QString::fromUtf8(text)) : 0;
}

DebuggerRegister::~DebuggerRegister() = default;

// The pointer leads into the register's own vector: it lives no longer than the register and goes
// stale when fields changes.
const BitFieldDescription *DebuggerRegister::bitFields(int &count)
{
    count = int(fields.size());
    return fields.empty() ? nullptr : fields.data();
}

XMLDebuggerRegister::XMLDebuggerRegister(StudioWindowDebuggerHelperFunctions *owner,
                                         const char *enumerationValueAttribute, const XMLElement *element,
                                         quint64 value, bool isCPURegister, int size, bool isFloating)
{
    name = elementText(element, "name");
    description = elementText(element, "description");
    // Replaces the base class default of NoAccess, so an element without the attribute ends up as
    // ReadWrite.
    access = accessOfText(element->attribute("access"));
    this->value = value;
    this->isCPURegister = isCPURegister;
    this->size = size;
    this->isFloating = isFloating;
    // The children up to the first node that is not an element.
    for (const XMLNode *child = element->firstChild(); child && child->isElement(); child = child->nextSibling()) {
        const auto *field = static_cast<const XMLElement *>(child);
        if (!owner || owner->elementApplies(field))
            fields.push_back(bitFieldOf(field, enumerationValueAttribute));
    }
}

int XMLDebuggerRegister::accessOfText(const char *text)
{
    if (!text)
        return ReadWrite;
    if (std::strcmp(text, "ReadOnly") == 0)
        return ReadOnly;
    if (std::strcmp(text, "WriteOnly") == 0)
        return WriteOnly;
    if (std::strcmp(text, "None") == 0)
        return NoAccess;
    return ReadWrite;
}

BitFieldDescription XMLDebuggerRegister::bitFieldOf(const XMLElement *element, const char *enumerationValueAttribute)
{
    BitFieldDescription field;
    field.name = elementText(element, "name");
    field.description = elementText(element, "description");
    // Bit positions and sizes are kept in 32 bits.
    field.start = quint32(strtoulNumber(element->attribute("start")));
    // Only the low 32 bits of the parsed number survive: "0x100000004" gives 4.
    field.size = quint32(strtoulNumber(element->attribute("size")));
    field.start2 = quint32(strtoulNumber(element->attribute("start2")));
    field.size2 = quint32(strtoulNumber(element->attribute("size2")));
    for (const XMLNode *child = element->firstChild(); child && child->isElement(); child = child->nextSibling()) {
        const auto *enumeration = static_cast<const XMLElement *>(child);
        // Unlike the positions, the value keeps all 64 bits; a missing value attribute gives 0.
        field.enumerations.push_back(
            {elementText(enumeration, "name"), strtoulNumber(enumeration->attribute(enumerationValueAttribute))});
    }
    return field;
}
