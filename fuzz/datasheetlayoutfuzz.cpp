#include "fuzz/datasheetlayoutfuzz.h"

#include "debugwindows/model/registerdiagram.h"
#include "support/xmldocument.h"

#include <QByteArray>

#include <algorithm>
#include <cstdlib>
#include <vector>

int fuzzDatasheetLayout(const std::uint8_t *data, std::size_t size)
{
    XMLDocument document;
    if (!document.parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;
    const DatasheetMetrics metrics{16, [](const QString &text) { return int(std::min<qsizetype>(text.size(), 4096)) * 8; }};
    std::vector<RegisterDiagram> diagrams;
    int y = 0;
    layOutRegisters(document.root(), y, metrics, diagrams);
    int lastY = -1;
    for (const RegisterDiagram &diagram : diagrams) {
        if (diagram.bitCount < 1 || diagram.bitCount > 32 || diagram.cellWidth <= 0 || diagram.rowHeight <= 0)
            std::abort();
        if (diagram.y < lastY)
            std::abort();
        lastY = diagram.y;
        // Walked as the pane walks the cells, from the most significant bit.
        for (int v = 0; v < diagram.bitCount;) {
            const int high = diagram.bitCount - 1 - v;
            const int span = std::max(1, diagram.spans[std::size_t(high)]);
            if (span > high + 1)
                std::abort();
            v += span;
        }
    }
    if (!diagrams.empty() && y < diagrams.back().y)
        std::abort();
    return 0;
}
