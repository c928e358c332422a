#pragma once

#include "support/atomicfile.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

// Writes bytes with their addresses as a load file. The caller positions the
// writer with setAddress, feeds bytes with putByte and ends with finish,
// which puts the complete file in place. The file is written beside the
// target and renamed over it: a writer destroyed without finish leaves no
// file, and a failure is an HException ("cannot open " or "cannot write "
// and the path), never a silent loss.
class CodeBuffer
{
public:
    // Throws HException "cannot open " and the path.
    explicit CodeBuffer(const QString &path);
    virtual ~CodeBuffer() = default;
    CodeBuffer(const CodeBuffer &) = delete;
    CodeBuffer &operator=(const CodeBuffer &) = delete;

    virtual void setAddress(std::uint32_t address) = 0;
    // Stores the byte at the current address and advances it.
    virtual void putByte(std::uint8_t byte) = 0;
    // Writes what is pending and the format's end record (the start address
    // goes into the S-record and Tektronix end records), then puts the file
    // in place. Throws HException "cannot write " and the path.
    void finish(std::uint32_t startAddress);

    std::uint32_t address() const { return m_address; }

protected:
    virtual void writeEnd(std::uint32_t startAddress) = 0;
    void write(const std::string &text);
    void write(const char *bytes, std::size_t length);
    // value as `digits` upper-case hex digits, most significant first.
    static void appendHex(std::string &text, std::uint32_t value, int digits);

    std::uint32_t m_address = 0;

private:
    QString m_path;
    AtomicFile m_file;
};

// The writers that write records of up to 16 bytes: a record is written when
// it is full, when the address jumps and on finish.
class RecordCodeBuffer : public CodeBuffer
{
public:
    using CodeBuffer::CodeBuffer;

    void setAddress(std::uint32_t address) override;
    void putByte(std::uint8_t byte) override;

protected:
    void writeEnd(std::uint32_t startAddress) override;
    // The record of n bytes (1 to 16) at the address.
    virtual void writeRecord(std::uint32_t address, const std::uint8_t *bytes, int n) = 0;
    // What follows the last record; nothing by default.
    virtual void writeEndRecord(std::uint32_t startAddress);
    // True when no record may continue past the address.
    virtual bool recordBoundary(std::uint32_t) const { return false; }
    void flushRecord();

private:
    std::uint32_t m_recordStart = 0;
    std::uint8_t m_record[16] = {};
    int m_pending = 0;
};

// The writer for a file-name extension (without the dot): "hex" Intel HEX,
// "lst" hex listing, "srec" S-records, "bin" binary image, "txt" TI-TXT, none
// Tektronix extended hex; null for any other extension.
std::unique_ptr<CodeBuffer> makeCodeBuffer(const QString &extension, const QString &path);
