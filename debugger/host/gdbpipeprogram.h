#pragma once

#include <QString>

// Why the program of a pipe target ("| qemu-system-arm -M ...") cannot
// start, in the words of the shell that gdb runs it with: "<name>: command
// not found" for a name no folder of `path` (a PATH value) holds as a
// program, "<path>: No such file or directory" for a path that names no
// file. gdb itself may lose what the shell said: when the shell has ended
// before gdb writes its first packet, gdb reports only a broken pipe.
// Empty when the program is there, or when the command is more than a
// program and its arguments (a variable, an assignment, a builtin, a
// quote, a subshell: the shell decides, and no guess is made).
QString gdbPipeProgramFailure(const QString &pipeCommand, const QString &path);
