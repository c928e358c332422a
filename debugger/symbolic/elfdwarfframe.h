#pragma once

#include "debugger/symbolic/frame.h"

#include <cstdint>

class ElfDwarfFile;

// A frame of a debugger for ELF/DWARF programs: what the expression
// evaluator needs to know of it. The concrete debugger makes its frames from
// this class and decides how registers are recovered.
class ElfDwarfFrame : public Frame
{
public:
    ~ElfDwarfFrame() override;

    // The program image that holds the frame's code; null when none does.
    virtual ElfDwarfFile *image() const = 0;
    virtual std::uint64_t programCounter() const = 0;
    virtual std::uint64_t callFrameAddress() const = 0;

    // A register as the frame sees it; `count` bytes from `offset` bytes into
    // it; its value on entry to the frame's function.
    virtual std::uint64_t readRegister(std::uint32_t number) = 0;
    virtual std::uint64_t readRegisterBytes(std::uint32_t number, std::uint32_t count, std::uint32_t offset) = 0;
    virtual std::uint64_t entryRegisterValue(std::uint32_t number) = 0;
};
