// The build log's side of the build slots: one diagnostic parser per slot,
// readied for each command, and each output line of a slot read through it
// or, from the compilers proper, as a SARIF log.

#include "project/buildlogmodel.h"

#include "project/buildrefreshhost.h"
#include "project/gcclinediagnosticparser.h"
#include "project/sarifresults.h"
#include "support/process.h"
#include "support/texthelpers.h"

#include <QFileInfo>

namespace {

std::unique_ptr<DiagnosticParser> newDefaultDiagnosticParser()
{
    return std::make_unique<GccLineDiagnosticParser>();
}

bool isCompilerProper(DiagnosticToolKind kind)
{
    return kind == ToolCC1 || kind == ToolCC1Plus;
}

} // namespace

void BuildLogModel::setParserFactory(ParserFactory factory)
{
    m_parserFactory = factory ? std::move(factory) : ParserFactory(newDefaultDiagnosticParser);
    m_builderParsers.clear();
}

DiagnosticParser *BuildLogModel::builderParser(int builderNumber)
{
    auto found = m_builderParsers.find(builderNumber);
    if (found == m_builderParsers.end())
        found = m_builderParsers.emplace(builderNumber, m_parserFactory()).first;
    return found->second.get();
}

void BuildLogModel::commandStarted(int builderNumber, const QString &workingDirectory, const QStringList &arguments)
{
    endUnclosedSarifLog(builderNumber);
    m_commands.insert(builderNumber, QStringList{workingDirectory} + arguments);
    DiagnosticParser *parser = builderParser(builderNumber);
    if (!parser)
        return;
    parser->setDirectory(workingDirectory);
    parser->setToolName(QFileInfo(arguments.value(0)).baseName());
}

// A log whose line ended before its outer object closed: named and shown.
void BuildLogModel::endUnclosedSarifLog(int builderNumber)
{
    const auto pending = m_sarifPieces.find(builderNumber);
    if (pending == m_sarifPieces.end())
        return;
    DiagnosticParser *parser = builderParser(builderNumber);
    logSarifFailure(QStringLiteral("the log's line ended before the log"));
    addPlainOutput(builderNumber, pending->second->text(), 0, Bookmark(),
                   parser ? parser->toolKind() : ToolUnknown);
    m_sarifPieces.erase(pending);
}

// A log that began a long line goes on in its later pieces; any other line
// of the slot ends it unclosed.
bool BuildLogModel::continueSarifLog(int builderNumber, BuildLogEntry *stepItem, const QString &line, LinePiece piece)
{
    const auto pending = m_sarifPieces.find(builderNumber);
    if (pending == m_sarifPieces.end())
        return false;
    DiagnosticParser *parser = builderParser(builderNumber);
    const DiagnosticToolKind generator = parser ? parser->toolKind() : ToolUnknown;
    if (piece != LinePiece::Continued) {
        endUnclosedSarifLog(builderNumber);
        return false;
    }
    switch (pending->second->append(line)) {
    case SarifPieces::State::Open:
        break;
    case SarifPieces::State::Complete:
        addSarifResults(*this, builderNumber, stepItem, pending->second->text(), generator,
                        parser ? parser->directory() : QString());
        m_sarifPieces.erase(pending);
        break;
    case SarifPieces::State::TooLong:
        logSarifFailure(QStringLiteral("log longer than %1 MiB").arg(SarifPieces::defaultLimit >> 20));
        // Its first piece is shown; the rest of the line follows as plain
        // pieces, as any long line's.
        addPlainOutput(builderNumber, pending->second->text().left(Process::maximumLineLength), 0, Bookmark(),
                       generator);
        m_sarifPieces.erase(pending);
        addPlainOutput(builderNumber, line, 0, Bookmark(), generator);
        break;
    }
    return true;
}

void BuildLogModel::addOutput(int builderNumber, BuildLogEntry *stepItem, const QString &line, bool errorOutput,
                              LinePiece piece)
{
    if (continueSarifLog(builderNumber, stepItem, line, piece))
        return;
    DiagnosticParser *parser = builderParser(builderNumber);
    if (piece == LinePiece::Continued || !parser) {
        addPlainOutput(builderNumber, line, 0, Bookmark());
        if (piece != LinePiece::Continued)
            addUnparsedRows(stepItem, m_unparsed.take(builderNumber, stepItem, stripAnsiEscapes(line)));
        return;
    }
    if (parser->ignoreLine(line))
        return;
    const DiagnosticToolKind generator = parser->toolKind();
    if (isCompilerProper(generator) && line.startsWith(QLatin1Char('{'))) {
        if (piece == LinePiece::Whole) {
            addSarifResults(*this, builderNumber, stepItem, line, generator, parser->directory());
            return;
        }
        auto pieces = std::make_unique<SarifPieces>();
        if (pieces->append(line) == SarifPieces::State::Complete) {
            addSarifResults(*this, builderNumber, stepItem, pieces->text(), generator, parser->directory());
            return;
        }
        m_sarifPieces[builderNumber] = std::move(pieces);
        return;
    }
    Bookmark location;
    const QString plain = stripAnsiEscapes(line);
    const bool found = parser->parse(plain, location, errorOutput);
    // A line the parser did not take keeps no half-filled location.
    addPlainOutput(builderNumber, line, 0, found ? location : Bookmark(), generator);
    if (found)
        addProcessedOutput(builderNumber, stepItem, location);
    else
        addUnparsedRows(stepItem, m_unparsed.take(builderNumber, stepItem, plain));
}

// Rows in the font and icon of the echoed command lines: the tool's own
// text, counted nowhere.
void BuildLogModel::addUnparsedRows(BuildLogEntry *stepItem, const QStringList &rows)
{
    constexpr int flags = BuildLogFlag::Unparsed | BuildLogFlag::ApplicationFont | BuildLogFlag::Wrap
                          | BuildLogFlag::NoCount;
    for (const QString &row : rows)
        addMessage(0, stepItem, row, flags);
}

void BuildLogModel::elementBuilt(ProjectElement *element, const QString &configuration)
{
    refreshBuiltElement(m_refreshHost, element, configuration);
    Q_EMIT elementOutputsChanged(element, configuration);
}
