/*
 * Sends the text after the first byte to one of four row builders and checks the rows that come
 * back. All four results pass through checkDepths; the markup, device-tree and DocGen rows also
 * have their line numbers checked, the symbol rows do not.
 */
#include "fuzz/outlinefuzz.h"

#include "editor/companions/model/outlinemodel.h"
#include "support/hexception.h"
#include "support/json.h"
#include "support/xmldocument.h"

#include <QBuffer>
#include <QStringList>

#include <cstdlib>
#include <vector>

namespace {

void require(bool rule)
{
    if (!rule)
        std::abort();
}

// The depth of each row of a parent-indexed list, checked against the limit.
template <class Row>
void checkDepths(const std::vector<Row> &rows)
{
    // Rows name their parent by index, so one forward pass is enough as long as a parent stands
    // before its children. Parents -1, 0, 1 give depths 0, 1, 2.
    std::vector<int> depth;
    depth.reserve(rows.size());
    for (const Row &row : rows) {
        // Only rows already seen may be a parent; this also keeps the index into depth valid. A
        // negative parent marks a top-level row.
        require(row.parent < int(depth.size()));
        const int level = row.parent < 0 ? 0 : depth[size_t(row.parent)] + 1;
        require(level < outlineDepthLimit);
        depth.push_back(level);
    }
}

void checkLine(int line, int lineCount)
{
    // -1 stands for a row without a line.
    require(line == -1 || (line >= 0 && line <= lineCount));
}

void checkMarkup(const MarkupOutline &outline, int lineCount)
{
    checkDepths(outline.rows);
    for (const MarkupRow &row : outline.rows)
        checkLine(row.node ? row.node->line() : -1, lineCount);
}

int lineCountOf(const QByteArray &text)
{
    // An upper bound, not an exact count: both characters of a CR LF pair are counted, so "a\r\nb"
    // gives 3.
    return int(text.count('\n')) + int(text.count('\r')) + 1;
}

void fuzzMarkup(const QByteArray &text)
{
    XMLDocument document(!isMemoryMapText(text));
    document.parse(text);
    checkMarkup(markupRows(document.root()), lineCountOf(text));
}

void fuzzDeviceTree(const QByteArray &text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    const DeviceTree tree = readDeviceTree(buffer);
    // A long line is read in pieces, each counted: at most one more line per
    // 32767 bytes.
    checkMarkup(markupRows(tree.top->firstChild()), lineCountOf(text) + int(text.size() / 32767));
}

void fuzzDocGen(const QByteArray &text)
{
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    int next = 0;
    // Hands out one line per call and returns false once they run out, which tells the builder
    // that the text has ended.
    const DocGenOutline outline = docGenRows([&](QString &line) {
        if (next >= lines.size())
            return false;
        line = lines.at(next++);
        return true;
    });
    checkDepths(outline.rows);
    // split returns at least one line even for empty text, so the limit is never 0.
    for (const DocGenRow &row : outline.rows)
        checkLine(row.line, int(lines.size()));
}

QString groupTitle(int kind)
{
    // Only kinds 5 and 12 get a title; any other kind gives an empty one, so the builder meets
    // both cases.
    return kind == 5 ? QStringLiteral("Classes") : kind == 12 ? QStringLiteral("Functions") : QString();
}

void fuzzSymbols(const QByteArray &text)
{
    JSON::Value answer;
    try {
        answer.read(QString::fromUtf8(text));
    } catch (const HException &) {
        return; // malformed JSON: the server drops the message
    }
    const SymbolOutline outline = symbolRows(answer, true, groupTitle);
    checkDepths(outline.rows);
}

} // namespace

int fuzzOutline(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray text(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 4) {
    case 0: fuzzMarkup(text); break;
    case 1: fuzzDeviceTree(text); break;
    case 2: fuzzDocGen(text); break;
    default: fuzzSymbols(text); break;
    }
    return 0;
}
