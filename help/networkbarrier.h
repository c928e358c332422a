#pragma once

// What keeps every page of the web engine off the network, below its
// scripts, so that no way of reaching a constructor and no timing matters:
// switches of the engine's network layer, which the engine takes when it
// starts (help/engineflags.h).
//
// - Every connection of a page, a frame or a worker (requests, sockets,
//   WebRTC over TCP) goes through a proxy on the loopback address that
//   refuses it at once: a port this process holds without listening on
//   it, which no other program can take while the process lives. The
//   loopback address is not let through by itself.
// - No host name and no address resolves, so nothing is even looked up
//   (the name of a TURN server, a peer's ".local" candidate).
// - WebRTC uses proxied connections only, so it sends nothing over UDP (no
//   STUN or TURN request, no candidate of its own), and WebTransport (QUIC
//   over UDP) is off in pages and workers.
//
// What the IDE serves itself (local files, its own schemes) needs no
// network and loads as before. The hosts of a proxy bypass list the user
// gave the engine ("--proxy-bypass-list=" in QTWEBENGINE_CHROMIUM_FLAGS:
// host names, patterns or addresses) stay reachable. The user's other
// proxy and host resolver switches are replaced.

class EngineFlags;

// Puts the barrier into the flags; a second time changes nothing.
void barPagesFromTheNetwork(EngineFlags &flags);
