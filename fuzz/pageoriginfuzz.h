#pragma once

#include <cstddef>
#include <cstdint>

// Page addresses (UTF-8) asked whether their page gets the studio object,
// with the installation directory set to a folder of the fuzz run's own
// that holds a symbolic link out of it: only "qrc:", the static content
// scheme, pages the IDE generates (not the package documentation ones) and
// local files whose resolved path lies inside the installation ever do, and
// the page's links are then trusted too. Each failure aborts. Shared by the
// libFuzzer target and the corpus replay.
int fuzzPageOrigin(const std::uint8_t *data, std::size_t size);
