#pragma once

// A second layer over the engine's network barrier (help/networkbarrier.h),
// which alone keeps every page off the network: this script, run in the
// page's own world when each document of every frame is made, takes the
// peer connection's constructors (WebRTC) away from the page's scripts.
// A document's script could still reach a fresh window of its own origin
// (a frame it just inserted, a window it opened) before the script runs
// there: so the script also runs in every window its document reaches
// that way, at once, the moment the window appears (DOM insertions, frame
// contents, window.open). It does not see every way in (a frame's
// synchronous load event, a custom element's or a mutation event's
// callback, the setters of a body, a caption, a table head or a select's
// options, a frame's later about:blank document): there the barrier holds.

#include <QString>

// The script's source (JavaScript).
QString connectionGuardScript();
// The name the script carries in a page's script collection.
inline constexpr char connectionGuardName[] = "studio-connection-guard";
