// The colouring pass of the buffer, the styling of one line into the shared
// styled buffer, its display text, and the text widths and x positions that
// painting, hit-testing and scrolling share.

#include "editor/core/codeedit.h"

#include "editor/commands/codeeditview.h"
#include "editor/parsers/codeeditline.h"
#include "editor/parsers/codeeditparser.h"
#include "editor/parsers/codeeditstyledtext.h"
#include "editor/parsers/commentscanners.h"

#include <QFontMetricsF>

#include <algorithm>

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

constexpr ushort TabMark = 0x00BB;
constexpr ushort SpaceMark = 0x00B7;

} // namespace

// --- Styling

void CodeEdit::setParser(CodeEditParser *newParser)
{
    parser = newParser;
    buffer.parser = newParser;
    // Other styles may change the widths and the links of every line.
    for (const auto &line : buffer.lines) {
        line->flags |= CodeEditLine::NeedsColouring;
        line->flags &= ~quint32(CodeEditLine::WidthChecked | CodeEditLine::LinksScanned);
        line->parserState = -1;
    }
    buffer.changed = true;
    setFoldMarginWidth(foldingAvailable() ? int(2 * spaceWidth + 1) : 0);
}

QString CodeEdit::displayText(const CodeEditLine *line, int tabSize, bool viewWhitespace) const
{
    if (!line)
        return QString();
    tabSize = std::max(1, tabSize);
    QString text;
    text.reserve(line->text.size());
    for (const QChar character : line->text) {
        if (character == QLatin1Char('\t')) {
            const int cells = tabSize - int(text.size()) % tabSize;
            text.append(viewWhitespace ? QChar(TabMark) : QChar(QLatin1Char(' ')));
            text.append(QString(cells - 1, QLatin1Char(' ')));
        } else if (viewWhitespace && character == QLatin1Char(' ')) {
            text.append(QChar(SpaceMark));
        } else {
            text.append(character);
        }
    }
    return text;
}

const CodeEditStyledText &CodeEdit::styleLine(CodeEditParser *lineParser, CodeEditLine *line, int tabSize,
                                              bool viewWhitespace, CodeEditFoldCounts *counts) const
{
    CodeEditStyledText &out = CodeEditStyledText::shared();
    const QString text = displayText(line, tabSize, viewWhitespace);
    out.begin(int(text.size()));
    // A caller's record keeps its fold options; the editor's own apply else.
    CodeEditFoldCounts ownCounts{0, 0, options.foldOptions};
    CodeEditFoldCounts &lineCounts = counts ? *counts : ownCounts;
    lineCounts.foldDelta = 0;
    lineCounts.braceDelta = 0;
    if (lineParser && line) {
        lineParser->state = std::max(0, line->parserState);
        lineParser->carriedText = line->parserText;
        lineParser->currentStyle = 0;
        lineParser->parseLine(text.utf16(), out, lineCounts);
    } else {
        out.append(text.utf16());
    }
    out.terminate();
    return out;
}

// --- The colouring pass

void CodeEditBuffer::updateColouring(int foldOptions)
{
    if (!parser || !changed || !editor)
        return;
    changed = false;
    // No word is spell-checked while the states are recomputed.
    const SpellingDictionaryWithdrawal noSpelling;
    const bool folding = parser->supportsFolding();
    const int tabSize = editor->options.tabSize;
    const bool whitespace = editor->options.viewWhiteSpace;
    CodeEditFoldCounts counts{0, 0, foldOptions};
    // Styles a line: the parser then holds the state after it.
    auto styled = [&](CodeEditLine *line) { editor->styleLine(parser, line, tabSize, whitespace, &counts); };

    int index = 0;
    CodeEditLine *previous = nullptr;
    for (auto node = lines.begin(); node != lines.end();) {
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
            line->parserState = entry.state;
            line->parserText = entry.text;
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
                    if (line->startsFold())
                        ++next;
                    else
                        list.erase(list.begin() + std::ptrdiff_t(next));
                }
            }
        }
    }
}

void CodeEdit::refreshFoldsBeforePaint()
{
    CodeEditLine *caretLine = buffer.lineAt(caret.line);
    const bool smart = options.indentMode == 2 && parser && parser->supportsSmartIndent() && buffer.changed;
    const int depthBefore = caretLine ? caretLine->indentDepth : 0;
    buffer.updateColouring(options.foldOptions);
    if (smart && caretLine)
        paintState.reindent = caretLine->indentDepth < depthBefore;
}

bool CodeEdit::isHiddenInCollapsedFold(int line, int view) const
{
    if (view != 0 && view != 1)
        return false;
    for (const int start : buffer.collapsed[std::size_t(view)]) {
        if (start >= line)
            break;
        if (line <= start + buffer.foldBodyLength(start))
            return true;
    }
    return false;
}

// --- Widths and positions

bool CodeEdit::isUniformWidthLine(CodeEditLine *line) const
{
    if (options.fontRendering == 1 || !line)
        return true;
    if (options.fontRendering == 2)
        return false;
    if (!(line->flags & CodeEditLine::WidthChecked)) {
        const QString text = displayText(line, options.tabSize, options.viewWhiteSpace);
        const double width = QFontMetricsF(textFont).horizontalAdvance(text);
        const bool uniform = std::abs(width - text.size() * spaceWidth) < 0.5;
        line->flags |= CodeEditLine::WidthChecked;
        line->flags = uniform ? line->flags | CodeEditLine::UniformWidth : line->flags & ~quint32(CodeEditLine::UniformWidth);
    }
    return line->flags & CodeEditLine::UniformWidth;
}

double CodeEdit::textWidth(CodeEditLine *line, int column, double *characterWidth, int startColumn) const
{
    if (isUniformWidthLine(line)) {
        if (characterWidth)
            *characterWidth = spaceWidth;
        return (column - startColumn) * spaceWidth;
    }
    // The colouring state of the lines is a cache of their text: bringing it
    // up to date changes nothing a caller can see.
    const_cast<CodeEditBuffer &>(buffer).updateColouring(options.foldOptions);
    const CodeEditStyledText &styled = styleLine(parser, line, options.tabSize, options.viewWhiteSpace);
    CodeEditStyledRuns runs(styled.data(), styled.length());
    int remaining = column;
    double width = 0;
    auto fontOf = [&]() { return styleFont(runs.style, runs.attributes); };
    while (remaining > 0 && runs.next(remaining)) {
        width += QFontMetricsF(fontOf()).horizontalAdvance(runs.runText());
        remaining -= runs.runLength;
    }
    // Markers right at the column choose the font of the next character.
    const ushort following = runs.skipMarkers();
    const double space = QFontMetricsF(fontOf()).horizontalAdvance(QLatin1Char(' '));
    width += std::max(0, remaining) * space;
    if (characterWidth)
        *characterWidth = following ? QFontMetricsF(fontOf()).horizontalAdvance(QChar(following)) : space;
    return width - startColumn * spaceWidth;
}

double CodeEdit::displayPositionToX(const CodeEditBufferPosition &position) const
{
    const int left = currentView ? currentView->leftColumn() : 0;
    const int line = visibleLineToLine(position.line);
    return textWidth(buffer.lineAt(line), position.column, nullptr, left);
}

std::pair<double, double> CodeEdit::columnToX(CodeEditLine *line, int column) const
{
    const int left = currentView ? currentView->leftColumn() : 0;
    return {0.0, textWidth(line, column, nullptr, left)};
}
