#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

namespace JSON {
class Value;
}

namespace LanguageServer {

// The last semantic-token array of one document as the server sent it (five
// words per token, relative positions) and the result id of the reply that
// produced it. Deltas are applied in place: a splice moves only the words
// after the edited range, and the array grows with 256 words to spare so
// that typical edits do not allocate.
class SemanticTokenBuffer
{
public:
    static constexpr quint32 Spare = 256;

    SemanticTokenBuffer() = default;
    SemanticTokenBuffer(const SemanticTokenBuffer &) = delete;
    SemanticTokenBuffer &operator=(const SemanticTokenBuffer &) = delete;
    virtual ~SemanticTokenBuffer();

    // A fresh array of n words (plus the spare), for the caller to fill.
    quint32 *reset(quint32 n);
    // n words in use, the first min(n, count) kept.
    quint32 *resize(quint32 n);
    // Makes room for replacing `deleteCount` words at `start` by `insertCount`
    // words and returns the place of word `start`, where the caller writes
    // them. A start beyond the words in use is taken as their end and a
    // delete count reaching past them is shortened, so nothing outside the
    // array is ever touched.
    quint32 *replace(quint32 start, quint32 deleteCount, quint32 insertCount);

    // Applies a full reply ("data", "resultId").
    void applyFull(const JSON::Value &result);
    // Applies a delta reply's "edits" in order, after checking them all: a
    // start or delete count that is negative, no number or outside the
    // words in use at that edit, or data that is not all numbers, rejects
    // the whole delta. Then the words stay as they were, the result id is
    // cleared (so the next request asks for the whole array) and the answer
    // is false.
    bool applyDelta(const JSON::Value &result);

    const quint32 *words() const { return data.get(); }
    quint32 count() const { return used; }
    quint32 capacity() const { return allocated; }
    // Whole tokens in the words in use; a trailing partial token is ignored.
    quint32 tokenCount() const { return used / 5; }

    QString resultId;

private:
    void reallocate(quint32 words, quint32 keep);

    std::unique_ptr<quint32[]> data;
    quint32 used = 0;
    quint32 allocated = 0;
};

} // namespace LanguageServer
