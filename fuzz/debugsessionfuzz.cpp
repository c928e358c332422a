#include "fuzz/debugsessionfuzz.h"

#include "debugwindows/model/breakpointrecord.h"
#include "debugwindows/model/framebufferstate.h"
#include "debugwindows/model/memorywindowmodel.h"

#include <QDomDocument>
#include <QDomElement>

#include <cstdlib>

namespace {

void useRow(const QDomElement &element)
{
    BreakpointRecord record;
    int state = 0;
    readBreakpointElement(element, QStringLiteral("/session"), record, [&](int read) { state = read; });
    record.state = BreakpointState(state);
    record.displayText();
    record.isTrace();
    record.isAddressBreakpoint();
    record.matches(record.file, record.line);
    QDomDocument again;
    QDomElement parent = again.createElement(QStringLiteral("BreakpointWindow"));
    again.appendChild(parent);
    writeBreakpointElement(again, parent, record, element.attribute(QStringLiteral("group")), QStringLiteral("/session"));
    again.toString();
}

// The Memory and frame-buffer windows' states read from an element and
// written back; the written states read again must give the same elements.
void useWindowStates(const QDomElement &element)
{
    QDomDocument again;
    QDomElement memory = again.createElement(QStringLiteral("Memory1Window"));
    again.appendChild(memory);
    const auto memoryStates = readMemoryWindowStates(element);
    writeMemoryWindowStates(again, memory, memoryStates);
    if (readMemoryWindowStates(memory).size() != memoryStates.size())
        std::abort();
    QDomElement frame = again.createElement(QStringLiteral("FrameBuffer1Window"));
    memory.appendChild(frame);
    const auto frameStates = readFrameBufferStates(element);
    writeFrameBufferStates(again, frame, frameStates);
    if (readFrameBufferStates(frame).size() != frameStates.size())
        std::abort();
    again.toString();
}

} // namespace

int fuzzDebugSession(const std::uint8_t *data, std::size_t size)
{
    QDomDocument document;
    if (!document.setContent(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;
    const QDomElement root = document.documentElement();
    QMap<QString, QStringList> exceptionSets;
    const BreakpointSessionContents contents = readBreakpointSession(root, exceptionSets);
    for (const auto &entry : contents.breakpoints)
        useRow(entry.first);
    const QDomNodeList rows = root.elementsByTagName(QStringLiteral("BreakpointListItem"));
    for (int i = 0; i < rows.size() && i < 256; ++i)
        useRow(rows.at(i).toElement());
    for (const QString &group : contents.groups)
        filterBreakpointChoices(group, contents.groups);
    filterBreakpointChoices(contents.activeGroup, exceptionSets.keys());
    useWindowStates(root);
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        useWindowStates(child);
    return 0;
}
