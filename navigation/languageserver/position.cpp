#include "navigation/languageserver/position.h"

#include "support/json.h"

namespace LanguageServer {

namespace {

// Numbers beyond int's range are held at its ends.
int truncatedNumber(const JSON::Value &object, const QString &name)
{
    return JSON::truncatedToInt(object.numberAt(name));
}

const JSON::Value &memberOrNull(const JSON::Value &object, const QString &name)
{
    static const JSON::Value null;
    const JSON::Value *member = object.member(name);
    return member ? *member : null;
}

} // namespace

void readPosition(const JSON::Value &object, Position &position)
{
    position.character = truncatedNumber(object, QStringLiteral("character"));
    position.line = truncatedNumber(object, QStringLiteral("line"));
}

void readRange(const JSON::Value &object, Range &range)
{
    readPosition(memberOrNull(object, QStringLiteral("start")), range.start);
    readPosition(memberOrNull(object, QStringLiteral("end")), range.end);
}

} // namespace LanguageServer
