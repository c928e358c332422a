// Expands a long text full of macro references, defaults and nested values,
// and reports the time per megabyte of output.
#include "settings/macros/macrotable.h"

#include <QElapsedTimer>

#include <cstdio>

int main()
{
    MacroTable table;
    MacroMap local;
    for (int i = 0; i < 200; ++i)
        local.insert(QStringLiteral("M%1").arg(i), QStringLiteral("value%1/$(HostOS)").arg(i));

    QString text;
    for (int i = 0; i < 200000; ++i)
        text += QStringLiteral("-I$(M%1) $(Unknown%2:fallback) $$x ").arg(i % 200).arg(i % 7);

    QElapsedTimer timer;
    timer.start();
    const QString result = table.expand(local, text, true, true);
    const qint64 elapsed = timer.elapsed();
    const double megabytes = double(result.size()) * 2.0 / (1024.0 * 1024.0);
    std::printf("macro expansion: %.1f MB of output in %lld ms (%.1f ms/MB)\n", megabytes,
                static_cast<long long>(elapsed), megabytes > 0 ? double(elapsed) / megabytes : 0.0);
    // Every reference must have been expanded: the work bound grows with the text.
    if (result.contains(QStringLiteral("$(HostOS)"))) {
        std::printf("error: references were left unexpanded\n");
        return 1;
    }
    return 0;
}
