#pragma once

#include "support/hexception.h"

#include <cassert>
#include <cstdlib>
#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// A value or the error that stopped a reader from making it. The error is any
// HException-derived object, kept with its own type: throwError() throws it as
// it was made, so a caller that cannot go on passes it up unchanged.
//
// Looking at the outcome (operator bool, hasValue, error, value, throwError)
// checks it. An error that is destroyed unchecked is a programming error: the
// reader's caller dropped a failure without deciding about it. Debug builds
// stop there; release builds report it on the log and go on.
//
// Expected<void> is the same for an operation that makes no value.
void reportUncheckedError(const HException &error);

namespace expecteddetail {

// The error, shared so that Expected stays cheap to move, with the function
// that throws it as its own type.
class StoredError
{
public:
    StoredError() = default;
    template <typename E>
        requires std::derived_from<std::decay_t<E>, HException>
    explicit StoredError(E &&error)
        : m_error(std::make_shared<std::decay_t<E>>(std::forward<E>(error)))
        , m_throw(&throwAs<std::decay_t<E>>)
        , m_checked(false)
    {
    }
    StoredError(StoredError &&other) noexcept
        : m_error(std::move(other.m_error)), m_throw(other.m_throw), m_checked(other.m_checked)
    {
        other.m_checked = true;
    }
    StoredError &operator=(StoredError &&other) noexcept
    {
        if (this != &other) {
            reportIfUnchecked();
            m_error = std::move(other.m_error);
            m_throw = other.m_throw;
            m_checked = other.m_checked;
            other.m_checked = true;
        }
        return *this;
    }
    StoredError(const StoredError &) = delete;
    StoredError &operator=(const StoredError &) = delete;
    ~StoredError() { reportIfUnchecked(); }

    bool isError() const
    {
        m_checked = true;
        return m_error != nullptr;
    }
    const HException &error() const
    {
        m_checked = true;
        static const HException none("no error");
        return m_error ? *m_error : none;
    }
    [[noreturn]] void throwError() const
    {
        m_checked = true;
        if (!m_error)
            throw HException("throwError() of an Expected without an error");
        m_throw(*m_error);
        std::abort(); // m_throw always throws; the pointer's type cannot say so
    }

private:
    template <typename E> [[noreturn]] static void throwAs(const HException &error)
    {
        throw static_cast<const E &>(error);
    }
    void reportIfUnchecked()
    {
        if (m_error && !m_checked)
            reportUncheckedError(*m_error);
    }

    std::shared_ptr<const HException> m_error;
    void (*m_throw)(const HException &) = nullptr;
    mutable bool m_checked = true;
};

// The outcome half that Expected<T> and Expected<void> share.
class Outcome
{
public:
    explicit operator bool() const { return hasValue(); }
    bool hasValue() const { return !m_error.isError(); }
    // The error; "no error" after a look that found a value.
    const HException &error() const { return m_error.error(); }
    // Throws the error as its own type.
    [[noreturn]] void throwError() const { m_error.throwError(); }

protected:
    Outcome() = default;
    template <typename E>
        requires std::derived_from<std::decay_t<E>, HException>
    explicit Outcome(E &&error) : m_error(std::forward<E>(error))
    {
    }

    StoredError m_error;
};

} // namespace expecteddetail

template <typename T> class [[nodiscard]] Expected : public expecteddetail::Outcome
{
public:
    Expected(T value) : m_value(std::move(value)) {}
    template <typename E>
        requires std::derived_from<std::decay_t<E>, HException>
    Expected(E &&error) : Outcome(std::forward<E>(error))
    {
    }

    // The value; only after a look that found one.
    T &operator*()
    {
        assert(m_value);
        return *m_value;
    }
    const T &operator*() const
    {
        assert(m_value);
        return *m_value;
    }
    T *operator->() { return &**this; }
    const T *operator->() const { return &**this; }

    // The value, or the error thrown as its own type.
    T &value()
    {
        if (m_error.isError())
            m_error.throwError();
        return *m_value;
    }
    T valueOr(T fallback) &&
    {
        return m_error.isError() ? std::move(fallback) : std::move(*m_value);
    }

private:
    std::optional<T> m_value;
};

template <> class [[nodiscard]] Expected<void> : public expecteddetail::Outcome
{
public:
    Expected() = default;
    template <typename E>
        requires std::derived_from<std::decay_t<E>, HException>
    Expected(E &&error) : Outcome(std::forward<E>(error))
    {
    }

    // Nothing, or the error thrown as its own type.
    void value() const
    {
        if (m_error.isError())
            m_error.throwError();
    }
};
