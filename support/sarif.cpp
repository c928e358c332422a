#include "support/sarif.h"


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
    numbers.startColumn = JSON::truncatedToInt(JSON::Value::numberAt(region, QStringLiteral("startColumn")));
    numbers.endColumn = JSON::truncatedToInt(JSON::Value::numberAt(region, QStringLiteral("endColumn")));
    numbers.startLine = JSON::truncatedToInt(JSON::Value::numberAt(region, QStringLiteral("startLine")));
    return numbers;
}

} // namespace SARIF
