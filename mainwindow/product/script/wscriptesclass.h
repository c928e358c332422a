#pragma once

#include "script/esclass.h"

#include <cstdio>

// The stand-alone "WScript" of scripts run outside the IDE's windows: one
// method, Echo, which writes its text in ASCII to the process's standard
// output without a line end. None of the IDE's windows makes it.
class WScriptESClass : public ESClass
{
public:
    // The method ids of the script methods (defined beside the table).
    enum Method : int;

    WScriptESClass();

    ESObject *makePrototype(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;

    // Where Echo writes (standard output by default; not owned).
    void setOutput(std::FILE *output) { m_output = output; }

private:
    std::FILE *m_output = nullptr;
};
