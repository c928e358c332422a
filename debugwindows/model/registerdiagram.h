#pragma once

// The layout of a datasheet of a memory map's registers: for each Register
// element a title and one row of bit cells, most significant bit first,
// each bit field one cell across its bits and unnamed bits joined into
// reserved cells. Laid out from the XML elements alone; the text widths
// come from the caller (the pane measures with its fonts).

#include <QString>

#include <array>
#include <functional>
#include <vector>

class XMLNode;

struct RegisterDiagram
{
    int cellWidth = 30;
    int rowHeight = 30;
    int y = 0;
    int bitCount = 32;
    QString name;
    QString access;
    std::array<QString, 32> fieldNames;
    std::array<int, 32> spans;
    std::array<int, 32> textWidths;
    int line = -1;

    RegisterDiagram();
};

struct DatasheetMetrics
{
    int titleLineSpacing = 16;
    std::function<int(const QString &)> fieldTextWidth;
};

// Lays out the registers of `node`, of its following siblings and of their
// groups ("Root", "RegisterGroup", "MemorySegment", "Processor"), appending
// a diagram for each; `y` moves down past each.
void layOutRegisters(const XMLNode *node, int &y, const DatasheetMetrics &metrics,
                     std::vector<RegisterDiagram> &diagrams);
