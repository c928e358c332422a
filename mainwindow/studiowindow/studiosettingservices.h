#pragma once

// What the main window's reactions to setting changes ask of libraries that
// come after it. Each service is a QObject of that library that also derives
// from the interface, found among the later objects (laterobjects.h) under
// the name given here; without one the reaction is skipped.

#include <QMap>
#include <QString>
#include <QStringList>

class Bookmark;
class CodeEdit;

namespace LanguageServer {
class Server;
}

// "LanguageServers": the language servers of the main window, by kind
// (kind 1 is clangd).
class StudioLanguageServers
{
public:
    virtual ~StudioLanguageServers() = default;
    // The servers that run now; starts none.
    virtual QMap<int, LanguageServer::Server *> runningServers() const = 0;
    // The server of the kind, started when none runs; null while language
    // servers are switched off.
    virtual LanguageServer::Server *languageServer(int kind) = 0;
    // The argument list the window builds for the kind (for clangd the
    // standard arguments with "Environment/Language Server/Additional clangd
    // Options").
    virtual QStringList serverArguments(int kind) const = 0;
};

// "CodeEditorFactory": the switches of the open code editors that their
// settings drive.
class StudioCodeEditorSwitches
{
public:
    virtual ~StudioCodeEditorSwitches() = default;
    // The editor shows its diagnostics as the diagnostics settings now say.
    virtual void refreshDiagnosticsDisplay(CodeEdit *editor) = 0;
    // Recomputes the editor's reference highlights (on) or clears them.
    virtual void setReferenceHighlighting(CodeEdit *editor, bool on) = 0;
    // The number of backup files every code editor keeps.
    virtual void setBackupDepth(int depth) = 0;
};

// "BuildLogView", "TargetLogView": a log whose text view can mark links.
class StudioLinkHighlighting
{
public:
    virtual ~StudioLinkHighlighting() = default;
    virtual void setHighlightLinks(bool on) = 0;
};

// Implemented by the disassembly editor (an editor of kind 2): drops its
// cached disassembly and shows it again.
class StudioDisassemblyReload
{
public:
    virtual ~StudioDisassemblyReload() = default;
    virtual void reloadDisassembly() = 0;
};

// "Feeds": the news feeds among the favourites.
class StudioFeeds
{
public:
    virtual ~StudioFeeds() = default;
    // Whether the favourite is marked as a news feed.
    virtual bool isFeed(const Bookmark &favourite) const = 0;
    // Downloads one feed.
    virtual void updateFeed(const QString &url, const QString &title) = 0;
};

// "PackageSystem": the package list and the package directory.
class StudioPackageList
{
public:
    virtual ~StudioPackageList() = default;
    // Reloads the list of downloadable packages.
    virtual void refreshPackageList() = 0;
    // Switches the package directory; true when it changed. With
    // `MovedByUser` in `flags` the user moved it and is offered to copy the
    // old one there; otherwise (a project's own directory) nothing is asked.
    // An empty directory stands for the directory of the setting.
    enum PackageDirectoryFlag { MovedByUser = 1 };
    virtual bool setPackageDirectory(const QString &directory, int flags) = 0;
};

// "ReleaseUpdateIcon": the status-bar icon that announces new releases.
class StudioReleaseUpdateIcon
{
public:
    virtual ~StudioReleaseUpdateIcon() = default;
    // Downloads and compares the release list again.
    virtual void refresh() = 0;
};

// "HelpContentsWindow": the help contents.
class StudioHelpContents
{
public:
    virtual ~StudioHelpContents() = default;
    // Refills the packages part of the contents.
    virtual void populatePackages() = 0;
};
