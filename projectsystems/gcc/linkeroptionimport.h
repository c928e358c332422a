#pragma once

#include <QString>
#include <QStringList>

// Where the linker options taken from an imported command line go.
class LinkerOptionReceiver
{
public:
    virtual ~LinkerOptionReceiver() = default;
    // Script, map file and search directory come as written (the receiver
    // unquotes them); multi-lib and tool-chain paths come unquoted; the
    // target comes as written.
    virtual void setLinkerScript(const QString &path) = 0;
    virtual void setMapFile(const QString &path) = 0;
    virtual void addSearchDirectory(const QString &directory) = 0;
    virtual void setTarget(const QString &target) = 0;
    virtual void setMultiLibConfig(const QString &path) = 0;
    virtual void setGccToolchain(const QString &path) = 0;
};

// The text between a leading and a trailing double quote; any other text
// (one that only begins with a quote too) unchanged.
QString unquotedOption(const QString &text);

// Takes the linker script, map file, search path, Clang target, multi-lib and
// GCC tool-chain options out of an imported option list: each option taken is
// passed on and replaced by an empty text, so the list keeps its length and
// order. True when a linker script, map file or search path was taken.
// A linker script, map file or search directory that is empty once unquoted
// is blanked but passed nowhere, so that it cannot switch on a nameless
// linker script or map file.
bool importLinkerOptions(QStringList &options, LinkerOptionReceiver &receiver);
