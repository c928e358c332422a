/*
 * Gives a build its answers where no target exists: it may always go on, each request makes a new
 * GCC line parser, and no object file is opened or closed.
 */
#include "mainwindow/studiowindow/studiobuildqueries.h"

#include "objectfile/objectfileinterface.h"
#include "project/gcclinediagnosticparser.h"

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
