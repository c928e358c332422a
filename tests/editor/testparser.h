#pragma once

// A small colouring parser of the editor tests: C block comments (style 2,
// carried from line to line in state 1), double-quoted strings (style 29),
// braces (style 7, each opening one fold and one depth level), "http://"
// words (style 73, links) and plain text (style 0). It counts its parseLine
// calls and remembers the texts it parsed.

#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditparser.h"
#include "editor/parsers/codeeditstyledtext.h"

#include <QStringList>

namespace editortest {

class TestParser : public CodeEditParser
{
public:
    enum Style { Plain = 0, Comment = 2, Operator = 7, String = 29, Link = 73 };

    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override
    {
        ++calls;
        parsed.append(QString::fromUtf16(reinterpret_cast<const char16_t *>(text)));
        currentStyle = 0;
        const QString line = parsed.last();
        for (int at = 0; at < line.size();) {
            const int kind = classify(line, at, state);
            switchStyle(out, kind);
            if (kind == Operator) {
                const int delta = line.at(at) == QLatin1Char('{') ? 1 : -1;
                counts.foldDelta += delta;
                counts.braceDelta += delta;
            }
            const int next = advance(line, at, state);
            for (; at < next; ++at)
                out.append(line.at(at).unicode());
        }
    }

    bool isCode(const CodeEditLine *line, int column) override
    {
        int carried = std::max(0, line->parserState);
        for (int at = 0; at < line->text.size();) {
            const int kind = classify(line->text, at, carried);
            const int next = advance(line->text, at, carried);
            if (column >= at && column < next)
                return kind == Plain || kind == Operator;
            at = next;
        }
        return carried == 0;
    }

    bool supportsFolding() const override { return folding; }
    bool supportsSmartIndent() const override { return true; }

    int calls = 0;
    QStringList parsed;
    bool folding = true;

private:
    // The style of the character at `at` entering it in state `inComment`.
    static int classify(const QString &line, int at, int inComment)
    {
        if (inComment)
            return Comment;
        if (insideString(line, at))
            return String;
        if (line.mid(at, 2) == QLatin1String("/*"))
            return Comment;
        const QChar character = line.at(at);
        if (character == QLatin1Char('{') || character == QLatin1Char('}'))
            return Operator;
        return insideLink(line, at) ? Link : Plain;
    }

    // The position after the character at `at`, updating the comment state.
    static int advance(const QString &line, int at, int &inComment)
    {
        if (!inComment && line.mid(at, 2) == QLatin1String("/*") && !insideString(line, at)) {
            inComment = 1;
            return at + 2;
        }
        if (inComment && line.mid(at, 2) == QLatin1String("*/")) {
            inComment = 0;
            return at + 2;
        }
        return at + 1;
    }

    static bool insideString(const QString &line, int at)
    {
        int quotes = 0;
        for (int index = 0; index < at; ++index)
            quotes += line.at(index) == QLatin1Char('"') ? 1 : 0;
        return quotes % 2 == 1 || line.at(at) == QLatin1Char('"');
    }

    static bool insideLink(const QString &line, int at)
    {
        if (line.at(at).isSpace())
            return false;
        int start = at;
        while (start > 0 && !line.at(start - 1).isSpace())
            --start;
        return line.mid(start, 7) == QLatin1String("http://");
    }
};

} // namespace editortest
