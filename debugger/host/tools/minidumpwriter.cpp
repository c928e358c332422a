#include "debugger/host/tools/minidumpwriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// ---- async-signal-safe output ------------------------------------------

// Appends to the file at a running offset; remembers the first failure.
// The bytes go through the system call itself, not the C library's write:
// the stack copy is raw memory across objects (in a sanitizer build, their
// red zones too), which such a build's checking write wrapper would refuse
// and end the crash handling with its own report.
struct Output
{
    int fd;
    std::uint32_t offset = 0;
    bool ok = true;

    void bytes(const void *data, std::size_t size)
    {
        const char *p = static_cast<const char *>(data);
        while (ok && size > 0) {
            const ssize_t written = ssize_t(::syscall(SYS_write, fd, p, size));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                ok = false;
                return;
            }
            p += written;
            size -= std::size_t(written);
            offset += std::uint32_t(written);
        }
    }
    template <typename T>
    void value(T v)
    {
        bytes(&v, sizeof v);
    }
    void zeros(std::size_t size)
    {
        static const char zero[64] = {};
        while (size > 0) {
            const std::size_t n = size < sizeof zero ? size : sizeof zero;
            bytes(zero, n);
            size -= n;
        }
    }
};

struct DirectoryEntry
{
    std::uint32_t type;
    std::uint32_t size;
    std::uint32_t rva;
};

// ---- /proc/self/maps -----------------------------------------------------

char mapsText[512 * 1024];
std::size_t mapsLength = 0;

void readMaps()
{
    mapsLength = 0;
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    while (mapsLength < sizeof mapsText) {
        const ssize_t n = ::read(fd, mapsText + mapsLength, sizeof mapsText - mapsLength);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        mapsLength += std::size_t(n);
    }
    ::close(fd);
}

std::uint64_t readHex(const char *&p, const char *end)
{
    std::uint64_t value = 0;
    for (; p < end; ++p) {
        const char c = *p;
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            break;
        value = value << 4 | std::uint64_t(digit);
    }
    return value;
}

struct Mapping
{
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint64_t offset = 0;
    const char *path = nullptr; // not NUL-terminated
    std::size_t pathLength = 0;
};

// Reads the mapping line at `p` and moves to the next; false at the end.
bool nextMapping(const char *&p, Mapping &mapping)
{
    const char *end = mapsText + mapsLength;
    if (p >= end)
        return false;
    const char *lineEnd = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
    if (!lineEnd)
        lineEnd = end;
    mapping = Mapping();
    mapping.start = readHex(p, lineEnd);
    if (p < lineEnd && *p == '-')
        ++p;
    mapping.end = readHex(p, lineEnd);
    // Permissions, then the offset.
    while (p < lineEnd && *p != ' ')
        ++p;
    while (p < lineEnd && *p == ' ')
        ++p;
    while (p < lineEnd && *p != ' ')
        ++p;
    while (p < lineEnd && *p == ' ')
        ++p;
    mapping.offset = readHex(p, lineEnd);
    const char *slash = static_cast<const char *>(std::memchr(p, '/', std::size_t(lineEnd - p)));
    if (slash) {
        mapping.path = slash;
        mapping.pathLength = std::size_t(lineEnd - slash);
    }
    p = lineEnd < end ? lineEnd + 1 : end;
    return true;
}

// ---- streams ---------------------------------------------------------------

std::uint32_t threadId()
{
    return std::uint32_t(::syscall(SYS_gettid));
}

