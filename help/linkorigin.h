#pragma once

#include <QString>

// Where a link comes from, which decides what it may do. Trusted links come
// from the IDE itself (its commands, the user's own choices and records),
// from the installation's pages and from the pages the IDE generates; they
// may run commands, install packages and load solutions. Untrusted links
// come from any other page (the network, a project's or a package's own
// files) or from text that arrived from outside (tool output, tool tips,
// message boxes); they may only show pages and open files in an editor.
enum class LinkOrigin { Trusted, Untrusted };

// The origin of the links inside a page shown from `address`: a page the IDE
// generates ("dynamic:") and a local file inside the installation directory
// (a "file:" URL or an absolute path, compared by whole path components) are
// trusted; every other page is not.
LinkOrigin pageLinkOrigin(const QString &address);
