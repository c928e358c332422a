#pragma once

#include "help/linkorigin.h"

#include <QString>
#include <QStringList>

class MacroTable;

// What one IDE link asks the main window to do, read from its text and its
// origin alone (no window is needed: StudioLinks carries it out).
//
// Link forms, tested in this order: "sw://install-package/<name>",
// "sw://manage-packages", "sw://update-packages",
// "sw://update-package/<name>", any other "sw://<path>" (opened by file
// type), "action://<command>", "project://<solution>",
// "external-redirect://<name>", "external-file:<path>[?query]", "http:" and
// "https:" addresses and ".pdf" files (the external browser), "dynamic:",
// "help:" and "search:" pages and ".htm", ".html" and ".txt" files (the help
// browser), local ".md" files (shown as pages), solution files (".kwp",
// ".qxProject", any case), and any other text as a file opened by type. An
// absolute path is a local file whose '#' starts a place in the page.
//
// An untrusted link never runs a command: the forms that would run one,
// install or manage packages, open a file through its type's default action
// or load a solution come back `refused`, and any other file opens only in
// an editor (OpenInEditor). A package page's link is refused only as a
// command of the IDE ("action:"), a "project:" link or an "sw:" file: its
// package commands and files act as trusted ones.
struct LinkAction
{
    enum Kind {
        Nothing,          // an empty text
        InstallPackage,   // packages: the one name
        ManagePackages,
        UpdateAllPackages,
        UpdatePackage,    // packages: the one name
        OpenFileByType,   // target: the path, opened through its file type
        ActivateCommand,  // target: the command's name
        LoadProject,      // target: the solution file of a "project:" link
        LoadSolution,     // target: the solution file
        ShowRedirect,     // target: the redirect name
        OpenExternalFile, // target: the file URL; packages: those it needs first
        ExternalBrowser,  // target: the address as written
        RemotePage,       // target: the address; to the external browser (no browse-list entry)
        DynamicPage,      // target: the host, the kind of page the IDE builds
        HelpPage,         // target: the address, fragment included
        MarkdownPage,     // target: the local file
        OpenInEditor,     // target: the path; an editor only, never the type's action
    };

    Kind kind = Nothing;
    QString target;
    QStringList packages;
    // Untrusted, and the kind would run a command: nothing is done.
    bool refused = false;
};

// Whether links of this kind run commands (refused when untrusted).
bool runsCommands(LinkAction::Kind kind);

// Reads one link. With a macro table, the paths of solution and file links
// have their macros expanded ("project:" links the system macros only) and
// relative solution paths are taken below the installation directory; with
// none they stay as written.
LinkAction classifyLink(const QString &url, LinkOrigin origin, const MacroTable *macros = nullptr);

// The protocol of a link for the browse history: "file" for an absolute
// path, else the URL scheme (empty for a relative path).
QString linkProtocol(const QString &url);
