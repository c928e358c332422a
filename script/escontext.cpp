/*
 * Builds and runs the state of one script engine instance: its native classes, prototypes, global
 * object, value stack, interned texts, registered codes and object pool. Setup goes through
 * create, which makes the classes, then the stack, the global object and the prototypes, and
 * installs the native members last, as each step uses what the earlier ones left. Later work
 * shares that state: objects come from one free list, calls pass arguments on one stack and
 * results in one accumulator, and errors are built as script objects and thrown as C++ exceptions.
 * Memory use is reported through charge as it grows.
 */
#include "script/escontext.h"

#include "script/escode.h"
#include "script/esexception.h"
#include "script/esname.h"
#include "script/esnativearray.h"
#include "script/esnativeboolean.h"
#include "script/esnativedate.h"
#include "script/esnativeerror.h"
#include "script/esnativeglobal.h"
#include "script/esnativemath.h"
#include "script/esnativenumber.h"
#include "script/esnativeobject.h"
#include "script/esnativestring.h"
#include "settings/environment/environmentsettings.h"

#include <typeinfo>
#include <algorithm>

namespace {

// Records are allocated and charged in batches of this size, not one by one.
constexpr int ObjectBatchSize = 64;

// Turns an error kind into its index in m_errorClasses, so each enumerator's value must be a valid
// index of that array.
int errorSlot(ESErrorKind kind)
{
    return static_cast<int>(kind);
}

} // namespace

// Sets only the budgets and the two starting readings of the byte counters. The context has no
// classes, stack or global object until create has run.
ESContext::ESContext()
    : m_defaultTimeBudget(scriptTimeBudget()),
      m_memoryBudget(scriptMemoryBudget()),
      m_propertyMark(ESPropertyArray::bytesAllocatedOnThread()),
      m_nameMark(esNameBytes())
{
}

ESContext::~ESContext()
{
    // Records own their call records (and those the code copies); a
    // constructor shares one record for call and construct.
    for (ESObject *object = m_allObjects; object; object = object->nextAllocated) {
        // defineNativeConstructor makes both pointers equal; without this test such a record would
        // be deleted twice. The walk runs in the destructor body because the batches that hold the
        // objects are members and are freed only afterwards.
        if (object->construct != object->call)
            delete object->construct;
        delete object->call;
    }
}

bool ESContext::shouldContinue()
{
    return true;
}

// Takes either an existing context, which may be of a derived class, or null for a plain new one.
// The result is a raw pointer that the caller has to delete.
ESContext *ESContext::create(ESObject *globalObject, ESContext *context)
{
    if (!context)
        context = new ESContext;
    esNames();
    // A plain ESContext gets false: its shouldContinue answers true every time, so asking it could
    // not change anything.
    context->m_asksContinue = typeid(*context) != typeid(ESContext);
    context->makeClasses();
    // Zeroed memory gives every slot a defined bit pattern without running constructors. calloc
    // reports failure with null instead of an exception, hence the check that follows.
    context->m_stack.reset(static_cast<ESValue *>(std::calloc(StackCapacity, sizeof(ESValue))));
    if (!context->m_stack)
        throw ESFatalError(QStringLiteral("virtual machine stack too small"));
    context->m_top = 0;
    context->m_scopeChain = nullptr;
    context->m_argumentBase = nullptr;
    context->m_argumentCount = 0;
    if (globalObject) {
        // A given object keeps its value; one without a class gets the
        // global class, since every property access goes through a class.
        if (!globalObject->objectClass)
            globalObject->objectClass = context->m_globalClass.get();
        context->m_global = globalObject;
    } else {
        // The prototype is null for now because the object prototype does not exist yet; it is
        // linked after makePrototypes. A global object passed in has its previous prototype
        // replaced at that same point.
        context->m_global = context->newObject(nullptr, context->m_globalClass.get(),
                                               ESValue::fromText("[object global]"));
    }
    context->m_this = context->m_global;
    context->makePrototypes();
    context->m_global->prototype = context->m_objectPrototype;
    // Needs the global object and the prototypes: defineNativeConstructor stores into m_global and
    // gives each constructor m_functionPrototype as its prototype.
    context->installNativeClasses();

    auto info = std::make_unique<ESFunctionInfo>();
    info->scope = context->m_scopeChain;
    context->m_functionPrototype->call = info.release();  // owned by the object
    context->m_functionPrototype->value = ESValue::fromText("Function.prototype");
    context->putDontEnum(context->m_functionPrototype, esNames().length, ESValue::number(0));
    return context;
}

