/*
 * Joins the installation directory and a fixed relative path, without checking existence.
 */
#include "mainwindow/studiowindow/studiodefinition.h"

#include "support/installation.h"
#include "support/path.h"

QString studioDefinitionPath()
{
    return installDirectory().toString() + QStringLiteral("/bin/studio.xml");
}
