#pragma once

#include "mainwindow/product/javascriptstudioobject.h"

// The "studio" object of the product window: the plain studio object that
// also re-emits, as debugTerminalTextAppended, the text the debugged
// program writes to the window's debug terminal. It adds nothing to the
// scripts' interface.
class LumoraJavaScriptStudioObject : public JavaScriptStudioObject
{
    Q_OBJECT

public:
    explicit LumoraJavaScriptStudioObject(QObject *parent);
};