// Only creates the class instances, which the context owns and objects refer to by raw pointer.
// Their constructors and methods are added later by installNativeClasses, once there are
// prototypes to attach them to.
void ESContext::makeClasses()
{
    m_objectClass = std::make_unique<ESNativeObject>();
    m_booleanClass = std::make_unique<ESNativeBoolean>();
    m_arrayClass = std::make_unique<ESNativeArray>();
    m_globalClass = std::make_unique<ESNativeGlobal>();
    m_errorClasses[errorSlot(ESErrorKind::Error)] = std::make_unique<ESNativeError>();
    m_errorClasses[errorSlot(ESErrorKind::RangeError)] = std::make_unique<ESNativeRangeError>();
    m_errorClasses[errorSlot(ESErrorKind::ReferenceError)] = std::make_unique<ESNativeReferenceError>();
    m_errorClasses[errorSlot(ESErrorKind::SyntaxError)] = std::make_unique<ESNativeSyntaxError>();
    m_errorClasses[errorSlot(ESErrorKind::TypeError)] = std::make_unique<ESNativeTypeError>();
    m_errorClasses[errorSlot(ESErrorKind::EvalError)] = std::make_unique<ESNativeEvalError>();
    m_numberClass = std::make_unique<ESNativeNumber>();
    m_mathClass = std::make_unique<ESNativeMath>();
    m_stringClass = std::make_unique<ESNativeString>();
    m_functionClass = std::make_unique<ESNativeFunction>();
    m_dateClass = std::make_unique<ESNativeDate>();
    m_activationClass = std::make_unique<ESActivation>();
}

void ESContext::makePrototypes()
{
    // Must come first: it ends every prototype chain with null, and the other prototypes below
    // inherit from it.
    m_objectPrototype = newObject(nullptr, m_objectClass.get());
    m_functionPrototype = newObject(m_objectPrototype, m_functionClass.get());
    m_arrayPrototype = newObject(m_objectPrototype, m_arrayClass.get());
    m_stringPrototype = newObject(m_objectPrototype, m_stringClass.get());
    m_numberPrototype = newObject(m_objectPrototype, m_numberClass.get());
    m_booleanPrototype = newObject(m_objectPrototype, m_booleanClass.get());
    m_datePrototype = newObject(m_objectPrototype, m_dateClass.get());
}

// The casts are unchecked and rely on makeClasses having put exactly these types into the members.
void ESContext::installNativeClasses()
{
    // Object, Boolean, Array, Global, then Error before its kinds, then
    // Number, Math, String, Function and Date.
    static_cast<ESNativeObject *>(m_objectClass.get())->install(this);
    static_cast<ESNativeBoolean *>(m_booleanClass.get())->install(this);
    static_cast<ESNativeArray *>(m_arrayClass.get())->install(this);
    nativeGlobal()->install(this);
    for (ESErrorKind kind : {ESErrorKind::Error, ESErrorKind::RangeError, ESErrorKind::ReferenceError,
                             ESErrorKind::SyntaxError, ESErrorKind::TypeError, ESErrorKind::EvalError})
        errorClass(kind)->install(this);
    static_cast<ESNativeNumber *>(m_numberClass.get())->install(this);
    static_cast<ESNativeMath *>(m_mathClass.get())->install(this);
    static_cast<ESNativeString *>(m_stringClass.get())->install(this);
    static_cast<ESNativeFunction *>(m_functionClass.get())->install(this);
    static_cast<ESNativeDate *>(m_dateClass.get())->install(this);
}

ESNativeGlobal *ESContext::nativeGlobal() const
{
    return static_cast<ESNativeGlobal *>(m_globalClass.get());
}

