/*
 * Keeps one copy of each distinct text in a process-wide hash table and hands out pointers to the
 * entries. The public functions differ in how they prepare the bytes (converting, decoding
 * hexadecimal digits, formatting a number), and all end in InternTable::intern, which holds the
 * lock while it searches and inserts. Entries and their bytes live in blocks that are neither
 * moved nor released, so growing the table only relinks chains.
 */
#include "support/internedtext.h"

#include "support/hextext.h"

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Fixed pseudo-random values, one per byte value, that spread the buckets.
constexpr std::array<uint32_t, 256> makeHashTable()
{
    std::array<uint32_t, 256> t{};
    // The start value must not be zero: shifts and exclusive-ors of zero stay zero.
    uint32_t x = 0x9E3779B9u;
    for (auto &v : t) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        v = x;
    }
    return t;
}

constexpr std::array<uint32_t, 256> byteHash = makeHashTable();

// Unsigned arithmetic wraps on overflow by definition. The cast to unsigned char keeps bytes above
// 127 from becoming negative indices.
uint32_t hashOf(const char *bytes, int length)
{
    uint32_t hash = 0;
    // An odd multiplier keeps every byte's influence, however long the text.
    for (int i = 0; i < length; ++i)
        hash = hash * 31 + byteHash[static_cast<unsigned char>(bytes[i])];
    return hash;
}

// The number of buckets starts at 1024 and only doubles, so it stays a power of two and masking
// with the size minus one picks a bucket.
class InternTable
{
public:
    InternTable() : buckets(1024, nullptr) {}

    const InternedText *intern(const char *bytes, int length)
    {
        // Worked out before locking, since it touches no shared state.
        const uint32_t hash = hashOf(bytes, length);
        std::lock_guard<std::mutex> lock(mutex);
        InternedText *&head = buckets[hash & (buckets.size() - 1)];
        for (InternedText *e = head; e; e = e->next) {
            if (e->hash == hash && e->length == length && std::memcmp(e->text, bytes, size_t(length)) == 0)
                return e;
        }
        char *text = carve(size_t(length) + 1);
        std::memcpy(text, bytes, size_t(length));
        text[length] = 0;
        InternedText *entry = newEntry();
        *entry = InternedText{hash, text, length, head};
        // head refers into the bucket vector, so it is written before grow() replaces that vector.
        head = entry;
        // More than two entries per bucket on average: the 2049th entry turns 1024 buckets into
        // 2048.
        if (++count > buckets.size() * 2)
            grow();
        return entry;
    }

private:
    static constexpr size_t chunkSize = 4096;

    // Text bytes come from chunks; a text that does not fit in what is left
    // of the current chunk starts a new one of its size plus 4096.
    char *carve(size_t n)
    {
        // A text of 10 bytes that does not fit gets a chunk of 4106, of which 4096 remain. The
        // rest of the old chunk stays unused.
        if (poolLeft < n + 1) {
            chunks.emplace_back(new char[n + chunkSize]);
            poolNext = chunks.back().get();
            poolLeft = n + chunkSize;
        }
        char *p = poolNext;
        poolNext += n;
        poolLeft -= n;
        return p;
    }

    InternedText *newEntry()
    {
        // The vector may move its pointers as it grows, but not the arrays behind them, so entry
        // addresses hold.
        if (entryBlocks.empty() || entriesUsed == entriesPerBlock) {
            entryBlocks.emplace_back(new InternedText[entriesPerBlock]);
            entriesUsed = 0;
        }
        return &entryBlocks.back()[entriesUsed++];
    }

    // More buckets as the table fills, so chains stay short; each chain keeps
    // its newest-first order.
    void grow()
    {
        std::vector<InternedText *> larger(buckets.size() * 2, nullptr);
        std::vector<InternedText *> tails(larger.size(), nullptr);
        for (InternedText *head : buckets) {
            for (InternedText *e = head; e;) {
                // Read before the entry is relinked, or the rest of the old chain would be lost.
                InternedText *next = e->next;
                // One more hash bit now counts: hash 1500 moves from bucket 476 of 1024 to bucket
                // 1500 of 2048.
                const size_t b = e->hash & (larger.size() - 1);
                e->next = nullptr;
                if (tails[b])
                    tails[b]->next = e;
                else
                    larger[b] = e;
                tails[b] = e;
                e = next;
            }
        }
        buckets.swap(larger);
    }

    static constexpr int entriesPerBlock = 1024;

    std::mutex mutex;
    std::vector<InternedText *> buckets;
    size_t count = 0;
    std::vector<std::unique_ptr<char[]>> chunks;
    char *poolNext = nullptr;
    size_t poolLeft = 0;
    std::vector<std::unique_ptr<InternedText[]>> entryBlocks;
    int entriesUsed = 0;
};

InternTable &table()
{
    // Never destroyed: entries must outlive every static that holds one.
    static InternTable *instance = new InternTable;
    return *instance;
}

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 sequences stay intact.
char convertCase(char c, int caseMode)
{
    if (caseMode == 0 && c >= 'a' && c <= 'z')
        return char(c - 'a' + 'A');
    if (caseMode == 1 && c >= 'A' && c <= 'Z')
        return char(c - 'A' + 'a');
    return c;
}

} // namespace

const InternedText *internText(const char *bytes, int length, int mode)
{
    if (!bytes) {
        bytes = "";
        length = 0;
    }
    // Compared as a whole: 0x12 is not this mode, so it converts separators and stops at a zero
    // byte.
    if (mode == internTakeAsGiven)
        return table().intern(bytes, length < 0 ? int(std::strlen(bytes)) : length);
    const int n = length < 0 ? int(std::strlen(bytes)) : int(strnlen(bytes, size_t(length)));
    std::string copy(bytes, size_t(n));
    const int caseMode = mode & 0x0F;
    const int separators = mode & 0xF0;
    for (char &c : copy) {
        c = convertCase(c, caseMode);
        if (separators == internToSlash && c == '\\')
            c = '/';
        else if (separators == internToBackslash && c == '/')
            c = '\\';
    }
    return table().intern(copy.data(), n);
}

const InternedText *internHexText(const char *text, int length)
{
    if (!text || length <= 0)
        return internText("", 0, internTakeAsGiven);
    // Two digits make a byte; the extra one also covers an odd length, so 5 characters get 3
    // bytes.
    std::vector<unsigned char> bytes(size_t(length) / 2 + 1);
    const int n = hexTextToBytes(text, bytes.data(), length, -1);
    return internText(reinterpret_cast<const char *>(bytes.data()), n, internTakeAsGiven);
}

const InternedText *decimalText(int64_t value)
{
    // Negated as unsigned, because the smallest int64_t has no positive counterpart and a signed
    // negation would overflow.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // Filled from the end backwards. The longest result is 19 digits and a sign; the loop runs at
    // least once, so 0 gives "0".
    char digits[24];
    char *p = digits + sizeof digits;
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        *--p = '-';
    return internText(p, int(digits + sizeof digits - p), internTakeAsGiven);
}

std::string SourceLocation::toString() const
{
    std::string out = file ? std::string(file->text, size_t(file->length)) : std::string("<no file>");
    return out + "(" + std::to_string(line) + ")";
}

std::ostream &operator<<(std::ostream &stream, const SourceLocation &location)
{
    return stream << location.toString();
}
