#pragma once

#include <QString>

#include <cstdint>

class Cancellation;
class TargetInterface;

// What the upload dialog asks for: a region of the target (empty: none),
// the file to write, its format (a position in
// LumoraUploadTargetDialog::formatNames) and the address and size as C
// integer expressions.
struct TargetMemoryUploadRequest
{
    QString region;
    QString path;
    int format = 0;
    QString addressText;
    QString sizeText;
};

// Reads the range from the target's memory and writes it in the chosen
// format, chunk by chunk (uploadChunkSize bytes at a time), inside one load
// session and one "Uploading" group of the target log. The file is written
// beside the path and renamed over it at the end, so a failed or cancelled
// upload leaves no new file there. Throws HException: the file name and
// " read-only" (before the target is touched), "invalid start address",
// "invalid length" (also for a range past the 32-bit address space),
// "Target has no memory interface", "Upload cancelled" when the token or the
// target's host asks to stop between chunks, and what the target or the
// writer throws. Answers the number of bytes uploaded.
std::uint64_t uploadTargetMemory(TargetInterface *target, const TargetMemoryUploadRequest &request,
                                 Cancellation &token);

constexpr std::uint32_t uploadChunkSize = 0x1000;
