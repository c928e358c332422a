/*
 * Lets code that knows just the name "BinaryEdit" create a binary editor, through a factory
 * registered with LaterObjects.
 */
#include "mainwindow/studiowindow/studiobinaryeditfactory.h"

#include "editor/companions/binaryedit.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "support/path.h"

void registerBinaryEditFactory()
{
    LaterObjects::instance().registerFactory(QStringLiteral("BinaryEdit"), [](QObject *parent) -> QObject * {
        return new BinaryEdit(qobject_cast<QWidget *>(parent), nullptr, Qt::WindowFlags(), Path());
    });
}
