#include "editor/parsers/codeeditdocumentparser.h"

#include "editor/parsers/codeblockparserfactory.h"

CodeEditDocumentParser::~CodeEditDocumentParser() = default;

void CodeEditDocumentParser::beginCodeBlock(const QString &language)
{
    codeBlockParser.reset();
    codeBlockParser = createCodeBlockParser(language);
    m_codeBlockLanguage = language;
    carriedText = encodeBlock(language, 0, QString());
}

void CodeEditDocumentParser::endCodeBlock()
{
    carriedText.clear();
}

bool CodeEditDocumentParser::loadCodeBlockParser()
{
    QString language;
    int innerState = 0;
    QString innerCarried;
    if (!decodeBlock(carriedText, language, innerState, innerCarried) || language.isEmpty())
        return false;
    if (!codeBlockParser || language != m_codeBlockLanguage) {
        codeBlockParser = createCodeBlockParser(language);
        m_codeBlockLanguage = language;
    }
    if (!codeBlockParser)
        return false;
    codeBlockParser->state = innerState;
    codeBlockParser->carriedText = innerCarried;
    return true;
}

void CodeEditDocumentParser::colourCodeBlockLine(const ushort *text, CodeEditStyledText &out)
{
    CodeEditFoldCounts counts;
    codeBlockParser->parseLine(text, out, counts);
    carriedText = encodeBlock(m_codeBlockLanguage, codeBlockParser->state, codeBlockParser->carriedText);
}

void CodeEditDocumentParser::settleCarriedText()
{
    if (state != CodeBlockState)
        carriedText.clear();
}

QString CodeEditDocumentParser::encodeBlock(const QString &language, int innerState, const QString &innerCarried)
{
    return QString::number(language.size()) + QLatin1Char(':') + language + QString::number(innerState)
           + QLatin1Char(':') + innerCarried;
}

bool CodeEditDocumentParser::decodeBlock(const QString &carried, QString &language, int &innerState,
                                         QString &innerCarried)
{
    const qsizetype colon = carried.indexOf(QLatin1Char(':'));
    bool ok = false;
    const qsizetype length = colon > 0 ? carried.left(colon).toLongLong(&ok) : -1;
    if (!ok || length < 0 || length > carried.size() - colon - 1)
        return false;
    language = carried.mid(colon + 1, length);
    const qsizetype stateStart = colon + 1 + length;
    const qsizetype stateEnd = carried.indexOf(QLatin1Char(':'), stateStart);
    if (stateEnd < 0)
        return false;
    innerState = carried.mid(stateStart, stateEnd - stateStart).toInt(&ok);
    if (!ok)
        return false;
    innerCarried = carried.mid(stateEnd + 1);
    return true;
}
