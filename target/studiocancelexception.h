#pragma once

#include <exception>

// The user asked a long operation to stop. It carries nothing: whoever
// started the operation turns it into its own cancellation report.
class StudioCancelException : public std::exception
{
public:
    const char *what() const noexcept override { return "cancelled"; }
};
