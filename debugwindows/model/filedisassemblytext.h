#pragma once

// The text of the views that disassemble a program file on disk: objdump's
// output reformatted (instruction lines start with four blanks and their
// byte field; the margin shows the address from the index), and the
// hexadecimal rows of a data section. Each line with an address gets an
// entry in the view's address index.

#include <QByteArrayView>
#include <QStringList>

#include <cstdint>

class AddressLineIndex;

// One line of objdump's output as the view shows it, with its address
// entry when it is an instruction line.
struct ObjdumpLine
{
    QString text;
    bool hasAddress = false;
    std::uint64_t address = 0;
    std::uint32_t length = 0; // bytes
};

ObjdumpLine rewriteObjdumpLine(const QString &line);

// Appends the rewritten lines to `text` and their entries to `index`
// (lines numbered in the whole text, from 1).
void appendObjdumpLines(const QStringList &output, QStringList &text, AddressLineIndex &index);

// What a view shows when objdump failed (`status`, the answer of
// runProcess, neither 0 nor a cut output): a program that could not be run
// is told from one that ran and refused the file, each followed by the
// error lines it gave.
QStringList objdumpFailureLines(const QString &program, int status, const QStringList &errors);

// Appends the rows of a data section at `address` of `declaredSize`
// bytes, of which `data` holds what the file has: 16 bytes a row as hex
// and characters, each row in the index with byte length 2. A section
// whose data ends before its size shows what exists and the line
// "(section truncated)".
void appendHexRows(std::uint64_t address, std::uint64_t declaredSize, QByteArrayView data, QStringList &text,
                   AddressLineIndex &index);
