#include "fuzz/debugsessionfuzz.h"

#include "debugwindows/model/breakpointspec.h"

#include <QDomDocument>
#include <QDomElement>

namespace {

void useRow(const QDomElement &element)
{
    BreakpointSpec record;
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
    return 0;
}
