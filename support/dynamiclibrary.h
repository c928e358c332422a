#pragma once

#include <QString>

// Loading plug-in libraries. A plug-in's companions in the installation's
// "bin" folder are found without changing the current directory (which
// every thread shares): a relative path with a '/' is taken from bin, and
// each library the plug-in needs (its DT_NEEDED names, and theirs) that
// lies in bin is loaded first by its absolute path, so that the dynamic
// linker finds it already loaded under its soname. A dependency named with
// a '/' or without a soname is left to the linker's own search (its run
// path, $ORIGIN, the system's folders).

using LibraryHandle = void *;

// Null when loading fails (libraryError tells why). Symbols are bound lazily.
LibraryHandle openLibrary(const QString &path);
// Null when the library has no such symbol.
void *librarySymbol(LibraryHandle library, const char *name);
// The platform's result: 0 on success.
int closeLibrary(LibraryHandle library);
// The last dynamic-library error; empty when there was none.
QString libraryError();
