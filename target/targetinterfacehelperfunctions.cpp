#include "target/targetinterfacehelperfunctions.h"

#include "script/escontext.h"
#include "script/esobject.h"
#include "settings/environment/sizedisplaystyle.h"
#include "settings/macros/escapedlist.h"
#include "settings/macros/macrotable.h"
#include "support/byteorder.h"
#include "support/numberformat.h"

#include <algorithm>
#include <cstring>

TargetInterfaceHelperFunctions::~TargetInterfaceHelperFunctions() = default;

void TargetInterfaceHelperFunctions::reservedNotification() {}

void TargetInterfaceHelperFunctions::endUnfinishedGroup(bool, const QString &text)
{
    endGroup(text);
}

void TargetInterfaceHelperFunctions::beforeOpenLoadFile(const QString &, uint64_t, uint64_t) {}

ProjectTargetInterfaceHelperFunctions::ProjectTargetInterfaceHelperFunctions(MacroTable *macroTable)
    : ESClass("TargetInterface"), m_macroTable(macroTable)
{
}

ProjectTargetInterfaceHelperFunctions::~ProjectTargetInterfaceHelperFunctions() = default;

QString ProjectTargetInterfaceHelperFunctions::expandMacros(const QString &text)
{
    return m_macroTable->expandMacros(text);
}

QString ProjectTargetInterfaceHelperFunctions::expandSystemMacros(const QString &text)
{
    return m_macroTable->expandSystemMacros(text);
}

QString ProjectTargetInterfaceHelperFunctions::expandMacrosWith(const QString &text, const QString &definitions)
{
    const MacroMap macros = parseMacroDefinitions(splitEscapedList(definitions, false));
    return m_macroTable->expand(macros, text, false, false);
}

LoadFileInterface *ProjectTargetInterfaceHelperFunctions::openLoadFile(const QString &, uint64_t, uint64_t)
{
    return nullptr;
}

void ProjectTargetInterfaceHelperFunctions::closeLoadFile(LoadFileInterface *) {}

QString ProjectTargetInterfaceHelperFunctions::formatAddress(uint64_t address)
{
    return QStringLiteral("%1").arg(uint32_t(address), 8, 16, QLatin1Char('0'));
}

QString ProjectTargetInterfaceHelperFunctions::formatSize(uint32_t bytes)
{
    return ::formatSize(bytes, sizeDisplayStyle(), 0, QStringLiteral("B"), true, true, true);
}

void ProjectTargetInterfaceHelperFunctions::defineMethod(ESContext *context, ESObject *object, const char *name,
                                                         const char *qualifiedName, int, int flags, int id,
                                                         const char *helpText)
{
    ESMethodDescriptor descriptor;
    ESClass::defineMethod(&descriptor, name, qualifiedName, 1, flags != 0, id, helpText);
    context->defineNativeFunction(object, descriptor, context->functionPrototype(), this);
}

int ProjectTargetInterfaceHelperFunctions::methodId(ESObject *function)
{
    return function->methodId;
}

void ProjectTargetInterfaceHelperFunctions::resultUndefined(ESValue *result)
{
    *result = ESValue::undefined();
}

void ProjectTargetInterfaceHelperFunctions::resultBoolean(ESValue *result, bool value)
{
    *result = ESValue::boolean(value);
}

void ProjectTargetInterfaceHelperFunctions::resultUnsigned(ESValue *result, uint32_t value)
{
    *result = ESValue::number(double(value));
}

void ProjectTargetInterfaceHelperFunctions::resultUnsigned64(ESContext *context, ESValue *result, uint64_t value,
                                                             int byteOrder)
{
    unsigned char bytes[8];
    putUint64(bytes, 0, value, byteOrder != 0);
    resultByteArray(result, context, bytes, 8);
}

void ProjectTargetInterfaceHelperFunctions::resultString(ESContext *context, ESValue *result, const QString &text)
{
    *result = context->newString(text);
}

bool ProjectTargetInterfaceHelperFunctions::argumentBoolean(ESContext *context, int argumentCount,
                                                            const ESValue *arguments, int index)
{
    return context->toBoolean(ESContext::argument(argumentCount, arguments, index));
}

uint64_t ProjectTargetInterfaceHelperFunctions::argumentUnsigned(ESContext *context, int argumentCount,
                                                                 const ESValue *arguments, int index, int byteOrder)
{
    const ESValue value = ESContext::argument(argumentCount, arguments, index);
    if (value.isNumber())
        return uint32_t(context->toInt32(value));
    if (!value.isObject() || !context->isArray(value.objectValue()))
        return ~uint64_t(0);
    int count = 0;
    const std::unique_ptr<char[]> bytes = context->byteArrayArgument(value, &count);
    if (count <= 0)
        return 0;
    // Longer arrays give their eight least significant bytes.
    return getUintN(reinterpret_cast<const unsigned char *>(bytes.get()), 0, count, byteOrder != 0);
}

uint8_t ProjectTargetInterfaceHelperFunctions::argumentByte(ESContext *context, int argumentCount,
                                                            const ESValue *arguments, int index)
{
    return context->toUint8(ESContext::argument(argumentCount, arguments, index));
}

QString ProjectTargetInterfaceHelperFunctions::argumentString(ESContext *context, int argumentCount,
                                                              const ESValue *arguments, int index)
{
    return context->toString(ESContext::argument(argumentCount, arguments, index), 10);
}

void ProjectTargetInterfaceHelperFunctions::resultByteArray(ESValue *result, ESContext *context,
                                                            const unsigned char *bytes, int count)
{
    *result = context->newByteArray(bytes, count);
}

std::unique_ptr<unsigned char[]> ProjectTargetInterfaceHelperFunctions::argumentByteArray(
    ESContext *context, int argumentCount, const ESValue *arguments, int index, int *count)
{
    std::unique_ptr<char[]> bytes =
        context->byteArrayArgument(ESContext::argument(argumentCount, arguments, index), count);
    return std::unique_ptr<unsigned char[]>(reinterpret_cast<unsigned char *>(bytes.release()));
}

void ProjectTargetInterfaceHelperFunctions::freeByteArray(std::unique_ptr<unsigned char[]>) {}

void ProjectTargetInterfaceHelperFunctions::resultUint16Array(ESValue *result, ESContext *context,
                                                              const uint16_t *values, int count)
{
    *result = context->newShortArray(values, count);
}

std::unique_ptr<uint16_t[]> ProjectTargetInterfaceHelperFunctions::argumentUint16Array(
    ESContext *context, int argumentCount, const ESValue *arguments, int index, int *count)
{
    return context->shortArrayArgument(ESContext::argument(argumentCount, arguments, index), count);
}

void ProjectTargetInterfaceHelperFunctions::freeUint16Array(std::unique_ptr<uint16_t[]>) {}

void ProjectTargetInterfaceHelperFunctions::resultUint32Array(ESValue *result, ESContext *context,
                                                              const uint32_t *values, int count)
{
    *result = context->newUintArray(values, count);
}

std::unique_ptr<uint32_t[]> ProjectTargetInterfaceHelperFunctions::argumentUint32Array(
    ESContext *context, int argumentCount, const ESValue *arguments, int index, int *count)
{
    return context->uintArrayArgument(ESContext::argument(argumentCount, arguments, index), count);
}

void ProjectTargetInterfaceHelperFunctions::freeUint32Array(std::unique_ptr<uint32_t[]>) {}
