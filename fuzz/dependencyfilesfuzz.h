#pragma once

#include <cstddef>
#include <cstdint>

// Reads arbitrary bytes through the readers of what a build depends on. The
// first byte chooses the reader (its value modulo the number of readers, so
// that a corpus entry keeps its reader as readers are added: entries begin
// with the byte 0, 1, ... of their reader); the rest is the reader's input.
//
// Reader 0: the bytes as the dependency file of an object file, read by the
// standard project system's outputDependencies for the object file named
// relative to the project and absolute (both must agree, and agree with
// the cached answer), and line by line through parseMakeRule; no
// prerequisite may be empty. Bytes that are all ASCII are also read by the
// byte reader, which must answer what the text reader answers.
//
// Reader 2: the bytes as a dependency log, which is refused with a reason
// or read into records that write out and read back unchanged.
//
// Shared by the libFuzzer target and the corpus replay.
int fuzzDependencyFiles(const std::uint8_t *data, std::size_t size);
