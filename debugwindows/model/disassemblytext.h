#pragma once

#include <QList>
#include <QString>

// The lines of a live or file disassembly: an instruction line begins with
// four blanks; every other line (a source header, a source line, a label,
// an empty line) is a heading. A blank is a white-space character up to
// U+00FE, or U+00BB or U+00B7 (the editor's visible tab and space marks).
bool isDisassemblyBlank(QChar character);
bool isInstructionLine(const QString &text);

// The fold marks of one line as the code editor keeps them: the flag word
// (0x400 starts a fold, 0x800 ends one, both: inside one) and the depth.
struct DisassemblyFoldLine
{
    static constexpr quint32 foldStart = 0x400;
    static constexpr quint32 foldEnd = 0x800;
    static constexpr quint32 foldMask = 0xC00;

    bool instruction = false;
    quint32 flags = 0;
    int foldDepth = 0;
};

// Each heading immediately followed by instructions starts a fold over them:
// of consecutive headings only the last starts it, instructions before the
// first heading are not folded, and the last run of the text keeps its body
// marks without a fold end.
void markDisassemblyFolds(QList<DisassemblyFoldLine> &lines);
// The lines classified by isInstructionLine, all flags clear.
QList<DisassemblyFoldLine> foldLinesOf(const QList<QString> &texts);

// The Disassembly window's hint for an address: the function's name at its
// start, "name + 0x1c" further in (the offset taken as a 32-bit number), or
// "0x" and the address in lower case without a function.
QString disassemblyLocationHint(const QString &functionName, quint64 functionStart, quint64 address);

// A register value typed into the Debug Locate dialog, with C prefixes:
// "0x" hexadecimal, a leading "0" octal, else decimal (surrounding blanks
// ignored). False for anything else, an empty text or a value past 64 bits.
bool parseLocateValue(const QString &text, quint64 &value);
