#pragma once

#include "script/esclass.h"
#include "script/esobject.h"
#include "script/estexttable.h"
#include "script/esvalue.h"
#include "support/cancellation.h"

#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

class ESCode;
class ESName;
class ESNativeError;
class ESNativeGlobal;

// The result of an evaluation: the program ran to its end (Normal, with its
// completion value) or an ESException ended it (Throw, with the thrown value).
struct ESCompletion
{
    enum Type { Normal = 0, Throw = 4 };

    Type type = Normal;
    ESValue value;
    QString target;  // always empty
};

// The class of activation objects; it overrides nothing.
class ESActivation : public ESClass
{
public:
    ESActivation() : ESClass("activation") {}
};

// The six error constructors of a context.
enum class ESErrorKind { Error, EvalError, RangeError, ReferenceError, SyntaxError, TypeError };

// One execution context of the script engine: the value stack and registers
// of the virtual machine, the allocator and owner of every object its scripts
// make, the native classes, prototypes and global object, and the compiled
// functions of its scripts. Objects are never freed before the context.
//
// The IDE derives its own contexts to decide during a run whether a script
// may go on (shouldContinue). A context belongs to one thread at a time.
class ESContext
{
public:
    enum class PreferredType { None, Number, String };

    // Registers the stack can hold: allocated once, never grown.
    static constexpr int StackCapacity = 1 << 20;
    // Values one code can push between two checks: every push instruction is
    // at least one byte long and a code is at most 0xFFFF bytes, so a run or
    // call that finds this much room left never writes past the stack.
    static constexpr int StackHeadroom = 0x10000;
    // Calls, evaluations and conversions that run script code nest native
    // frames: deeper nesting, or more native stack than the budget below,
    // ends the evaluation with ESFatalError "virtual machine stack too
    // small" while the native stack still has room (also in sanitizer builds,
    // whose frames are several times larger).
    static constexpr int MaximumNesting = 1000;
    static constexpr std::size_t NativeStackBudget = 3u << 20;
    // The longest text that concatenation and Array.prototype.join make:
    // every such text is interned for the life of the process, so a script
    // that doubles a string in a loop must meet a RangeError, not exhaust
    // memory.
    static constexpr qsizetype MaximumStringLength = qsizetype(1) << 24;
    // Raises the RangeError "string too long" beyond MaximumStringLength.
    void checkStringLength(qsizetype length);
    // The longest array that the typed-buffer conversions accept.
    static constexpr quint32 MaximumArrayArgumentLength = 1u << 24;

    // An empty context: no stack, no objects; create() makes it usable.
    ESContext();
    ESContext(const ESContext &) = delete;
    ESContext &operator=(const ESContext &) = delete;
    virtual ~ESContext();

    // Asked during a run; false ends the run as a return of undefined.
    virtual bool shouldContinue();

    // Budgets (see README): runs poll a Cancellation token at their start,
    // backward jumps and calls; a stopped token, or memory past the budget
    // (bytes, 0: none), ends them with an Error naming the budget. A caller's
    // token is polled until cleared; else each outermost run gets a fresh one
    // with the default time budget (0: none), which cancellation() answers.
    void setCancellation(const Cancellation &token);
    void clearCancellation();
    Cancellation cancellation() const { return m_cancellation; }
    void setDefaultTimeBudget(std::chrono::milliseconds budget) { m_defaultTimeBudget = budget; }
    std::chrono::milliseconds defaultTimeBudget() const { return m_defaultTimeBudget; }
    void setMemoryBudget(quint64 bytes) { m_memoryBudget = bytes; }
    quint64 memoryBudget() const { return m_memoryBudget; }
    quint64 memoryUsed() const { return m_memoryUsed; }

    // Initialises `context` (or a new context when none is given, owned by the
    // caller): interned names, classes, stack, global object, prototypes and
    // the native classes' constructors and methods. A given global object
    // keeps its value and gets the new Object prototype.
    static ESContext *create(ESObject *globalObject = nullptr, ESContext *context = nullptr);

    // Compiles and runs a program. An ESException ends it with a Throw
    // completion; ESFatalError and foreign exceptions pass through. On every
    // way out the registers (scope chain, this, arguments, stack top and
    // accumulator) are those of the entry, so that a console or a target
    // script can evaluate again after a failure. The file name and source
    // stay those of this evaluation.
    ESCompletion evaluate(const QString &fileName, const QString &source);
    // Runs a code and answers its result.
    ESValue runCode(ESCode *code);
    // Runs a code from its start until it returns or shouldContinue answers
    // false: the result is in the accumulator and the stack holds one value
    // more (the saved accumulator), which the caller removes.
    void run(ESCode *code);

