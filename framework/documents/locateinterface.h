#pragma once

// A list of locations that the next-location and previous-location commands
// step through (the Output window's messages, search results). The main
// window keeps one as its current target.
class LocateInterface
{
public:
    virtual ~LocateInterface() = default;
    virtual void locateNext() = 0;
    virtual void locatePrevious() = 0;
};
