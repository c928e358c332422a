#include "fuzz/diagnosticsfuzz.h"

#include "project/regexpdiagnosticparser.h"
#include "project/standarddiagnosticparser.h"

#include <QRegExp>

#include <cstdlib>

int fuzzDiagnostics(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    StandardDiagnosticParser standard;
    standard.setDirectory(QStringLiteral("/tmp"));
    RegexpDiagnosticParser regexp;
    regexp.setExpression(0, QRegExp(QStringLiteral("^\"([^\"]+)\",(\\d+)\\s+(.*)$")));
    regexp.setExpression(3, QRegExp(QStringLiteral("([^(]+)\\((\\w+)\\): (.*)")));
    for (const QByteArray &lineBytes : bytes.split('\n')) {
        QString file;
        int line = 0;
        int column = 0;
        const char *rest = parseFileLineColumn(lineBytes.constData(), lineBytes.size(), file, line, column);
        if (rest && (rest < lineBytes.constData() || rest > lineBytes.constData() + lineBytes.size()))
            std::abort();
        if (line < -1 || column < -1)
            std::abort();
        firstColon(lineBytes.constData(), lineBytes.size());
        const QString text = QString::fromUtf8(lineBytes);
        Bookmark diagnostic;
        if (!standard.ignoreLine(text))
            standard.parse(text, diagnostic, false);
        regexp.parse(text, diagnostic, true);
    }
    return 0;
}
