#pragma once

// Counts one level of an activation (a nesting, a recursion, a run) in a
// counter for as long as it lasts, and takes it back on every way out, an
// exception included.
class ScopedCount
{
public:
    explicit ScopedCount(int &counter) : m_counter(counter) { ++m_counter; }
    ~ScopedCount() { --m_counter; }
    ScopedCount(const ScopedCount &) = delete;
    ScopedCount &operator=(const ScopedCount &) = delete;

    // The counter with this level.
    int value() const { return m_counter; }

private:
    int &m_counter;
};
