#pragma once

#include "script/esvalue.h"

#include <QString>

#include <cstddef>

class ESClass;
class ESContext;
class ESObject;

// One method of a host object as its table gives it: the name, the full
// name (the function's primitive value), the declared argument count, the
// id its class switches on and the help text (null: none).
struct HostMethodRow
{
    const char *name;
    const char *fullName;
    int argumentCount;
    int methodId;
    const char *help;
};

// One native function of the class per row, in the rows' order, stored on
// the target with "length" and, where given, "help".
void defineHostMethods(ESContext *context, ESClass *scriptClass, ESObject *target, const HostMethodRow *rows,
                       int count);

// Publishes the class's global object under its class name with the
// methods of the rows (what every host class's makePrototype does).
ESObject *makeHostObject(ESContext *context, ESClass *scriptClass, const HostMethodRow *rows, int count);
template<std::size_t N>
ESObject *makeHostObject(ESContext *context, ESClass *scriptClass, const HostMethodRow (&rows)[N])
{
    return makeHostObject(context, scriptClass, rows, int(N));
}

// What a host method gives: a value, or none written (the script then
// receives its first argument, or undefined without arguments).
struct HostResult
{
    HostResult() = default;
    HostResult(const ESValue &result) : value(result) {}
    static HostResult none()
    {
        HostResult result;
        result.written = false;
        return result;
    }

    ESValue value;
    bool written = true;
};

// Stores the result in the call's first argument slot, unless none.
inline void writeHostResult(ESValue *arguments, const HostResult &result)
{
    if (result.written)
        arguments[0] = result.value;
}

// The helpers every host method uses for its arguments and results.
namespace hostvalue {

// A text argument (ToString).
QString text(ESContext *context, const ESValue &value);
// A flag that counts as true when undefined ("true or undefined").
bool flagOrTrue(ESContext *context, const ESValue &value);
// A string result the context keeps.
ESValue string(ESContext *context, const QString &text);
// An unsigned 32-bit number result.
ESValue uint32(quint32 value);
// A byte array (a script Array of numbers); no bytes give an empty one.
// Longer than the engine's array limit (ESContext::MaximumArrayArgumentLength):
// the RangeError "byte array too long", not a giant array.
ESValue byteArray(ESContext *context, const unsigned char *bytes, quint64 count);

} // namespace hostvalue
