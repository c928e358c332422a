// A stand-in for the installation's CPU emulator, installed as bin/uc of a
// temporary installation by the emulator test. It writes its argument vector
// and working directory to "uc-arguments.txt" in the working directory, then
// serves requests on standard input over a memory of the regions its
// regions text (argv[3]) names and a table of 64-bit registers.
//
// The fields of requests 5 to 17 are kept in registers 0x2000 + 0x10 *
// command + field index (commands without fields count their calls in
// 0x2000 + 0x10 * command); replies come from registers: 6 answers 0x3006,
// 12 the low byte of 0x3012, 13 answers 0x3013, 15 lists 0x3015 values
// 0x1500000000000000 + i, and 17 answers 0x3017 and lists 0x3018 pairs
// (0x1700000000000000 + i, ~i). A list count above 0x20000 is announced but
// only that many entries follow.
//
// The CPU name (argv[2]) picks a behaviour: "exits" ends at once,
// "breaks" ends half-way through its first reply, "mute" reads requests and
// never answers, "trickle" writes replies a few bytes at a time, "deaf"
// ignores the request to end (and the end of its input), "deaf-to-hangup"
// ignores SIGHUP as well. Any other name serves normally.

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::string mode;
std::vector<std::pair<uint64_t, uint64_t>> regions; // start, size
std::map<uint64_t, uint8_t> memory;
std::map<uint32_t, uint64_t> registers;

void idleForever()
{
    for (;;)
        pause();
}

void endOfInput()
{
    if (mode == "deaf" || mode == "deaf-to-hangup")
        idleForever();
    std::exit(0);
}

void readAll(void *buffer, size_t length)
{
    auto *next = static_cast<char *>(buffer);
    while (length > 0) {
        const ssize_t count = read(0, next, length);
        if (count <= 0)
            endOfInput();
        next += count;
        length -= size_t(count);
    }
}

void writeAll(const void *data, size_t length)
{
    const auto *next = static_cast<const char *>(data);
    if (mode == "breaks") {
        ssize_t ignored = write(1, next, length / 2);
        (void)ignored;
        std::exit(0);
    }
    if (mode == "mute")
        return;
    const size_t piece = mode == "trickle" ? 7 : length;
    while (length > 0) {
        const ssize_t count = write(1, next, length < piece ? length : piece);
        if (count <= 0)
            std::exit(1);
        next += count;
        length -= size_t(count);
        if (mode == "trickle")
            usleep(200);
    }
}

uint32_t readU32()
{
    unsigned char bytes[4];
    readAll(bytes, 4);
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

uint64_t readU64()
{
    const uint64_t low = readU32();
    return low | uint64_t(readU32()) << 32;
}

void appendU32(std::string &reply, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        reply += char(value >> (8 * i));
}

void appendU64(std::string &reply, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        reply += char(value >> (8 * i));
}

bool inRegion(uint64_t address)
{
    for (const auto &[start, size] : regions) {
        if (address - start < size)
            return true;
    }
    return false;
}

void parseRegions(const char *text)
{
    std::vector<uint64_t> numbers;
    for (const char *next = text; *next;) {
        char *end = nullptr;
        numbers.push_back(std::strtoull(next, &end, 16));
        next = *end == ';' ? end + 1 : end;
        if (end == next && *end)
            break;
    }
    for (size_t i = 0; i + 1 < numbers.size(); i += 2)
        regions.emplace_back(numbers[i], numbers[i + 1]);
}

void record(int argc, char **argv)
{
    FILE *file = std::fopen("uc-arguments.txt", "w");
    if (!file)
        std::exit(3);
    for (int i = 0; i < argc; ++i)
        std::fprintf(file, "%s\n", argv[i]);
    char directory[4096];
    std::fprintf(file, "%s\n", getcwd(directory, sizeof directory) ? directory : "?");
    std::fclose(file);
}

uint32_t fieldRegister(int command, int index)
{
    return 0x2000 + 0x10 * uint32_t(command) + uint32_t(index);
}

void serve(int command)
{
    std::string reply;
    switch (command) {
    case 0:
        if (mode == "deaf" || mode == "deaf-to-hangup")
            return;
        std::exit(0);
    case 1: {
        const uint64_t address = readU64();
        const uint32_t length = readU32();
        std::vector<char> bytes(length);
        readAll(bytes.data(), length);
        for (uint32_t i = 0; i < length; ++i) {
            if (inRegion(address + i))
                memory[address + i] = uint8_t(bytes[i]);
        }
        return;
    }
    case 2: {
        const uint64_t address = readU64();
        const uint32_t length = readU32();
        for (uint32_t i = 0; i < length; ++i) {
            const auto found = memory.find(address + i);
            reply += char(!inRegion(address + i) ? 0xff : found == memory.end() ? 0 : found->second);
        }
        break;
    }
    case 3: {
        const uint32_t number = readU32();
        registers[number] = readU64();
        return;
    }
    case 4:
        appendU64(reply, registers[readU32()]);
        break;
    case 5:
    case 6:
        for (int i = 0; i < 5; ++i)
            registers[fieldRegister(command, i)] = readU32();
        if (command == 5) {
            registers[fieldRegister(command, 5)] = readU64();
            return;
        }
        appendU64(reply, registers[0x3006]);
        break;
    case 10:
    case 11:
        registers[fieldRegister(command, 0)] = readU64();
        return;
    case 12:
        reply += char(registers[0x3012]);
        break;
    case 13:
        appendU64(reply, registers[0x3013]);
        break;
    case 15: {
        const uint32_t count = uint32_t(registers[0x3015]);
        appendU32(reply, count);
        for (uint32_t i = 0; i < count && i < 0x20000; ++i)
            appendU64(reply, 0x1500000000000000 + i);
        break;
    }
    case 17: {
        appendU64(reply, registers[0x3017]);
        const uint32_t count = uint32_t(registers[0x3018]);
        appendU32(reply, count);
        for (uint32_t i = 0; i < count && i < 0x20000; ++i) {
            appendU64(reply, 0x1700000000000000 + i);
            appendU64(reply, ~uint64_t(i));
        }
        break;
    }
    case 7:
    case 8:
    case 9:
    case 14:
    case 16:
        ++registers[fieldRegister(command, 0)];
        return;
    default:
        std::exit(2);
    }
    writeAll(reply.data(), reply.size());
}

} // namespace

int main(int argc, char **argv)
{
    record(argc, argv);
    if (argc != 5)
        return 4;
    mode = argv[2];
    if (mode == "exits")
        return 0;
    if (mode == "deaf-to-hangup")
        std::signal(SIGHUP, SIG_IGN);
    parseRegions(argv[3]);
    for (;;) {
        unsigned char command = 0;
        readAll(&command, 1);
        serve(command);
    }
}
