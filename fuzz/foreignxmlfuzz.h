#pragma once

#include <cstddef>
#include <cstdint>

// Reads arbitrary bytes as a foreign workspace file both ways: the quick
// reader must either leave the text to Qt's DOM or build exactly the tree
// the DOM builds (a text the DOM refuses must be left to it); then the
// document is read as the importers read it and looked up. A difference
// aborts. Shared by the libFuzzer target and the corpus replay.
int fuzzForeignXml(const std::uint8_t *data, std::size_t size);
