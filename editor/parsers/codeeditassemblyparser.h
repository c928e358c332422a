#pragma once

// Assembly-language sources: preprocessor lines, block and line comments
// ('//', ';', '@') with task tags and links, strings continued by a final
// backslash, numbers ('$' hexadecimal too), operators, register names, and
// as a keyword the word after the first run of blanks (the mnemonic after a
// label or indentation).
//
// States carried between lines: 0 code, 1 block comment, 34 and 39 a double-
// or single-quoted string continued by a final backslash.

#include "editor/parsers/codeeditparser.h"

class CodeEditAssemblyParser : public CodeEditParser
{
public:
    // The default register names (r0 to r15, sr, pc, sp in both cases).
    CodeEditAssemblyParser();
    // Register names the caller keeps alive (not copied, not owned); null
    // makes no word a register.
    explicit CodeEditAssemblyParser(const QStringList *registerNames);

    void setRegisterNames(const QStringList *registerNames) { m_registerNames = registerNames; }
    const QStringList *registerNames() const { return m_registerNames; }

    void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) override;
    bool isCode(const CodeEditLine *line, int column) override;
    bool supportsFolding() const override { return true; }

    // The default names: one list for the whole program, made on first use.
    static const QStringList &defaultRegisterNames();
    // How many default lists were ever made (one at most; for tests).
    static int defaultRegisterListsMade();

private:
    class LineScan;

    const QStringList *m_registerNames;
};
