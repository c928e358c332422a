#pragma once

#include "script/esvalue.h"

class ESContext;
class ESName;
class ESObject;

// What a class fills for each native method before the context makes the
// function object (ESContext::defineNativeFunction).
struct ESMethodDescriptor
{
    ESName *name = nullptr;      // the property the function is stored under
    ESName *fullName = nullptr;  // its primitive value, e.g. "ElfFile.prototype.load"
    int argumentCount = 0;       // its parameter count and "length"
    int methodId = 0;            // what the class's call and construct switch on
    bool isConstructor = false;  // recorded only
    const char *help = nullptr;  // HTML; when set, the function gets "help"
};

// One row of a native class's method table.
struct ESMethodRow
{
    const char *name;
    const char *fullName;  // the function's primitive value
    int argumentCount;
    int methodId;
};

// One number constant of a native class, by bit pattern, so that nothing
// depends on how a decimal literal is rounded.
struct ESConstantRow
{
    const char *name;
    quint64 bits;
};

// The class of script objects: it serves get, put, call and construct for
// the objects that point to it. Native classes and the IDE's host classes
// derive from it. Destroying a class leaves its objects alone.
class ESClass
{
public:
    // The name is kept, not copied: pass a literal.
    explicit ESClass(const char *className) : m_className(className) {}
    ESClass(const ESClass &) = delete;
    ESClass &operator=(const ESClass &) = delete;
    virtual ~ESClass() = default;

    // The prototype chain's first own entry of the name, else undefined.
    virtual ESValue get(ESContext *context, ESObject *object, ESName *name);
    // Overwrites the first own entry of the name unless it is ReadOnly, or
    // appends a new entry without attributes.
    virtual void put(ESContext *context, ESObject *object, ESName *name, const ESValue &value);
    // Two queries that nothing asks; they answer false.
    virtual bool query1() const { return false; }
    virtual bool query2() const { return false; }
    // Deletes nothing and answers false.
    virtual bool deleteProperty(ESContext *context, ESObject *object, ESName *name);
    // Writes undefined: the conversion to a primitive asks "valueOf" and
    // "toString" itself.
    virtual void defaultValue(ESContext *context, ESObject *object, int hint, ESValue *result);
    // A call of one of the class's function objects: `arguments` holds at
    // least the declared count (padded with undefined); the result goes into
    // arguments[0], which is the slot at the stack top when there are none.
    virtual void call(ESContext *context, ESObject *function, ESObject *thisObject,
                      int argumentCount, ESValue *arguments);
    // `new` of one of its function objects; null makes the engine raise
    // "<full name> failed to generate an object".
    virtual ESObject *construct(ESContext *context, ESObject *function, int argumentCount,
                                ESValue *arguments);
    // Publishes the class in the context: by default a plain global object
    // named after the class (makeGlobalObject).
    virtual ESObject *makePrototype(ESContext *context);

    const char *className() const { return m_className; }

    // Fills a descriptor, interning the names.
    static void defineMethod(ESMethodDescriptor *descriptor, const char *name, const char *fullName,
                             int argumentCount, bool isConstructor, int methodId,
                             const char *help = nullptr);
    // One native function of this class per row, in the rows' order, stored
    // on the target (methods; constructors have defineNativeConstructor).
    void defineMethods(ESContext *context, ESObject *target, const ESMethodRow *rows, int count);
    // One Number per row, stored (DontEnum, writable) on the target in the
    // rows' order.
    static void defineConstants(ESContext *context, ESObject *target, const ESConstantRow *rows, int count);
    // A new plain object stored on the global object under the name.
    static ESObject *makeGlobalObject(ESContext *context, const char *name);

private:
    const char *m_className;
};
