/*
 * Turns bytecode into readable text through a table of 256 entries, one for each opcode, giving
 * the mnemonic and how to read what follows. An instruction is one opcode byte, then nothing, one
 * two-byte operand, or such an operand and a two-byte argument count. esDisassembleInstruction
 * decodes one instruction and reports where the next begins; esDisassemble prints its text, and
 * esListing follows the reported positions through the whole code. The table is built on first use
 * and only read afterwards.
 */
#include "script/esdisassembler.h"

#include "script/escode.h"
#include "script/esname.h"
#include "script/esobject.h"
#include "script/esopcodes.h"

#include <array>
#include <cstdio>

namespace {

// How the operands of an instruction are printed.
enum class DisasmOperands { None, Number, Name, Global, Argument, Local, Count, Target, Unknown };

// An entry left at its defaults stands for an opcode without a meaning: the kind Unknown makes the
// decoder print the position alone and step one byte.
struct DisasmEntry
{
    const char *mnemonic = nullptr;
    DisasmOperands operands = DisasmOperands::Unknown;
    bool withCount = false;  // a second operand: the argument count of a call
};

std::array<DisasmEntry, 256> makeDisasmTable()
{
    std::array<DisasmEntry, 256> table;
    const auto set = [&table](int opcode, const char *mnemonic, DisasmOperands operands, bool withCount = false) {
        table[size_t(opcode)] = {mnemonic, operands, withCount};
    };
    using O = DisasmOperands;
    set(OP_NUM, "NUM", O::Number);
    const char *simple[] = {"NUM_0", "NUM_1", "NUM_2", "NUM_3", "NUM_4", "NUM_M1",
                            "NULL", "TRUE", "FALSE", "UNDEFINED", "THIS"};
    // The names must stand in the order of consecutive opcodes from OP_NUM_0 on, since only the
    // offset ties the two together; the other runs filled by a loop rely on the same rule.
    for (int i = 0; i < 11; ++i)
        set(OP_NUM_0 + i, simple[i], O::None);
    set(OP_STR, "STR", O::Name);
    set(OP_NEW, "NEW", O::None);
    set(OP_NEWA, "NEWA", O::Count);
    set(OP_DROP, "DROP", O::None);
    set(OP_DUP, "DUP", O::None);
    set(OP_VOID, "VOID", O::None);
    set(OP_TYPEOF, "TYPEOF", O::None);
    set(OP_ENUM, "ENUM", O::None);
    set(OP_NEXT, "NEXT", O::Target);
    set(OP_CLOSURE, "CLOSURE", O::Count);
    set(OP_MKARRAY, "MKARRAY", O::Count);
    set(OP_NEWOBJ, "NEWOBJ", O::None);
    set(OP_WITH, "WITH", O::None);
    set(OP_ENDWITH, "ENDWITH", O::None);
    set(OP_INITF, "INITF", O::Name);
    set(OP_CALLW, "CALLW", O::Name, true);
    set(OP_CALLF, "CALLF", O::Name, true);
    set(OP_CALLG, "CALLG", O::Global, true);
    set(OP_CALLA, "CALLA", O::Argument, true);
    set(OP_CALLAM, "CALLAM", O::Argument, true);
    set(OP_CALLL, "CALLL", O::Local, true);
    set(OP_CALLLM, "CALLLM", O::Local, true);
    set(OP_CALLX, "CALLX", O::Count);
    set(OP_GETW, "GETW", O::Name);
    set(OP_GETF, "GETF", O::Name);
    set(OP_GETG, "GETG", O::Global);
    set(OP_GETA, "GETA", O::Argument);
    set(OP_GETL, "GETL", O::Local);
    set(OP_GETAM, "GETAM", O::Argument);
    set(OP_GETLM, "GETLM", O::Local);
    set(OP_GETX, "GETX", O::None);
    set(OP_PUTW, "PUTW", O::Name);
    set(OP_PUTF, "PUTF", O::Name);
    set(OP_PUTG, "PUTG", O::Global);
    set(OP_PUTA, "PUTA", O::Argument);
    set(OP_PUTL, "PUTL", O::Local);
    set(OP_PUTAM, "PUTAM", O::Argument);
    set(OP_PUTLM, "PUTLM", O::Local);
    set(OP_PUTX, "PUTX", O::None);
    const char *arithmetic[] = {"ADD", "ADDX", "SUB", "SUBX", "MUL", "MULX", "DIV", "DIVX",
                                "MOD", "MODX", "BITAND", "BITANDX", "BITOR", "BITORX", "BITXOR",
                                "BITXORX", "SHL", "SHLX", "SHR", "SHRX", "USHR", "USHRX"};
    for (int i = 0; i < 22; ++i)
        set(OP_ADD + i, arithmetic[i], O::None);
    set(OP_INC, "INC", O::None);
    set(OP_DEC, "DEC", O::None);
    // Both groups lay out their five opcodes alike: global, argument, local, then the AM and LM
    // forms, so base + 3 is INCAM in one and DECAM in the other.
    for (int base : {int(OP_INCG), int(OP_DECG)}) {
        const bool inc = base == OP_INCG;
        set(base, inc ? "INCG" : "DECG", O::Global);
        set(base + 1, inc ? "INCA" : "DECA", O::Argument);
        set(base + 2, inc ? "INCL" : "DECL", O::Local);
        set(base + 3, inc ? "INCAM" : "DECAM", O::Argument);
        set(base + 4, inc ? "INCLM" : "DECLM", O::Local);
    }
    const char *rest[] = {"PREINCX", "POSTINCX", "PREDECX", "POSTDECX", "DELETEW", "DELETEX",
                          "LT", "LE", "EQ", "NE", "IDENTITY"};
    // DELETEW gets an entry without an operand here, and the call after the loop replaces it with
    // one that takes a name. That call has to stay second, or the two operand bytes would be
    // decoded as instructions.
    for (int i = 0; i < 11; ++i)
        set(OP_PREINCX + i, rest[i], O::None);
    set(OP_DELETEW, "DELETEW", O::Name);
    const char *unary[] = {"LOGNOT", "BITNOT", "POS", "NEG"};
    for (int i = 0; i < 4; ++i)
        set(OP_LOGNOT + i, unary[i], O::None);
    const char *jumps[] = {"LOGAND", "LOGOR", "J", "JT", "JF", "JT_DROP", "JLT"};
    for (int i = 0; i < 7; ++i)
        set(OP_LOGAND + i, jumps[i], O::Target);
    set(OP_RET, "RET", O::None);
    set(OP_RETU, "RETU", O::None);
    set(OP_CALLV, "CALLV", O::Count);
    const char *members[] = {"PREINCP", "POSTINCP", "PREDECP", "POSTDECP"};
    for (int i = 0; i < 4; ++i)
        set(OP_PREINCP + i, members[i], O::None);
    set(OP_ARGUMENTS, "ARGUMENTS", O::None);
    return table;
}

const std::array<DisasmEntry, 256> &disasmTable()
{
    static const std::array<DisasmEntry, 256> table = makeDisasmTable();
    return table;
}

int disasmOperand(const ESCode &code, int position)
{
    const auto byteAt = [&code](int index) { return index < code.length() ? int(code.code[size_t(index)]) : 0; };
    // High byte first: 0x01 followed by 0x2C gives 256 + 44 = 300. Each byte is tested against the
    // length on its own, so an instruction cut off after its high byte 0x01 still yields 256.
    return byteAt(position) << 8 | byteAt(position + 1);
}

QString disasmName(const ESCode &code, int index)
{
    if (index < 0 || size_t(index) >= code.names.size() || !code.names[size_t(index)])
        return QStringLiteral("(null)");
    return code.names[size_t(index)]->text;
}

QString disasmVariable(const ESCode &code, int index)
{
    if (index < 0 || size_t(index) >= code.variables.size() || !code.variables[size_t(index)].name)
        return QStringLiteral("(null)");
    return code.variables[size_t(index)].name->text;
}

QString disasmGlobal(const ESObject *globalObject, int slot)
{
    QString name = QStringLiteral("(null)");
    // Without a global object, or for a slot beyond its properties, the placeholder stays; the
    // slot number is appended in either case.
    if (globalObject && slot < globalObject->properties.size() && globalObject->properties[slot].name)
        name = globalObject->properties[slot].name->text;
    return name + QStringLiteral(" [idx=%1]").arg(slot);
}

QString disasmOperands(const ESObject *globalObject, const ESCode &code, const DisasmEntry &entry, int operand)
{
    switch (entry.operands) {
    case DisasmOperands::Number:
        if (size_t(operand) >= code.numbers.size())
            return QStringLiteral("(no constant %1)").arg(operand);
        // %g keeps six significant digits, so 0.1234567 is shown as 0.123457 and two different
        // constants can look alike.
        return QString::asprintf("%g", code.numbers[size_t(operand)]);
    case DisasmOperands::Name:
        return disasmName(code, operand);
    case DisasmOperands::Global:
        return disasmGlobal(globalObject, operand);
    case DisasmOperands::Argument:
        return disasmVariable(code, operand);
    case DisasmOperands::Local:
        // Locals follow the parameters in the variable list: with two parameters, local 1 is
        // variables[3].
        return disasmVariable(code, code.parameterCount + operand);
    case DisasmOperands::Count:
        return QStringLiteral("#%1").arg(operand);
    case DisasmOperands::Target:
        // The same hexadecimal form as the position column, so operand 300 reads 012c.
        return QString::asprintf("%04x", unsigned(operand));
    case DisasmOperands::None:
    case DisasmOperands::Unknown:
        break;
    }
    return QString();
}

} // namespace

