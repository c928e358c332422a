#pragma once

#include <QString>

class Path;

// A debugger that writes a program into its target itself, for targets that
// offer a download but no memory of their own (the debugger's remote session
// does the writing). The product window asks a debug project's debugger for
// it with dynamic_cast.
class ProgramDownloadInterface
{
public:
    virtual ~ProgramDownloadInterface() = default;
    // Writes the program file into the target; false with `error` set when
    // it could not.
    virtual bool downloadProgram(const Path &file, QString &error) = 0;
};
