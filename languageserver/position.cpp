#include "languageserver/position.h"

#include "support/json.h"

namespace LanguageServer {

// A double outside int's range (or NaN) must not reach a plain cast, whose
// result would be undefined: such numbers are held at the nearest limit
// (NaN reads as 0).
int readInteger(const JSON::Value &object, const QString &name)
{
    return JSON::truncatedToInt(object.numberAt(name));
}

bool statesVersion(const JSON::Value &stated, int version)
{
    return stated.isNumber() && JSON::exactInt(stated.toNumber()) == version;
}

namespace {

const JSON::Value &memberOrNull(const JSON::Value &object, const QString &name)
{
    static const JSON::Value null;
    const JSON::Value *member = object.member(name);
    return member ? *member : null;
}

} // namespace

void readPosition(const JSON::Value &object, Position &position)
{
    position.character = readInteger(object, QStringLiteral("character"));
    position.line = readInteger(object, QStringLiteral("line"));
}

void readRange(const JSON::Value &object, Range &range)
{
    readPosition(memberOrNull(object, QStringLiteral("start")), range.start);
    readPosition(memberOrNull(object, QStringLiteral("end")), range.end);
}

} // namespace LanguageServer
