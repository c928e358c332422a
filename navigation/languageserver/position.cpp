#include "navigation/languageserver/position.h"

#include "support/json.h"

#include <cmath>
#include <limits>

namespace LanguageServer {

// A double outside int's range (or NaN) must not reach a plain cast, whose
// result would be undefined: such numbers are held at the nearest limit.
int readInteger(const JSON::Value &object, const QString &name)
{
    const double number = object.numberAt(name);
    if (std::isnan(number))
        return 0;
    if (number >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(number);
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
