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

} // namespace SARIF
