/*
 * Builds one list of lines in a single pass, remembering the last heading across sections so that
 * neighbouring sections of the same name share it.
 */
#include "support/sectionlines.h"

QStringList formatSectionLines(const std::vector<ByteSection> &sections, int addressDigits)
{
    QStringList lines;
    QString previousName;
    for (const ByteSection &section : sections) {
        // An unnamed section leaves previousName alone: names A, empty, A print A once.
        if (!section.name.isEmpty() && section.name != previousName) {
            lines << QStringLiteral("\x1b[1m") + section.name + QStringLiteral("\x1b[0m");
            previousName = section.name;
        }
        QString line;
        for (qsizetype i = 0; i < section.bytes.size(); ++i) {
            if (i % 16 == 0) {
                // At i = 16 the full row is stored before the next address replaces it; at i = 0
                // there is none yet.
                if (!line.isEmpty())
                    lines << line;
                line = QStringLiteral("%1:")
                           .arg(quint32(section.address + quint64(i)), addressDigits, 16, QLatin1Char('0'))
                           .toUpper();
            }
            line += QStringLiteral(" %1").arg(quint8(section.bytes.at(i)), 2, 16, QLatin1Char('0')).toUpper();
        }
        if (!line.isEmpty())
            lines << line;
        lines << QString();
    }
    return lines;
}
