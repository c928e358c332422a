#include "stapl/staplrunner.h"

#include "stapl/stapllog.h"
#include "stapl/staplparser.h"
#include "support/inputfile.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// The flags of the runner's log groups.
constexpr int groupFlags = 0x4100;

} // namespace

QString staplScriptText(QByteArray bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(bytes);
}

bool readSTAPLScriptFile(const QString &path, QString *text, QString *reason)
{
    // Through the input gate: a script named .stp may be a link to a pipe
    // or a device.
    QByteArray bytes;
    const QString refused = readRegularFile(path, bytes);
    if (reason)
        *reason = refused;
    if (!refused.isEmpty())
        return false;
    *text = staplScriptText(bytes);
    return true;
}

void runSTAPLScript(STAPLParser &parser, const QString &path, const QString &text)
{
    STAPLLog &log = parser.log();
    const auto releaseNodes = qScopeGuard([] { STAPLNodeRegistry::instance().clear(); });
    log.clear();
    log.beginGroup(QStringLiteral("Parsing STAPL Script '") + QFileInfo(path).fileName() + QLatin1Char('\''), groupFlags);
    parser.setFileName(path);
    parser.setText(text);
    parser.parseProgram();
    log.endGroup();
    if (log.errorCount() > 0) {
        log.addMessage(QStringLiteral("Compilation failed"));
        return;
    }
    log.addMessage(QStringLiteral("Parsing successful"));
    if (parser.program()) {
        log.beginGroup(QStringLiteral("Semantic checking"), groupFlags);
        parser.checkProgram();
        log.endGroup();
    }
    if (log.errorCount() > 0)
        return;
    log.beginGroup(QStringLiteral("Executing script"), groupFlags);
    try {
        parser.run();
    } catch (const STAPLException &exception) {
        log.addError(exception.message);
    }
    log.endGroup();
}