std::uint64_t stackPointer(const ucontext_t *context)
{
#if defined(__x86_64__)
    return std::uint64_t(context->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    return context->uc_mcontext.sp;
#else
    (void)context;
    return 0;
#endif
}

void writeSystemInfo(Output &out)
{
#if defined(__x86_64__)
    const std::uint16_t architecture = 9; // AMD64
#elif defined(__aarch64__)
    const std::uint16_t architecture = 12; // ARM64
#else
    const std::uint16_t architecture = 0xffff; // unknown
#endif
    out.value(architecture);
    out.value(std::uint16_t(0)); // level
    out.value(std::uint16_t(0)); // revision
    out.value(std::uint8_t(0)); // processor count: sysconf is not signal-safe
    out.value(std::uint8_t(0));         // product type
    out.value(std::uint32_t(0));        // major version
    out.value(std::uint32_t(0));        // minor version
    out.value(std::uint32_t(0));        // build number
    out.value(std::uint32_t(0x8201));   // platform: Linux
    out.value(std::uint32_t(0));        // service pack text: none
    out.value(std::uint16_t(0));        // suite mask
    out.value(std::uint16_t(0));        // reserved
    out.zeros(24);                      // processor details
}

// The register block: 1232 bytes in the AMD64 layout on x86-64.
std::uint32_t writeContext(Output &out, const ucontext_t *context)
{
    const std::uint32_t start = out.offset;
#if defined(__x86_64__)
    const greg_t *g = context->uc_mcontext.gregs;
    out.zeros(48);                              // parameter home addresses
    out.value(std::uint32_t(0x00100007));       // AMD64: control, integer, segments
    out.value(std::uint32_t(0));                // MXCSR
    out.value(std::uint16_t(g[REG_CSGSFS] & 0xffff)); // cs
    out.zeros(8);                               // ds, es, fs, gs
    out.value(std::uint16_t(0));                // ss
    out.value(std::uint32_t(g[REG_EFL]));
    out.zeros(6 * 8);                           // debug registers
    static const int order[] = {REG_RAX, REG_RCX, REG_RDX, REG_RBX, REG_RSP, REG_RBP, REG_RSI, REG_RDI,
                                REG_R8,  REG_R9,  REG_R10, REG_R11, REG_R12, REG_R13, REG_R14, REG_R15, REG_RIP};
    for (int index : order)
        out.value(std::uint64_t(g[index]));
    out.zeros(1232 - 256); // floating-point, vector and branch state
#else
    out.bytes(&context->uc_mcontext, sizeof context->uc_mcontext);
#endif
    return out.offset - start;
}

// The stack from the stack pointer up to the end of its mapping, at most
// the slice size; empty when the pointer lies in no mapping (overflow).
void stackSlice(std::uint64_t sp, std::uint64_t &start, std::uint32_t &size)
{
    start = sp;
    size = 0;
    const char *p = mapsText;
    Mapping mapping;
    while (nextMapping(p, mapping)) {
        if (sp >= mapping.start && sp < mapping.end) {
            const std::uint64_t available = mapping.end - sp;
            size = std::uint32_t(available < minidumpStackSlice ? available : minidumpStackSlice);
            return;
        }
    }
}

void writeModuleList(Output &out)
{
    // Pass one counts the modules, pass two writes them, pass three their names.
    auto eachModule = [](auto &&visit) {
        const char *p = mapsText;
        Mapping mapping;
        Mapping module;
        bool open = false;
        while (nextMapping(p, mapping)) {
            if (open && mapping.path && mapping.pathLength == module.pathLength
                && std::memcmp(mapping.path, module.path, module.pathLength) == 0) {
                module.end = mapping.end;
                continue;
            }
            if (open)
                visit(module);
            open = mapping.path && mapping.offset == 0;
            module = mapping;
        }
        if (open)
            visit(module);
    };
    std::uint32_t count = 0;
    eachModule([&](const Mapping &) { ++count; });
    out.value(count);
    std::uint32_t nameRva = out.offset + count * 108;
    eachModule([&](const Mapping &module) {
        out.value(module.start);
        const std::uint64_t size = module.end - module.start;
        out.value(std::uint32_t(size > 0xffffffffu ? 0xffffffffu : size));
        out.value(std::uint32_t(0)); // checksum
        out.value(std::uint32_t(0)); // time stamp
        out.value(nameRva);
        out.zeros(52 + 8 + 8 + 8 + 8); // version, code view, misc, reserved
        nameRva += 4 + std::uint32_t(module.pathLength) * 2 + 2;
    });
    // Names as length-prefixed UTF-16; bytes are widened one by one.
    eachModule([&](const Mapping &module) {
        out.value(std::uint32_t(module.pathLength * 2));
        for (std::size_t i = 0; i < module.pathLength; ++i)
            out.value(std::uint16_t(static_cast<unsigned char>(module.path[i])));
        out.value(std::uint16_t(0));
    });
}

} // namespace

bool writeMinidump(int fd, int signalNumber, const siginfo_t *info, const ucontext_t *context)
{
    if (fd < 0 || !context)
        return false;
    readMaps();
    Output out{fd};
    out.zeros(32); // the header, written last
    DirectoryEntry directory[4];
    std::uint32_t streams = 0;
    const std::uint32_t thread = threadId();

    std::uint32_t at = out.offset;
    writeSystemInfo(out);
    directory[streams++] = {MinidumpSystemInfo, out.offset - at, at};

    const std::uint32_t contextRva = out.offset;
    const std::uint32_t contextSize = writeContext(out, context);

    std::uint64_t stackStart = 0;
    std::uint32_t stackSize = 0;
    stackSlice(stackPointer(context), stackStart, stackSize);
    const std::uint32_t stackRva = out.offset;
    out.bytes(reinterpret_cast<const void *>(stackStart), stackSize);

    at = out.offset;
    out.value(thread);
    out.value(std::uint32_t(0));                          // alignment
    out.value(std::uint32_t(signalNumber));               // exception code
    out.value(std::uint32_t(info ? info->si_code : 0));   // flags
    out.value(std::uint64_t(0));                          // nested record
    out.value(std::uint64_t(info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0));
    out.value(std::uint32_t(0));                          // parameters
    out.value(std::uint32_t(0));                          // alignment
    out.zeros(15 * 8);                                    // parameter values
    out.value(contextSize);
    out.value(contextRva);
    directory[streams++] = {MinidumpException, out.offset - at, at};

    at = out.offset;
    out.value(std::uint32_t(1));
    out.value(thread);
    out.zeros(3 * 4 + 8); // suspend count, priority class, priority, environment block
    out.value(stackStart);
    out.value(stackSize);
    out.value(stackRva);
    out.value(contextSize);
    out.value(contextRva);
    directory[streams++] = {MinidumpThreadList, out.offset - at, at};

    at = out.offset;
    writeModuleList(out);
    directory[streams++] = {MinidumpModuleList, out.offset - at, at};

    const std::uint32_t directoryRva = out.offset;
    for (std::uint32_t i = 0; i < streams; ++i)
        out.bytes(&directory[i], sizeof directory[i]);
    if (!out.ok)
        return false;

    struct
    {
        std::uint32_t signature, version, streamCount, directoryRva, checksum, timeStamp;
        std::uint64_t flags;
    } header{minidumpSignature, minidumpVersion, streams, directoryRva, 0, std::uint32_t(::time(nullptr)), 0};
    static_assert(sizeof header == 32);
    return ::pwrite(fd, &header, sizeof header, 0) == ssize_t(sizeof header);
}
