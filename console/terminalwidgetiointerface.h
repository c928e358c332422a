#pragma once

// The byte channel of a TerminalWidget: opened and closed by the terminal,
// read without blocking and written one byte at a time.
class TerminalWidgetIOInterface
{
public:
    virtual ~TerminalWidgetIOInterface() = default;
    // Opens the channel; true when it can be used.
    virtual bool open() = 0;
    virtual bool close() = 0;
    // The next received byte (0 to 255), or a negative value when none is
    // waiting. Never blocks.
    virtual int readByte() = 0;
    // Writes the byte `c` (0 to 255); answers a value >= 0 on success, a
    // negative one on failure.
    virtual int writeByte(int c) = 0;
};
