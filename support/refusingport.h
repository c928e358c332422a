#pragma once

// A TCP port of the loopback address on which every connection is refused
// at once: this process binds it for its whole life (closed on exec) and
// never listens on it, so no other program can take it meanwhile. The same
// port on every call; 0 when none could be bound.
int refusingLoopbackPort();
