#pragma once

#include <QString>

class ESCode;
class ESObject;

// The text of the instruction at `position` of `code`: the position as
// "%04x:  ", the mnemonic and its operands (global slots named from the
// global object's property array). *next receives the position of the
// following instruction. Operands past the end of the code read as 0.
QString esDisassembleInstruction(const ESObject *globalObject, const ESCode &code, int position, int *next);
// The length in bytes of the instruction the opcode begins: 1, 3 with one
// operand, 5 with two; 1 for an opcode without a meaning.
int esInstructionLength(int opcode);
// Prints that text on standard output (without a line feed) and answers the
// position of the next instruction.
int esDisassemble(const ESObject *globalObject, const ESCode &code, int position);
// The whole code, one instruction per line, each ended by a line feed.
QString esListing(const ESObject *globalObject, const ESCode &code);
