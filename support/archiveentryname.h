#pragma once

#include <QString>

// The one rule for names of entries taken out of archives (package
// archives, packaged solutions), so that no extraction leaves its
// directory. A name is refused ("unsafe file name " and the name) when it is
// empty, absolute, holds a NUL or a ".." component, or names the directory
// itself. A symbolic link's target (not null for a link entry) is refused
// ("unsafe symbolic link " and the name) when it is empty, absolute, holds a
// NUL, or leaves the directory when resolved from the link's own folder;
// ".." steps count only before the target's first other component, since
// after a component that is itself a link they would not mean what they
// say. The answer is the refusal's text, empty for a safe entry.
QString checkArchiveEntryName(const QString &name, const QString &linkTarget = QString());
