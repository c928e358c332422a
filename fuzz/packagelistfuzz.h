#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as a package list file (plain or compressed container,
// then XML) and adds it to a fresh package table, then asks the table its
// questions: version choice, dependencies and dependents of every record,
// missing dependencies. Aborts when the orders break or a page holds
// unescaped markup. Shared by the libFuzzer target and the corpus replay.
int fuzzPackageList(const std::uint8_t *data, std::size_t size);
