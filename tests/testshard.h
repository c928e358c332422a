#pragma once

// A test whose cases are many and slow (an oracle that runs real tools) is
// registered with CTest as several parts that run in parallel; each part runs
// every n-th case. The part comes in the environment as "TESSARY_TEST_SHARD=i/n";
// without it the one process runs all cases.

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>

class TestShard
{
public:
    TestShard()
    {
        const QList<QByteArray> parts = qgetenv("TESSARY_TEST_SHARD").split('/');
        bool indexOk = false, countOk = false;
        const int index = parts.size() == 2 ? parts[0].toInt(&indexOk) : 0;
        const int count = parts.size() == 2 ? parts[1].toInt(&countOk) : 1;
        if (indexOk && countOk && count > 0 && index >= 0 && index < count) {
            m_index = std::size_t(index);
            m_count = std::size_t(count);
        }
    }

    // Whether case number `n` belongs to this part.
    bool contains(std::size_t n) const { return n % m_count == m_index; }
    // The first part also runs what cannot be divided.
    bool isFirst() const { return m_index == 0; }
    // Which part this is, of how many (0 of 1 without the variable): for
    // cases shared out unevenly, by their weight.
    std::size_t index() const { return m_index; }
    std::size_t count() const { return m_count; }

private:
    std::size_t m_index = 0;
    std::size_t m_count = 1;
};
