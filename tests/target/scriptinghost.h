#pragma once

// The recording host that also runs scripts, as the IDE does: runScript and
// evaluateScript evaluate the text in one script context whose global
// "TargetInterface" object carries the target's published methods, and the
// calls of those methods go to the target's callScriptMethod. Each script
// run is recorded as RecordingHost records it. A script that throws (a
// script error or an HException such as the one of "error") is recorded as
// "scriptFailed <text>" and answers false, unless `rethrow` passes the
// HException on. The host's differential setting and a cancel request after
// a number of questions are settable.

#include "recordinghost.h"

#include "script/escontext.h"
#include "script/esexception.h"
#include "script/esname.h"
#include "script/esobject.h"
#include "support/hexception.h"
#include "target/targetinterface.h"

#include <memory>

class ScriptingHost : public RecordingHost
{
public:
    explicit ScriptingHost(MacroTable *macros) : RecordingHost(macros) {}

    TargetInterface *target = nullptr;
    bool differential = false;
    bool rethrow = false;
    // isCancelled answers true from this question on (0: the first); -1 never.
    int cancelAtQuestion = -1;
    int questions = 0;

    bool differentialDownloadEnabled() override { return differential; }
    bool isCancelled() override
    {
        const bool cancel = cancelAtQuestion >= 0 && questions >= cancelAtQuestion;
        ++questions;
        return cancel || RecordingHost::isCancelled();
    }

    bool runScript(const QString &text, const QString &fileName, const QString &name) override
    {
        RecordingHost::runScript(text, fileName, name);
        ESValue value;
        return evaluate(fileName, text, &value);
    }
    QStringList evaluateScript(const QString &text, const QString &fileName, const QString &name) override
    {
        RecordingHost::evaluateScript(text, fileName, name);
        ESValue value;
        if (!evaluate(fileName, text, &value))
            return QStringList();
        if (value.isObject() && context()->isArray(value.objectValue()))
            return context()->stringListArgument(value);
        if (value.isUndefined())
            return QStringList();
        return QStringList{context()->toString(value)};
    }

    void call(ESContext *scriptContext, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override
    {
        target->callScriptMethod(scriptContext, function, thisObject, argumentCount, arguments);
    }

    // Evaluates a script directly (no recording) and answers its value as
    // text; a thrown script error reads "throw: " and its message, an
    // HException "exception: " and its text.
    QString valueOf(const QString &script)
    {
        try {
            const ESCompletion completion = context()->evaluate(QStringLiteral("test"), script);
            if (completion.type == ESCompletion::Throw)
                return QStringLiteral("throw: ") + errorText(completion.value);
            return context()->toString(completion.value);
        } catch (const ESFatalError &) {
            throw; // an engine failure is no script result
        } catch (const HException &e) {
            return QStringLiteral("exception: ") + e.text();
        }
    }

    ESContext *context()
    {
        if (!m_context) {
            m_context.reset(ESContext::create());
            ESObject *object = ESClass::makeGlobalObject(m_context.get(), "TargetInterface");
            target->defineScriptMethods(m_context.get(), nullptr, object);
        }
        return m_context.get();
    }

private:
    bool evaluate(const QString &fileName, const QString &text, ESValue *value)
    {
        try {
            const ESCompletion completion = context()->evaluate(fileName, text);
            if (completion.type == ESCompletion::Throw) {
                calls << QStringLiteral("scriptFailed ") + errorText(completion.value);
                return false;
            }
            *value = completion.value;
            return true;
        } catch (const ESFatalError &) {
            throw; // an engine failure is no script result
        } catch (const HException &e) {
            calls << QStringLiteral("scriptFailed ") + e.text();
            if (rethrow)
                throw;
            return false;
        }
    }
    QString errorText(const ESValue &value)
    {
        if (value.isObject()) {
            static ESName *const message = esIntern(QStringLiteral("message"));
            ESObject *object = value.objectValue();
            if (context()->hasProperty(object, message))
                return context()->toString(object->objectClass->get(context(), object, message));
        }
        return context()->toString(value);
    }

    std::unique_ptr<ESContext> m_context;
};
