#pragma once

// The peak resident size of the test process (VmHWM), for tests that bound
// how much memory an operation may take on its way.

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

namespace peakresident {

// The peak resident size of this process so far (or since the last reset),
// in kB; 0 when unknown.
inline qint64 kilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression field(QStringLiteral("^VmHWM:\\s+(\\d+) kB"),
                                          QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = field.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

// Starts the peak again from the present size; false when the kernel does
// not let it.
inline bool reset()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace peakresident
