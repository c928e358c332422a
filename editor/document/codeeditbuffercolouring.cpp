// The buffer's colouring pass: the parser runs over the lines that need it
// and on while the state it carries differs from what a line holds; the
// styling of one line is the styler the buffer was handed.

#include "editor/document/codeeditbuffer.h"

#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditparser.h"
#include "editor/parsers/commentscanners.h"

#include <algorithm>
#include <limits>

namespace {

// The state a line is entered with: the parser's state and carried text and
// the two depths.
struct EntryState
{
    int state = 0;
    QString text;
    int depth = 0;
    int depth2 = 0;
};

} // namespace

void CodeEditBuffer::updateColouring(int foldOptions)
{
    if (!parser || !changed || !m_styler)
        return;
    changed = false;
    // No word is spell-checked while the states are recomputed.
    const SpellingDictionaryWithdrawal noSpelling;
    const bool folding = parser->supportsFolding();
    CodeEditFoldCounts counts{0, 0, foldOptions};
    // Styles a line: the parser then holds the state after it.
    auto styled = [&](CodeEditLine *line) { m_styler(parser, line, &counts); };

    // Lines above the first changed one keep their colouring: the walk
    // starts there, after the line before it.
    int index = m_changeLocated ? std::clamp(colouringFrom, 0, lines.count()) : 0;
    colouringFrom = std::numeric_limits<int>::max();
    m_changeLocated = false;
    CodeEditLine *previous = index > 0 ? lines.lineAt(index - 1) : nullptr;
    for (auto node = lines.iteratorAt(index); node != lines.end();) {
        CodeEditLine *line = node->get();
        if (!(line->flags & CodeEditLine::NeedsColouring)) {
            previous = line;
            ++node;
            ++index;
            continue;
        }
        line->flags &= ~quint32(CodeEditLine::NeedsColouring);
        line->parserState = -1;
        EntryState entry;
        if (previous) {
            styled(previous);
            entry = {parser->state, parser->carriedText, std::max(0, previous->foldLevel + counts.foldDelta),
                     std::max(0, previous->foldLevel2 + counts.braceDelta)};
        }
        std::array<std::size_t, 2> nextCollapsed{};
        for (std::size_t view = 0; view < 2; ++view) {
            const std::vector<int> &list = collapsed[view];
            nextCollapsed[view] = std::size_t(std::lower_bound(list.begin(), list.end(), index) - list.begin());
        }
        // The run: recolour until the state entering a line is what it holds.
        for (; node != lines.end(); ++node, ++index) {
            line = node->get();
            if (line->parserState == entry.state && line->parserText == entry.text && line->foldLevel == entry.depth)
                break;
            line->flags &= ~quint32(CodeEditLine::NeedsColouring);
            m_damage.addLine(index);
            line->parserState = entry.state;
            line->parserText = entry.text;
            line->cacheStamp = 0;
            if (folding)
                line->foldLevel = entry.depth;
            line->foldLevel2 = entry.depth2;
            styled(line);
            entry.state = parser->state;
            entry.text = parser->carriedText;
            line->indentDepth = counts.braceDelta;
            entry.depth2 = std::max(0, entry.depth2 + counts.braceDelta);
            previous = line;
            if (!folding)
                continue;
            const int delta = counts.foldDelta;
            quint32 mark = 0;
            if (delta > 0)
                mark = CodeEditLine::FoldStart;
            else if (delta < 0)
                mark = line->foldLevel > 0 ? quint32(CodeEditLine::FoldEnd) : 0;
            else
                mark = entry.depth > 0 ? quint32(CodeEditLine::FoldMarkMask) : 0;
            line->flags = (line->flags & ~quint32(CodeEditLine::FoldMarkMask)) | mark;
            entry.depth = std::max(0, entry.depth + delta);
            if (!adjustFolds)
                continue;
            for (std::size_t view = 0; view < 2; ++view) {
                std::vector<int> &list = collapsed[view];
                std::size_t &next = nextCollapsed[view];
                if (next < list.size() && list[next] == index) {
                    if (line->startsFold()) {
                        ++next;
                    } else {
                        // The rows below the fold move: all of them repaint.
                        list.erase(list.begin() + std::ptrdiff_t(next));
                        m_damage.addEverything();
                    }
                }
            }
        }
    }
}