QString esDisassembleInstruction(const ESObject *globalObject, const ESCode &code, int position, int *next)
{
    QString text = QString::asprintf("%04x:  ", unsigned(position));
    const int opcode = position < code.length() ? code.code[size_t(position)] : 0;
    const DisasmEntry &entry = disasmTable()[size_t(opcode)];
    *next = position + 1;
    // *next is already one past the opcode here, so esListing keeps moving even over bytes that
    // have no meaning.
    if (entry.operands == DisasmOperands::Unknown)
        return text;
    text += QLatin1String(entry.mnemonic);
    if (entry.operands == DisasmOperands::None)
        return text;
    const int operand = disasmOperand(code, position + 1);
    *next = position + 3;
    text += QLatin1Char('\t') + disasmOperands(globalObject, code, entry, operand);
    // The count lies behind the first operand, at offset 3, which makes such a call 1 + 2 + 2 = 5
    // bytes long.
    if (entry.withCount) {
        text += QStringLiteral(", #%1").arg(disasmOperand(code, position + 3));
        *next = position + 5;
    }
    return text;
}

// Reads the same table as the decoder and must agree with the distances it stores in *next, or a
// caller stepping by this length would lose the instruction boundaries.
int esInstructionLength(int opcode)
{
    // Only the low eight bits of the opcode count, which keeps the lookup inside the table.
    const DisasmEntry &entry = disasmTable()[size_t(quint8(opcode))];
    if (entry.operands == DisasmOperands::None || entry.operands == DisasmOperands::Unknown)
        return 1;
    return entry.withCount ? 5 : 3;
}

int esDisassemble(const ESObject *globalObject, const ESCode &code, int position)
{
    int next = position;
    const QByteArray text = esDisassembleInstruction(globalObject, code, position, &next).toUtf8();
    std::fputs(text.constData(), stdout);
    return next;
}

QString esListing(const ESObject *globalObject, const ESCode &code)
{
    QString listing;
    // A truncated last instruction can put next beyond the length; the < test ends the loop there
    // too.
    for (int position = 0; position < code.length();) {
        int next = position;
        listing += esDisassembleInstruction(globalObject, code, position, &next) + QLatin1Char('\n');
        position = next;
    }
    return listing;
}
