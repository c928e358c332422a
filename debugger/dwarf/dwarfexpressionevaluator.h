#pragma once

#include "debugger/dwarf/dwarflocationevaluator.h"
#include "debugger/dwarf/dwarfvaluepath.h"
#include "debugger/expressions/debugexpressionparser.h"
#include "objectfile/dwarfunit.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class ArrayType;
class BaseType;
class DebugValue;
class DwarfFile;
class PointerType;
class RegisterType;
class SimpleType;
class ElfFile;
class ElfSymbol;
class Expression;
class VarInfo;
class VariableListBuilder;
class XMLElement;
struct DwarfAttributeValue;

// Evaluates C and C++ expressions against the DWARF information of a program
// and reads and writes its variables. It is the location interpreter and the
// debugger's expression parser in one; a debugger derives from it and
// supplies the target: memory, registers, frames, register names, display
// templates and a place for messages.
class DwarfExpressionEvaluator : public DwarfLocationExpressionEvaluator, public DebugExpressionParser
{
public:
    // Walks over types stop at this depth.
    static constexpr int maximumTypeDepth = 100;
    // Objects above this size (and of size 0) are read on demand.
    static constexpr std::int32_t largestPlainObject = 1024;

    DwarfExpressionEvaluator(bool bigEndian, int wordSize, Lexer *lexer);
    ~DwarfExpressionEvaluator() override;

    // Both bases read registers: a frame's register value, and the bytes of a
    // register location.
    using DebugExpressionParser::readRegister;
    using DwarfLocationExpressionEvaluator::readRegister;

    // Attaches a loaded program (either may be null); the ELF file decides
    // the byte order and the address size. Both must outlive their use here.
    void setFile(ElfFile *elf, DwarfFile *dwarf);
    void setBigEndian(bool flag);
    ElfFile *elfFile() const { return m_elfFile; }
    DwarfFile *dwarfFile() const { return m_dwarfFile; }

    // Entries the evaluator makes up, owned by it.
    DwarfDebuggingInformationEntry *newEntry(std::uint32_t tag);
    DwarfDebuggingInformationEntry *adoptEntryCopy(const DwarfDebuggingInformationEntry &entry);

    static bool findAttribute(const DwarfDebuggingInformationEntry *entry, std::uint32_t attribute,
                              DwarfAttributeValue &result, bool searchParents = false);
    // The entry a type reference names, or the void type.
    DwarfDebuggingInformationEntry *resolveType(const DwarfAttributeValue &attribute, int depth);
    DwarfDebuggingInformationEntry *stripType(DwarfDebuggingInformationEntry *entry);
    // The pending type text when one is set (and clears it), else the type's
    // own name.
    QString takeTypeName(const DwarfDebuggingInformationEntry *entry);
    void setPendingTypeName(const QString &text) { pendingTypeName = text; }
    DwarfDebuggingInformationEntry *unsignedTypeForSize(std::int32_t size) const;

    // The location expression of a location attribute that applies at the
    // frame's pc: a block, or the matching entry of a location list.
    std::optional<std::span<const std::uint8_t>> locationExpressionAt(const DwarfDebuggingInformationEntry *entry,
                                                                     const DwarfAttributeValue &attribute);
    // Runs a location expression and folds its stack: one piece gives an
    // address, a register number or a value (with its size and offset when
    // the piece has them); several pieces give the object's bytes in memory
    // order as a value, the first 8 in the result, the rest in the high word.
    std::uint64_t evaluateLocation(const DwarfDebuggingInformationEntry *entry, const std::uint8_t *bytes,
                                   std::uint32_t length, bool pushZero, bool &inRegister, bool &isValue,
                                   std::int32_t &size, std::int32_t &offset,
                                   const std::vector<std::uint64_t> &initialValues = {});
    // The upper 8 bytes of the last folded composite value, when it had more
    // than 8.
    std::optional<std::uint64_t> compositeHighWord() const;
    bool isOptimizedAway(const DwarfDebuggingInformationEntry *entry);
    std::int32_t byteSize(const DwarfDebuggingInformationEntry *type, int depth) override;

    // The member that a variable names inside the implicit object ("this"),
    // for a variable whose type entry is that member's entry.
    DebugValue implicitObjectMember(VarInfo *varInfo);

