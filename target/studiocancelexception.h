#pragma once

#include "support/hexception.h"

// The user asked a long operation to stop. It carries nothing, or what was
// stopped: whoever started the operation turns it into its own
// cancellation report (a cancelled task, never an error).
class StudioCancelException : public HException
{
public:
    StudioCancelException() : HException("cancelled") {}
    explicit StudioCancelException(const QString &text) : HException(text) {}
};

// Whether the error is the user's stop rather than a failure.
inline bool isCancellation(const HException &error)
{
    return dynamic_cast<const StudioCancelException *>(&error) != nullptr;
}
