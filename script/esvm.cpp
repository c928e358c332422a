// The virtual machine: the run loop over compiled code, calls of script
// functions with their frames and activation objects, name resolution along
// the scope chain, for-in enumeration and closures, and the evaluation of
// program text.

#include "script/escontext.h"

#include "script/escode.h"
#include "script/escompiler.h"
#include "script/esdisassembler.h"
#include "script/esexception.h"
#include "script/esname.h"
#include "script/esopcodes.h"
#include "support/scopedcount.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>
#include <vector>

namespace {

// Texts at least this long read the clock when they are made.
constexpr qsizetype ClockedTextLength = qsizetype(1) << 16;

int vmOperand(const quint8 *code, int position)
{
    return code[position] << 8 | code[position + 1];
}

// The 32-bit result of a bit operation read as a signed number.
ESValue vmSigned(quint32 bits)
{
    return ESValue::number(double(qint32(bits)));
}

// A number that is a 32-bit integer already, as ToInt32 would leave it;
// false sends the caller to the general conversion.
inline bool vmInt32(double value, qint32 *result)
{
    if (!(value >= -2147483648.0 && value <= 2147483647.0))
        return false;
    *result = qint32(value);
    return double(*result) == value;
}

// SUB, MUL, DIV or MOD (any other opcode) of two numbers. The remainder of
// a non-negative integer by a positive one is the integer remainder (fmod
// gives the same, slower); a left -0 keeps its sign, as fmod does.
ESValue vmArithmetic(int opcode, double x, double y)
{
    switch (opcode) {
    case OP_SUB: return ESValue::number(x - y);
    case OP_MUL: return ESValue::number(x * y);
    case OP_DIV: return ESValue::number(x / y);
    default: break;
    }
    qint32 left = 0, right = 0;
    if (vmInt32(x, &left) && vmInt32(y, &right) && left >= 0 && right > 0 && !std::signbit(x))
        return ESValue::number(double(left % right));
    return ESValue::number(std::fmod(x, y));
}

// Both operands numbers: the arithmetic and bit operations without the
// conversions.
bool vmNumberOperation(int opcode, double x, double y, ESValue *result)
{
    if (opcode == OP_SUB || opcode == OP_MUL || opcode == OP_DIV || opcode == OP_MOD) {
        *result = vmArithmetic(opcode, x, y);
        return true;
    }
    qint32 left = 0, right = 0;
    if (opcode == OP_USHR || !vmInt32(x, &left) || !vmInt32(y, &right))
        return false;
    const quint32 bits = quint32(left);
    const quint32 count = quint32(right) & 31;
    switch (opcode) {
    case OP_BITAND: *result = vmSigned(bits & quint32(right)); return true;
    case OP_BITOR: *result = vmSigned(bits | quint32(right)); return true;
    case OP_BITXOR: *result = vmSigned(bits ^ quint32(right)); return true;
    case OP_SHL: *result = vmSigned(bits << count); return true;
    case OP_SHR: *result = vmSigned(quint32(left >> count)); return true;
    default: return false;
    }
}

// The interned type names of TYPEOF.
struct VMTypeNames
{
    ESName *undefinedName = esIntern(QStringLiteral("undefined"));
    ESName *objectName = esIntern(QStringLiteral("object"));
    ESName *booleanName = esIntern(QStringLiteral("boolean"));
    ESName *numberName = esIntern(QStringLiteral("number"));
    ESName *stringName = esIntern(QStringLiteral("string"));
    ESName *functionName = esIntern(QStringLiteral("function"));
};

const VMTypeNames &vmTypeNames()
{
    static const VMTypeNames names;
    return names;
}

// Internal errors, raised out of line: the run loop's frame must stay small
// (sanitizer builds give every temporary text a slot of its own there).
[[noreturn]] __attribute__((noinline)) void vmFatal(const char *text)
{
    throw ESFatalError(QString::fromLatin1(text));
}

[[noreturn]] __attribute__((noinline)) void vmFatal(const char *format, qint64 first)
{
    throw ESFatalError(QString::fromLatin1(format).arg(first));
}

[[noreturn]] __attribute__((noinline)) void vmFatal(const char *format, qint64 first, qint64 second)
{
    throw ESFatalError(QString::fromLatin1(format).arg(first).arg(second));
}

// The name a name operand of the code stands for.
inline ESName *vmName(const ESCode *code, int operand)
{
    if (size_t(operand) >= code->names.size()) [[unlikely]]
        vmFatal("no name %1 in the code", operand);
    return code->names[size_t(operand)];
}

[[noreturn]] __attribute__((noinline)) void vmTypeError(ESContext *context, const char *text)
{
    context->throwError(ESErrorKind::TypeError, QString::fromLatin1(text));
}

} // namespace

// The registers an evaluation saves at its entry and restores on every way
// out.
struct ESContext::Registers
{
    ESValue accumulator;
    ESValue scratch;
    int top = 0;
    ESObject *scopeChain = nullptr;
    ESObject *thisObject = nullptr;
    ESValue *argumentBase = nullptr;
    int argumentCount = 0;
    int passedArgumentCount = 0;
    const Registers *outer = nullptr;  // saved by the frame that called this one
};

