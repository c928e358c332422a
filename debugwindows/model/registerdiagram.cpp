#include "debugwindows/model/registerdiagram.h"

#include "support/cnumber.h"
#include "support/xmldocument.h"

#include <cstring>

namespace {

bool isGroup(const char *name)
{
    for (const char *group : {"Root", "RegisterGroup", "MemorySegment", "Processor"}) {
        if (std::strcmp(name, group) == 0)
            return true;
    }
    return false;
}

QString attributeText(const XMLElement &element, const char *name)
{
    const char *value = element.attribute(name);
    return value ? QString::fromUtf8(value) : QString();
}

// A number attribute in C notation; `fallback` when absent or unreadable.
quint32 numberAttribute(const XMLElement &element, const char *name, quint32 fallback)
{
    quint32 value = 0;
    const char *text = element.attribute(name);
    return text && parseCNumber(QString::fromUtf8(text), value) ? value : fallback;
}

// A field's start: 0 when absent; false when it is there but no number (a
// negative one included), so that it can never index before bit 0.
bool fieldStart(const XMLElement &field, quint32 &start)
{
    const char *text = field.attribute("start");
    start = 0;
    return !text || parseCNumber(QString::fromUtf8(text), start);
}

void addFields(const XMLElement &reg, const DatasheetMetrics &metrics, RegisterDiagram &diagram)
{
    // The field that holds each bit (-1: reserved); a later field takes
    // the bits it shares with an earlier one.
    std::array<int, 32> owners;
    owners.fill(-1);
    int index = 0;
    for (const XMLNode *child = reg.firstChild(); child && child->isElement(); child = child->nextSibling(), ++index) {
        const auto &field = static_cast<const XMLElement &>(*child);
        quint32 start = 0;
        const quint32 size = numberAttribute(field, "size", 0);
        if (!fieldStart(field, start) || size == 0 || start >= quint32(diagram.bitCount))
            continue;
        const QString name = attributeText(field, "name");
        const int width = metrics.fieldTextWidth ? metrics.fieldTextWidth(name) : 1;
        // Only the register's bits exist: a field reaching past its top
        // bit is cut there.
        // A field without a name shows as reserved bits, and is joined with
        // them.
        for (quint32 bit = start; bit < quint32(diagram.bitCount) && bit - start < size; ++bit) {
            owners[bit] = name.isEmpty() ? -1 : index;
            diagram.fieldNames[bit] = name;
            diagram.textWidths[bit] = width;
        }
    }
    // Each field's cell spans the bits it still holds in one run, so that
    // no cell reaches into another field or past the register.
    for (int bit = 0; bit < diagram.bitCount;) {
        int end = bit + 1;
        if (owners[size_t(bit)] >= 0) {
            while (end < diagram.bitCount && owners[size_t(end)] == owners[size_t(bit)])
                ++end;
        }
        for (int in = bit; in < end; ++in)
            diagram.spans[size_t(in)] = end - bit;
        bit = end;
    }
}

void joinReservedRuns(RegisterDiagram &diagram)
{
    for (int j = diagram.bitCount; j >= 2; --j) {
        if (!diagram.fieldNames[j - 2].isEmpty() || !diagram.fieldNames[j - 1].isEmpty())
            continue;
        const int span = diagram.spans[j - 1] + 1;
        for (int bit = j - 2; bit < j - 2 + span && bit < 32; ++bit)
            diagram.spans[bit] = span;
    }
}

// Calls `visit(bit, span)` for each field from bit 0 up.
template<typename Visit>
void walkFields(const RegisterDiagram &diagram, Visit visit)
{
    for (int bit = 0; bit < diagram.bitCount;) {
        const int span = std::max(1, diagram.spans[bit]);
        visit(bit, span);
        bit += span;
    }
}

void sizeCells(RegisterDiagram &diagram)
{
    if (diagram.bitCount > 8) {
        diagram.cellWidth = 960 / diagram.bitCount;
    } else {
        diagram.cellWidth = 30;
        walkFields(diagram, [&](int bit, int span) {
            if (!diagram.fieldNames[bit].isEmpty() && diagram.textWidths[bit] + 10 > 30 * span)
                diagram.cellWidth = 60;
        });
    }
    diagram.rowHeight = 30;
    walkFields(diagram, [&](int bit, int span) {
        const int text = diagram.textWidths[bit];
        if (diagram.cellWidth * span < text + 10)
            diagram.rowHeight = std::max(diagram.rowHeight, text + 28);
    });
}

RegisterDiagram layOutRegister(const XMLElement &reg, int y, const DatasheetMetrics &metrics)
{
    RegisterDiagram diagram;
    diagram.y = y;
    diagram.name = attributeText(reg, "name");
    diagram.access = reg.hasAttribute("access") ? attributeText(reg, "access") : QStringLiteral("Read/Write");
    const quint32 size = numberAttribute(reg, "size", 0);
    diagram.bitCount = size == 0 || size > 4 ? 32 : int(size * 8);
    addFields(reg, metrics, diagram);
    joinReservedRuns(diagram);
    sizeCells(diagram);
    diagram.line = reg.line();
    return diagram;
}

} // namespace

RegisterDiagram::RegisterDiagram()
{
    spans.fill(1);
    textWidths.fill(1);
}

void layOutRegisters(const XMLNode *node, int &y, const DatasheetMetrics &metrics,
                     std::vector<RegisterDiagram> &diagrams)
{
    for (; node && node->isElement(); node = node->nextSibling()) {
        const auto &element = static_cast<const XMLElement &>(*node);
        if (isGroup(element.name())) {
            layOutRegisters(element.firstChild(), y, metrics, diagrams);
        } else if (std::strcmp(element.name(), "Register") == 0) {
            y += 2 * metrics.titleLineSpacing + 20;
            diagrams.push_back(layOutRegister(element, y, metrics));
            y += diagrams.back().rowHeight - 1;
        }
    }
}