ESNativeError *ESContext::errorClass(ESErrorKind kind) const
{
    return m_errorClasses[size_t(errorSlot(kind))].get();
}

// Kept for throwError, which looks up the current line in this text; it has to be the text that
// the line numbers refer to.
void ESContext::setSource(const QString &fileName, const QString &source)
{
    m_fileName = fileName;
    m_source = source;
}

// Puts each new record on two lists: the free list, from which newObject takes it, and the list of
// all records, which the destructor walks. Records are pushed at the head, so after a refill of an
// empty list the first object handed out is batch[63] and the last is batch[0].
void ESContext::refillFreeList()
{
    auto batch = std::make_unique<ESObject[]>(ObjectBatchSize);
    for (int i = 0; i < ObjectBatchSize; ++i) {
        ESObject *object = &batch[size_t(i)];
        object->nextFree = m_freeList;
        m_freeList = object;
        object->nextAllocated = m_allObjects;
        m_allObjects = object;
    }
    // Moving the owner does not move the array, so the pointers already stored in both lists stay
    // valid, even when the vector grows.
    m_objectBatches.push_back(std::move(batch));
    charge(sizeof(ESObject) * ObjectBatchSize);
}

// Takes the head of the free list. The object becomes the owner of call and construct, which the
// destructor deletes; passing the same record for both is allowed. The value, the method id and
// the properties are not set here.
ESObject *ESContext::newObject(ESObject *prototype, ESFunctionInfo *call, ESFunctionInfo *construct,
                               ESClass *objectClass)
{
    if (!m_freeList)
        refillFreeList();
    ESObject *object = m_freeList;
    m_freeList = object->nextFree;
    object->nextFree = nullptr;
    object->prototype = prototype;
    object->call = call;
    object->construct = construct;
    object->objectClass = objectClass;
    ++m_allocatedObjects;
    return object;
}

ESObject *ESContext::newObject(ESObject *prototype, ESClass *objectClass)
{
    return newObject(prototype, nullptr, nullptr, objectClass);
}

ESObject *ESContext::newObject(ESObject *prototype, ESClass *objectClass, ESValue value)
{
    ESObject *object = newObject(prototype, objectClass);
    object->value = value;
    return object;
}

ESObject *ESContext::newPlainObject()
{
    return newObject(m_objectPrototype, m_objectClass.get());
}

// Equal texts share one record in the table, and the value refers to that record. Memory is
// charged only when the text was new, so creating the same string twice is charged once.
ESValue ESContext::newString(const QString &text)
{
    bool added = false;
    const QString *record = m_texts.insert(text, m_nesting > 0, &added);
    if (added)
        charge(ESTextTable::recordBytes(text));
    return ESValue::string(record);
}

// Storing goes through the object's class, which must not be null.
void ESContext::put(ESObject *object, ESName *name, const ESValue &value)
{
    object->objectClass->put(this, object, name, value);
}

// Stores first and marks afterwards, since the entry may not exist before the put. The lookup is
// tested because the class decides how to store and may leave no own entry of that name. Other
// attributes are kept.
void ESContext::putDontEnum(ESObject *object, ESName *name, const ESValue &value)
{
    put(object, name, value);
    if (ESProperty *entry = object->properties.find(name))
        entry->attributes |= ESProperty::DontEnum;
}

// Makes a function object that is identified by its class and method id rather than by script
// code; construct uses that pair to choose the native path. The full name becomes the function's
// value, which construct also uses in its error text.
ESObject *ESContext::defineNativeFunction(ESObject *target, const ESMethodDescriptor &descriptor,
                                          ESObject *prototype, ESClass *objectClass)
{
    auto info = std::make_unique<ESFunctionInfo>();
    info->parameterCount = descriptor.argumentCount;
    ESObject *function = newObject(prototype, info.release(), nullptr, objectClass);
    function->value = ESValue::internedString(descriptor.fullName);
    function->methodId = descriptor.methodId;
    putDontEnum(function, esNames().length, ESValue::number(descriptor.argumentCount));
    putDontEnum(target, descriptor.name, ESValue::object(function));
    if (descriptor.help)
        putDontEnum(function, esIntern(QStringLiteral("help")), ESValue::fromText(descriptor.help));
    return function;
}