    // Objects, from the free list (refilled 64 records at a time).
    ESObject *newObject(ESObject *prototype, ESClass *objectClass);
    ESObject *newObject(ESObject *prototype, ESClass *objectClass, ESValue value);
    ESObject *newObject(ESObject *prototype, ESFunctionInfo *call, ESFunctionInfo *construct,
                        ESClass *objectClass);
    // Object prototype, Object class.
    ESObject *newPlainObject();
    // A String value of a text the context keeps once (texts made at run
    // time are never interned; see ESTextTable); textCount() counts them.
    ESValue newString(const QString &text);
    qsizetype textCount() const { return m_texts.size(); }

    // Stores through the object's class; a new entry gets no attributes.
    void put(ESObject *object, ESName *name, const ESValue &value);
    // Stores through the object's class and marks the entry DontEnum: for
    // the engine's own properties (methods, constructors, "prototype",
    // "constructor", "length", constants), which for-in must not list. They
    // stay writable and deletable.
    void putDontEnum(ESObject *object, ESName *name, const ESValue &value);

    // A native function object of `objectClass` stored (DontEnum) on target
    // under the descriptor's name, with "length" and optionally "help".
    ESObject *defineNativeFunction(ESObject *target, const ESMethodDescriptor &descriptor,
                                   ESObject *prototype, ESClass *objectClass);
    // A native constructor on the global object, linked with its prototype
    // object through "prototype" and "constructor".
    ESObject *defineNativeConstructor(const ESMethodDescriptor &descriptor, ESObject *prototypeObject,
                                      ESClass *objectClass);

    static ESValue argument(int argumentCount, const ESValue *arguments, int index);
    bool hasOwnProperty(const ESObject *object, const ESName *name) const;
    bool propertyIsEnumerable(const ESObject *object, const ESName *name) const;
    bool hasProperty(const ESObject *object, const ESName *name) const;
    // The value is an object with `object` on its prototype chain (the value's
    // object itself does not count).
    bool hasPrototype(const ESObject *object, const ESValue &value) const;
    // Clears the first own entry of the name; false (and unchanged) when it is
    // DontDelete, true otherwise, also when there is none.
    bool deleteProperty(ESObject *object, ESName *name);
    bool deleteIndex(ESObject *object, quint32 index);

    // Compiled functions of the context's scripts, owned by the context.
    int registerCode(std::unique_ptr<ESCode> code);
    ESCode *code(int index) const;
    int codeCount() const { return int(m_codes.size()); }
    // Fills a call record from a code, closing over the current scope chain.
    void initFunctionInfo(ESFunctionInfo *info, ESCode *code) const;
    static std::unique_ptr<ESCode> copyCode(const ESCode *code);

    // Calls a function object whose arguments are the top argumentCount
    // values of the stack; the result is left in the accumulator.
    void call(ESObject *function, ESObject *thisObject, int argumentCount);
    // Calls a function object with the given arguments (for native and host
    // code); the accumulator is kept.
    void callFunction(ESObject *function, ESObject *thisObject, int argumentCount,
                      const ESValue *arguments, ESValue *result);
    // `new` with explicit arguments.
    ESObject *construct(ESObject *function, int argumentCount, ESValue *arguments);

    // Name resolution along the scope chain, then the global object.
    ESValue lookup(ESName *name);
    void assign(ESName *name, const ESValue &value);
    // Deletes the name from the first scope object that has it as its own;
    // false when none has (the global object is not examined) or when the
    // entry is DontDelete.
    bool deleteName(ESName *name);

    // Raises an ESException with a new error object made by the constructor,
    // with the message and the position of the current evaluation.
    [[noreturn]] void throwError(ESObject *errorConstructor, const QString &message);
    [[noreturn]] void throwError(ESErrorKind kind, const QString &message);
    [[noreturn]] static void throwStackTooSmall();

