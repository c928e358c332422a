/*
 * Reads a directory's entries, keeps those that parse as a known prefix plus a number, sorts them
 * on that pair and answers their paths.
 */
#include "support/serialportnames.h"

#include <QDir>

#include <algorithm>

namespace {

// The order here is the sort order, since a port's kind is its index in this array.
const char *const portKinds[] = {"ttyS", "ttyUSB", "ttyACM"};

struct PortName
{
    int kind;
    qulonglong number;
    QString name;
};

// The kind and number of a port's entry name; false for other entries.
bool parsePortName(const QString &name, PortName &port)
{
    for (int kind = 0; kind < int(std::size(portKinds)); ++kind) {
        const QLatin1String prefix(portKinds[kind]);
        if (!name.startsWith(prefix))
            continue;
        const QString digits = name.mid(prefix.size());
        // Nine digits always fit the number; a bare "ttyS" or a name like "ttyS0a" is refused.
        if (digits.isEmpty() || digits.size() > 9
            || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        port = {kind, digits.toULongLong(), name};
        return true;
    }
    return false;
}

} // namespace

QStringList serialPortNames(const QString &deviceDirectory)
{
    const QDir directory(deviceDirectory);
    QList<PortName> ports;
    // QDir::System lets device nodes through, which QDir::Files alone would leave out.
    const QStringList entries = directory.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        PortName port;
        if (parsePortName(entry, port))
            ports.append(port);
    }
    std::sort(ports.begin(), ports.end(), [](const PortName &a, const PortName &b) {
        // Numbers compare as integers, so ttyS1 and ttyS01 are equal and their order is open.
        return a.kind != b.kind ? a.kind < b.kind : a.number < b.number;
    });
    QStringList names;
    for (const PortName &port : std::as_const(ports))
        names.append(directory.filePath(port.name));
    return names;
}
