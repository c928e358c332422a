#pragma once

// The generated compiler output of the build log benchmarks: a million
// GCC-style lines, 10% diagnostics with file, line and column, 1% notes, the
// rest command lines; and the process's memory figures.

#include <QByteArray>
#include <QFile>

namespace buildlogbench {

constexpr int lineCount = 1000000;

// A field of /proc/self/status in MB ("VmHWM", "VmRSS"); -1 when unknown.
inline double memoryField(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Line i of the generated output (without its line end).
inline QByteArray outputLine(int i)
{
    const QByteArray file = "src/module" + QByteArray::number(i % 97) + "/unit" + QByteArray::number(i % 1009) + ".c";
    if (i % 100 == 50)
        return file + ':' + QByteArray::number(i % 4000 + 1) + ":9: note: expected 'const struct device *' but "
                                                                "argument is of type 'int'";
    if (i % 10 == 3) {
        const char *severity = (i % 20 == 3) ? "error" : "warning";
        return file + ':' + QByteArray::number(i % 5000 + 1) + ':' + QByteArray::number(i % 70 + 1) + ": "
               + severity + ": comparison of integer expressions of different signedness: 'int' and 'unsigned'";
    }
    return "arm-none-eabi-gcc -c -mcpu=cortex-m4 -mthumb -O2 -g -Wall -Iinclude -o obj/unit"
           + QByteArray::number(i) + ".o";
}

} // namespace buildlogbench
