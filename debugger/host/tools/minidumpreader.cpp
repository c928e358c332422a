#include "debugger/host/tools/minidumpreader.h"

#include "debugger/host/tools/minidumpwriter.h"

#include <QtEndian>

#include <csignal>

namespace {

// A little-endian 32- or 64-bit field at `offset`, or false past the end.
template <typename T>
bool readField(const QByteArray &bytes, std::uint64_t offset, T *value)
{
    if (offset > std::uint64_t(bytes.size()) || std::uint64_t(bytes.size()) - offset < sizeof(T))
        return false;
    *value = qFromLittleEndian<T>(bytes.constData() + offset);
    return true;
}

QString signalName(int number)
{
    switch (number) {
    case SIGSEGV: return QStringLiteral("SIGSEGV");
    case SIGBUS: return QStringLiteral("SIGBUS");
    case SIGILL: return QStringLiteral("SIGILL");
    case SIGFPE: return QStringLiteral("SIGFPE");
    case SIGABRT: return QStringLiteral("SIGABRT");
    default: return QStringLiteral("signal");
    }
}

// The exception stream: thread id, alignment, then the exception record
// (code, flags, record link, address).
bool readException(const QByteArray &bytes, std::uint32_t at, MinidumpSummary *summary)
{
    std::uint32_t code = 0;
    std::uint32_t flags = 0;
    if (!readField(bytes, at, &summary->threadId) || !readField(bytes, std::uint64_t(at) + 8, &code)
        || !readField(bytes, std::uint64_t(at) + 12, &flags)
        || !readField(bytes, std::uint64_t(at) + 24, &summary->faultAddress))
        return false;
    summary->signalNumber = int(code);
    summary->signalCode = int(flags);
    return true;
}

} // namespace

MinidumpSummary readMinidumpSummary(const QByteArray &bytes)
{
    MinidumpSummary summary;
    std::uint32_t signature = 0;
    std::uint32_t streamCount = 0;
    std::uint32_t directory = 0;
    if (!readField(bytes, 0, &signature) || signature != minidumpSignature) {
        summary.error = QStringLiteral("not a minidump (no \"MDMP\" header)");
        return summary;
    }
    if (!readField(bytes, 8, &streamCount) || !readField(bytes, 12, &directory)) {
        summary.error = QStringLiteral("the header is cut short");
        return summary;
    }
    bool haveException = false;
    for (std::uint32_t i = 0; i < streamCount; ++i) {
        const std::uint64_t entry = std::uint64_t(directory) + 12ull * i;
        std::uint32_t type = 0;
        std::uint32_t at = 0;
        if (!readField(bytes, entry, &type) || !readField(bytes, entry + 8, &at)) {
            summary.error = QStringLiteral("the stream directory runs past the end of the file");
            return summary;
        }
        if (type == MinidumpException && !haveException) {
            haveException = readException(bytes, at, &summary);
            if (!haveException) {
                summary.error = QStringLiteral("the exception stream runs past the end of the file");
                return summary;
            }
        } else if (type == MinidumpModuleList) {
            std::uint32_t count = 0;
            if (readField(bytes, at, &count))
                summary.moduleCount = int(qMin<std::uint32_t>(count, 0x7fffffff));
        }
    }
    if (!haveException)
        summary.error = QStringLiteral("no exception stream");
    return summary;
}

QString minidumpReport(const QString &dumpPath, const MinidumpSummary &summary)
{
    QString text = QStringLiteral("Dump: %1\n").arg(dumpPath);
    text += QStringLiteral("Signal: %1 (%2)\n").arg(summary.signalNumber).arg(signalName(summary.signalNumber));
    text += QStringLiteral("Signal code: %1\n").arg(summary.signalCode);
    text += QStringLiteral("Fault address: 0x%1\n").arg(summary.faultAddress, 16, 16, QLatin1Char('0'));
    text += QStringLiteral("Thread: %1\n").arg(summary.threadId);
    if (summary.moduleCount >= 0)
        text += QStringLiteral("Modules: %1\n").arg(summary.moduleCount);
    return text;
}
