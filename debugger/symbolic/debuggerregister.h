#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

class StudioWindowDebuggerHelperFunctions;
class XMLElement;

// A named value of a bit field.
struct EnumValue
{
    QString name;
    quint64 value = 0;
};

// A bit field of a register; its bits may lie in two pieces (the second
// start and size are 0 when absent).
struct BitFieldDescription
{
    QString name;
    QString description;
    quint32 start = 0;
    quint32 size = 0;
    quint32 start2 = 0;
    quint32 size2 = 0;
    std::vector<EnumValue> enumerations;
};

// One register of a register group as the Registers windows show it. Texts
// are the register's own copies, so a register never depends on the
// lifetime of the document it was read from.
class DebuggerRegister
{
public:
    enum Access { ReadWrite = 0, ReadOnly = 1, WriteOnly = 2, NoAccess = 3 };

    DebuggerRegister() = default;
    DebuggerRegister(const DebuggerRegister &) = delete;
    DebuggerRegister &operator=(const DebuggerRegister &) = delete;
    virtual ~DebuggerRegister();

    // The bit fields and their number (a register of its own making has none).
    virtual const BitFieldDescription *bitFields(int &count);

    QString name;
    // The register number when isCPURegister, else its memory address.
    quint64 value = 0;
    int size = 0;
    int access = NoAccess;
    QString description;
    bool isCPURegister = true;
    // Read and written through the debugger's mapped-register operations.
    bool isMapped = false;
    // Decimal display shows the value as floating point.
    bool isFloating = true;
    // A register that is not a CPU register shows its address when set.
    bool showsAddress = true;

protected:
    std::vector<BitFieldDescription> fields;
};

// A register read from a register-description element ("Register" of a CPU
// register file or of a memory map), with its bit fields (the element's
// child elements, filtered through the owner's elementApplies when there is
// an owner) and their named values. Everything is copied out of the element
// when the register is made, so the document may go before the register.
class XMLDebuggerRegister : public DebuggerRegister
{
public:
    // `enumerationValueAttribute`: the attribute that holds an enumeration's
    // value ("value" in register-description files, "start" in memory maps).
    XMLDebuggerRegister(StudioWindowDebuggerHelperFunctions *owner, const char *enumerationValueAttribute,
                        const XMLElement *element, quint64 value, bool isCPURegister, int size, bool isFloating);

    // The access code of an "access" text: "ReadOnly", "WriteOnly" and
    // "None" are known, anything else (also no text) reads and writes.
    static int accessOfText(const char *text);

private:
    static BitFieldDescription bitFieldOf(const XMLElement *element, const char *enumerationValueAttribute);
};

// An attribute's text, null when absent (the own XML model keeps UTF-8 bytes).
QString elementText(const XMLElement *element, const char *attribute);
// An unsigned number read as C's strtoul reads it with base 0 in the C
// locale (64-bit unsigned long): leading blanks, a sign, "0x" hexadecimal
// or leading-0 octal, as far as digits go; 0 without a number or text.
quint64 strtoulNumber(const char *text);
