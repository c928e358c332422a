#pragma once

#include "support/json.h"

// A SARIF log (the JSON diagnostics format some compilers write on one output
// line). Only the first run's results are read; each result is a member map
// read with the JSON::Value accessors:
//   "level", "message.text", "ruleId"          on the result
//   "locations[0]physicalLocation"             on the result (isMissing: no position)
//   "artifactLocation.uri", "region"           on the physical location
//   "startLine", "startColumn", "endColumn"    on the region (missing: 0)
namespace SARIF {

class Log : public JSON::Value
{
public:
    // Throws HException with the reader's message when the text is not JSON.
    explicit Log(const QString &text);

    // The first run's results, or the shared empty vector.
    const JSON::Array &results() const;
};

// Receives the results of a log read one at a time (readResults).
class ResultSink
{
public:
    virtual ~ResultSink() = default;
    // One result's member map, alive only during the call.
    virtual void take(const JSON::Object &result) = 0;
    // The results taken so far are replaced by a later member of the same
    // name (the last of a repeated name counts, as in a read Log).
    virtual void dropTaken() = 0;
};

// The results Log::results() finds in the text, read one at a time: each is
// read as a value of its own, handed to the sink and dropped before the
// next is read, so that a log of many thousands of results never stands as
// one tree. The rest of the log is read and dropped. Throws HException as
// Log::Log does, the sink having taken the results read before the fault.
void readResults(const QString &text, ResultSink &sink);

// The numbers of a result's region, each 0 when absent.
struct Region
{
    int startColumn = 0;
    int endColumn = 0;
    int startLine = 0;
};

// A region's numbers, read as doubles and truncated toward zero; values
// beyond the range of int (and NaN, read as 0) are held at its ends.
Region readSarifRegion(const JSON::Object &region);

} // namespace SARIF
