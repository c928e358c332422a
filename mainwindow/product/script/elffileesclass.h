#pragma once

#include "objectfile/elffile.h"
#include "script/esclass.h"

#include <cstdint>

struct HostResult;
class ElfProgram;

// "ElfFile": one ELF executable that scripts load, read and patch by target
// address (through its loadable programs or its sections) and save; it
// lives as long as the class. Range tests are made in 64 bits and every
// patch stays inside the program's file bytes.
class ElfFileESClass : public ESClass
{
public:
    // The method ids of the script methods (defined beside the table).
    enum Method : int;

    ElfFileESClass();
    ~ElfFileESClass() override;

    ESObject *makePrototype(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;

    ElfFile &elfFile() { return m_file; }

private:
    HostResult dispatch(ESContext *context, int methodId, int argumentCount, const ESValue *arguments);
    // The first loadable program with file bytes whose range (from its
    // virtual or physical address) holds address to address + count, and
    // whose data holds them; null when none.
    ElfProgram *programHolding(std::uint64_t address, std::uint64_t count, bool virtualAddress) const;
    ESValue readRange(ESContext *context, int argumentCount, const ESValue *arguments, bool checksum);

    ElfFile m_file;
};
