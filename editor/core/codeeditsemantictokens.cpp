/*
 * Walks a document's lines and its semantic tokens side by side, each in ascending line order and
 * with one token read ahead, so a single pass settles a line before moving on. The token types and
 * modifiers are looked up in a legend of indexes, which decides the colour, the inactive flag and
 * the function heads. A function head can run over several lines, so it is kept in a pending entry
 * outside the line loop and handed on when the next function token or the end of the document
 * comes.
 */
#include "editor/core/codeeditsemantictokens.h"

#include "editor/core/codeedit.h"
#include "editor/document/codeeditlines.h"
#include "languageserver/semantictokenbuffer.h"
#include "languageserver/studiolanguageserver.h"

#include <algorithm>

namespace {

// Compares as 64-bit values: in a plain int against quint32 comparison, an index of -1 would equal
// type 4294967295.
bool contains(const std::vector<int> &indexes, quint32 type)
{
    return std::find(indexes.begin(), indexes.end(), qint64(type)) != indexes.end();
}

// A negative index matches no type.
bool is(int index, quint32 type)
{
    return index >= 0 && quint32(index) == type;
}

// One token in absolute coordinates.
struct Token
{
    // Line and start are running sums of 32-bit deltas, so they are wider than the words they are
    // built from.
    qint64 line;
    qint64 start;
    quint32 length;
    quint32 type;
    quint32 modifiers;
};

// Reads the relative five-word groups as absolute tokens, in order.
class TokenReader
{
public:
    explicit TokenReader(const LanguageServer::SemanticTokenBuffer &buffer) : buffer(buffer) {}

    bool next(Token &token)
    {
        if (index >= buffer.tokenCount())
            return false;
        // Widened before the multiplication, which could wrap in 32 bits.
        const quint32 *words = buffer.words() + quint64(index) * 5;
        ++index;
        if (words[0] != 0)
            start = 0;
        line += words[0];
        start += words[1];
        token = Token{line, start, words[2], words[3], words[4]};
        return true;
    }

private:
    const LanguageServer::SemanticTokenBuffer &buffer;
    quint32 index = 0;
    qint64 line = 0;
    qint64 start = 0;
};

// The function head being collected: its line, its text so far and where
// its last part ended.
struct PendingEntry
{
    // The other fields mean something only while this is set.
    bool open = false;
    int line = 0;
    CodeEditBufferPosition end;
    QString text;
};

} // namespace

// The legend is kept by reference and must outlive the decoder.
CodeEditSemanticTokenDecoder::CodeEditSemanticTokenDecoder(const StudioLanguageServer::UserData &legend,
                                                           bool colouring, TextReader reader)
    : legend(legend), colouring(colouring), readText(std::move(reader))
{
}

bool CodeEditSemanticTokenDecoder::isFunction(quint32 type) const
{
    return contains(legend.functionTypes, type) || is(legend.methodType, type);
}

// The first match wins, so the order of the tests matters if a type is listed under several legend
// entries. A constructor or destructor named by its class gets the function style.
int CodeEditSemanticTokenDecoder::style(quint32 type, quint32 modifiers) const
{
    if (is(legend.classType, type))
        return modifiers & legend.constructorOrDestructorModifier ? 9 : 66;
    if (is(legend.enumType, type))
        return 67;
    if (is(legend.enumMemberType, type))
        return 68;
    if (isFunction(type))
        return 9;
    if (is(legend.macroType, type))
        return 69;
    if (contains(legend.typeTypes, type))
        return 70;
    if (is(legend.parameterType, type) || is(legend.propertyType, type) || contains(legend.variableTypes, type))
        return 71;
    return 0;
}

bool CodeEditSemanticTokenDecoder::apply(CodeEditLines &lines, const LanguageServer::SemanticTokenBuffer &tokens,
                                         QList<QPair<int, QString>> &includeList,
                                         QList<QPair<int, QString>> &functionList)
{
    includeList.clear();
    functionList.clear();
    bool changed = false;
    TokenReader reader(tokens);
    Token token{};
    bool haveToken = reader.next(token);
    PendingEntry entry;
    int lineIndex = 0;
    for (const auto &record : lines) {
        CodeEditLine &line = *record;
        QString target;
        if (line.includeTarget(target))
            includeList.append({lineIndex, target});
        CodeEditLineAnnotationList annotations;
        bool inactive = false;
        bool hadTokens = false;
        const qint64 lineLength = line.text.size();
        // A skipped token still advances the reader through the loop's own step. Tokens past the
        // last line match no index and stay unread.
        for (; haveToken && token.line == lineIndex; haveToken = reader.next(token)) {
            hadTokens = true;
            // The walk never reads outside the line's text.
            if (token.start + qint64(token.length) > lineLength)
                continue;
            const int start = int(token.start);
            const int length = int(token.length);
            // With the bounds check above, a length equal to the line's forces a start of 0, so an
            // indented comment does not count.
            if (is(legend.commentType, token.type) && token.modifiers == 0 && length == lineLength)
                inactive = true;
            // A function token without the definition modifier, such as a call, also closes the
            // open head but starts no new one.
            if (isFunction(token.type)) {
                if (entry.open)
                    CodeEditLanguageServerOperations::addFunctionListEntry(entry.text, entry.line, functionList);
                entry.open = (token.modifiers & legend.definitionModifier) != 0;
                if (entry.open) {
                    entry.line = lineIndex;
                    entry.text = line.text.mid(start, length);
                    entry.end = CodeEditBufferPosition(lineIndex, start + length);
                }
            } else if (entry.open && is(legend.parameterType, token.type)
                       && (token.modifiers & legend.definitionModifier)) {
                const CodeEditBufferPosition end(lineIndex, start + length);
                // Takes in everything since the last part, line breaks included. For "add(int a,
                // int b)" the text grows from "add" to "add(int a" to "add(int a, int b", without
                // the closing parenthesis.
                entry.text += readText(entry.end, end);
                entry.end = end;
            }
            if (const int tokenStyle = colouring ? style(token.type, token.modifiers) : 0)
                annotations.push_back(std::make_unique<CodeEditLineSemanticTokenAnnotation>(start, length, tokenStyle));
        }
        // A line left without coloured tokens, or any line when colouring is off, loses its
        // earlier annotations. The |= evaluates the call even when changed is already true; a
        // short-circuiting || would skip the update.
        if (hadTokens && !annotations.empty())
            changed |= line.setAnnotations(3, std::move(annotations));
        else
            changed |= line.removeAnnotations(3);
        const quint32 flags = inactive ? line.flags | CodeEditLine::InactiveCode
                                       : line.flags & ~quint32(CodeEditLine::InactiveCode);
        changed |= flags != line.flags;
        line.flags = flags;
        // Runs after the flags are stored, so a callback that alters them is not overwritten.
        if (inactive && inactiveLineFound)
            inactiveLineFound(lineIndex, line);
        ++lineIndex;
    }
    // The last head has no later function token to close it.
    if (entry.open)
        CodeEditLanguageServerOperations::addFunctionListEntry(entry.text, entry.line, functionList);
    return changed;
}
