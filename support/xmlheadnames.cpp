/*
 * Both scans work on raw bytes bounded by an end pointer, so the input needs no terminating NUL.
 * They share the small matchers here and return copies that do not depend on the input buffer.
 */
#include "support/xmlheadnames.h"

#include <cstring>

namespace {

bool isNameByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool startsWith(const char *at, const char *end, const char *word)
{
    const auto size = qsizetype(std::strlen(word));
    // The size test comes first so that memcmp cannot read past `end`, even when `at` equals
    // `end`.
    return end - at >= size && std::memcmp(at, word, size_t(size)) == 0;
}

// The position of `word` at or after `at`, or `end`.
const char *find(const char *at, const char *end, const char *word)
{
    for (; at < end; ++at) {
        if (startsWith(at, end, word))
            return at;
    }
    return end;
}

// The run of name bytes from `at`.
QByteArray nameFrom(const char *at, const char *end)
{
    const char *stop = at;
    while (stop < end && isNameByte(*stop))
        ++stop;
    return QByteArray(at, stop - at);
}

} // namespace

QByteArray xmlDocTypeName(const char *text, qsizetype length)
{
    if (!text || length <= 0)
        return QByteArray();
    const char *end = text + length;
    for (const char *at = text; at < end; ++at) {
        if (*at != '<' || (at + 1 < end && at[1] == '?'))
            continue;
        // The first '<' not opening "<?" decides the result, so a comment ahead of the DOCTYPE
        // gives an empty name.
        if (!startsWith(at + 1, end, "!DOCTYPE "))
            return QByteArray();
        const char *name = at + 1 + std::strlen("!DOCTYPE ");
        while (name < end && isSpace(*name))
            ++name;
        return nameFrom(name, end);
    }
    return QByteArray();
}

QByteArray xmlRootElementName(const char *text, qsizetype length)
{
    if (!text || length <= 0)
        return QByteArray();
    const char *end = text + length;
    const char *at = text;
    // An unterminated construct leaves `at` at `end`, which stops the loop with an empty result.
    while (at < end) {
        at = find(at, end, "<");
        if (at >= end)
            break;
        ++at;
        if (at < end && *at == '?') {
            at = find(at + 1, end, "?");
            continue;
        }
        if (startsWith(at, end, "!--")) {
            // Searching after the opening "!--" keeps its dashes from serving as the closer:
            // "<!-->" does not end the comment.
            at = find(at + 3, end, "-->");
            continue;
        }
        if (startsWith(at, end, "!DOCTYPE")) {
            at = find(at, end, ">");
            continue;
        }
        if (at < end && *at == '/')
            ++at;
        // The tag name: up to white space, '>' or '/'.
        const char *stop = at;
        while (stop < end && !isSpace(*stop) && *stop != '>' && *stop != '/')
            ++stop;
        // For "<a:b/>" this gives "a:b"; a '<' directly before white space or '>' gives an empty
        // name.
        return QByteArray(at, stop - at);
    }
    return QByteArray();
}