    // Pops what was pushed on the memory stack since it was made, also when
    // an exception passes.
    class MemoryStackGuard
    {
    public:
        explicit MemoryStackGuard(DebugExpressionParser &parser) : m_parser(parser), m_depth(parser.memoryDepth()) {}
        ~MemoryStackGuard()
        {
            while (m_parser.memoryDepth() > m_depth)
                m_parser.popMemory();
        }
        MemoryStackGuard(const MemoryStackGuard &) = delete;
        MemoryStackGuard &operator=(const MemoryStackGuard &) = delete;
        bool pushed() const { return m_parser.memoryDepth() > m_depth; }

    private:
        DebugExpressionParser &m_parser;
        std::size_t m_depth;
    };

    void pushVariable(VarInfo *varInfo);
    DebugValue readValue(VarInfo *varInfo);
    DebugValue readFromBlock(VarInfo *varInfo, MemoryBlockInterface &block);
    // Writes the value and leaves the variable's block on the stack for the
    // caller to read back and pop.
    void assignValue(VarInfo *varInfo, const DebugValue &value);

    // Typed reads and writes at the current block's cursor.
    DebugValue readBaseValue(const DwarfDebuggingInformationEntry *baseType);
    void writeBaseValue(const DwarfDebuggingInformationEntry *baseType, const DebugValue &value);
    DebugValue readEnumValue(const DwarfDebuggingInformationEntry *enumType);
    // Whether the type's values are signed (through typedefs and
    // qualifiers): a signed base type, or an enumeration whose underlying
    // type is signed or that has a negative enumerator.
    bool isSignedType(const DwarfDebuggingInformationEntry *type);
    // A bit field's bits as a value of its type: sign-extended from the
    // field's width when the type is signed.
    DebugValue bitFieldValue(std::uint64_t bits, int width, int storage, const DwarfDebuggingInformationEntry *type);
    void writeEnumValue(const DwarfDebuggingInformationEntry *enumType, const DebugValue &value);
    DebugValue readRawValue(const DwarfDebuggingInformationEntry *typeEntry);
    void writeTypedValue(const DwarfDebuggingInformationEntry *typeEntry, const DebugValue &value);
    void seekMember(int basePosition, const DwarfDebuggingInformationEntry *member);
    std::uint64_t vtablePointer(int basePosition, const DwarfDebuggingInformationEntry *classEntry);

    // ---- types written in expressions (casts, sizeof) as DWARF types
    // The entry a declared type stands for: one of the file's types, a made-up
    // base type, or a made-up array, pointer or register structure; null for
    // an inline structure. Unknown names throw "cannot find <name>", array
    // counts that are not integers of at least 1 "bad index type".
    const DwarfDebuggingInformationEntry *entryForDeclaredType(const BaseType &declared);
    const DwarfDebuggingInformationEntry *entryForSimpleType(const SimpleType &simple) const;
    const DwarfDebuggingInformationEntry *entryForUserType(const QString &name);
    const DwarfDebuggingInformationEntry *entryForRegisterType(const RegisterType &layout);
    const DwarfDebuggingInformationEntry *entryForArrayType(const ArrayType &array);
    const DwarfDebuggingInformationEntry *entryForPointerType(const PointerType &pointer);
    // A made-up array of the element type, one subrange per upper bound (each
    // with the lower bound when one is given), and a made-up pointer.
    DwarfDebuggingInformationEntry *madeUpArray(const DwarfDebuggingInformationEntry *element,
                                                const std::vector<std::uint64_t> &upperBounds,
                                                std::optional<std::uint64_t> lowerBound);
    DwarfDebuggingInformationEntry *madeUpPointer(const DwarfDebuggingInformationEntry *target);

    // Type tests on a variable; each first strips typedefs and qualifiers off
    // the variable's type (void when nothing is left) and keeps the result.
    bool isPointer(MarkerType *marker) override;
    bool isArray(MarkerType *marker) override;
    bool isEnumeration(MarkerType *marker);
    bool isBaseType(MarkerType *marker);
    bool isFloating(MarkerType *marker);
    bool isTypeName(const QString &name) override;
    bool isTemplateName(const QString &name) override;

    // A number cast to a base type is converted; an array cast to a pointer
    // decays; anything else is the same object seen as the declared type.
    DebugValue cast(const BaseType &declared, const DebugValue &value) override;
    DebugValue sizeOfValue(MarkerType *marker) override;
    DebugValue sizeOfType(const BaseType &declared) override;
    DebugValue markerValue(MarkerType *marker) override;