    // Conversions and comparisons (esconversions.cpp).
    bool toBoolean(const ESValue &value) const;
    void toNumber(ESValue *value);
    ESValue numberValue(ESValue value);
    void toPrimitive(ESValue *value, PreferredType preferred);
    void toObject(ESValue *value);
    ESValue objectValue(ESValue value);
    // Radix 2 to 36 (others are taken as 10).
    QString toString(ESValue value, int radix = 10);
    double toInteger(const ESValue &value);
    qint32 toInt32(const ESValue &value);
    quint32 toUint32(const ESValue &value);
    quint16 toUint16(const ESValue &value);
    quint8 toUint8(const ESValue &value);
    ESName *toPropertyName(const ESValue &value);
    bool strictEquals(const ESValue &left, const ESValue &right);
    // The == comparison.
    bool looseEquals(ESValue left, ESValue right);
    // The < and <= comparisons; false whenever a number is NaN.
    bool lessThan(ESValue left, ESValue right);
    bool lessOrEqual(ESValue left, ESValue right);
    void wrapPrimitive(ESValue *value);
    ESObject *wrapPrimitive(const ESValue &value);
    void unwrap(ESValue *value) const;
    ESValue unwrap(const ESValue &value) const;
    // What the Object constructor and object literals make.
    ESObject *constructObject(int argumentCount, const ESValue *arguments);
    static ESValue booleanValue(bool value) { return ESValue::boolean(value); }
    static ESValue negateBoolean(const ESValue &value) { return ESValue::boolean(!value.booleanValue()); }
    static bool isUndefined(const ESValue &value) { return value.isUndefined(); }
    static bool isNull(const ESValue &value) { return value.isNull(); }
    static bool isNumber(const ESValue &value) { return value.isNumber(); }
    static bool isString(const ESValue &value) { return value.isString(); }
    static bool isObject(const ESValue &value) { return value.isObject(); }
    bool isArray(const ESObject *object) const;
    bool isStringObject(const ESObject *object) const;
    bool isNumberObject(const ESObject *object) const;
    bool isBooleanObject(const ESObject *object) const;
    bool isDateObject(const ESObject *object) const;
    bool isErrorObject(const ESObject *object) const;

    // Typed buffers from an array argument (esbuffers.cpp): a value that is
    // not an array raises Error "array argument expected"; a length above
    // MaximumArrayArgumentLength (or negative) raises a RangeError. A length
    // of 0 gives no buffer.
    std::unique_ptr<char[]> byteArrayArgument(const ESValue &value, int *count);
    std::unique_ptr<quint16[]> shortArrayArgument(const ESValue &value, int *count);
    std::unique_ptr<qint32[]> intArrayArgument(const ESValue &value, int *count);
    std::unique_ptr<quint32[]> uintArrayArgument(const ESValue &value, int *count);
    QStringList stringListArgument(const ESValue &value);
    // Arrays from buffers.
    ESValue newByteArray(const unsigned char *bytes, int count);
    ESValue newShortArray(const quint16 *values, int count);
    ESValue newUintArray(const quint32 *values, int count);
    ESValue newStringArray(const QStringList &texts);
    ESObject *newArray(int count, const ESValue *values);
    // The element at the index, read through the object's class; undefined
    // when the index name was never interned (no object has it).
    ESValue readElement(ESObject *array, quint32 index);

    // Registers and state.
    ESObject *globalObject() const { return m_global; }
    ESObject *thisObject() const { return m_this; }
    ESObject *scopeChain() const { return m_scopeChain; }
    ESValue accumulator() const { return m_accumulator; }
    ESValue scratch() const { return m_scratch; }
    // Arguments of the running script function (after padding).
    int argumentCount() const { return m_argumentCount; }
    // The arguments the caller of the native function now starting gave,
    // before padding to its declared count (Number() and Number(undefined)
    // differ, and Date setters keep the parts whose arguments are missing).
    // Read it on entry: a nested call changes it.
    int suppliedArgumentCount() const { return m_suppliedArgumentCount; }
    // Native frames nested by calls and evaluations now running.
    int nesting() const { return m_nesting; }
    int stackTop() const { return m_top; }
    int stackCapacity() const { return m_stack ? StackCapacity : 0; }
    int currentLine() const { return m_currentLine; }
    void setCurrentLine(int line) { m_currentLine = line; }
    const QString &fileName() const { return m_fileName; }
    const QString &source() const { return m_source; }
    // What an evaluation records before it compiles.
    void setSource(const QString &fileName, const QString &source);
    int allocatedObjectCount() const { return m_allocatedObjects; }

    ESObject *objectPrototype() const { return m_objectPrototype; }
    ESObject *functionPrototype() const { return m_functionPrototype; }
    ESObject *stringPrototype() const { return m_stringPrototype; }
    ESObject *numberPrototype() const { return m_numberPrototype; }
    ESObject *booleanPrototype() const { return m_booleanPrototype; }
    ESObject *arrayPrototype() const { return m_arrayPrototype; }
    ESObject *datePrototype() const { return m_datePrototype; }

    ESClass *globalClass() const { return m_globalClass.get(); }
    ESClass *arrayClass() const { return m_arrayClass.get(); }
    ESClass *functionClass() const { return m_functionClass.get(); }
    ESClass *numberClass() const { return m_numberClass.get(); }
    ESClass *stringClass() const { return m_stringClass.get(); }
    ESClass *booleanClass() const { return m_booleanClass.get(); }
    ESClass *dateClass() const { return m_dateClass.get(); }
    ESClass *objectClass() const { return m_objectClass.get(); }
    ESClass *mathClass() const { return m_mathClass.get(); }
    ESClass *activationClass() const { return m_activationClass.get(); }
    ESNativeError *errorClass(ESErrorKind kind = ESErrorKind::Error) const;
    // The class of the global object: its load paths.
    ESNativeGlobal *nativeGlobal() const;

private:
    struct FreeDeleter { void operator()(void *pointer) const { std::free(pointer); } };

