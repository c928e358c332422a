#pragma once

#include <string>
#include <utility>

// The framework-wide exception: one complete message text, composed where the
// failure happened and printed once by whoever catches it. The text never ends
// in a line end; the printer adds one.
class HException
{
public:
    explicit HException(std::string msg) : message(std::move(msg)) {}
    virtual ~HException() = default;

    HException(const HException &) = default;
    HException &operator=(const HException &) = default;

    std::string message;
};

// A failed access to target memory.
class MemoryAccessException : public HException
{
public:
    using HException::HException;
};