    // ---- names: an entry declared at the source position, the locals of the
    // scope at the context pc (searched again in the selected frame's
    // function), members of the current function's class, the function's
    // enclosing scopes, globals of the debugging information, then symbols of
    // the ELF file; qualified names also through types and their members.
    MarkerType *lookupSymbol(const QString &name) override;
    MarkerType *lookupScopedSymbol(const QStringList &names) override;
    MarkerType *lookupRegister(const QString &name) override;
    // The lowest code address of a source line; the file is named by its
    // full path or by its last path components.
    DebugValue addressOfLine(const QString &fileText, int line) override;
    DebugValue symbolAt(MarkerType *marker) override;

    // ---- variables, members and elements
    // The variable an entry names at the frame's pc: its location, size and
    // type. An entry without a location at this pc gives a variable that
    // refuses to be read ("optimized away"); a member entry gives a variable
    // typed with the member, resolved through "this" when used.
    VarInfo *variableInfo(const DwarfDebuggingInformationEntry *entry);
    // The type an entry's DW_AT_type names (void when it cannot be resolved),
    // or null when it has none.
    const DwarfDebuggingInformationEntry *typeOf(const DwarfDebuggingInformationEntry *entry, int depth = 0);
    // The class or structure a member function belongs to (its definition
    // when the class entry is only a declaration), or null. An entry without
    // a parent is its own class.
    const DwarfDebuggingInformationEntry *classOfFunction(const DwarfDebuggingInformationEntry *entry);
    // The child of a type that a name designates: a nested type, a member
    // (also inside anonymous members), a base class; with searchBases also
    // what the base classes hold.
    const DwarfDebuggingInformationEntry *findNamedChild(const DwarfDebuggingInformationEntry *type,
                                                         const QString &name, bool searchBases, int depth);
    DebugValue index(MarkerType *marker, qint64 i) override;
    DebugValue member(MarkerType *marker, const QString &name) override;
    DebugValue scopedMember(MarkerType *marker, const QStringList &names) override;
    DebugValue pointerToMember(MarkerType *object, MarkerType *pointer) override;
    DebugValue addressOf(MarkerType *marker) override;
    DebugValue assign(MarkerType *marker, const DebugValue &value) override;
    DebugValue pointerAdd(MarkerType *marker, qint64 n) override;
    DebugValue slice(MarkerType *marker, quint64 low, quint64 high) override;
    // Moves the variable to the named member (or, with an empty name, to the
    // member or base class the target's type entry is).
    VarInfo *selectMember(VarInfo *varInfo, const QString &name, const VarInfo *target);
    // The value of a pointer variable, as wide as the target's addresses.
    std::uint64_t readPointer(VarInfo *varInfo);

    // A new variable owned by the evaluator until clearTemporaries().
    VarInfo *newVarInfo(qint32 location, std::uint64_t address, const DwarfDebuggingInformationEntry *typeEntry,
                        std::int32_t size);
    // The marker as a variable of this evaluator ("bad expression type").
    static VarInfo *varInfoOf(MarkerType *marker);
    // Deletes the variables the evaluation made; values that refer to them
    // must be gone.
    void clearTemporaries();
    std::vector<std::unique_ptr<VarInfo>> temporaries;

    // An address wrapped at the target's address size.
    std::uint64_t wrapTargetAddress(std::uint64_t address) const
    {
        return targetAddressSize() >= 8 ? address : address & 0xffffffffu;
    }

    // Target memory of the debugger (throw ParserException on failure).
    virtual void readTargetMemory(std::uint64_t address, std::uint32_t length, unsigned char *buffer) = 0;
    virtual void writeTargetMemory(std::uint64_t address, std::uint32_t length, const unsigned char *buffer) = 0;
    virtual std::uint32_t registerNumber(const QString &name) = 0;
    virtual QString registerText(std::uint32_t registerNumber, std::int32_t size, std::uint32_t offset) = 0;
    virtual bool hasContext() = 0;
    virtual std::uint64_t contextPc() = 0;
    virtual void sourcePosition(QString &path, int &line) = 0;
    virtual void noteLocationKind(int) {}
    virtual int defaultMemoryKind() { return 3; }
    virtual bool hideMember(const QString &) { return false; }
    virtual bool isReadable(std::uint64_t) { return true; }
    virtual const XMLElement *templateRoot() = 0;
    virtual QString expandTemplateText(const QMap<QString, QString> &substitutions, const QString &text) = 0;
    virtual void reportMessage(const QString &text) = 0;

