#include "fuzz/debugsessionfuzz.h"

#include "debugwindows/model/breakpointrecord.h"
#include "debugwindows/model/framebufferstate.h"
#include "debugwindows/model/memorywindowmodel.h"
#include "debugwindows/model/registersstate.h"
#include "support/domreader.h"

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
    QDomElement registers = again.createElement(QStringLiteral("Registers1Window"));
    memory.appendChild(registers);
    RegistersStateList registerStates;
    registerStates.clear();
    registerStates.restore(RegistersSessionCodec::read(element));
    RegistersSessionCodec::write(again, registers, registerStates);
    RegistersStateList readAgain;
    readAgain.restore(RegistersSessionCodec::read(registers));
    if (readAgain.states().size() != registerStates.states().size())
        std::abort();
    for (std::size_t i = 0; i < readAgain.states().size(); ++i)
        if (readAgain.states()[i]->shown != registerStates.states()[i]->shown
            || readAgain.states()[i]->name != registerStates.states()[i]->name)
            std::abort();
    if (registerStates.current())
        registerStates.switchTo(registerStates.current()->name + QLatin1Char('x'), true,
                                [](RegistersWindowState &state) { state.shown << QStringLiteral("CPU/R0"); });
    again.toString();
}

} // namespace

int fuzzDebugSession(const std::uint8_t *data, std::size_t size)
{
    // Parsed as the session file reader parses the file that holds it.
    QDomDocument document;
    if (!setBoundedXmlContent(document, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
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
