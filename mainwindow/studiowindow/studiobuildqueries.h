#pragma once

#include <QStringList>

#include <memory>

class DiagnosticParser;
class ObjectFileInterface;
class Path;
class StudioBuildCommands;

// What the main window's builds ask of the product layer and of the parts
// of the window that come later. The defaults are those of a window without
// a target: building never stops a debug session, every build slot reads
// GCC-style diagnostics, no object file is opened, and the operations of
// later parts do nothing.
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
    // Installs the named packages (the package commands).
    virtual void installPackages(const QStringList &names);
    // Brings the editors up to date after a build (studioeditorwindows.h).
    virtual void refreshEditors();

    // The window's build commands (studiobuildcommands.h), made with the window.
    StudioBuildCommands *builds() const { return m_buildCommands; }

protected:
    void setBuildCommands(StudioBuildCommands *commands) { m_buildCommands = commands; }

private:
    StudioBuildCommands *m_buildCommands = nullptr;
};
