#pragma once

// Helpers of the link tests, and a peer on the other end of a descriptor (a
// pseudo-terminal master, a socket): a thread that reads each request the
// protocol under test sends, records it and writes the next canned reply.

#include "exceptiontext.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include <poll.h>
#include <unistd.h>

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

inline std::uint32_t little32(const QByteArray &bytes, int offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

inline QByteArray le32(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (8 * i));
    return bytes;
}

class FakePeer
{
public:
    // How many more bytes the request read so far needs (0: it is whole);
    // -1 when it is no request the peer knows. Asked until it answers 0.
    using RequestSize = std::function<int(const QByteArray &header)>;

    FakePeer(int fd, int headerSize, RequestSize restSize)
        : m_fd(fd), m_headerSize(headerSize), m_restSize(std::move(restSize))
    {
    }
    ~FakePeer() { stop(); }

    // Replies in order, one per request; a request without a reply left
    // gets none.
    void setReplies(const QList<QByteArray> &replies)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies = replies;
    }
    void start()
    {
        m_thread = std::thread([this] { loop(); });
    }
    void stop()
    {
        m_stopping = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    QList<QByteArray> requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    // n bytes, waiting at most 100 ms at a time while not stopping.
    bool readExactly(char *buffer, int n)
    {
        int done = 0;
        while (done < n) {
            pollfd wait{m_fd, POLLIN, 0};
            if (m_stopping)
                return false;
            if (::poll(&wait, 1, 100) <= 0)
                continue;
            const ssize_t got = ::read(m_fd, buffer + done, static_cast<size_t>(n - done));
            if (got <= 0)
                return false;
            done += static_cast<int>(got);
        }
        return true;
    }

    void loop()
    {
        for (;;) {
            QByteArray request(m_headerSize, '\0');
            if (!readExactly(request.data(), m_headerSize))
                return;
            for (int more = m_restSize(request); more != 0; more = m_restSize(request)) {
                if (more < 0)
                    return;
                QByteArray tail(more, '\0');
                if (!readExactly(tail.data(), more))
                    return;
                request += tail;
            }
            QByteArray reply;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.append(request);
                if (!m_replies.isEmpty())
                    reply = m_replies.takeFirst();
            }
            if (!reply.isEmpty() && ::write(m_fd, reply.constData(), static_cast<size_t>(reply.size())) != reply.size())
                return;
        }
    }

    int m_fd;
    int m_headerSize;
    RequestSize m_restSize;
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    QList<QByteArray> m_replies;
    QList<QByteArray> m_requests;
    std::thread m_thread;
};