// Counts one level of native nesting (a call, an evaluation) and refuses one
// level too many, or one that would take the native stack beyond its budget.
class ESContext::NestingGuard
{
public:
    explicit NestingGuard(ESContext *context) : m_context(context)
    {
        // The frame address, not a local's: sanitizers may keep locals
        // elsewhere.
        const char *here = static_cast<const char *>(__builtin_frame_address(0));
        if (context->m_nesting == 0) {
            context->m_nativeStackBase = here;
            context->startOutermostRun();
        }
        const std::size_t used = std::size_t(std::abs(context->m_nativeStackBase - here));
        if (context->m_nesting >= MaximumNesting || used > NativeStackBudget)
            throwStackTooSmall();
        ++context->m_nesting;
    }
    ~NestingGuard()
    {
        // Once the outermost run is over, its host may hold any of the texts
        // it made: they are kept for good.
        if (--m_context->m_nesting == 0)
            m_context->m_texts.ageAll();
    }
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;

private:
    ESContext *m_context;
};

// The registers a script function's frame saves, listed on the context while
// the frame runs, so that a text collection reaches the values they hold.
class ESContext::SavedRegisters
{
public:
    explicit SavedRegisters(ESContext *context) : registers(context->saveRegisters()), m_context(context)
    {
        registers.outer = context->m_savedRegisters;
        context->m_savedRegisters = &registers;
    }
    ~SavedRegisters() { m_context->m_savedRegisters = registers.outer; }
    SavedRegisters(const SavedRegisters &) = delete;
    SavedRegisters &operator=(const SavedRegisters &) = delete;

    Registers registers;

private:
    ESContext *m_context;
};

ESContext::Registers ESContext::saveRegisters() const
{
    return Registers{m_accumulator, m_scratch,   m_top,          m_scopeChain,
                     m_this,        m_argumentBase, m_argumentCount, m_passedArgumentCount};
}

void ESContext::restoreRegisters(const Registers &registers)
{
    m_accumulator = registers.accumulator;
    m_scratch = registers.scratch;
    m_top = registers.top;
    m_scopeChain = registers.scopeChain;
    m_this = registers.thisObject;
    m_argumentBase = registers.argumentBase;
    m_argumentCount = registers.argumentCount;
    m_passedArgumentCount = registers.passedArgumentCount;
}

ESCompletion ESContext::evaluate(const QString &fileName, const QString &source)
{
    if (!m_stack)
        throwStackTooSmall();
    NestingGuard guard(this);
    const Registers saved = saveRegisters();
    setSource(fileName, source);
    // However the run ends, the registers are as they were before it.
    const auto restore = qScopeGuard([this, &saved] { restoreRegisters(saved); });
    try {
        std::unique_ptr<ESCode> program;
        {
            // The compiler empties its list of functions awaiting code when
            // it is destroyed, whichever way the compilation ends.
            ESCompiler compiler(this);
            compiler.setSource(source);
            program = compiler.compileProgram();
        }
        pollRun();
        ESCompletion completion;
        completion.value = runCode(program.get());
        return completion;
    } catch (const ESException &exception) {
        ESCompletion completion;
        completion.type = ESCompletion::Throw;
        completion.value = exception.value;
        return completion;
    }
}

ESValue ESContext::runCode(ESCode *code)
{
    run(code);
    const ESValue result = m_accumulator;
    pop();
    return result;
}

void ESContext::checkStringLength(qsizetype length)
{
    if (length > MaximumStringLength)
        throwError(ESErrorKind::RangeError,
                   QStringLiteral("string too long: %1 characters, at most %2").arg(length).arg(MaximumStringLength));
    // The clock is read once per so many polls; a loop that copies long
    // texts would overrun its time budget by seconds between two readings.
    // Such a copy takes far longer than reading the clock.
    if (length >= ClockedTextLength && !m_cancellation.check()) [[unlikely]]
        throwError(ESErrorKind::Error, m_cancellation.message());
}

void ESContext::checkHeadroom(int values) const
{
    if (!m_stack || m_top < 0 || values < 0 || StackCapacity - m_top < values)
        throwStackTooSmall();
}

// Every instruction moves values through these, and only this file's
// machine uses them: defined inline here, and always inlined, since GCC does
// not inline into a function as large as the machine's loop on its own.
[[gnu::always_inline]] inline void ESContext::push(const ESValue &value)
{
    m_stack[size_t(m_top++)] = m_accumulator;
    m_accumulator = value;
}

[[gnu::always_inline]] inline void ESContext::pop()
{
    m_accumulator = m_stack[size_t(--m_top)];
}

[[gnu::always_inline]] inline void ESContext::popScratch()
{
    m_scratch = m_stack[size_t(--m_top)];
}

// The scope object that holds the name as its own or inherited property, or
// the global object.
ESObject *ESContext::scopeTarget(ESName *name) const
{
    for (const ESObject *node = m_scopeChain; node; node = node->prototype) {
        ESObject *scope = node->value.objectValue();
        for (const ESObject *o = scope; o; o = o->prototype)
            if (o->properties.find(name))
                return scope;
    }
    return m_global;
}

ESValue ESContext::lookup(ESName *name)
{
    ESObject *target = scopeTarget(name);
    return target->objectClass->get(this, target, name);
}