// Defines the function on the global object and links it with its prototype object in both
// directions, through the properties "prototype" and "constructor".
ESObject *ESContext::defineNativeConstructor(const ESMethodDescriptor &descriptor,
                                             ESObject *prototypeObject, ESClass *objectClass)
{
    ESObject *function = defineNativeFunction(m_global, descriptor, m_functionPrototype, objectClass);
    // One record serves both uses; the destructor relies on the pointers being equal to delete it
    // once.
    function->construct = function->call;
    putDontEnum(function, esNames().prototype, ESValue::object(prototypeObject));
    putDontEnum(prototypeObject, esNames().constructor, ESValue::object(function));
    return function;
}

// Reads a missing argument as undefined: with one argument passed, index 0 gives it and index 1
// gives undefined, without touching the array.
ESValue ESContext::argument(int argumentCount, const ESValue *arguments, int index)
{
    return index >= 0 && index < argumentCount ? arguments[index] : ESValue::undefined();
}

bool ESContext::hasOwnProperty(const ESObject *object, const ESName *name) const
{
    return object->properties.find(name) != nullptr;
}

bool ESContext::propertyIsEnumerable(const ESObject *object, const ESName *name) const
{
    const ESProperty *entry = object->properties.find(name);
    return entry && !(entry->attributes & ESProperty::DontEnum);
}

// Looks along the prototype chain in the property tables alone, without asking the objects'
// classes.
bool ESContext::hasProperty(const ESObject *object, const ESName *name) const
{
    for (const ESObject *o = object; o; o = o->prototype)
        if (hasOwnProperty(o, name))
            return true;
    return false;
}

bool ESContext::hasPrototype(const ESObject *object, const ESValue &value) const
{
    if (!value.isObject())
        return false;
    // Starts at the value's prototype, not at the value, so an object does not count as its own
    // prototype.
    for (const ESObject *o = value.objectValue()->prototype; o; o = o->prototype)
        if (o == object)
            return true;
    return false;
}

// Returns true also when there is no such own property, and false only for one marked DontDelete.
// The entry is reset in place, and an inherited property of the same name is left alone.
bool ESContext::deleteProperty(ESObject *object, ESName *name)
{
    ESProperty *entry = object->properties.find(name);
    if (!entry)
        return true;
    if (entry->attributes & ESProperty::DontDelete)
        return false;
    *entry = ESProperty();
    return true;
}

bool ESContext::deleteIndex(ESObject *object, quint32 index)
{
    // An index name that was never interned names no property: nothing to
    // intern, nothing to delete.
    ESName *name = esFindIndexName(index);
    return name ? deleteProperty(object, name) : true;
}

// The context takes ownership, and the returned index is what code() accepts; the first code gets
// 0. The size is read before the move, which leaves the parameter empty.
int ESContext::registerCode(std::unique_ptr<ESCode> code)
{
    charge(code->bytes());
    m_codes.push_back(std::move(code));
    return int(m_codes.size()) - 1;
}

ESCode *ESContext::code(int index) const
{
    // The sign is tested before the cast, which would turn -1, the initial codeIndex of a parse
    // node, into a huge unsigned number.
    if (index < 0 || size_t(index) >= m_codes.size())
        throw ESFatalError(QStringLiteral("no compiled function at index %1").arg(index));
    return m_codes[size_t(index)].get();
}

// Captures the scope chain in force at this moment, so the function later sees the variables of
// the place where it was created.
void ESContext::initFunctionInfo(ESFunctionInfo *info, ESCode *code) const
{
    info->parameterCount = code->parameterCount;
    info->localCount = code->localCount;
    info->code = code;
    info->scope = m_scopeChain;
}

std::unique_ptr<ESCode> ESContext::copyCode(const ESCode *code)
{
    return std::make_unique<ESCode>(*code);
}

