#pragma once

// What the Outline window shows, decided without widgets: the rows of a
// parsed markup document, a device-tree source read into the XML model, the
// rows of a DocGen document and the symbols of a language server's answer
// (grouped by kind or not), with the caret test of a symbol's range. Every
// builder hands back a flat list in document order in which each row names
// its parent by index (-1: top level), so that a parent always comes before
// its children, and says when it left rows out because they were nested
// deeper than outlineDepthLimit.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class XMLElement;
class XMLNode;
namespace JSON {
class Value;
}

// Rows nested deeper than this are left out (the input comes from files and
// from a language server: nothing bounds it otherwise).
inline constexpr int outlineDepthLimit = 256;

// --- Markup documents.

struct MarkupRow
{
    int parent = -1;
    // The node the row stands for; null for an attribute row, which carries
    // its name and its text ("=" and the value) itself.
    const XMLNode *node = nullptr;
    QString name;
    QString text;
};

struct MarkupOutline
{
    std::vector<MarkupRow> rows;
    bool cut = false;
};

// The rows of a sibling chain and everything below it: below the top level,
// character data that is empty once simplified is skipped (at the top level
// it is kept); an element's attribute rows come first, in name order.
MarkupOutline markupRows(const XMLNode *first);

// A memory map: document type "Board_Memory_Definition_File" or root element
// "Processor".
bool isMemoryMapText(const QByteArray &text);

// A device-tree source read into the XML model: every top-level block is a
// child of `top` (an unnamed holder), each node an element named by its first
// word with its properties as attributes.
struct DeviceTree
{
    QByteArray type; // "dts-v1" after a "/dts-v1/;" line
    std::unique_ptr<XMLElement> top;
    bool cut = false;
};

// Reads the device lines by line, at most 32767 bytes a read (a longer line
// is read in pieces, each counted as a line).
DeviceTree readDeviceTree(QIODevice &device);

// --- DocGen documents.

struct DocGenRow
{
    enum Kind { Task = 0, Subsection = 2, Section = 3, Split = 4 };
    int parent = -1;
    int kind = Task;
    int line = 0;
    QString text;
};

struct DocGenOutline
{
    std::vector<DocGenRow> rows;
    bool cut = false;
};

// Reads lines through `readLine` (false at the end) and builds the rows of
// the split, title, contents, section, subsection and task lines.
DocGenOutline docGenRows(const std::function<bool(QString &)> &readLine);

// --- Language-server symbols.

struct OutlinePosition
{
    int line = 0;
    int character = 0;
};

struct OutlineRange
{
    OutlinePosition start;
    OutlinePosition end;
};

// Whether the position (line, column) lies in the range: not before its
// start and before its end, line first, all values compared unsigned (an
// empty range contains nothing).
bool rangeContains(const OutlineRange &range, int line, int column);

struct OutlineSymbolRow
{
    int parent = -1;
    int kind = 0;
    QString name; // a group row: its title
    QString detail;
    OutlineRange range;
    OutlineRange selectionRange;
    bool group = false;
};

struct SymbolOutline
{
    std::vector<OutlineSymbolRow> rows;
    bool cut = false;
};

// The rows of a document-symbol answer (an array of symbols with name,
// detail, kind, range, selectionRange and children; anything else gives no
// rows). Details only when `showDetail`. With a `groupTitle` (the title of a
// symbol kind, empty for kinds not grouped), each top-level symbol of a
// titled kind goes under a group row: a run of one title shares a group, and
// a symbol right after an ungrouped one joins the last group of its title.
SymbolOutline symbolRows(const JSON::Value &result, bool showDetail,
                         const std::function<QString(int)> &groupTitle = {});
