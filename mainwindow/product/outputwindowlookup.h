#pragma once

#include "console/outputwindow.h"
#include "mainwindow/studiowindow/laterobjects.h"

// The Output window once its library registered it; null before.
inline OutputWindow *productOutputWindow()
{
    return qobject_cast<OutputWindow *>(LaterObjects::instance().object(QStringLiteral("OutputWindow")));
}