    // ---- display of variables as trees of lines (a VariableListBuilder)
    // Elements one List, RBTree or Deque template shows at most, whatever its
    // "Length" (target data) says; without a "Length" the limit is 256.
    static constexpr std::uint64_t maximumContainerElements = 4096;
    static constexpr std::uint64_t defaultContainerElements = 256;
    // Shows the variable through the builder.
    void displayVariable(const QString &name, const QString &expression, VarInfo *varInfo,
                         VariableListBuilder *listBuilder);
    // Shows the variables of a scope: 0 the current function's parameters
    // (without "this"), 2 the globals and the current unit's file statics,
    // any other mode the locals in view at the context pc. A variable that
    // cannot be read becomes a line with the error.
    void listVariables(int mode, VariableListBuilder *listBuilder);
    // The display template for a type name (the first whose "Name" matches,
    // "*" standing for any argument and "name<>" for every instance) with
    // the name's parts as `arguments`; null when none matches.
    virtual const XMLElement *findTemplate(const QString &typeName, QStringList &arguments);
    // A template expression after substitution, compiled once and cached
    // until clearTemporaries(); null when it is empty or does not compile
    // (reported unless quiet).
    Expression *compileTemplateExpression(const QMap<QString, QString> &substitutions, const QString &text,
                                          bool quiet);
    // The tree's value with HEAD and CURRENT bound, as a number.
    std::uint64_t evaluateAddress(Expression *tree, std::uint64_t head, std::uint64_t current);
    // The ELF symbols at an address (or the nearest below it), at most 11.
    static bool symbolsAt(const ElfFile *elf, std::uint64_t address, std::vector<const ElfSymbol *> &list);

    // The made-up base types, owned through ownUnit.
    DwarfMadeUpBaseTypes baseTypes;

    // Set once a register layout has been made a structure: structures are
    // then assigned as unsigned integers of their size.
    bool hasRegisterStructures = false;

protected:
    std::optional<std::uint64_t> frameBase(const DwarfDebuggingInformationEntry *entry) override;
    std::uint64_t entryValue(const DwarfDebuggingInformationEntry *entry, const std::uint8_t *bytes,
                             std::uint32_t length) override;

private:
    // The display walk; every nesting level adds one to `depth`.
    void showVarInfo(const QString &name, const QString &expression, VarInfo *varInfo, int depth);
    void showValue(const QString &name, const QString &expression, const DwarfDebuggingInformationEntry *type,
                   VarInfo *varInfo, int depth);
    void showBaseType(const QString &name, const QString &expression, const DwarfDebuggingInformationEntry *type,
                      VarInfo *varInfo);
    void showEnum(const QString &name, const QString &expression, const DwarfDebuggingInformationEntry *type,
                  VarInfo *varInfo);
    void showPointer(const QString &name, const QString &expression, const DwarfDebuggingInformationEntry *pointee,
                     VarInfo *varInfo, int depth);
    void showMembers(const QString &name, const QString &expression, const DwarfDebuggingInformationEntry *type,
                     VarInfo *varInfo, const QString &separator, const QString &addressText, int depth);
    void showBitField(const QString &memberName, const QString &expression,
                      const DwarfDebuggingInformationEntry *member, const DwarfDebuggingInformationEntry *type,
                      VarInfo *varInfo);
    void showMemberFunction(const QString &name, const QString &expression,
                            const DwarfDebuggingInformationEntry *function, int mark, int depth);
    void showArray(const QString &name, const QString &expression, const DwarfDebuggingInformationEntry *arrayType,
                   VarInfo *varInfo, int depth);
    void showStaticMember(const QString &name, const DwarfDebuggingInformationEntry *member, int depth);
    void showFunction(const QString &name, const QString &expression, const DwarfDebuggingInformationEntry *type,
                      VarInfo *varInfo, int position);
    DebugValue arraySummary(std::int32_t elementSize, std::int64_t length);
    static DebugValue aggregateSummary(std::uint32_t tag, std::int32_t size);
    std::uint64_t scanDimensions(const DwarfDebuggingInformationEntry *firstChild, QString &typeText,
                                 std::vector<std::uint64_t> &lowerBounds, std::vector<std::uint64_t> &counts);
    int cursorPosition() const;
    // The builder's operations; lines are counted so that a failed variable
    // of a list drops only what it began.
    void addLine(const QString &name, const QString &expression, const DebugValue &value, const QString &typeText,
                 const QString &addressText);
    void *beginLine(bool isArray, const QString &name, const QString &expression, const DebugValue &value,
                    const QString &typeText, const QString &addressText, qint64 size);

