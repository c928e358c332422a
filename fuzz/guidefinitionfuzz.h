#pragma once

#include <cstddef>
#include <cstdint>

// Arbitrary bytes as a GUI definition file: loaded by the GUI builder, then
// every definition name it holds built into a menu bar, a popup menu, a
// widget strip, a tool bar and a ribbon panel (offscreen), with a few named
// commands, a menu and a widget registered for the definitions to refer to;
// then the tools, search commands, windows and dialogs are made through the
// host's stand-ins. Shared by the libFuzzer target and the corpus replay.
int fuzzGuiDefinition(const std::uint8_t *data, std::size_t size);
