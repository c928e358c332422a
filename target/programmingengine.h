#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

class LoadFileSections;
class MemoryRangeList;
class TargetInterface;
class TargetMemoryInterface;

// The steps of programming a load file into target memory, one step over
// every section of the list: the fit check, unlock, erase, program, verify,
// upload and lock. Each reports through the target's helper functions: a
// progress counted in bytes against `totalBytes` (started only when it is
// not 0), one message line per section, and the user's cancel request,
// which ends a step with StudioCancelException. Every step does nothing for
// a null memory (verify then answers true).
//
// `erasedRanges` holds what the caller's current sequence has erased: an
// address erased once is not erased again, and differential programming
// writes only there. Differential mode needs the caller's wish, the host's
// setting and the memory's support.
//
// Work is cut into chunks no larger than the memory's limit for the kind of
// access; every loop advances by at least one byte or ends, also for ranges
// that reach the last 64-bit address.

// Throws HException "The 0x%08X - 0x%08X load section does not fit the
// target description." for the first section outside the memory
// description, unless the project turns the check off.
void checkLoadSectionsFit(TargetInterface *target, TargetMemoryInterface *memory, LoadFileSections &sections);
void unlockSections(TargetInterface *target, TargetMemoryInterface *memory, LoadFileSections &sections,
                    uint32_t totalBytes);
void eraseSections(TargetInterface *target, TargetMemoryInterface *memory, MemoryRangeList &erasedRanges,
                   LoadFileSections &sections, uint32_t totalBytes, bool preferCopy, bool differential,
                   bool eraseOnDemand);
// A section without bytes is written as zeros.
void programSections(TargetInterface *target, TargetMemoryInterface *memory, MemoryRangeList &erasedRanges,
                     LoadFileSections &sections, uint32_t totalBytes, bool preferCopy, bool differential);
// True when every compared byte matched; a section without bytes is
// compared with zeros, the bytes programming writes.
bool verifySections(TargetInterface *target, TargetMemoryInterface *memory, MemoryRangeList &erasedRanges,
                    LoadFileSections &sections, uint32_t totalBytes, bool preferCopy, bool differential);
// Appends one new section per section not excluded, holding the target's
// bytes of its range. A failed read throws.
void uploadSections(TargetInterface *target, TargetMemoryInterface *memory, LoadFileSections &sections,
                    uint32_t totalBytes, LoadFileSections &uploaded);
void lockSections(TargetInterface *target, TargetMemoryInterface *memory, LoadFileSections &sections,
                  uint32_t totalBytes);

// One run of consecutive bytes where the target differs from a load file.
struct SectionDifference
{
    uint64_t address = 0;
    QByteArray fileBytes;
    QByteArray targetBytes;
};
// The bytes of the sections (excluded ones skipped; a section without
// bytes stands for zeros) that the target memory holds otherwise, as runs
// in address order; adjacent runs are joined. A failed read throws.
std::vector<SectionDifference> compareSections(TargetInterface *target, TargetMemoryInterface *memory,
                                               LoadFileSections &sections);
