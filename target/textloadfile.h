#pragma once

#include "support/expected.h"
#include "target/loadfile.h"

#include <QString>

#include <cstdint>
#include <string_view>

class ExpandingLoadFileSection;

// The characters of one line of a text load file, read left to right. Every
// read is bounded by the line: past its end a read fails like a bad digit.
class LoadFileLine
{
public:
    explicit LoadFileLine(std::string_view text) : m_text(text) {}

    std::string_view text() const { return m_text; }
    std::size_t length() const { return m_text.size(); }
    // The character at the offset, or '\0' past the end.
    char at(std::size_t offset) const { return offset < m_text.size() ? m_text[offset] : '\0'; }
    std::size_t position() const { return m_position; }
    void setPosition(std::size_t position) { m_position = position; }
    // The next character ('\0' past the end); moves past it.
    char take();
    // Two hex digits as a byte, high nibble first; added to *checksum when
    // given. The error "invalid ASCII encoded byte" otherwise.
    [[nodiscard]] Expected<std::uint8_t> hexByte(std::uint8_t *checksum = nullptr);
    // count bytes, big-endian, as one value (count at most 4).
    [[nodiscard]] Expected<std::uint32_t> hexValue(int count, std::uint8_t *checksum = nullptr);
    // count bytes into `bytes`, each added to *checksum when given.
    [[nodiscard]] Expected<void> hexBytes(std::uint8_t *bytes, std::uint32_t count, std::uint8_t *checksum = nullptr);

private:
    std::string_view m_text;
    std::size_t m_position = 0;
};

// The base of the text load-file readers: reads the file in lines of a
// bounded length (a longer line is read in pieces, each counting as a line),
// numbers them for the error texts and appends the bytes of each address to
// the current section, or to a new one where they do not continue it.
class TextLoadFile : public StandardLoadFile
{
public:
    bool hasAddresses() const override { return true; }
    void setLoadAddress(std::uint64_t) override {}

protected:
    enum class LineResult { Continue, Stop };

    // lineBufferSize counts the line end and a terminating zero, as a C line
    // buffer would: pieces hold at most lineBufferSize - 1 characters.
    // endOfFileError: the message when the file ends before a line that
    // stops reading; null when the end of the file is a proper end. Throws
    // HException: a fault of a line names its number, and leaves no sections.
    void readFile(const QString &path, int lineBufferSize, const char *endOfFileError);
    virtual Expected<LineResult> readLine(LoadFileLine &line) = 0;
    bool readSections() override { return true; }

    // Room for n bytes at the address: in the current section when it ends
    // there, otherwise in a new one. The formats' addresses are 32 bits:
    // bytes that would lie beyond 0xFFFFFFFF are refused, never wrapped.
    [[nodiscard]] Expected<std::uint8_t *> bytesAt(std::uint64_t address, std::uint32_t n);

private:
    Expected<void> parseFile(const QString &path, int lineBufferSize, const char *endOfFileError);
    // The error of line `lineNumber`; forgets the sections read before it.
    HException lineFault(const HException &error, int lineNumber);

    ExpandingLoadFileSection *m_current = nullptr;
};