void ESContext::assign(ESName *name, const ESValue &value)
{
    ESObject *target = scopeTarget(name);
    target->objectClass->put(this, target, name, value);
}

bool ESContext::deleteName(ESName *name)
{
    for (const ESObject *node = m_scopeChain; node; node = node->prototype) {
        ESObject *scope = node->value.objectValue();
        if (scope->properties.find(name))
            return deleteProperty(scope, name);
    }
    return false;
}

ESObject *ESContext::currentActivation() const
{
    if (!m_scopeChain || !m_scopeChain->value.isObject())
        vmFatal("no activation object");
    return m_scopeChain->value.objectValue();
}

ESValue *ESContext::activationEntry(int index) const
{
    ESObject *activation = currentActivation();
    if (index < 0 || index >= activation->properties.size())
        vmFatal("variable %1 beyond the activation object", index);
    return &activation->properties[index].value;
}

ESValue *ESContext::globalSlot(int slot) const
{
    if (slot >= m_global->properties.size())
        vmFatal("global slot %1 beyond the global object", slot);
    return &m_global->properties[slot].value;
}

// The enumerator of for-in: the names of the enumerable properties of the
// object and its prototypes, each once, in the order of the names' table
// indices (a fixed order: array indices below 1024 come in ascending order).
__attribute__((noinline)) ESObject *ESContext::makeEnumerator(ESValue value)
{
    toObject(&value);
    std::vector<ESName *> names;
    std::vector<const ESName *> hidden;
    for (const ESObject *o = value.objectValue(); o; o = o->prototype) {
        for (const ESProperty &entry : o->properties) {
            if (entry.name && !(entry.attributes & ESProperty::DontEnum))
                names.push_back(entry.name);
        }
    }
    std::sort(names.begin(), names.end(), [](const ESName *a, const ESName *b) { return a->index < b->index; });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    // "index" and "length" come first, so that NEXT finds them at once.
    ESObject *enumerator = newPlainObject();
    enumerator->properties.append(esNames().index, 0, ESValue::number(0));
    enumerator->properties.append(esNames().length, 0, ESValue::number(double(names.size())));
    for (size_t i = 0; i < names.size(); ++i)
        enumerator->properties.append(esIndexName(quint32(i)), 0, ESValue::internedString(names[i]));
    return enumerator;
}

// NEXT on the enumerator in the accumulator: true (and the next name in the
// accumulator) when a name remains; otherwise the enumerator is popped.
__attribute__((noinline)) bool ESContext::stepEnumerator()
{
    if (!m_accumulator.isObject())
        vmFatal("tos isn't a property object");
    ESObject *enumerator = m_accumulator.objectValue();
    ESClass *objectClass = enumerator->objectClass;
    const double index = numberValue(objectClass->get(this, enumerator, esNames().index)).numberValue();
    m_scratch = numberValue(objectClass->get(this, enumerator, esNames().length));
    if (!(m_scratch.numberValue() > index)) {
        pop();
        return false;
    }
    objectClass->put(this, enumerator, esNames().index, ESValue::number(index + 1));
    m_accumulator = objectClass->get(this, enumerator, toPropertyName(ESValue::number(index)));
    return true;
}

__attribute__((noinline)) ESObject *ESContext::makeClosure(int codeIndex)
{
    auto info = std::make_unique<ESFunctionInfo>();
    initFunctionInfo(info.get(), copyCode(code(codeIndex)).release());
    charge(info->code->bytes());
    const int parameterCount = info->parameterCount;
    ESObject *function = newObject(m_functionPrototype, info.get(), info.get(), m_functionClass.get());
    info.release();  // owned by the function object
    putDontEnum(function, esNames().length, ESValue::number(parameterCount));
    ESObject *prototype = constructObject(0, nullptr);
    putDontEnum(function, esNames().prototype, ESValue::object(prototype));
    putDontEnum(prototype, esNames().constructor, ESValue::object(function));
    return function;
}

// The arguments the running function was given, before padding.
__attribute__((noinline)) ESValue ESContext::argumentsArray()
{
    const int count = std::min(m_passedArgumentCount, m_argumentCount);
    if (!m_argumentBase)
        return ESValue::object(newArray(0, nullptr));
    if (m_scopeChain && m_scopeChain->value.isObject()
        && m_scopeChain->value.objectValue()->objectClass == m_activationClass.get()) {
        // With an activation the arguments live in its first entries.
        ESObject *activation = m_scopeChain->value.objectValue();
        std::vector<ESValue> values;
        for (int i = 0; i < count && i < activation->properties.size(); ++i)
            values.push_back(activation->properties[i].value);
        return ESValue::object(newArray(int(values.size()), values.data()));
    }
    return ESValue::object(newArray(count, m_argumentBase));
}

void ESContext::callInstruction(ESValue callee, ESObject *thisObject, int argumentCount)
{
    if (!callee.isObject() || !callee.objectValue()->isCallable())
        vmTypeError(this, "not a function object");
    const ScopedCount counted(m_instructionCalls);
    call(callee.objectValue(), thisObject, argumentCount);
}

