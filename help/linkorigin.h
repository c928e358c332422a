#pragma once

#include <QString>

class QUrl;

// Where a link comes from, which decides what it may do. Trusted links come
// from the IDE itself (its commands, the user's own choices and records),
// from the installation's pages and from the pages the IDE generates out of
// its own texts; they may run commands, install packages and load
// solutions. Package-page links come from the pages the IDE generates
// around the packages' texts (titles, descriptions and release notes that
// arrived from a package list or a package): they act as the links those
// pages hold, the package commands (each opens the package manager for the
// user to decide) and the package's files, but never run a command of the
// IDE or load a project link. Untrusted links come from any other page (the
// network, a project's or a package's own files) or from text that arrived
// from outside (tool output, tool tips, message boxes); they may only show
// pages and open files in an editor.
enum class LinkOrigin { Trusted, PackagePage, Untrusted };

// The origin of the links inside a page shown from `address`: a page the IDE
// generates ("dynamic:") or carries in itself ("qrc:", the static content
// scheme below) and a local file inside the installation directory
// (a "file:" URL or an absolute path, compared by whole path components) are
// trusted, except the package pages ("dynamic://packages..."), which show the
// packages' texts; every other page is untrusted.
LinkOrigin pageLinkOrigin(const QString &address);

// The scheme of the pages held in memory by the IDE's static content rules
// (the web views serve them under it).
inline constexpr char staticContentScheme[] = "studio-static";

// Whether a page shown from `url` gets the IDE's script object: the pages
// whose links pageLinkOrigin trusts (the installation's files, symbolic
// links resolved, and the pages the IDE generates), "qrc:" and the static
// content pages; not the package pages, which carry the packages' own
// texts. Every other page (the network, a project's or a download's files,
// "data:" and "about:" pages) gets none.
bool pageMayUseStudioObject(const QUrl &url);
