#pragma once

#include <cstdint>

// Where the factory takes the active project's load parameters from; asked
// in this order on every open.
class ElfDwarfLoadFileFactoryHelpers
{
public:
    virtual std::uint32_t loadOffset() = 0;
    virtual bool ignoreAranges() = 0;
    virtual bool ignoreFrame() = 0;
    virtual bool loadSections() = 0;
    virtual std::uint64_t loadOffsetLimit() = 0;

protected:
    ~ElfDwarfLoadFileFactoryHelpers() = default;
};
