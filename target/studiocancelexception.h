#pragma once

#include "support/hexception.h"

// The user asked a long operation to stop. It carries nothing: whoever
// started the operation turns it into its own cancellation report.
class StudioCancelException : public HException
{
public:
    StudioCancelException() : HException("cancelled") {}
};
