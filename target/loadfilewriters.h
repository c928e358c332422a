#pragma once

#include "target/codebuffer.h"

#include <array>
#include <map>

// Motorola S-records: an S0 header holding the path, S1/S2/S3 data records
// by the size of their address, and an S9 end record.
class SRecordBuffer : public RecordCodeBuffer
{
public:
    explicit SRecordBuffer(const QString &path);

protected:
    void writeRecord(std::uint32_t address, const std::uint8_t *bytes, int n) override;
    void writeEndRecord(std::uint32_t startAddress) override;
};

// Intel HEX: data records that never cross 64 KiB, extended linear address
// records where the upper 16 bits change, and the end-of-file record.
class IntelHexBuffer : public RecordCodeBuffer
{
public:
    using RecordCodeBuffer::RecordCodeBuffer;

protected:
    void writeRecord(std::uint32_t address, const std::uint8_t *bytes, int n) override;
    void writeEndRecord(std::uint32_t startAddress) override;
    bool recordBoundary(std::uint32_t address) const override { return (address & 0xFFFF) == 0; }

private:
    std::uint32_t m_linearAddress = 0;
};

// A plain hex listing: eight address digits, then " XX" per byte.
class HexBuffer : public RecordCodeBuffer
{
public:
    using RecordCodeBuffer::RecordCodeBuffer;

protected:
    void writeRecord(std::uint32_t address, const std::uint8_t *bytes, int n) override;
};

// TI-TXT: an "@" address line where the data do not continue, data lines of
// bytes separated by blanks, and "q" at the end.
class TIHexBuffer : public RecordCodeBuffer
{
public:
    using RecordCodeBuffer::RecordCodeBuffer;

protected:
    void writeRecord(std::uint32_t address, const std::uint8_t *bytes, int n) override;
    void writeEndRecord(std::uint32_t startAddress) override;

private:
    bool m_hasNext = false;
    std::uint32_t m_next = 0; // the address after the last record
};

// Tektronix extended hex: "%" records of type 6 (data) and 8 (end).
class TekHexBuffer : public RecordCodeBuffer
{
public:
    using RecordCodeBuffer::RecordCodeBuffer;

protected:
    void writeRecord(std::uint32_t address, const std::uint8_t *bytes, int n) override;
    void writeEndRecord(std::uint32_t startAddress) override;

private:
    void writeTekRecord(int type, std::uint32_t address, const std::uint8_t *bytes, int n);
};

// A raw image from address 0 to the highest byte put: bytes never put are
// 0xFF in a 4 KiB page that holds a byte and 0x00 elsewhere.
class BinaryBuffer : public CodeBuffer
{
public:
    using CodeBuffer::CodeBuffer;

    void setAddress(std::uint32_t address) override { m_address = address; }
    void putByte(std::uint8_t byte) override;

protected:
    void writeEnd(std::uint32_t startAddress) override;

private:
    using Page = std::array<std::uint8_t, 4096>;
    std::uint32_t m_lowest = 0;
    std::uint32_t m_highest = 0;
    std::map<std::uint32_t, std::unique_ptr<Page>> m_pages;
};
