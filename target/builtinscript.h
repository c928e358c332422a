#pragma once

#include "script/esclass.h"

class ESContext;

// The host class of the scripts the IDE runs for itself (a peripheral
// simulation, for one): it puts the objects "Script" and "WScript" into a
// script context. Both are objects of this class, so that the methods a
// host adds to them are served here.
class BuiltinScript : public ESClass
{
public:
    BuiltinScript();
    ~BuiltinScript() override;

    // Defines "Script" and "WScript" on the context's global object.
    void addToContext(ESContext *context);
};
