#include "support/sarif.h"

#include <cmath>
#include <limits>

namespace SARIF {

Log::Log(const QString &text)
    : JSON::Value(text)
{
}

const JSON::Array &Log::results() const
{
    return arrayAt(QStringLiteral("runs[0]results"));
}

Region readSarifRegion(const JSON::Object &region)
{
    Region numbers;
    numbers.startColumn = toInteger(JSON::Value::numberAt(region, QStringLiteral("startColumn")));
    numbers.endColumn = toInteger(JSON::Value::numberAt(region, QStringLiteral("endColumn")));
    numbers.startLine = toInteger(JSON::Value::numberAt(region, QStringLiteral("startLine")));
    return numbers;
}

int toInteger(double number)
{
    // A cast of a double outside int's range is undefined, and a log may
    // hold any number.
    if (std::isnan(number))
        return 0;
    if (number >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(std::trunc(number));
}

} // namespace SARIF