// NEW and NEWA: the constructor is in the accumulator, its arguments are the
// top stack values.
__attribute__((noinline)) void ESContext::constructInstruction(int argumentCount)
{
    if (!m_accumulator.isObject() || !m_accumulator.objectValue()->construct)
        vmTypeError(this, "new must be given a constructor object");
    if (argumentCount > m_top)
        vmFatal("new with %1 arguments on a stack of %2 values", argumentCount, m_top);
    ESValue *arguments = &m_stack[size_t(m_top - argumentCount)];
    ESObject *object = construct(m_accumulator.objectValue(), argumentCount, arguments);
    m_top -= argumentCount;
    m_accumulator = ESValue::object(object);
}

// PREINCX ... POSTDECX: the accumulator holds the name of a variable.
__attribute__((noinline)) void ESContext::incrementByName(int opcode)
{
    ESName *name = toPropertyName(m_accumulator);
    const double old = numberValue(lookup(name)).numberValue();
    const double changed = opcode == OP_PREINCX || opcode == OP_POSTINCX ? old + 1 : old - 1;
    assign(name, ESValue::number(changed));
    m_accumulator = ESValue::number(opcode == OP_PREINCX || opcode == OP_PREDECX ? changed : old);
}

// PREINCP ... POSTDECP: object, key -> value.
__attribute__((noinline)) void ESContext::incrementProperty(int opcode)
{
    ESName *key = toPropertyName(m_accumulator);
    pop();
    toObject(&m_accumulator);
    ESObject *object = m_accumulator.objectValue();
    const double old = numberValue(object->objectClass->get(this, object, key)).numberValue();
    const double changed = opcode == OP_PREINCP || opcode == OP_POSTINCP ? old + 1 : old - 1;
    object->objectClass->put(this, object, key, ESValue::number(changed));
    m_accumulator = ESValue::number(opcode == OP_PREINCP || opcode == OP_PREDECP ? changed : old);
}

// The binary operators: the left operand is in the scratch register, the
// right one in the accumulator, which takes the result.
__attribute__((noinline)) void ESContext::binaryOperation(int opcode)
{
    ESValue &a = m_scratch;
    ESValue &b = m_accumulator;
    if (a.isNumber() && b.isNumber() && vmNumberOperation(opcode, a.numberValue(), b.numberValue(), &b))
        return;
    if (opcode == OP_ADD) {
        if (a.isNumber() && b.isNumber()) {
            b = ESValue::number(a.numberValue() + b.numberValue());
            return;
        }
        toPrimitive(&a, PreferredType::None);
        toPrimitive(&b, PreferredType::None);
        if (a.isString() || b.isString()) {
            if (const QString *known = m_texts.joined(a, b)) {
                b = ESValue::string(known);
                return;
            }
            const ESValue leftValue = a;
            const ESValue rightValue = b;
            const QString left = toString(a);
            const QString right = toString(b);
            checkStringLength(left.size() + right.size());
            b = newString(left + right);
            m_texts.rememberJoin(leftValue, rightValue, b.stringPointer());
        } else {
            toNumber(&a);
            toNumber(&b);
            b = ESValue::number(a.numberValue() + b.numberValue());
        }
        return;
    }
    if (opcode >= OP_BITAND) {
        const quint32 left = opcode == OP_USHR ? quint32(toInt32(a)) : toUint32(a);
        const quint32 right = toUint32(b);
        switch (opcode) {
        case OP_BITAND: b = vmSigned(left & right); return;
        case OP_BITOR: b = vmSigned(left | right); return;
        case OP_BITXOR: b = vmSigned(left ^ right); return;
        case OP_SHL: b = vmSigned(left << (right & 31)); return;
        case OP_SHR: b = vmSigned(quint32(qint32(left) >> (right & 31))); return;
        default: b = ESValue::number(double(left >> (right & 31))); return;
        }
    }
    toNumber(&a);
    toNumber(&b);
    b = vmArithmetic(opcode, a.numberValue(), b.numberValue());
}

// ADDX ... USHRX: value, object, key -> the property's value op value, stored
// back into the property.
__attribute__((noinline)) void ESContext::compoundPropertyOperation(int opcode)
{
    ESName *key = toPropertyName(m_accumulator);
    pop();
    toObject(&m_accumulator);
    ESObject *object = m_accumulator.objectValue();
    m_accumulator = object->objectClass->get(this, object, key);
    // The current value is the left operand.
    const ESValue current = m_accumulator;
    popScratch();
    m_accumulator = m_scratch;
    m_scratch = current;
    binaryOperation(opcode - 1);
    object->objectClass->put(this, object, key, m_accumulator);
}

__attribute__((noinline)) void ESContext::unknownOpcode(const ESCode *code, int position)
{
    int next = 0;
    const QString line = esDisassembleInstruction(m_global, *code, position, &next);
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    vmTypeError(this, "??");
}

