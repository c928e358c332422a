#pragma once

#include <QtGlobal>

// The instruction set of compiled scripts. An instruction is one opcode byte
// followed by zero, one or two big-endian 16-bit operands. The stack effects
// are those the code generator relies on; the virtual machine gives them
// their run-time meaning.
enum ESOpcode : quint8 {
    OP_NUM = 0,  // const
    OP_NUM_0 = 1,
    OP_NUM_1 = 2,
    OP_NUM_2 = 3,
    OP_NUM_3 = 4,
    OP_NUM_4 = 5,
    OP_NUM_M1 = 6,
    OP_NULL = 7,
    OP_TRUE = 8,
    OP_FALSE = 9,
    OP_UNDEFINED = 10,
    OP_THIS = 11,
    OP_STR = 12,   // name
    OP_NEW = 13,   // constructor -> object
    OP_NEWA = 14,  // count: arguments..., constructor -> object
    OP_DROP = 15,
    OP_DUP = 16,
    OP_VOID = 17,
    OP_TYPEOF = 18,
    OP_ENUM = 19,
    OP_NEXT = 20,     // target
    OP_CLOSURE = 21,  // code
    OP_MKARRAY = 22,  // count
    OP_NEWOBJ = 23,
    OP_WITH = 24,
    OP_ENDWITH = 25,
    OP_INITF = 26,  // name: object, value -> object
    OP_CALLW = 27,  // name, count
    OP_CALLF = 28,  // name, count: arguments..., object -> result
    OP_CALLG = 29,  // slot, count
    OP_CALLA = 30,  // arg, count
    OP_CALLAM = 31,
    OP_CALLL = 32,  // local, count
    OP_CALLLM = 33,
    OP_CALLX = 34,  // count: arguments..., object, key -> result
    OP_GETW = 35,   // name
    OP_GETF = 36,   // name: object -> value
    OP_GETG = 37,   // slot
    OP_GETA = 38,
    OP_GETL = 39,
    OP_GETAM = 40,
    OP_GETLM = 41,
    OP_GETX = 42,
    OP_PUTW = 43,
    OP_PUTF = 44,  // name: value, object ->
    OP_PUTG = 45,
    OP_PUTA = 46,
    OP_PUTL = 47,
    OP_PUTAM = 48,
    OP_PUTLM = 49,
    OP_PUTX = 50,  // value, object, key ->
    OP_ADD = 51,   // each operator is followed by its X form (value, object, key -> result)
    OP_ADDX = 52,
    OP_SUB = 53,
    OP_SUBX = 54,
    OP_MUL = 55,
    OP_MULX = 56,
    OP_DIV = 57,
    OP_DIVX = 58,
    OP_MOD = 59,
    OP_MODX = 60,
    OP_BITAND = 61,
    OP_BITANDX = 62,
    OP_BITOR = 63,
    OP_BITORX = 64,
    OP_BITXOR = 65,
    OP_BITXORX = 66,
    OP_SHL = 67,
    OP_SHLX = 68,
    OP_SHR = 69,
    OP_SHRX = 70,
    OP_USHR = 71,
    OP_USHRX = 72,
    OP_INC = 73,  // never emitted
    OP_INCG = 74,
    OP_INCA = 75,
    OP_INCL = 76,
    OP_INCAM = 77,
    OP_INCLM = 78,
    OP_DEC = 79,  // never emitted
    OP_DECG = 80,
    OP_DECA = 81,
    OP_DECL = 82,
    OP_DECAM = 83,
    OP_DECLM = 84,
    // name -> value: a variable found by name along the scope chain.
    OP_PREINCX = 85,
    OP_POSTINCX = 86,
    OP_PREDECX = 87,
    OP_POSTDECX = 88,
    OP_DELETEW = 89,  // name
    OP_DELETEX = 90,
    OP_LT = 91,
    OP_LE = 92,
    OP_EQ = 93,
    OP_NE = 94,
    OP_IDENTITY = 95,
    OP_NONIDENTITY = 96,  // never emitted, no mnemonic
    OP_LOGNOT = 97,
    OP_BITNOT = 98,
    OP_POS = 99,
    OP_NEG = 100,
    OP_LOGAND = 101,  // target
    OP_LOGOR = 102,   // target
    OP_J = 103,
    OP_JT = 104,
    OP_JF = 105,
    OP_JT_DROP = 106,
    OP_JLT = 107,
    OP_RET = 108,
    OP_RETU = 109,
    // count: arguments..., callee -> result; this is the global object. Calls
    // a computed value: (function () {...})(), f()().
    OP_CALLV = 110,
    // object, key -> value: increment or decrement of a property; PRE forms
    // yield the new value, POST forms the old number.
    OP_PREINCP = 111,
    OP_POSTINCP = 112,
    OP_PREDECP = 113,
    OP_POSTDECP = 114,
    // -> an Array of the arguments the running function was actually given.
    OP_ARGUMENTS = 115,
};

// Opcodes below this have a meaning (or are reserved, as 96).
constexpr int ESOpcodeCount = 116;
