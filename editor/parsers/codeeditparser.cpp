#include "editor/parsers/codeeditparser.h"

#include "editor/parsers/codeeditstyledtext.h"

CodeEditParser::~CodeEditParser() = default;

QString CodeEditParser::delimiters() const
{
    return QStringLiteral("\\{\\}\\[\\]\\(\\)");
}

bool CodeEditParser::isCode(const CodeEditLine *, int)
{
    // A language without its own answer matches no delimiter.
    return false;
}

void CodeEditParser::switchStyle(CodeEditStyledText &out, int style)
{
    if (style == currentStyle)
        return;
    currentStyle = style;
    out.appendMarker(ushort(style));
}
