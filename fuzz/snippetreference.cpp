/*
 * Computes the plain text of a snippet by recursive descent: sequence copies text and hands each
 * "$" to dollar, whose braced forms call sequence, choice or transform for what they contain. A
 * rule that does not match answers nothing, and sequence then keeps the "$" as ordinary text and
 * reads on behind it. Positions are indexes into the one snippet, and dollar's answers are
 * remembered for the life of the Reference.
 */
#include "fuzz/snippetreference.h"

#include <map>
#include <optional>
#include <utility>

namespace {

// The grammar, read by backtracking: each rule answers the text it makes
// and the position after it, or nothing.
struct Result
{
    QString text;
    int next;
};

class Reference
{
public:
    explicit Reference(const QString &snippet) : s(snippet) {}

    QString all()
    {
        // Without `closing`, sequence has no failing path, so the result can be dereferenced
        // unchecked.
        return sequence(0, 0, false)->text;
    }

private:
    // These tests answer false at or past the end, so callers may look ahead without checking the
    // size.
    bool has(int i, char c) const { return i < s.size() && s[i] == QLatin1Char(c); }
    bool digit(int i) const { return i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); }
    bool letter(int i) const
    {
        return i < s.size() && (s[i] == QLatin1Char('_') || (s[i] >= QLatin1Char('a') && s[i] <= QLatin1Char('z'))
                                || (s[i] >= QLatin1Char('A') && s[i] <= QLatin1Char('Z')));
    }

    // Text up to the end, or up to an unescaped "}" when `closing`.
    std::optional<Result> sequence(int i, int depth, bool closing)
    {
        QString text;
        while (i < s.size()) {
            // Only "$", "}" and the backslash can be escaped here; before another character the
            // backslash stays in the text.
            if (has(i, '\\') && (has(i + 1, '$') || has(i + 1, '}') || has(i + 1, '\\'))) {
                text += s[i + 1];
                i += 2;
                continue;
            }
            // The position returned is that of the "}" itself, which dollarRead checks and steps
            // over.
            if (closing && has(i, '}'))
                return Result{text, i};
            if (has(i, '$')) {
                if (auto element = dollar(i, depth)) {
                    text += element->text;
                    i = element->next;
                    continue;
                }
            }
            text += s[i++];
        }
        if (closing)
            return std::nullopt;
        return Result{text, i};
    }

    // Remembered by start and depth: nested failures would otherwise be
    // read again and again.
    std::optional<Result> dollar(int i, int depth)
    {
        // Depth belongs in the key because the same "${" that reads at depth 31 is refused at
        // depth 32.
        const auto key = std::make_pair(i, depth);
        if (const auto known = memo.find(key); known != memo.end())
            return known->second;
        return memo[key] = dollarRead(i, depth);
    }

    // Variables and tab stops without a default make no text: "$12a" yields nothing for "$12" and
    // leaves "a" to the caller, while "${1:foo}" yields "foo".
    std::optional<Result> dollarRead(int i, int depth)
    {
        int j = i + 1;
        if (digit(j)) {
            while (digit(j))
                ++j;
            return Result{QString(), j};
        }
        if (letter(j)) {
            while (letter(j) || digit(j))
                ++j;
            return Result{QString(), j};
        }
        // The depth limit bounds the recursion through sequence. It applies to the braced form
        // only, as "$1" and "$name" have returned by now.
        if (!has(j, '{') || depth >= 32)
            return std::nullopt;
        ++j;
        const bool number = digit(j);
        if (number) {
            while (digit(j))
                ++j;
        } else if (letter(j)) {
            while (letter(j) || digit(j))
                ++j;
        } else {
            return std::nullopt;
        }
        QString text;
        if (has(j, ':')) {
            auto inner = sequence(j + 1, depth + 1, true);
            if (!inner)
                return std::nullopt;
            text = inner->text;
            j = inner->next;
        } else if (number && has(j, '|')) {
            auto first = choice(j + 1);
            if (!first)
                return std::nullopt;
            text = first->text;
            j = first->next;
        } else if (has(j, '/')) {
            auto end = transform(j);
            if (!end)
                return std::nullopt;
            j = *end;
        }
        if (!has(j, '}'))
            return std::nullopt;
        return Result{text, j + 1};
    }

    // The first choice; the position of the "}" after "|".
    std::optional<Result> choice(int j)
    {
        // For "one,two|}" this gives "one"; characters after the first comma are checked but not
        // kept.
        QString first;
        int index = 0;
        while (j < s.size()) {
            if (has(j, '\\') && j + 1 < s.size() && QStringLiteral("$}\\,|").contains(s[j + 1])) {
                if (index == 0)
                    first += s[j + 1];
                j += 2;
            } else if (has(j, ',')) {
                ++index;
                ++j;
            } else if (has(j, '|')) {
                // An unescaped "|" must be the last thing before "}", otherwise the whole choice
                // fails.
                if (!has(j + 1, '}'))
                    return std::nullopt;
                return Result{first, j + 1};
            } else {
                if (index == 0)
                    first += s[j];
                ++j;
            }
        }
        return std::nullopt;
    }

    // Starts on the first "/" and returns the position after the option letters: in "/a/b/g}" the
    // two rounds stop at the slashes at 2 and 4, and the result is 6, the "}".
    std::optional<int> transform(int j)
    {
        for (int slash = 0; slash < 2; ++slash) {
            ++j;
            // An escape skips two characters and may step past the end, which the size test below
            // turns into a failure.
            while (j < s.size() && !has(j, '/'))
                j += has(j, '\\') ? 2 : 1;
            if (j >= s.size())
                return std::nullopt;
        }
        ++j;
        // letter also accepts "_", which is no option here.
        while (letter(j) && !has(j, '_'))
            ++j;
        return j;
    }

    const QString &s;
    std::map<std::pair<int, int>, std::optional<Result>> memo;
};

} // namespace

QString snippetReferenceText(const QString &snippet)
{
    return Reference(snippet).all();
}