// Every level of script recursion repeats this frame: the helpers it calls
// for the less frequent instructions are kept out of line (noinline) so that
// their temporaries do not enlarge it.
void ESContext::run(ESCode *code)
{
    if (!code)
        vmFatal("no code to run");
    const ScopedCount running(m_runs);
    // A code pushes at most one value per byte between two checks; loops
    // check again at every backward jump.
    checkHeadroom(StackHeadroom);
    if (m_asksContinue && !shouldContinue()) {
        push(ESValue::undefined());
        return;
    }
    const quint8 *bytes = code->code.data();
    const qint32 *lines = code->lines.data();
    const int length = code->length();
    int pc = 0;
    for (;;) {
        if (pc >= length)
            vmFatal("ran past the end of the code");
        m_currentLine = lines[pc];
        const int opcode = bytes[pc];
        // Only near the end can an instruction be cut short (5 bytes is the
        // longest): a stream cut short is a broken code.
        if (pc + 5 > length && pc + esInstructionLength(opcode) > length)
            vmFatal("instruction cut short at the end of the code");
        int next = pc + 1;
        switch (opcode) {
        case OP_NUM: {
            const int index = vmOperand(bytes, pc + 1);
            if (size_t(index) >= code->numbers.size())
                vmFatal("no number constant %1", index);
            push(ESValue::number(code->numbers[size_t(index)]));
            next = pc + 3;
            break;
        }
        case OP_NUM_0:
        case OP_NUM_1:
        case OP_NUM_2:
        case OP_NUM_3:
        case OP_NUM_4: push(ESValue::number(opcode - OP_NUM_0)); break;
        case OP_NUM_M1: push(ESValue::number(-1)); break;
        case OP_NULL: push(ESValue::null()); break;
        case OP_TRUE: push(ESValue::boolean(true)); break;
        case OP_FALSE: push(ESValue::boolean(false)); break;
        case OP_UNDEFINED: push(ESValue::undefined()); break;
        case OP_THIS: push(ESValue::object(m_this)); break;
        case OP_STR:
            push(ESValue::internedString(vmName(code, vmOperand(bytes, pc + 1))));
            next = pc + 3;
            break;
        case OP_NEW: constructInstruction(0); break;
        case OP_NEWA:
            constructInstruction(vmOperand(bytes, pc + 1));
            next = pc + 3;
            break;
        case OP_DROP: pop(); break;
        case OP_DUP: push(m_accumulator); break;
        case OP_VOID: m_accumulator = ESValue::undefined(); break;
        case OP_TYPEOF: {
            const VMTypeNames &names = vmTypeNames();
            ESName *name = names.undefinedName;
            switch (m_accumulator.type()) {
            case ESValue::Undefined: break;
            case ESValue::Null: name = names.objectName; break;
            case ESValue::Boolean: name = names.booleanName; break;
            case ESValue::Number: name = names.numberName; break;
            case ESValue::String:
            case ESValue::InternedString: name = names.stringName; break;
            case ESValue::Object:
                name = m_accumulator.objectValue()->isCallable() ? names.functionName : names.objectName;
                break;
            default: vmFatal("unknown type in typeof");
            }
            m_accumulator = ESValue::internedString(name);
            break;
        }
        case OP_ENUM: m_accumulator = ESValue::object(makeEnumerator(m_accumulator)); break;
        case OP_NEXT:
            if (stepEnumerator()) {
                next = vmOperand(bytes, pc + 1);
                checkHeadroom(StackHeadroom);
                pollRun();
                if (m_texts.wantsSweep())
                    collectTexts();
            } else {
                next = pc + 3;
            }
            break;
        case OP_CLOSURE:
            push(ESValue::object(makeClosure(vmOperand(bytes, pc + 1))));
            next = pc + 3;
            break;
        case OP_MKARRAY: {
            const int count = vmOperand(bytes, pc + 1);
            if (count > m_top + 1)
                vmFatal("array of %1 elements on a stack of %2 values", count, m_top);
            ESObject *array = newObject(m_arrayPrototype, m_arrayClass.get());
            putDontEnum(array, esNames().length, ESValue::number(0));
            if (count > 0) {
                // The elements are the values below the accumulator and the
                // accumulator itself, the first deepest.
                m_stack[size_t(m_top)] = m_accumulator;
                const ESValue *elements = &m_stack[size_t(m_top + 1 - count)];
                for (int i = count - 1; i >= 0; --i)
                    put(array, esIndexName(quint32(i)), elements[i]);
                m_top -= count - 1;
            } else {
                m_stack[size_t(m_top++)] = m_accumulator;
            }
            m_accumulator = ESValue::object(array);
            next = pc + 3;
            break;
        }
        case OP_NEWOBJ: push(ESValue::object(newPlainObject())); break;
        case OP_WITH: {
            toObject(&m_accumulator);
            ESObject *node = newObject(m_scopeChain, nullptr);
            node->value = m_accumulator;
            m_scopeChain = node;
            pop();
            break;
        }
        case OP_ENDWITH:
            if (m_scopeChain)
                m_scopeChain = m_scopeChain->prototype;
            break;
        case OP_INITF: {
            popScratch();
            if (!m_scratch.isObject())
                vmFatal("INITF without an object");
            ESObject *object = m_scratch.objectValue();
            put(object, vmName(code, vmOperand(bytes, pc + 1)), m_accumulator);
            m_accumulator = m_scratch;
            next = pc + 3;
            break;
        }
        case OP_CALLW: {
            ESName *name = vmName(code, vmOperand(bytes, pc + 1));
            const int count = vmOperand(bytes, pc + 3);
            push(m_accumulator);
            ESObject *target = scopeTarget(name);
            m_accumulator = target->objectClass->get(this, target, name);
            callInstruction(m_accumulator, target, count);
            next = pc + 5;
            break;
        }
        case OP_CALLF: {
            toObject(&m_accumulator);
            ESObject *object = m_accumulator.objectValue();
            const ESValue callee = object->objectClass->get(this, object, vmName(code, vmOperand(bytes, pc + 1)));
            callInstruction(callee, object, vmOperand(bytes, pc + 3));
            next = pc + 5;
            break;
        }
        case OP_CALLG: {
            push(ESValue::object(m_global));
            const ESValue callee = *globalSlot(vmOperand(bytes, pc + 1));
            callInstruction(callee, m_global, vmOperand(bytes, pc + 3));
            next = pc + 5;
            break;
        }
        case OP_CALLA:
        case OP_CALLL: {
            const int index = vmOperand(bytes, pc + 1) + (opcode == OP_CALLL ? m_argumentCount : 0);
            push(ESValue::object(m_global));
            callInstruction(m_argumentBase[index], m_global, vmOperand(bytes, pc + 3));
            next = pc + 5;
            break;
        }
        case OP_CALLAM:
        case OP_CALLLM: {
            const int index = vmOperand(bytes, pc + 1) + (opcode == OP_CALLLM ? m_argumentCount : 0);
            push(ESValue::object(m_global));
            const ESValue callee = *activationEntry(index);
            callInstruction(callee, m_global, vmOperand(bytes, pc + 3));
            next = pc + 5;
            break;
        }
        case OP_CALLX: {
            ESName *key = toPropertyName(m_accumulator);
            pop();
            toObject(&m_accumulator);
            ESObject *object = m_accumulator.objectValue();
            callInstruction(object->objectClass->get(this, object, key), object, vmOperand(bytes, pc + 1));
            next = pc + 3;
            break;
        }
        case OP_CALLV:
            callInstruction(m_accumulator, m_global, vmOperand(bytes, pc + 1));
            next = pc + 3;
            break;
        case OP_GETW:
            push(lookup(vmName(code, vmOperand(bytes, pc + 1))));
            next = pc + 3;
            break;
        case OP_GETF: {
            toObject(&m_accumulator);
            ESObject *object = m_accumulator.objectValue();
            m_accumulator = object->objectClass->get(this, object, vmName(code, vmOperand(bytes, pc + 1)));
            next = pc + 3;
            break;
        }
        case OP_GETG:
            push(*globalSlot(vmOperand(bytes, pc + 1)));
            next = pc + 3;
            break;
        case OP_GETA:
            push(m_argumentBase[vmOperand(bytes, pc + 1)]);
            next = pc + 3;
            break;
        case OP_GETL:
            push(m_argumentBase[m_argumentCount + vmOperand(bytes, pc + 1)]);
            next = pc + 3;
            break;
        case OP_GETAM:
            push(*activationEntry(vmOperand(bytes, pc + 1)));
            next = pc + 3;
            break;
        case OP_GETLM:
            push(*activationEntry(m_argumentCount + vmOperand(bytes, pc + 1)));
            next = pc + 3;
            break;
        case OP_GETX: {
            popScratch();
            toObject(&m_scratch);
            ESObject *object = m_scratch.objectValue();
            m_accumulator = object->objectClass->get(this, object, toPropertyName(m_accumulator));
            break;
        }
        case OP_PUTW:
            assign(vmName(code, vmOperand(bytes, pc + 1)), m_accumulator);
            pop();
            next = pc + 3;
            break;
        case OP_PUTF: {
            popScratch();
            toObject(&m_accumulator);
            ESObject *object = m_accumulator.objectValue();
            object->objectClass->put(this, object, vmName(code, vmOperand(bytes, pc + 1)), m_scratch);
            pop();
            next = pc + 3;
            break;
        }
        case OP_PUTG:
            *globalSlot(vmOperand(bytes, pc + 1)) = m_accumulator;
            pop();
            next = pc + 3;
            break;
        case OP_PUTA:
            m_argumentBase[vmOperand(bytes, pc + 1)] = m_accumulator;
            pop();
            next = pc + 3;
            break;
        case OP_PUTL:
            m_argumentBase[m_argumentCount + vmOperand(bytes, pc + 1)] = m_accumulator;
            pop();
            next = pc + 3;
            break;
        case OP_PUTAM:
            *activationEntry(vmOperand(bytes, pc + 1)) = m_accumulator;
            pop();
            next = pc + 3;
            break;
        case OP_PUTLM:
            *activationEntry(m_argumentCount + vmOperand(bytes, pc + 1)) = m_accumulator;
            pop();
            next = pc + 3;
            break;
        case OP_PUTX: {
            popScratch();
            const ESValue value = m_stack[size_t(--m_top)];
            toObject(&m_scratch);
            ESObject *object = m_scratch.objectValue();
            object->objectClass->put(this, object, toPropertyName(m_accumulator), value);
            pop();
            break;
        }
        case OP_ADD:
            if (m_accumulator.isNumber() && m_stack[size_t(m_top - 1)].isNumber()) {
                m_accumulator = ESValue::number(m_stack[size_t(--m_top)].numberValue() + m_accumulator.numberValue());
                break;
            }
            [[fallthrough]];
        case OP_SUB:
        case OP_MUL:
        case OP_DIV:
        case OP_MOD:
        case OP_BITAND:
        case OP_BITOR:
        case OP_BITXOR:
        case OP_SHL:
        case OP_SHR:
        case OP_USHR:
            popScratch();
            binaryOperation(opcode);
            break;
        case OP_ADDX:
        case OP_SUBX:
        case OP_MULX:
        case OP_DIVX:
        case OP_MODX:
        case OP_BITANDX:
        case OP_BITORX:
        case OP_BITXORX:
        case OP_SHLX:
        case OP_SHRX:
        case OP_USHRX: compoundPropertyOperation(opcode); break;
        case OP_INCG:
        case OP_INCA:
        case OP_INCL:
        case OP_INCAM:
        case OP_INCLM:
        case OP_DECG:
        case OP_DECA:
        case OP_DECL:
        case OP_DECAM:
        case OP_DECLM: {
            const int form = opcode < OP_DEC ? opcode - OP_INCG : opcode - OP_DECG;
            const int index = vmOperand(bytes, pc + 1);
            ESValue *variable = nullptr;
            switch (form) {
            case 0: variable = globalSlot(index); break;
            case 1: variable = &m_argumentBase[index]; break;
            case 2: variable = &m_argumentBase[m_argumentCount + index]; break;
            case 3: variable = activationEntry(index); break;
            default: variable = activationEntry(m_argumentCount + index); break;
            }
            // The conversion may run script code, which may move the
            // global object's entries: address the variable again after it.
            const double number = variable->isNumber() ? variable->numberValue() : numberValue(*variable).numberValue();
            if (form == 0)
                variable = globalSlot(index);
            *variable = ESValue::number(opcode < OP_DEC ? number + 1 : number - 1);
            next = pc + 3;
            break;
        }
        case OP_PREINCX:
        case OP_POSTINCX:
        case OP_PREDECX:
        case OP_POSTDECX: incrementByName(opcode); break;
        case OP_PREINCP:
        case OP_POSTINCP:
        case OP_PREDECP:
        case OP_POSTDECP: incrementProperty(opcode); break;
        case OP_DELETEW:
            push(ESValue::boolean(deleteName(vmName(code, vmOperand(bytes, pc + 1)))));
            next = pc + 3;
            break;
        case OP_DELETEX: {
            popScratch();
            toObject(&m_scratch);
            m_accumulator = ESValue::boolean(deleteProperty(m_scratch.objectValue(), toPropertyName(m_accumulator)));
            break;
        }
        case OP_LT:
        case OP_LE:
            popScratch();
            if (m_scratch.isNumber() && m_accumulator.isNumber()) {
                const double x = m_scratch.numberValue(), y = m_accumulator.numberValue();
                m_accumulator = ESValue::boolean(opcode == OP_LT ? x < y : x <= y);
                break;
            }
            m_accumulator = ESValue::boolean(opcode == OP_LT ? lessThan(m_scratch, m_accumulator)
                                                             : lessOrEqual(m_scratch, m_accumulator));
            break;
        case OP_EQ:
        case OP_NE: {
            popScratch();
            const bool equal = m_scratch.isNumber() && m_accumulator.isNumber()
                                   ? m_scratch.numberValue() == m_accumulator.numberValue()
                                   : looseEquals(m_scratch, m_accumulator);
            m_accumulator = ESValue::boolean(opcode == OP_EQ ? equal : !equal);
            break;
        }
        case OP_IDENTITY:
            popScratch();
            m_accumulator = ESValue::boolean(strictEquals(m_accumulator, m_scratch));
            break;
        case OP_LOGNOT: m_accumulator = ESValue::boolean(!toBoolean(m_accumulator)); break;
        case OP_BITNOT: m_accumulator = vmSigned(~toUint32(m_accumulator)); break;
        case OP_POS: toNumber(&m_accumulator); break;
        case OP_NEG:
            toNumber(&m_accumulator);
            m_accumulator = ESValue::number(-m_accumulator.numberValue());
            break;
        case OP_LOGAND:
        case OP_LOGOR:
            if (toBoolean(m_accumulator) == (opcode == OP_LOGOR)) {
                next = vmOperand(bytes, pc + 1);
            } else {
                pop();
                next = pc + 3;
            }
            break;
        case OP_J:
        case OP_JT:
        case OP_JF:
        case OP_JT_DROP:
        case OP_JLT: {
            bool jump = true;
            if (opcode == OP_JT || opcode == OP_JF) {
                jump = (m_accumulator.isBoolean() ? m_accumulator.booleanValue() : toBoolean(m_accumulator))
                       == (opcode == OP_JT);
                pop();
            } else if (opcode == OP_JT_DROP) {
                jump = toBoolean(m_accumulator);
                pop();
                if (jump)
                    pop();
            } else if (opcode == OP_JLT) {
                popScratch();
                jump = m_scratch.isNumber() && m_accumulator.isNumber()
                           ? m_scratch.numberValue() < m_accumulator.numberValue()
                           : lessThan(m_scratch, m_accumulator);
                pop();
            }
            next = pc + 3;
            if (jump) {
                next = vmOperand(bytes, pc + 1);
                if (next <= pc) {
                    checkHeadroom(StackHeadroom);
                    pollRun();
                    if (m_texts.wantsSweep())
                        collectTexts();
                }
            }
            break;
        }
        case OP_RET: return;
        case OP_RETU: push(ESValue::undefined()); return;
        case OP_ARGUMENTS: push(argumentsArray()); break;
        default: unknownOpcode(code, pc);
        }
        pc = next;
        if (m_asksContinue && !shouldContinue()) {
            push(ESValue::undefined());
            return;
        }
    }
}