// Calls a function from native code and leaves the caller's accumulator as it was. With m_top at
// 10 and two arguments, the accumulator is saved in slot 10 and the arguments go to 11 and 12. The
// call must remove its arguments and return with m_top at 11, so that the final step reads slot 10
// again.
void ESContext::callFunction(ESObject *function, ESObject *thisObject, int argumentCount,
                             const ESValue *arguments, ESValue *result)
{
    // One slot more than the arguments is needed for the saved accumulator: with 3 slots left, two
    // arguments fit and three are refused. Subtracting from the capacity avoids an overflow that
    // adding a huge count to m_top could cause.
    if (!m_stack || m_top < 0 || argumentCount < 0 || argumentCount >= StackCapacity - m_top)
        throwStackTooSmall();
    m_stack[size_t(m_top++)] = m_accumulator;
    for (int i = 0; i < argumentCount; ++i)
        m_stack[size_t(m_top++)] = arguments[i];
    call(function, thisObject, argumentCount);
    *result = m_accumulator;
    // The result has to be copied out before this, because the call delivers it in the same
    // accumulator.
    m_accumulator = m_stack[size_t(--m_top)];
}

ESObject *ESContext::construct(ESObject *function, int argumentCount, ESValue *arguments)
{
    ESObject *object = nullptr;
    // A native function leaves creation of the object to its class. Any other function gets a
    // fresh object as its this value.
    if (function->objectClass && function->methodId >= 0) {
        object = function->objectClass->construct(this, function, argumentCount, arguments);
    } else {
        // If the function's "prototype" is not an object, or the function has no class to ask, the
        // new object inherits from the object prototype.
        ESValue prototype = function->objectClass
                                ? function->objectClass->get(this, function, esNames().prototype)
                                : ESValue::undefined();
        ESObject *created = newObject(prototype.isObject() ? prototype.objectValue() : m_objectPrototype,
                                      m_objectClass.get());
        ESValue result;
        callFunction(function, created, argumentCount, arguments, &result);
        // An object returned by the function replaces the one created for it; any other result is
        // ignored.
        object = result.isObject() ? result.objectValue() : created;
    }
    // Only the native path can arrive here with null, since the other one falls back to the
    // created object.
    if (!object)
        throwError(ESErrorKind::Error, toString(function->value) + QStringLiteral(" failed to generate an object"));
    return object;
}

void ESContext::throwStackTooSmall()
{
    throw ESFatalError(QStringLiteral("virtual machine stack too small"));
}

void ESContext::throwError(ESErrorKind kind, const QString &message)
{
    throwError(errorClass(kind)->constructor(), message);
}

// Builds the error object by running its constructor with the message, adds position details where
// known, and throws it together with the plain message text.
void ESContext::throwError(ESObject *errorConstructor, const QString &message)
{
    const QStringList lines = m_source.split(QLatin1Char('\n'));
    ESValue argument = newString(message);
    ESObject *error = construct(errorConstructor, 1, &argument);
    if (!m_fileName.isEmpty())
        put(error, esIntern(QStringLiteral("fileName")), newString(m_fileName));
    if (m_currentLine > 0 && m_currentLine <= lines.size()) {
        put(error, esIntern(QStringLiteral("lineNumber")), ESValue::number(m_currentLine));
        put(error, esIntern(QStringLiteral("sourceLine")), newString(lines[m_currentLine - 1]));
    }
    throw ESException(ESValue::object(error), message);
}

// This and the tests below compare class pointers. Each context has its own class instances, so an
// object that carries another context's class is not recognised.
bool ESContext::isArray(const ESObject *object) const
{
    return object->objectClass == m_arrayClass.get();
}

bool ESContext::isStringObject(const ESObject *object) const
{
    return object->objectClass == m_stringClass.get();
}

bool ESContext::isNumberObject(const ESObject *object) const
{
    return object->objectClass == m_numberClass.get();
}

bool ESContext::isBooleanObject(const ESObject *object) const
{
    return object->objectClass == m_booleanClass.get();
}

bool ESContext::isDateObject(const ESObject *object) const
{
    return object->objectClass == m_dateClass.get();
}

// Compares with the class of the Error kind alone; an object that carries the class instance of
// another kind, such as TypeError, gives false.
bool ESContext::isErrorObject(const ESObject *object) const
{
    return object->objectClass == errorClass(ESErrorKind::Error);
}
