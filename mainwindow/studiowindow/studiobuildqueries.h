#pragma once

#include <memory>

class DiagnosticParser;
class ObjectFileInterface;
class Path;

// What the main window's builds ask of the product layer: an interface the
// window implements and a product-layer window overrides. The defaults are
// those of a window without a target: building never stops a debug
// session, every build slot reads GCC-style diagnostics and no object file
// is opened.
class StudioBuildQueries
{
public:
    virtual ~StudioBuildQueries() = default;

    // Whether a build may go on; a target-oriented window asks to stop
    // debugging first.
    virtual bool confirmStopDebugging();
    // One reader of tool output per build slot; handed back to
    // deleteDiagnosticParser when the build ends.
    virtual std::unique_ptr<DiagnosticParser> createDiagnosticParser();
    virtual void deleteDiagnosticParser(std::unique_ptr<DiagnosticParser> parser);
    // The executable opened for reading its sections; null when it cannot
    // be. The window hands it back to closeObjectFile.
    virtual ObjectFileInterface *openObjectFile(const Path &path, bool sectionsOnly);
    virtual void closeObjectFile(ObjectFileInterface *file);
};
