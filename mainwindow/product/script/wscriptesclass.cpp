/*
 * Puts the text of a script's Echo call on a C stream: the method table ties the script name to an
 * id, and call acts on that id.
 */
#include "mainwindow/product/script/wscriptesclass.h"

#include "mainwindow/product/script/hostmethods.h"
#include "script/escontext.h"
#include "script/esobject.h"

enum WScriptESClass::Method : int { Echo = 0 };

namespace {

const HostMethodRow wscriptMethods[] = {
    {"Echo", "WScript.prototype.Echo", 1, WScriptESClass::Echo, nullptr},
};

} // namespace

WScriptESClass::WScriptESClass() : ESClass("WScript") {}

ESObject *WScriptESClass::makePrototype(ESContext *context)
{
    return makeHostObject(context, this, wscriptMethods);
}

void WScriptESClass::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                          ESValue *arguments)
{
    Q_UNUSED(thisObject);
    if (function->methodId == Echo) {
        std::FILE *output = m_output ? m_output : stdout;
        std::fputs(context->toString(ESContext::argument(argumentCount, arguments, 0)).toLatin1().constData(), output);
        // Flushed on every Echo, so the text leaves the buffer before the script goes on.
        std::fflush(output);
    }
    // The first argument slot is overwritten only after the text was read from it.
    arguments[0] = ESValue::undefined();
}
