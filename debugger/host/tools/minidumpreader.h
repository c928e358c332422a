#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// What the crash reporter tells about a minidump written by the crash
// handler: the signal, the fault address and the crashed thread from the
// exception stream, and the number of mapped modules. Every offset and
// length read from the file is checked against its size.
struct MinidumpSummary
{
    QString error; // empty when the dump was read
    int signalNumber = 0;
    int signalCode = 0;
    std::uint64_t faultAddress = 0;
    std::uint32_t threadId = 0;
    int moduleCount = -1; // -1: no module list stream

    bool isValid() const { return error.isEmpty(); }
};

MinidumpSummary readMinidumpSummary(const QByteArray &bytes);

// The report text: one "Name: value" line each, the signal with its name
// ("11 (SIGSEGV)").
QString minidumpReport(const QString &dumpPath, const MinidumpSummary &summary);
