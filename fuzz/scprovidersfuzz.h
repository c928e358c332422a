#pragma once

#include <cstddef>
#include <cstdint>

// Arbitrary bytes read as an installation's "bin/scproviders.xml": the
// providers are read, "loaded" through an opener that records the library
// paths and hands out an in-process stand-in provider (no library is
// opened), every provider setting is announced as changed, and everything
// is unloaded again. Damage must end in fewer providers, never in a crash or
// a hang. Shared by the libFuzzer target and the corpus replay.
int fuzzScProviders(const std::uint8_t *data, std::size_t size);
