#pragma once

// Reading a script file and the road of one script run: parse, check, run,
// each stage reported in a group of the parser's log.

#include <QByteArray>
#include <QString>

class STAPLParser;

// The script text of a file's bytes: those before the first zero byte, as Latin-1.
QString staplScriptText(QByteArray bytes);

// The script text of a file; false when the file cannot be read, with the
// reason: the system's, "not a regular file" (a pipe, a device, a folder)
// or "file too large" (support/inputfile.h).
bool readSTAPLScriptFile(const QString &path, QString *text, QString *reason = nullptr);

// Compiles, checks and (when no error was reported) runs a script with a
// newly set-up parser. The log is cleared first; every node of the run is
// released at the end, also when the run ends with an error.
void runSTAPLScript(STAPLParser &parser, const QString &path, const QString &text);
