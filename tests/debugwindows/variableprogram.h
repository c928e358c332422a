#pragma once

// The ELF/DWARF test program with the values the variable views are tried
// on besides its own: a character pointer, a list of three nodes and a
// circular list of two.

#include "tests/symbolic/elfdwarfdebuggerfixture.h"

namespace variableviewtest {

inline QByteArray variableProgramExtras()
{
    return "char text[] = \"hi there\";\n"
           "char *msg = text;\n"
           "struct node { int data; struct node *next; };\n"
           "struct node n3 = { 3, 0 };\n"
           "struct node n2 = { 2, &n3 };\n"
           "struct node n1 = { 1, &n2 };\n"
           "struct node *chain = &n1;\n"
           "extern struct node r2;\n"
           "struct node r1 = { 10, &r2 };\n"
           "struct node r2 = { 20, &r1 };\n"
           "struct node *ring = &r1;\n";
}

// Builds the program in `directory`; its path, or empty with `error` set.
inline QString buildVariableProgram(const QString &directory, QString &error)
{
    return debuggerfixture::buildProgram(directory, QStringLiteral("view-dwarf4"), 0x1000, 0x20000000, error, 0,
                                         variableProgramExtras());
}

} // namespace variableviewtest
