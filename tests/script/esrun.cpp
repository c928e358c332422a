// esrun FILE...: evaluates the files in order in one script context whose
// global object has a function print (its arguments as text, joined by one
// blank, and a line feed, on standard output). An uncaught script error
// prints "uncaught: " and its message on standard error and exits 1; an
// internal error of the engine prints "fatal: " and its text and exits 2.
// The differential suite and the script benchmark run programs through it;
// it is also a console for trying the engine out.

#include "script/escontext.h"
#include "script/esexception.h"
#include "script/esname.h"
#include "script/esobject.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <memory>

namespace {

class PrintClass : public ESClass
{
public:
    PrintClass() : ESClass("print") {}

    void call(ESContext *context, ESObject *, ESObject *, int argumentCount, ESValue *arguments) override
    {
        QString line;
        for (int i = 0; i < argumentCount; ++i) {
            if (i > 0)
                line += QLatin1Char(' ');
            line += context->toString(arguments[i]);
        }
        line += QLatin1Char('\n');
        std::fputs(line.toUtf8().constData(), stdout);
        arguments[0] = ESValue::undefined();
    }
};

QString errorText(ESContext *context, const ESValue &value)
{
    if (value.isObject()) {
        ESObject *object = value.objectValue();
        static ESName *const message = esIntern(QStringLiteral("message"));
        if (context->hasProperty(object, message))
            return context->toString(object->objectClass->get(context, object, message));
    }
    return context->toString(value);
}

} // namespace

int main(int argc, char **argv)
{
    PrintClass printClass;
    std::unique_ptr<ESContext> context(ESContext::create());
    ESMethodDescriptor descriptor;
    ESClass::defineMethod(&descriptor, "print", "print", 0, false, 0);
    context->defineNativeFunction(context->globalObject(), descriptor, context->functionPrototype(), &printClass);
    try {
        for (int i = 1; i < argc; ++i) {
            const QString path = QString::fromLocal8Bit(argv[i]);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "esrun: cannot read %s\n", argv[i]);
                return 2;
            }
            const ESCompletion completion = context->evaluate(path, QString::fromUtf8(file.readAll()));
            if (completion.type == ESCompletion::Throw) {
                std::fflush(stdout);
                std::fprintf(stderr, "uncaught: %s\n", errorText(context.get(), completion.value).toUtf8().constData());
                return 1;
            }
        }
    } catch (const ESFatalError &error) {
        std::fflush(stdout);
        std::fprintf(stderr, "fatal: %s\n", error.message.toUtf8().constData());
        return 2;
    }
    return 0;
}
