#pragma once

// What keeps a page's scripts from opening a peer connection (WebRTC): the
// engine sends nothing over UDP for one (its flags, help/webpages.h), and
// this script, run in the page's own world when each document of every
// frame is made, takes the constructors away. A document's script could
// still reach a fresh window of its own origin (a frame it just inserted,
// a window it opened) before the script runs there: so the script also
// runs in every window its document reaches that way, at once, the moment
// the window appears (DOM insertions, frame contents, window.open).

#include <QString>

// The script's source (JavaScript).
QString connectionGuardScript();
// The name the script carries in a page's script collection.
inline constexpr char connectionGuardName[] = "studio-connection-guard";