void ESContext::callScriptFunction(ESObject *function, ESObject *thisObject, int argumentCount, int passedCount)
{
    ESFunctionInfo *info = function->call;
    ESCode *code = info->code;
    if (!code) {
        // A call record without code (Function.prototype) answers undefined.
        m_top -= argumentCount;
        m_accumulator = ESValue::undefined();
        return;
    }
    const SavedRegisters saved(this);
    const int base = m_top - argumentCount;
    m_argumentCount = argumentCount;
    m_passedArgumentCount = passedCount;
    m_argumentBase = &m_stack[size_t(base)];
    m_scopeChain = info->scope;
    if (!code->needsActivation) {
        checkHeadroom(info->localCount + StackHeadroom);
        for (int i = 0; i < info->localCount; ++i)
            m_stack[size_t(m_top++)] = ESValue::undefined();
    } else {
        ESObject *node = newObject(info->scope, nullptr);
        ESObject *activation = newObject(nullptr, m_activationClass.get());
        node->value = ESValue::object(activation);
        m_scopeChain = node;
        const int parameterCount = std::min(info->parameterCount, int(code->variables.size()));
        for (int i = 0; i < argumentCount; ++i) {
            if (i < parameterCount)
                activation->properties.append(code->variables[size_t(i)].name,
                                              code->variables[size_t(i)].attributes, m_argumentBase[i]);
            else
                activation->properties.append(nullptr, ESProperty::DontEnum, m_argumentBase[i]);
        }
        for (size_t j = size_t(parameterCount); j < code->variables.size(); ++j)
            activation->properties.append(code->variables[j].name, code->variables[j].attributes,
                                          ESValue::undefined());
    }
    m_this = thisObject ? thisObject : m_global;
    run(code);
    const ESValue result = m_accumulator;
    restoreRegisters(saved.registers);
    m_top = base;
    m_accumulator = result;
}