    // Display templates.
    bool showByTemplate(const QString &name, const QString &expression, const DwarfDebuggingInformationEntry *type,
                        VarInfo *varInfo, int depth);
    struct TemplateRun;
    // The tree's value with HEAD and CURRENT bound.
    DebugValue evaluateBound(Expression *tree, std::uint64_t head, std::uint64_t current);
    void showTemplateValue(const TemplateRun &run, const QString &label, const QString &text, const DebugValue &value);
    bool showTemplateExpression(TemplateRun &run);
    bool showString(TemplateRun &run);
    bool showList(TemplateRun &run);
    bool showTree(TemplateRun &run);
    bool showDeque(TemplateRun &run);
    bool showTuple(TemplateRun &run);
    void showTemplateElement(TemplateRun &run, std::uint64_t index, Expression *data, std::uint64_t current);
    void *openContainer(TemplateRun &run, qint64 count);
    std::uint64_t startContainer(TemplateRun &run);
    bool containerGoesOn(TemplateRun &run, std::uint64_t index, std::uint64_t current);

    // Variable lists.
    void collectGlobals(const DwarfDebuggingInformationEntry *first, std::vector<const DwarfDebuggingInformationEntry *> &list,
                        int depth);
    void collectStatics(const DwarfDebuggingInformationEntry *first, std::vector<const DwarfDebuggingInformationEntry *> &list,
                        int depth);

    DwarfDebuggingInformationEntry *makeBaseType(const char *name, std::uint32_t encoding, std::uint32_t size);
    std::int32_t arraySize(const DwarfDebuggingInformationEntry *array, int depth);
    bool endsInFlexibleArray(const DwarfDebuggingInformationEntry *record, int depth);
    std::uint64_t foldPieces(const LocationStack &stack);
    std::uint64_t vtablePointerAt(int basePosition, const DwarfDebuggingInformationEntry *classEntry, int depth);
    static bool isNestedTypeTag(std::uint32_t tag);
    static bool isPointerTag(std::uint32_t tag);
    VarInfo *symbolVariable(const ElfSymbol &symbol);
    const DwarfDebuggingInformationEntry *sourcePositionEntry(const QString &name);
    const DwarfDebuggingInformationEntry *localEntry(const QString &name, VarInfo *&member);
    const DwarfDebuggingInformationEntry *classOrEnclosingEntry(const DwarfDebuggingInformationEntry *function,
                                                                const QString &name, VarInfo *&member);
    const DwarfDebuggingInformationEntry *typeOrUnsigned(const DwarfDebuggingInformationEntry *entry);
    VarInfo *withoutImplicitObject(VarInfo *varInfo);
    const DwarfDebuggingInformationEntry *pointee(const DwarfDebuggingInformationEntry *pointer);
    void moveBy(VarInfo *varInfo, std::int64_t distance);
    std::uint32_t memberOffset(const DwarfDebuggingInformationEntry *child);
    bool findMember(VarInfo *varInfo, const DwarfDebuggingInformationEntry *first, const QString &name,
                    const DwarfDebuggingInformationEntry *target, std::uint32_t offset, std::uint32_t &total,
                    int depth);
    bool staticMember(VarInfo *varInfo, const DwarfDebuggingInformationEntry *member);
    void addNumber(DwarfDebuggingInformationEntry *entry, std::uint32_t attribute, std::uint64_t value);
    void addName(DwarfDebuggingInformationEntry *entry, const QString &name);
    void addTypeReference(DwarfDebuggingInformationEntry *entry, const DwarfDebuggingInformationEntry *target);
    DwarfDebuggingInformationEntry *newChild(DwarfDebuggingInformationEntry *parent, std::uint32_t tag);
    const DwarfDebuggingInformationEntry *normalizedType(VarInfo *varInfo);
    std::uint64_t convertedBits(VarInfo *operand, int kind);
    static std::int64_t truncatedToInteger(double number);
    std::uint64_t enumConstant(const DwarfDebuggingInformationEntry *enumType, const QString &name, bool &found);

    ElfFile *m_elfFile = nullptr;
    DwarfFile *m_dwarfFile = nullptr;
    std::unique_ptr<DwarfCompilationUnit> ownUnit;
    QString pendingTypeName;
    VariableListBuilder *builder = nullptr;
    std::uint64_t linesShown = 0;
    // The aggregates being shown by value, outermost first.
    DwarfValuePath valuePath;
    std::map<QString, std::unique_ptr<Expression>> templateExpressions;
    // Names of made-up entries, which point into these bytes.
    std::deque<QByteArray> madeUpNames;
};
