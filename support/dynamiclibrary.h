#pragma once

#include <QString>

// Loading plug-in libraries. The current directory is the installation's
// "bin" folder while a library loads, so that a library looking for its
// companions relative to the current directory finds those of the
// installation; this changes the directory of the whole program for that
// moment.

using LibraryHandle = void *;

// Null when loading fails (libraryError tells why). Symbols are bound lazily.
LibraryHandle openLibrary(const QString &path);
// Null when the library has no such symbol.
void *librarySymbol(LibraryHandle library, const char *name);
// The platform's result: 0 on success.
int closeLibrary(LibraryHandle library);
// The last dynamic-library error; empty when there was none.
QString libraryError();
