#pragma once

#include <cstddef>
#include <cstdint>

// Applies the bytes (UTF-8) as the insert text of a language-server
// completion item to a scratch code editor, at the start of an empty
// document with an indentation of one column. Aborts when the document's
// text is not the snippet's plain text by the reference reader, or when a
// placeholder mark lies outside its line. Shared by the libFuzzer target and
// the corpus replay.
int fuzzEditorSnippet(const std::uint8_t *data, std::size_t size);
