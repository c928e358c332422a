/*
 * Keeps one array of token words and updates it from a whole reply or from a list of edits. A full
 * reply passes through reset and writeWords; a delta is first checked in a dry run that only
 * counts, then each edit passes through replace and writeWords. Pointers returned by reset, resize
 * and replace hold only until the next reallocation.
 */
#include "languageserver/semantictokenbuffer.h"

#include "support/json.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace LanguageServer {

SemanticTokenBuffer::~SemanticTokenBuffer() = default;

void SemanticTokenBuffer::reallocate(quint32 words, quint32 keep)
{
    // The spare keeps small deltas from allocating; the sum is held below
    // the type's limit.
    const quint64 wanted = std::min<quint64>(quint64(words) + Spare, std::numeric_limits<quint32>::max());
    auto fresh = std::make_unique<quint32[]>(wanted);
    // With nothing to keep, data may be null, which memcpy must not be given even for zero bytes.
    if (keep > 0)
        std::memcpy(fresh.get(), data.get(), keep * sizeof(quint32));
    data = std::move(fresh);
    allocated = quint32(wanted);
}

quint32 *SemanticTokenBuffer::reset(quint32 n)
{
    // Freed before the new allocation, so that the old and new arrays never take up memory
    // together.
    data.reset();
    reallocate(n, 0);
    used = n;
    return data.get();
}

quint32 *SemanticTokenBuffer::resize(quint32 n)
{
    if (allocated < n)
        reallocate(n, used);
    used = n;
    return data.get();
}

quint32 *SemanticTokenBuffer::replace(quint32 start, quint32 deleteCount, quint32 insertCount)
{
    start = std::min(start, used);
    deleteCount = std::min(deleteCount, used - start);
    // With 15 words used, replacing 5 at 5 by 10 leaves a tail of 5 and a new count of 20; words
    // 10 to 14 move to 15 to 19. The ranges may overlap, hence memmove.
    const quint32 tail = used - start - deleteCount;
    const quint32 newCount = used - deleteCount + insertCount;
    if (newCount > allocated)
        reallocate(newCount, used);
    if (deleteCount != insertCount && tail > 0)
        std::memmove(data.get() + start + insertCount, data.get() + start + deleteCount, tail * sizeof(quint32));
    used = newCount;
    return data.get() + start;
}

namespace {

// A word of token data: a whole number from 0 to 2^32 - 1.
bool readWord(const JSON::Value &value, quint32 &word)
{
    if (!value.isNumber())
        return false;
    const double number = value.toNumber();
    // Written as a negation so that NaN, for which every comparison is false, is refused too.
    if (!(number >= 0.0) || number > double(std::numeric_limits<quint32>::max()))
        return false;
    word = quint32(number);
    return true;
}

// A start or count of an edit: a number that is not negative and fits.
bool readCount(const JSON::Value &edit, const QString &name, quint32 &count)
{
    const JSON::Value *member = edit.member(name);
    return member && readWord(*member, count);
}

void writeWords(quint32 *target, const JSON::Array &numbers)
{
    for (const auto &number : numbers) {
        // Starting from 0 for each number makes an unreadable one a 0 in its place, so the words
        // after it keep their positions.
        quint32 word = 0;
        readWord(*number, word);
        *target++ = word;
    }
}

struct CheckedEdit
{
    quint32 start;
    quint32 deleteCount;
    const JSON::Array *data;
};

} // namespace

void SemanticTokenBuffer::applyFull(const JSON::Value &result)
{
    const JSON::Array &numbers = result.arrayAt(QStringLiteral("data"));
    writeWords(reset(quint32(numbers.size())), numbers);
    resultId = result.stringAt(QStringLiteral("resultId"));
}

bool SemanticTokenBuffer::applyDelta(const JSON::Value &result)
{
    std::vector<CheckedEdit> edits;
    // The count each edit will find once those before it are applied: with 10 words, an edit
    // replacing 5 by 10 lets the next one reach up to 15. It is 64 bits wide so that sums cannot
    // wrap.
    quint64 simulatedCount = used;
    bool sound = true;
    for (const auto &edit : result.arrayAt(QStringLiteral("edits"))) {
        CheckedEdit checked{0, 0, &edit->arrayAt(QStringLiteral("data"))};
        if (!readCount(*edit, QStringLiteral("start"), checked.start)
            || !readCount(*edit, QStringLiteral("deleteCount"), checked.deleteCount)
            || quint64(checked.start) + checked.deleteCount > simulatedCount) {
            sound = false;
            break;
        }
        quint32 word = 0;
        for (const auto &number : *checked.data)
            sound = sound && readWord(*number, word);
        simulatedCount = simulatedCount - checked.deleteCount + checked.data->size();
        // This bound keeps replace's 32-bit count from overflowing and leaves room for the full
        // spare.
        if (!sound || simulatedCount > std::numeric_limits<quint32>::max() - Spare) {
            sound = false;
            break;
        }
        edits.push_back(checked);
    }
    if (!sound) {
        resultId.clear();
        return false;
    }
    for (const CheckedEdit &edit : edits)
        writeWords(replace(edit.start, edit.deleteCount, quint32(edit.data->size())), *edit.data);
    resultId = result.stringAt(QStringLiteral("resultId"));
    return true;
}

} // namespace LanguageServer
