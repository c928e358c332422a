#pragma once

#include <QString>

class QUrl;

// Where a link comes from, which decides what it may do. Trusted links come
// from the IDE itself (its commands, the user's own choices and records),
// from the installation's pages and from the pages the IDE generates; they
// may run commands, install packages and load solutions. Untrusted links
// come from any other page (the network, a project's or a package's own
// files) or from text that arrived from outside (tool output, tool tips,
// message boxes); they may only show pages and open files in an editor.
enum class LinkOrigin { Trusted, Untrusted };

// The origin of the links inside a page shown from `address`: a page the IDE
// generates ("dynamic:") or carries in itself ("qrc:", the static content
// scheme below) and a local file inside the installation directory
// (a "file:" URL or an absolute path, compared by whole path components) are
// trusted; every other page is not.
LinkOrigin pageLinkOrigin(const QString &address);

// The scheme of the pages held in memory by the IDE's static content rules
// (the web views serve them under it).
inline constexpr char staticContentScheme[] = "studio-static";

// Whether a page shown from `url` gets the IDE's script object: the pages
// whose links pageLinkOrigin trusts (the installation's files, symbolic
// links resolved, and the pages the IDE generates), "qrc:" and the static
// content pages; not the package documentation pages under
// "dynamic://packages/docs/", which carry the packages' own texts (their
// links stay trusted). Every other page (the network, a project's or a
// download's files, "data:" and "about:" pages) gets none.
bool pageMayUseStudioObject(const QUrl &url);