void ESContext::call(ESObject *function, ESObject *thisObject, int argumentCount)
{
    if (!m_stack || m_top > StackCapacity)
        throwStackTooSmall();
    if (argumentCount < 0 || argumentCount > m_top)
        vmFatal("call with %1 arguments on a stack of %2 values", argumentCount, m_top);
    if (!function->call)
        vmTypeError(this, "can only call function objects");
    NestingGuard guard(this);
    pollRun();
    const int missing = std::max(0, function->call->parameterCount - argumentCount);
    // Room for the padding, and for the first argument slot, which takes a
    // native function's result even when there are no arguments.
    checkHeadroom(missing + 1);
    const int passedCount = argumentCount;
    for (int i = 0; i < missing; ++i)
        m_stack[size_t(m_top++)] = ESValue::undefined();
    argumentCount += missing;
    if (function->methodId < 0 || !function->objectClass) {
        callScriptFunction(function, thisObject, argumentCount, passedCount);
        return;
    }
    ESValue *arguments = &m_stack[size_t(m_top - argumentCount)];
    m_suppliedArgumentCount = passedCount;
    function->objectClass->call(this, function, thisObject, argumentCount, arguments);
    m_accumulator = arguments[0];
    m_top -= argumentCount;
}

// Drops the texts made during this run that no value reaches any more. Only
// safe where every native frame between here and the outermost run is the
// virtual machine's own: the outermost run, then script functions called by
// call instructions, each frame holding values only on the stack and in the
// registers it saved. A native function, a conversion or a host class that
// runs script may hold texts in C++ variables, so no collection happens
// while one is active (it is counted in the nesting, not in the calls of
// call instructions), nor in a run no evaluation or call entered.
void ESContext::collectTexts()
{
    if (m_nesting != m_runs || m_nesting != m_instructionCalls + 1)
        return;
    std::unordered_set<const QString *> reached;
    const auto reach = [&reached](const ESValue &value) {
        if (value.type() == ESValue::String)
            reached.insert(value.stringPointer());
    };
    // Objects live as long as the context: each is a root.
    for (const ESObject *object = m_allObjects; object; object = object->nextAllocated) {
        reach(object->value);
        for (const ESProperty &property : object->properties)
            reach(property.value);
    }
    for (int i = 0; i < m_top; ++i)
        reach(m_stack[size_t(i)]);
    reach(m_accumulator);
    reach(m_scratch);
    for (const Registers *saved = m_savedRegisters; saved; saved = saved->outer) {
        reach(saved->accumulator);
        reach(saved->scratch);
    }
    reached.insert(m_globalText);
    const quint64 freed = m_texts.sweep(reached);
    m_memoryUsed -= std::min(freed, m_memoryUsed);
}
