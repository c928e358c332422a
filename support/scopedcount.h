#pragma once

// Counts one level of an activation (a nesting, a recursion, a run) in a
// counter for as long as it lasts, and takes it back on every way out, an
// exception included; unless kept, for an activation that goes on past the
// scope and is ended elsewhere.
class ScopedCount
{
public:
    explicit ScopedCount(int &counter) : m_counter(counter) { ++m_counter; }
    ~ScopedCount()
    {
        if (!m_kept)
            --m_counter;
    }
    ScopedCount(const ScopedCount &) = delete;
    ScopedCount &operator=(const ScopedCount &) = delete;

    // The counter with this level.
    int value() const { return m_counter; }
    // Leaves the level counted when the scope ends.
    void keep() { m_kept = true; }

private:
    int &m_counter;
    bool m_kept = false;
};