    void makeClasses();
    void makePrototypes();
    void installNativeClasses();
    void refillFreeList();
    ESObject *arrayArgument(const ESValue &value, quint32 *length);
    template<typename T, typename Convert>
    std::unique_ptr<T[]> typedArrayArgument(const ESValue &value, int *count, Convert convert);
    bool callConversionMethod(ESObject *object, ESName *name, ESValue *result);
    void callScriptFunction(ESObject *function, ESObject *thisObject, int argumentCount,
                            int passedCount);

    // Budgets (esbudget.cpp): pollRun raises the budget's Error once the
    // token stopped or the memory ran out; charge counts what was allocated.
    void startOutermostRun();
    void pollRun();
    void charge(quint64 bytes);

    // The virtual machine (esvm.cpp).
    struct Registers;
    class NestingGuard;
    class SavedRegisters;
    Registers saveRegisters() const;
    void restoreRegisters(const Registers &registers);
    void checkHeadroom(int values) const;
    void push(const ESValue &value);
    void pop();
    void popScratch();
    ESObject *scopeTarget(ESName *name) const;
    ESObject *currentActivation() const;
    ESValue *activationEntry(int index) const;
    ESValue *globalSlot(int slot) const;
    ESObject *makeEnumerator(ESValue value);
    bool stepEnumerator();
    ESObject *makeClosure(int codeIndex);
    void callInstruction(ESValue callee, ESObject *thisObject, int argumentCount);
    void constructInstruction(int argumentCount);
    void incrementByName(int opcode);
    void incrementProperty(int opcode);
    void binaryOperation(int opcode);
    void compoundPropertyOperation(int opcode);
    ESValue argumentsArray();
    [[noreturn]] void unknownOpcode(const ESCode *code, int position);
    void collectTexts();

    ESValue m_accumulator, m_scratch;
    bool m_asksContinue = true; // false: shouldContinue is the base's, always true
    std::unique_ptr<ESValue[], FreeDeleter> m_stack;
    int m_top = 0;
    ESObject *m_scopeChain = nullptr;
    ESObject *m_objectPrototype = nullptr;
    ESObject *m_functionPrototype = nullptr;
    ESObject *m_stringPrototype = nullptr;
    ESObject *m_numberPrototype = nullptr, *m_booleanPrototype = nullptr;
    ESObject *m_arrayPrototype = nullptr, *m_datePrototype = nullptr;
    ESObject *m_global = nullptr, *m_this = nullptr;
    ESValue *m_argumentBase = nullptr;
    int m_argumentCount = 0;
    int m_passedArgumentCount = 0;  // before padding: what `arguments` holds
    int m_suppliedArgumentCount = 0;  // of the latest native call, before padding
    int m_nesting = 0;
    // Runs, and calls by call instructions, now active; the registers their frames saved.
    int m_runs = 0, m_instructionCalls = 0;
    const Registers *m_savedRegisters = nullptr;
    const char *m_nativeStackBase = nullptr;  // at the outermost nesting level

    std::unique_ptr<ESClass> m_globalClass;
    std::unique_ptr<ESClass> m_arrayClass;
    std::unique_ptr<ESClass> m_functionClass;
    std::array<std::unique_ptr<ESNativeError>, 6> m_errorClasses;
    std::unique_ptr<ESClass> m_numberClass;
    std::unique_ptr<ESClass> m_stringClass;
    std::unique_ptr<ESClass> m_booleanClass;
    std::unique_ptr<ESClass> m_dateClass;
    std::unique_ptr<ESClass> m_objectClass;
    std::unique_ptr<ESClass> m_mathClass;
    std::unique_ptr<ESClass> m_activationClass;

    ESObject *m_allObjects = nullptr, *m_freeList = nullptr;
    std::vector<std::unique_ptr<ESObject[]>> m_objectBatches;
    int m_allocatedObjects = 0;
    int m_currentLine = 0;
    QString m_source;
    QString m_fileName;
    std::vector<std::unique_ptr<ESCode>> m_codes;
    ESTextTable m_texts;  // the texts of String values

    Cancellation m_cancellation;
    bool m_callerToken = false;  // m_cancellation came from setCancellation
    std::chrono::milliseconds m_defaultTimeBudget{0};
    quint64 m_memoryBudget = 0;
    quint64 m_memoryUsed = 0;
    quint64 m_propertyMark = 0, m_nameMark = 0;  // growth of arrays and names charged
    bool m_raisingBudgetError = false;  // the error object may still allocate
    const QString *m_globalText = nullptr;
};
