#pragma once

// One frame of the stopped thread's call stack. A debugger creates its frames
// and owns them; windows only hold pointers between two stops.
class Frame
{
public:
    Frame() = default;
    Frame(const Frame &) = delete;
    Frame &operator=(const Frame &) = delete;
    virtual ~Frame();
};
