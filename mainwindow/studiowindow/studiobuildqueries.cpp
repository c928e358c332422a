#include "mainwindow/studiowindow/studiobuildqueries.h"

#include "mainwindow/studiowindow/offeredslot.h"
#include "objectfile/objectfileinterface.h"
#include "project/gcclinediagnosticparser.h"

#include <QMetaObject>
#include <QObject>

bool StudioBuildQueries::confirmStopDebugging()
{
    return true;
}

std::unique_ptr<DiagnosticParser> StudioBuildQueries::createDiagnosticParser()
{
    return std::make_unique<GccLineDiagnosticParser>();
}

void StudioBuildQueries::deleteDiagnosticParser(std::unique_ptr<DiagnosticParser> parser)
{
    parser.reset();
}

ObjectFileInterface *StudioBuildQueries::openObjectFile(const Path &, bool)
{
    return nullptr;
}

void StudioBuildQueries::closeObjectFile(ObjectFileInterface *)
{
}

// The window's package commands install them (a collaborator of the window
// offers the slot).
void StudioBuildQueries::installPackages(const QStringList &names)
{
    auto *window = dynamic_cast<QObject *>(this);
    if (QObject *commands = objectOffering(window, "installPackages(QStringList)"))
        QMetaObject::invokeMethod(commands, "installPackages", Qt::DirectConnection, Q_ARG(QStringList, names));
}
