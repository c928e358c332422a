#include "editor/commands/codeeditsnippet.h"

#include <algorithm>
#include <unordered_map>

namespace {

bool isVariableStart(QChar c)
{
    return c == QLatin1Char('_') || (c.unicode() < 128 && c.isLetter());
}

bool isVariableCharacter(QChar c)
{
    return isVariableStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A recursive reader over the snippet. Every element either reads whole or
// leaves the output as it was, so that the caller keeps its "$" literally.
class SnippetReader
{
public:
    explicit SnippetReader(const QString &snippet) : s(snippet), n(int(snippet.size())) {}

    CodeEditSnippetText read()
    {
        int i = 0;
        sequence(i, 0, false, false);
        return std::move(result);
    }

private:
    QChar at(int i) const { return i < n ? s[i] : QChar(); }

    // Text and elements up to the end, or inside a placeholder up to its
    // unescaped "}" (left unread); false when that "}" is missing.
    bool sequence(int &i, int depth, bool insidePlaceholder, bool closes)
    {
        while (i < n) {
            const QChar c = s[i];
            if (c == QLatin1Char('\\') && i + 1 < n
                && (s[i + 1] == QLatin1Char('$') || s[i + 1] == QLatin1Char('}') || s[i + 1] == QLatin1Char('\\'))) {
                result.text += s[i + 1];
                i += 2;
            } else if (closes && c == QLatin1Char('}')) {
                return true;
            } else if (c == QLatin1Char('$') && element(i, depth, insidePlaceholder)) {
                continue;
            } else {
                result.text += c;
                ++i;
            }
        }
        return !closes;
    }

    int number(int &j) const
    {
        int value = 0;
        while (j < n && isDigit(s[j])) {
            value = std::min(value * 10 + (s[j].unicode() - '0'), 99999999);
            ++j;
        }
        return value;
    }

    void variable(int &j) const
    {
        while (j < n && isVariableCharacter(s[j]))
            ++j;
    }

    void place(qsizetype index, int numberValue, int begin, bool insidePlaceholder)
    {
        result.places.insert(index, CodeEditSnippetPlace{numberValue, begin, int(result.text.size()), !insidePlaceholder});
    }

    // "$..." at i; on success i moves past it. What an element reads
    // depends only on where it starts, its depth and whether it is inside a
    // placeholder: remembered, so that nested elements that fail are not
    // read again and again (which would take exponential time).
    bool element(int &i, int depth, bool insidePlaceholder)
    {
        const qint64 key = (qint64(i) * (CodeEditSnippetMaximumDepth + 1) + depth) * 2 + (insidePlaceholder ? 1 : 0);
        const qsizetype textSize = result.text.size();
        const qsizetype placeCount = result.places.size();
        if (const auto known = memo.find(key); known != memo.end()) {
            if (!known->second.ok)
                return false;
            result.text += known->second.text;
            for (CodeEditSnippetPlace place : known->second.places) {
                place.begin += int(textSize);
                place.end += int(textSize);
                result.places.append(place);
            }
            i = known->second.next;
            return true;
        }
        int j = i + 1;
        bool ok = false;
        if (isDigit(at(j))) {
            place(placeCount, number(j), int(textSize), insidePlaceholder);
            ok = true;
        } else if (isVariableStart(at(j))) {
            variable(j);
            ok = true;
        } else if (at(j) == QLatin1Char('{') && depth < CodeEditSnippetMaximumDepth) {
            ++j;
            ok = braced(j, depth, insidePlaceholder);
        }
        Memo &entry = memo[key];
        entry.ok = ok;
        if (!ok) {
            result.text.truncate(textSize);
            result.places.resize(placeCount);
            return false;
        }
        entry.next = j;
        entry.text = result.text.mid(textSize);
        for (qsizetype index = placeCount; index < result.places.size(); ++index) {
            CodeEditSnippetPlace place = result.places[index];
            place.begin -= int(textSize);
            place.end -= int(textSize);
            entry.places.append(place);
        }
        i = j;
        return true;
    }

    // After "${": the rest of a tab stop, placeholder, choice or variable,
    // up to and including its "}".
    bool braced(int &j, int depth, bool insidePlaceholder)
    {
        const qsizetype placeCount = result.places.size();
        const int begin = int(result.text.size());
        if (isDigit(at(j))) {
            const int value = number(j);
            if (at(j) == QLatin1Char(':')) {
                ++j;
                if (!sequence(j, depth + 1, true, true))
                    return false;
            } else if (at(j) == QLatin1Char('|')) {
                ++j;
                if (!choice(j))
                    return false;
            } else if (at(j) == QLatin1Char('/')) {
                if (!transform(j))
                    return false;
            }
            if (at(j) != QLatin1Char('}'))
                return false;
            ++j;
            place(placeCount, value, begin, insidePlaceholder);
            return true;
        }
        if (!isVariableStart(at(j)))
            return false;
        variable(j);
        if (at(j) == QLatin1Char(':')) {
            ++j;
            if (!sequence(j, depth + 1, insidePlaceholder, true))
                return false;
        } else if (at(j) == QLatin1Char('/')) {
            if (!transform(j))
                return false;
        }
        if (at(j) != QLatin1Char('}'))
            return false;
        ++j;
        return true;
    }

    // "a,b|" after "${n|": the first choice is the text; j stops at the "}".
    bool choice(int &j)
    {
        QString first;
        bool inFirst = true;
        while (j < n) {
            const QChar c = s[j];
            if (c == QLatin1Char('\\') && j + 1 < n && QStringLiteral("$}\\,|").contains(s[j + 1])) {
                if (inFirst)
                    first += s[j + 1];
                j += 2;
            } else if (c == QLatin1Char(',')) {
                inFirst = false;
                ++j;
            } else if (c == QLatin1Char('|')) {
                if (at(j + 1) != QLatin1Char('}'))
                    return false;
                ++j;
                result.text += first;
                return true;
            } else {
                if (inFirst)
                    first += c;
                ++j;
            }
        }
        return false;
    }

    // "/regex/format/options" at j; inserts nothing, j stops at the "}".
    bool transform(int &j)
    {
        for (int part = 0; part < 2; ++part) {
            ++j; // the "/"
            while (j < n && s[j] != QLatin1Char('/'))
                j += s[j] == QLatin1Char('\\') ? 2 : 1;
            if (j >= n)
                return false;
        }
        ++j;
        while (j < n && s[j].unicode() < 128 && s[j].isLetter())
            ++j;
        return true;
    }

    struct Memo
    {
        bool ok = false;
        int next = 0;
        QString text;
        QList<CodeEditSnippetPlace> places;
    };

    const QString &s;
    const int n;
    CodeEditSnippetText result;
    std::unordered_map<qint64, Memo> memo;
};

} // namespace

CodeEditSnippetText parseCodeEditSnippet(const QString &snippet)
{
    return SnippetReader(snippet).read();
}
