#pragma once

// The binary editor the program registers ("open as binary", the session's
// binary files), registered while the object lives.

#include "editor/companions/binaryedit.h"
#include "mainwindow/studiowindow/laterobjects.h"

struct RealBinaryEditors
{
    RealBinaryEditors()
    {
        LaterObjects::instance().registerFactory(QStringLiteral("BinaryEdit"), [](QObject *parent) -> QObject * {
            return new BinaryEdit(qobject_cast<QWidget *>(parent), nullptr, Qt::WindowFlags(), Path());
        });
    }
    ~RealBinaryEditors() { LaterObjects::instance().unregisterFactory(QStringLiteral("BinaryEdit")); }
    RealBinaryEditors(const RealBinaryEditors &) = delete;
    RealBinaryEditors &operator=(const RealBinaryEditors &) = delete;
};
