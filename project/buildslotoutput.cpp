// The build log's side of the build slots: one diagnostic parser per slot,
// readied for each command, and each output line of a slot read through it
// or, from the compilers proper, as a SARIF log.

#include "project/buildlogmodel.h"

#include "project/buildrefreshhost.h"
#include "project/gcclinediagnosticparser.h"
#include "project/sarifresults.h"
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
    m_commands.insert(builderNumber, QStringList{workingDirectory} + arguments);
    DiagnosticParser *parser = builderParser(builderNumber);
    if (!parser)
        return;
    parser->setDirectory(workingDirectory);
    parser->setToolName(QFileInfo(arguments.value(0)).baseName());
}

void BuildLogModel::addOutput(int builderNumber, BuildLogEntry *stepItem, const QString &line, bool errorOutput,
                              LinePiece piece)
{
    DiagnosticParser *parser = builderParser(builderNumber);
    if (piece == LinePiece::Continued || !parser) {
        addPlainOutput(builderNumber, line, 0, Bookmark());
        return;
    }
    if (parser->ignoreLine(line))
        return;
    const DiagnosticToolKind generator = parser->toolKind();
    if (isCompilerProper(generator) && line.startsWith(QLatin1Char('{'))) {
        if (piece == LinePiece::Whole) {
            addSarifResults(*this, builderNumber, stepItem, line, generator, parser->directory());
        } else {
            logSarifFailure(QStringLiteral("line too long"));
            addPlainOutput(builderNumber, line, 0, Bookmark(), generator);
        }
        return;
    }
    Bookmark location;
    const bool found = parser->parse(stripAnsiEscapes(line), location, errorOutput);
    // A line the parser did not take keeps no half-filled location.
    addPlainOutput(builderNumber, line, 0, found ? location : Bookmark(), generator);
    if (found)
        addProcessedOutput(builderNumber, stepItem, location);
}

void BuildLogModel::elementBuilt(ProjectElement *element, const QString &configuration)
{
    refreshBuiltElement(m_refreshHost, element, configuration);
    Q_EMIT elementOutputsChanged(element, configuration);
}
