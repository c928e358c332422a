#pragma once

#include <cstddef>
#include <cstdint>

// Feeds arbitrary bytes, as UTF-8 text, to the page and object readers:
// loadXmlText of every output kind with htmlText and findDomElement over the
// result, HtmlTemplateDocument::instantiate with the page as its own
// template, XmlObject::loadText with a factory of two classes (keeping and
// skipping unknown elements) and saveText of what it made, and
// markdownToHtml (the first byte chooses the flags). Malformed input must end
// in HException, never in a crash, a hang or an out-of-bounds read. Shared by
// the libFuzzer target and the corpus replay.
int fuzzPageDocuments(const std::uint8_t *data, std::size_t size);
