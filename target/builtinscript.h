#pragma once

#include "script/esclass.h"

#include <QString>
#include <QStringList>

class ESContext;

// The host class of the scripts the IDE runs for itself (its own script
// runs, a peripheral simulation): it puts one object into a script context
// under the two names "Script" and "WScript", with the method Echo and the
// property Arguments (an Array of the given texts). Echo hands its text to
// echo(), which a host overrides to show it (the IDE: its JavaScript
// console); by default the text goes nowhere.
class BuiltinScript : public ESClass
{
public:
    BuiltinScript();
    ~BuiltinScript() override;

    // Defines "Script" and "WScript" (one object) on the context's global object.
    void addToContext(ESContext *context, const QStringList &argumentTexts = QStringList());

    // Echo (method id 1); any other id raises "bad signature in
    // BuiltinScript::call".
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;

protected:
    virtual void echo(const QString &text);
};
