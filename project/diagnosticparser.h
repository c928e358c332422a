#pragma once

// Reads the output lines of a build step into the messages of the build log.
// The build log implements it; the build engine only hands it from the
// builder to whoever shows a step's output.
class DiagnosticParser
{
public:
    virtual ~DiagnosticParser() = default;
};
