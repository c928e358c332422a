#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

// A byte channel to a target. read and write answer the number of bytes
// moved; a count below the one asked for means the time-out ran out (links
// that throw instead say so).
class HIOInterface
{
public:
    HIOInterface() = default;
    virtual ~HIOInterface() = default;
    HIOInterface(const HIOInterface &) = delete;
    HIOInterface &operator=(const HIOInterface &) = delete;

    virtual std::int32_t read(char *buffer, std::int32_t length) = 0;
    virtual std::int32_t write(const char *buffer, std::int32_t length) = 0;
};

// A channel with read and write time-outs in milliseconds, 1000 each unless
// a link sets others.
class HDataLink : public HIOInterface
{
public:
    // Discards what is queued in either direction; nothing by default.
    virtual void purge() {}
    virtual void setTimeouts(std::int64_t readMilliseconds, std::int64_t writeMilliseconds);
    void setTimeout(std::int64_t milliseconds) { setTimeouts(milliseconds, milliseconds); }

    std::int64_t readTimeout() const { return m_readTimeout; }
    std::int64_t writeTimeout() const { return m_writeTimeout; }

protected:
    std::int64_t m_readTimeout = 1000;
    std::int64_t m_writeTimeout = 1000;
};

// Moves exactly count bytes or throws HException with the message: the
// protocols' way of turning a short transfer into their own error text.
void writeExactly(HIOInterface &link, const std::uint8_t *bytes, std::int32_t count, const char *message);
void readExactly(HIOInterface &link, std::uint8_t *buffer, std::int32_t count, const char *message);

// A run length as a transfer count: HException "transfer too long" above
// `limit` (at most INT32_MAX, what one read or write can move).
std::int32_t transferCount(std::uint64_t length, std::uint64_t limit = INT32_MAX);

// A channel layered over another one, which it may own.
class HTransport : public HIOInterface
{
public:
    HTransport(HIOInterface *inner, bool ownsInner);
    ~HTransport() override;

protected:
    HIOInterface *inner() const { return m_inner; }

private:
    HIOInterface *m_inner;
    bool m_ownsInner;
};

// A fixed buffer of bytes with a read cursor: empty and 1024 bytes large when
// made. It never grows.
class HByteStream
{
public:
    HByteStream();
    virtual ~HByteStream() = default;
    HByteStream(const HByteStream &) = delete;
    HByteStream &operator=(const HByteStream &) = delete;

    std::int32_t capacity() const { return m_capacity; }
    const char *cursor() const { return m_cursor; }
    const char *dataEnd() const { return m_dataEnd; }
    const char *bufferEnd() const { return m_bufferEnd; }

protected:
    // Replaces the buffer by one holding exactly the given bytes.
    void adopt(std::unique_ptr<char[]> buffer, std::size_t size);

private:
    std::int32_t m_capacity = 1024;
    std::unique_ptr<char[]> m_buffer;
    char *m_dataEnd = nullptr;
    char *m_cursor = nullptr;
    char *m_bufferEnd = nullptr;
};

// A stream whose buffer holds a whole file. Throws HException "can't open
// file " or "can't read file " and the name.
class HFileInputByteStream : public HByteStream
{
public:
    explicit HFileInputByteStream(const std::string &fileName);
};
