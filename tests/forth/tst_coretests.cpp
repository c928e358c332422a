// The classic core-word tests, as gforth's Debian package installs them,
// run case by case here and in gforth. The file is read where the package
// put it, never copied into the tree.
//
// The file is cut into cases ("{ input -> expected }") and the text between
// them (definitions, constants). Everything runs in file order on both
// sides, one system each; a case's input starts on an empty data stack, and
// the stack it leaves is its result. The results must agree cell by cell:
// - integers agree when equal, or as flags: gforth's true flag -1 against 1
//   here (most comparisons here push 1 for true), zero against zero;
// - a cell here that is no integer (a data address, an execution token)
//   agrees when it equals the cell the case's expected part gives here, and
//   gforth's cell likewise equals its own expected cell: both systems gave
//   what the case asks for.
//
// gforth reads the file's text as it stands (the file switches to HEX);
// here, with no BASE, the runner turns the file's hexadecimal literals into
// decimal ones and drops HEX and DECIMAL. The TESTING lines only name the
// section. Cases that depend on what this interpreter does differently on
// purpose are listed below by their text, each with the error it ends with
// here and the rule that makes it differ; a listed case that agrees after
// all, or that ends otherwise than its row says, fails, so that the list
// stays honest.

#include "forthtestutil.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace forthtest;

namespace {

// Why a case cannot agree: each reason is a rule of this interpreter's word
// set that gforth does not share, in one line.
const char doubleCells[] = "no double-cell numbers: S>D, M*, UM*, UM/MOD, FM/MOD and SM/REM are not installed";
// With 64-bit cells, MAX-INT times 2 wraps to -2, and -2 divided by MAX-INT truncates to 0, while
// the double-cell product gives 2. In the MIN-INT rows the product wraps to 0, so the quotient is
// 0 here as well.
const char wrappingProduct[] = "*/ and */MOD divide x1*x2 wrapped to 64 bits, gforth a double-cell product";
// For -7 and 3 truncation gives remainder -1 and quotient -2, flooring gives 2 and -3. The two
// agree when the signs are equal or the division is exact, so only cases with mixed signs and a
// remainder are listed under this reason.
const char symmetricDivision[] = "division truncates toward zero (symmetric), gforth's floors";
const char unsignedLess[] = "U< throws -267 (unimplemented word) and leaves the stack as it was";
const char cellWords[] = "one address unit is one cell: CELL+ and CELLS are not installed";
// The rows with this reason have an empty error: the text runs to its end and only the cells
// differ. The reader leaves 1STC alone too, because S and T are no hexadecimal digits.
const char undefinedAsNumber[] = "C, is not installed, so 1STC is no word and converts as 1: digits end at a letter";
const char characterFetch[] = "C@ and C! are not installed (a character is a whole cell), so the words using them "
                              "are not made";
const char alignment[] = "ALIGN and ALIGNED are not installed (every address is a cell), so A-ADDR is not made";
const char noBlank[] = "BL is not installed";
// The rows with this reason end without an error. The cell left here is a string, while the
// expected part, 58 in HEX, gives the integer 88, so the kinds already differ.
const char charString[] = "CHAR pushes a one-character string cell, gforth the character's code";
// With one cell on the stack where GC4 should leave two, SWAP finds too few. That is why these
// rows end in a stack underflow and not in an undefined word.
const char stringCell[] = "S\" pushes one string cell, gforth an address and a length";
const char countedString[] = "C, is not installed and FIND takes a string cell, so GT1STRING is not made";
const char stateValue[] = "STATE pushes its value, not an address, so STATE @ throws -9 (not a data address)";
// For "1 4 GD2" the file wants 4 3 2 1. Here the loop ends as soon as the index reaches the limit
// 1, so that last value is missing and the rows carry no error.
const char plusLoopLimit[] = "+LOOP with a negative step ends when the new index is not above the limit: the limit "
                             "is never an index";
// Because J compiles, GD3 and GD4 do get defined, and the error appears only when a case runs
// them. The rows therefore name J and not the word that was called.
const char loopIndexJ[] = "J compiles inside two loops, but its run-time element throws -267 (unimplemented word)";
// One reason can stand beside two errors. The case defining GD6 stops at UNLOOP, so GD6 is not
// made, and the three cases calling it then end with GD6 as the undefined word. The rows for
// EVALUATE and STATE follow on from each other in the same way.
const char noUnloop[] = "UNLOOP is not installed (EXIT leaves its loop's frame on the loop stack)";
const char doesAppends[] = "DOES> appends a call of its part to the word, so a second DOES> runs after the first "
                           "instead of replacing it";
const char noEvaluate[] = "EVALUATE is not installed: only console lines and included files are interpreted";
const char noToIn[] = ">IN is not installed: the parse position has no data address";
const char noSource[] = "SOURCE is not installed: the input line is no address and length";
const char picturedOutput[] = "pictured numeric output (<# HOLD SIGN # #S #>) is not installed";
const char noBase[] = "there is no BASE: numbers are read and shown in decimal";
const char numberString[] = "C, and C@ are not installed and >NUMBER takes one string cell, so GN' is not made";
const char noFill[] = "FILL is not installed";
const char moveUnimplemented[] = "MOVE throws -267 (unimplemented word) and leaves the stack as it was";
const char bufferComma[] = "C, is not installed (a character is a whole cell), so SBUF is not made";
const char outputTest[] = "BL and TYPE are not installed and CR pushes a string, so OUTPUT-TEST is not made";

struct SkippedCase
{
    // Compared as a whole, case included, with Piece::name. It is thus the text as gforth gets it,
    // with hexadecimal literals unconverted ("BL -> 20"), comments inside the case kept, and
    // nothing after "->" when no cells are expected.
    const char *text;
    // Matched exactly with what runLines returned for the input part. Errors of the expected part
    // are not looked at for this.
    const char *error; // the error that ends the case here; empty when only the cells differ
    const char *reason;
};

// Cases by their text (blanks squeezed), in file order, with the error
// they end with here and the rule that makes them differ. The file has no
// case of ROLL and none that stores a flag.
const SkippedCase skippedCases[] = {
    {"0 1 U< -> <TRUE>", "unimplemented word: U<", unsignedLess},
    {"1 2 U< -> <TRUE>", "unimplemented word: U<", unsignedLess},
    {"0 MID-UINT U< -> <TRUE>", "unimplemented word: U<", unsignedLess},
    {"0 MAX-UINT U< -> <TRUE>", "unimplemented word: U<", unsignedLess},
    {"MID-UINT MAX-UINT U< -> <TRUE>", "unimplemented word: U<", unsignedLess},
    {"0 0 U< -> <FALSE>", "unimplemented word: U<", unsignedLess},
    {"1 1 U< -> <FALSE>", "unimplemented word: U<", unsignedLess},
    {"1 0 U< -> <FALSE>", "unimplemented word: U<", unsignedLess},
    {"2 1 U< -> <FALSE>", "unimplemented word: U<", unsignedLess},
    {"MID-UINT 0 U< -> <FALSE>", "unimplemented word: U<", unsignedLess},
    {"MAX-UINT 0 U< -> <FALSE>", "unimplemented word: U<", unsignedLess},
    {"MAX-UINT MID-UINT U< -> <FALSE>", "unimplemented word: U<", unsignedLess},
    {"0 S>D -> 0 0", "undefined word: S>D", doubleCells},
    {"1 S>D -> 1 0", "undefined word: S>D", doubleCells},
    {"2 S>D -> 2 0", "undefined word: S>D", doubleCells},
    {"-1 S>D -> -1 -1", "undefined word: S>D", doubleCells},
    {"-2 S>D -> -2 -1", "undefined word: S>D", doubleCells},
    {"MIN-INT S>D -> MIN-INT -1", "undefined word: S>D", doubleCells},
    {"MAX-INT S>D -> MAX-INT 0", "undefined word: S>D", doubleCells},
    {"0 0 M* -> 0 S>D", "undefined word: M*", doubleCells},
    {"0 1 M* -> 0 S>D", "undefined word: M*", doubleCells},
    {"1 0 M* -> 0 S>D", "undefined word: M*", doubleCells},
    {"1 2 M* -> 2 S>D", "undefined word: M*", doubleCells},
    {"2 1 M* -> 2 S>D", "undefined word: M*", doubleCells},
    {"3 3 M* -> 9 S>D", "undefined word: M*", doubleCells},
    {"-3 3 M* -> -9 S>D", "undefined word: M*", doubleCells},
    {"3 -3 M* -> -9 S>D", "undefined word: M*", doubleCells},
    {"-3 -3 M* -> 9 S>D", "undefined word: M*", doubleCells},
    {"0 MIN-INT M* -> 0 S>D", "undefined word: M*", doubleCells},
    {"1 MIN-INT M* -> MIN-INT S>D", "undefined word: M*", doubleCells},
    {"2 MIN-INT M* -> 0 1S", "undefined word: M*", doubleCells},
    {"0 MAX-INT M* -> 0 S>D", "undefined word: M*", doubleCells},
    {"1 MAX-INT M* -> MAX-INT S>D", "undefined word: M*", doubleCells},
    {"2 MAX-INT M* -> MAX-INT 1 LSHIFT 0", "undefined word: M*", doubleCells},
    {"MIN-INT MIN-INT M* -> 0 MSB 1 RSHIFT", "undefined word: M*", doubleCells},
    {"MAX-INT MIN-INT M* -> MSB MSB 2/", "undefined word: M*", doubleCells},
    {"MAX-INT MAX-INT M* -> 1 MSB 2/ INVERT", "undefined word: M*", doubleCells},
    {"0 0 UM* -> 0 0", "undefined word: UM*", doubleCells},
    {"0 1 UM* -> 0 0", "undefined word: UM*", doubleCells},
    {"1 0 UM* -> 0 0", "undefined word: UM*", doubleCells},
    {"1 2 UM* -> 2 0", "undefined word: UM*", doubleCells},
    {"2 1 UM* -> 2 0", "undefined word: UM*", doubleCells},
    {"3 3 UM* -> 9 0", "undefined word: UM*", doubleCells},
    {"MID-UINT+1 1 RSHIFT 2 UM* -> MID-UINT+1 0", "undefined word: UM*", doubleCells},
    {"MID-UINT+1 2 UM* -> 0 1", "undefined word: UM*", doubleCells},
    {"MID-UINT+1 4 UM* -> 0 2", "undefined word: UM*", doubleCells},
    {"1S 2 UM* -> 1S 1 LSHIFT 1", "undefined word: UM*", doubleCells},
    {"MAX-UINT MAX-UINT UM* -> 1 1 INVERT", "undefined word: UM*", doubleCells},
    {"0 S>D 1 FM/MOD -> 0 0", "undefined word: S>D", doubleCells},
    {"1 S>D 1 FM/MOD -> 0 1", "undefined word: S>D", doubleCells},
    {"2 S>D 1 FM/MOD -> 0 2", "undefined word: S>D", doubleCells},
    {"-1 S>D 1 FM/MOD -> 0 -1", "undefined word: S>D", doubleCells},
    {"-2 S>D 1 FM/MOD -> 0 -2", "undefined word: S>D", doubleCells},
    {"0 S>D -1 FM/MOD -> 0 0", "undefined word: S>D", doubleCells},
    {"1 S>D -1 FM/MOD -> 0 -1", "undefined word: S>D", doubleCells},
    {"2 S>D -1 FM/MOD -> 0 -2", "undefined word: S>D", doubleCells},
    {"-1 S>D -1 FM/MOD -> 0 1", "undefined word: S>D", doubleCells},
    {"-2 S>D -1 FM/MOD -> 0 2", "undefined word: S>D", doubleCells},
    {"2 S>D 2 FM/MOD -> 0 1", "undefined word: S>D", doubleCells},
    {"-1 S>D -1 FM/MOD -> 0 1", "undefined word: S>D", doubleCells},
    {"-2 S>D -2 FM/MOD -> 0 1", "undefined word: S>D", doubleCells},
    {"7 S>D 3 FM/MOD -> 1 2", "undefined word: S>D", doubleCells},
    {"7 S>D -3 FM/MOD -> -2 -3", "undefined word: S>D", doubleCells},
    {"-7 S>D 3 FM/MOD -> 2 -3", "undefined word: S>D", doubleCells},
    {"-7 S>D -3 FM/MOD -> -1 2", "undefined word: S>D", doubleCells},
    {"MAX-INT S>D 1 FM/MOD -> 0 MAX-INT", "undefined word: S>D", doubleCells},
    {"MIN-INT S>D 1 FM/MOD -> 0 MIN-INT", "undefined word: S>D", doubleCells},
    {"MAX-INT S>D MAX-INT FM/MOD -> 0 1", "undefined word: S>D", doubleCells},
    {"MIN-INT S>D MIN-INT FM/MOD -> 0 1", "undefined word: S>D", doubleCells},
    {"1S 1 4 FM/MOD -> 3 MAX-INT", "undefined word: FM/MOD", doubleCells},
    {"1 MIN-INT M* 1 FM/MOD -> 0 MIN-INT", "undefined word: M*", doubleCells},
    {"1 MIN-INT M* MIN-INT FM/MOD -> 0 1", "undefined word: M*", doubleCells},
    {"2 MIN-INT M* 2 FM/MOD -> 0 MIN-INT", "undefined word: M*", doubleCells},
    {"2 MIN-INT M* MIN-INT FM/MOD -> 0 2", "undefined word: M*", doubleCells},
    {"1 MAX-INT M* 1 FM/MOD -> 0 MAX-INT", "undefined word: M*", doubleCells},
    {"1 MAX-INT M* MAX-INT FM/MOD -> 0 1", "undefined word: M*", doubleCells},
    {"2 MAX-INT M* 2 FM/MOD -> 0 MAX-INT", "undefined word: M*", doubleCells},
    {"2 MAX-INT M* MAX-INT FM/MOD -> 0 2", "undefined word: M*", doubleCells},
    {"MIN-INT MIN-INT M* MIN-INT FM/MOD -> 0 MIN-INT", "undefined word: M*", doubleCells},
    {"MIN-INT MAX-INT M* MIN-INT FM/MOD -> 0 MAX-INT", "undefined word: M*", doubleCells},
    {"MIN-INT MAX-INT M* MAX-INT FM/MOD -> 0 MIN-INT", "undefined word: M*", doubleCells},
    {"MAX-INT MAX-INT M* MAX-INT FM/MOD -> 0 MAX-INT", "undefined word: M*", doubleCells},
    {"0 S>D 1 SM/REM -> 0 0", "undefined word: S>D", doubleCells},
    {"1 S>D 1 SM/REM -> 0 1", "undefined word: S>D", doubleCells},
    {"2 S>D 1 SM/REM -> 0 2", "undefined word: S>D", doubleCells},
    {"-1 S>D 1 SM/REM -> 0 -1", "undefined word: S>D", doubleCells},
    {"-2 S>D 1 SM/REM -> 0 -2", "undefined word: S>D", doubleCells},
    {"0 S>D -1 SM/REM -> 0 0", "undefined word: S>D", doubleCells},
    {"1 S>D -1 SM/REM -> 0 -1", "undefined word: S>D", doubleCells},
    {"2 S>D -1 SM/REM -> 0 -2", "undefined word: S>D", doubleCells},
    {"-1 S>D -1 SM/REM -> 0 1", "undefined word: S>D", doubleCells},
    {"-2 S>D -1 SM/REM -> 0 2", "undefined word: S>D", doubleCells},
    {"2 S>D 2 SM/REM -> 0 1", "undefined word: S>D", doubleCells},
    {"-1 S>D -1 SM/REM -> 0 1", "undefined word: S>D", doubleCells},
    {"-2 S>D -2 SM/REM -> 0 1", "undefined word: S>D", doubleCells},
    {"7 S>D 3 SM/REM -> 1 2", "undefined word: S>D", doubleCells},
    {"7 S>D -3 SM/REM -> 1 -2", "undefined word: S>D", doubleCells},
    {"-7 S>D 3 SM/REM -> -1 -2", "undefined word: S>D", doubleCells},
    {"-7 S>D -3 SM/REM -> -1 2", "undefined word: S>D", doubleCells},
    {"MAX-INT S>D 1 SM/REM -> 0 MAX-INT", "undefined word: S>D", doubleCells},
    {"MIN-INT S>D 1 SM/REM -> 0 MIN-INT", "undefined word: S>D", doubleCells},
    {"MAX-INT S>D MAX-INT SM/REM -> 0 1", "undefined word: S>D", doubleCells},
    {"MIN-INT S>D MIN-INT SM/REM -> 0 1", "undefined word: S>D", doubleCells},
    {"1S 1 4 SM/REM -> 3 MAX-INT", "undefined word: SM/REM", doubleCells},
    {"2 MIN-INT M* 2 SM/REM -> 0 MIN-INT", "undefined word: M*", doubleCells},
    {"2 MIN-INT M* MIN-INT SM/REM -> 0 2", "undefined word: M*", doubleCells},
    {"2 MAX-INT M* 2 SM/REM -> 0 MAX-INT", "undefined word: M*", doubleCells},
    {"2 MAX-INT M* MAX-INT SM/REM -> 0 2", "undefined word: M*", doubleCells},
    {"MIN-INT MIN-INT M* MIN-INT SM/REM -> 0 MIN-INT", "undefined word: M*", doubleCells},
    {"MIN-INT MAX-INT M* MIN-INT SM/REM -> 0 MAX-INT", "undefined word: M*", doubleCells},
    {"MIN-INT MAX-INT M* MAX-INT SM/REM -> 0 MIN-INT", "undefined word: M*", doubleCells},
    {"MAX-INT MAX-INT M* MAX-INT SM/REM -> 0 MAX-INT", "undefined word: M*", doubleCells},
    {"0 0 1 UM/MOD -> 0 0", "undefined word: UM/MOD", doubleCells},
    {"1 0 1 UM/MOD -> 0 1", "undefined word: UM/MOD", doubleCells},
    {"1 0 2 UM/MOD -> 1 0", "undefined word: UM/MOD", doubleCells},
    {"3 0 2 UM/MOD -> 1 1", "undefined word: UM/MOD", doubleCells},
    {"MAX-UINT 2 UM* 2 UM/MOD -> 0 MAX-UINT", "undefined word: UM*", doubleCells},
    {"MAX-UINT 2 UM* MAX-UINT UM/MOD -> 0 2", "undefined word: UM*", doubleCells},
    {"MAX-UINT MAX-UINT UM* MAX-UINT UM/MOD -> 0 MAX-UINT", "undefined word: UM*", doubleCells},
    {"7 -3 /MOD -> 7 -3 T/MOD", "", symmetricDivision},
    {"-7 3 /MOD -> -7 3 T/MOD", "", symmetricDivision},
    {"7 -3 / -> 7 -3 T/", "", symmetricDivision},
    {"-7 3 / -> -7 3 T/", "", symmetricDivision},
    {"7 -3 MOD -> 7 -3 TMOD", "", symmetricDivision},
    {"-7 3 MOD -> -7 3 TMOD", "", symmetricDivision},
    {"7 2 -3 */ -> 7 2 -3 T*/", "", symmetricDivision},
    {"-7 2 3 */ -> -7 2 3 T*/", "", symmetricDivision},
    {"MAX-INT 2 MAX-INT */ -> MAX-INT 2 MAX-INT T*/", "", wrappingProduct},
    {"MIN-INT 2 MIN-INT */ -> MIN-INT 2 MIN-INT T*/", "", wrappingProduct},
    {"7 2 -3 */MOD -> 7 2 -3 T*/MOD", "", symmetricDivision},
    {"-7 2 3 */MOD -> -7 2 3 T*/MOD", "", symmetricDivision},
    {"MAX-INT 2 MAX-INT */MOD -> MAX-INT 2 MAX-INT T*/MOD", "", wrappingProduct},
    {"MIN-INT 2 MIN-INT */MOD -> MIN-INT 2 MIN-INT T*/MOD", "", wrappingProduct},
    {"1STA 2NDA U< -> <TRUE>", "unimplemented word: U<", unsignedLess},
    {"1ST 2ND U< -> <TRUE>", "unimplemented word: U<", unsignedLess},
    {"1ST CELL+ -> 2ND", "undefined word: CELL+", cellWords},
    {"1ST 1 CELLS + -> 2ND", "undefined word: CELLS", cellWords},
    {"1STC 2NDC U< -> <TRUE>", "unimplemented word: U<", unsignedLess},
    {"1STC CHAR+ -> 2NDC", "", undefinedAsNumber},
    {"1STC 1 CHARS + -> 2NDC", "", undefinedAsNumber},
    {"1STC C@ 2NDC C@ -> 1 2", "undefined word: C@", characterFetch},
    {"3 1STC C! ->", "undefined word: C!", characterFetch},
    {"1STC C@ 2NDC C@ -> 3 2", "undefined word: C@", characterFetch},
    {"4 2NDC C! ->", "undefined word: C!", characterFetch},
    {"1STC C@ 2NDC C@ -> 3 4", "undefined word: C@", characterFetch},
    {"UA-ADDR ALIGNED -> A-ADDR", "undefined word: UA-ADDR", alignment},
    {"1 A-ADDR C! A-ADDR C@ -> 1", "undefined word: A-ADDR", alignment},
    {"1234 A-ADDR ! A-ADDR @ -> 1234", "undefined word: A-ADDR", alignment},
    {"123 456 A-ADDR 2! A-ADDR 2@ -> 123 456", "undefined word: A-ADDR", alignment},
    {"2 A-ADDR CHAR+ C! A-ADDR CHAR+ C@ -> 2", "undefined word: A-ADDR", alignment},
    {"3 A-ADDR CELL+ C! A-ADDR CELL+ C@ -> 3", "undefined word: A-ADDR", alignment},
    {"1234 A-ADDR CELL+ ! A-ADDR CELL+ @ -> 1234", "undefined word: A-ADDR", alignment},
    {"123 456 A-ADDR CELL+ 2! A-ADDR CELL+ 2@ -> 123 456", "undefined word: A-ADDR", alignment},
    {"1 CHARS 1 CELLS > -> <FALSE>", "undefined word: CELLS", cellWords},
    {"1 CELLS 1 < -> <FALSE>", "undefined word: CELLS", cellWords},
    {"1 CELLS 1 CHARS MOD -> 0", "undefined word: CELLS", cellWords},
    {"BL -> 20", "undefined word: BL", noBlank},
    {"CHAR X -> 58", "", charString},
    {"CHAR HELLO -> 48", "", charString},
    {"GC4 SWAP DROP -> 2", "stack underflow", stringCell},
    {"GC4 DROP DUP C@ SWAP CHAR+ C@ -> 58 59", "stack underflow", stringCell},
    {"GT1STRING FIND -> ' GT1 -1", "undefined word: GT1STRING", countedString},
    {"GT2STRING FIND -> ' GT2 1", "undefined word: GT2STRING", countedString},
    {"GT1STRING COUNT -> GT1STRING CHAR+ 3", "undefined word: GT1STRING", countedString},
    {"GT8 -> 0", "invalid address: not a data address", stateValue},
    {": GT9 GT8 LITERAL ; ->", "invalid address: not a data address", stateValue},
    {"GT9 0= -> <FALSE>", "undefined word: GT9", stateValue},
    {"1 4 GD2 -> 4 3 2 1", "", plusLoopLimit},
    {"-1 2 GD2 -> 2 1 0 -1", "", plusLoopLimit},
    {"MID-UINT MID-UINT+1 GD2 -> MID-UINT+1 MID-UINT", "", plusLoopLimit},
    {"4 1 GD3 -> 1 2 3", "unimplemented word: J", loopIndexJ},
    {"2 -1 GD3 -> -1 0 1", "unimplemented word: J", loopIndexJ},
    {"MID-UINT+1 MID-UINT GD3 -> MID-UINT", "unimplemented word: J", loopIndexJ},
    {"1 4 GD4 -> 4 3 2 1", "unimplemented word: J", loopIndexJ},
    {"-1 2 GD4 -> 2 1 0 -1", "unimplemented word: J", loopIndexJ},
    {"MID-UINT MID-UINT+1 GD4 -> MID-UINT+1 MID-UINT", "unimplemented word: J", loopIndexJ},
    {": GD6 ( PAT: {0 0},{0 0}{1 0}{1 1},{0 0}{1 0}{1 1}{2 0}{2 1}{2 2} ) 0 SWAP 0 DO I 1+ 0 DO I J + 3 = IF I "
     "UNLOOP I UNLOOP EXIT THEN 1+ LOOP LOOP ; ->",
     "undefined word: UNLOOP", noUnloop},
    {"1 GD6 -> 1", "undefined word: GD6", noUnloop},
    {"2 GD6 -> 3", "undefined word: GD6", noUnloop},
    {"3 GD6 -> 4 1 2", "undefined word: GD6", noUnloop},
    {"CR1 -> 3", "invalid address: not a data address", doesAppends},
    {"W1 -> HERE 2 +", "", doesAppends},
    {"GE1 EVALUATE -> 123", "undefined word: EVALUATE", noEvaluate},
    {"GE2 EVALUATE -> 124", "undefined word: EVALUATE", noEvaluate},
    {"GE3 EVALUATE ->", "undefined word: EVALUATE", noEvaluate},
    {"GE4 -> 345", "undefined word: GE4", noEvaluate},
    {": GE6 GE1 GE5 ; ->", "undefined word: GE5", noEvaluate},
    {"GE6 -> 123", "undefined word: GE6", noEvaluate},
    {": GE7 GE2 GE5 ; ->", "undefined word: GE5", noEvaluate},
    {"GE7 -> 124", "undefined word: GE7", noEvaluate},
    {"GS1 -> <TRUE> <TRUE>", "undefined word: GS1", noEvaluate},
    {"2 SCANS ! 345 RESCAN? -> 345 345", "undefined word: RESCAN?", noToIn},
    {"GS2 -> 123 123 123 123 123", "undefined word: GS2", noEvaluate},
    {"BL GS3 HELLO -> 5 CHAR H", "undefined word: BL", noBlank},
    {"CHAR \" GS3 GOODBYE\" -> 7 CHAR G", "undefined word: GS3", characterFetch},
    {"BL GS3 DROP -> 0", "undefined word: BL", noBlank},
    {"GS4 123 456 ->", "undefined word: GS4", noSource},
    {"GP1 -> <TRUE>", "undefined word: GP1", picturedOutput},
    {"GP2 -> <TRUE>", "undefined word: GP2", picturedOutput},
    {"GP3 -> <TRUE>", "undefined word: GP3", picturedOutput},
    {"GP4 -> <TRUE>", "undefined word: GP4", picturedOutput},
    {"GP5 -> <TRUE>", "undefined word: GP5", noBase},
    {"GP6 -> <TRUE>", "undefined word: GP6", noBase},
    {"GP7 -> <TRUE>", "undefined word: GP7", noBase},
    {"0 0 GN' 0' >NUMBER -> 0 0 GN-CONSUMED", "undefined word: GN'", numberString},
    {"0 0 GN' 1' >NUMBER -> 1 0 GN-CONSUMED", "undefined word: GN'", numberString},
    {"1 0 GN' 1' >NUMBER -> BASE @ 1+ 0 GN-CONSUMED", "undefined word: GN'", numberString},
    {"0 0 GN' -' >NUMBER -> 0 0 GN-STRING", "undefined word: GN'", numberString},
    {"0 0 GN' +' >NUMBER -> 0 0 GN-STRING", "undefined word: GN'", numberString},
    {"0 0 GN' .' >NUMBER -> 0 0 GN-STRING", "undefined word: GN'", numberString},
    {"0 0 GN' 2' 10 >NUMBER-BASED -> 2 0 GN-CONSUMED", "undefined word: GN'", numberString},
    {"0 0 GN' 2' 2 >NUMBER-BASED -> 0 0 GN-STRING", "undefined word: GN'", numberString},
    {"0 0 GN' F' 10 >NUMBER-BASED -> F 0 GN-CONSUMED", "undefined word: GN'", numberString},
    {"0 0 GN' G' 10 >NUMBER-BASED -> 0 0 GN-STRING", "undefined word: GN'", numberString},
    {"0 0 GN' G' MAX-BASE >NUMBER-BASED -> 10 0 GN-CONSUMED", "undefined word: GN'", numberString},
    {"0 0 GN' Z' MAX-BASE >NUMBER-BASED -> 23 0 GN-CONSUMED", "undefined word: GN'", numberString},
    {"0 0 2 GN1 -> 0 0 0", "undefined word: GN1", noBase},
    {"MAX-UINT 0 2 GN1 -> MAX-UINT 0 0", "undefined word: GN1", noBase},
    {"MAX-UINT DUP 2 GN1 -> MAX-UINT DUP 0", "undefined word: GN1", noBase},
    {"0 0 MAX-BASE GN1 -> 0 0 0", "undefined word: GN1", noBase},
    {"MAX-UINT 0 MAX-BASE GN1 -> MAX-UINT 0 0", "undefined word: GN1", noBase},
    {"MAX-UINT DUP MAX-BASE GN1 -> MAX-UINT DUP 0", "undefined word: GN1", noBase},
    {"GN2 -> 10 A", "undefined word: GN2", noBase},
    {"FBUF 0 20 FILL ->", "undefined word: FILL", noFill},
    {"SEEBUF -> 00 00 00", "undefined word: SEEBUF", characterFetch},
    {"FBUF 1 20 FILL ->", "undefined word: FILL", noFill},
    {"SEEBUF -> 20 00 00", "undefined word: SEEBUF", characterFetch},
    {"FBUF 3 20 FILL ->", "undefined word: FILL", noFill},
    {"SEEBUF -> 20 20 20", "undefined word: SEEBUF", characterFetch},
    {"FBUF FBUF 3 CHARS MOVE ->", "unimplemented word: MOVE", moveUnimplemented},
    {"SEEBUF -> 20 20 20", "undefined word: SEEBUF", characterFetch},
    {"SBUF FBUF 0 CHARS MOVE ->", "undefined word: SBUF", bufferComma},
    {"SEEBUF -> 20 20 20", "undefined word: SEEBUF", characterFetch},
    {"SBUF FBUF 1 CHARS MOVE ->", "undefined word: SBUF", bufferComma},
    {"SEEBUF -> 12 20 20", "undefined word: SEEBUF", characterFetch},
    {"SBUF FBUF 3 CHARS MOVE ->", "undefined word: SBUF", bufferComma},
    {"SEEBUF -> 12 34 56", "undefined word: SEEBUF", characterFetch},
    {"FBUF FBUF CHAR+ 2 CHARS MOVE ->", "unimplemented word: MOVE", moveUnimplemented},
    {"SEEBUF -> 12 12 34", "undefined word: SEEBUF", characterFetch},
    {"FBUF CHAR+ FBUF 2 CHARS MOVE ->", "unimplemented word: MOVE", moveUnimplemented},
    {"SEEBUF -> 12 34 34", "undefined word: SEEBUF", characterFetch},
    {"OUTPUT-TEST ->", "undefined word: OUTPUT-TEST", outputTest},
    {"min-int s>d tuck dabs <# #s rot sign #> S\" -8000000000000000\" drop 2 cells 1+ compare -> 0",
     "undefined word: S>D", doubleCells},
    {"max-int s>d tuck dabs <# #s rot sign #> S\" 7FFFFFFFFFFFFFFF\" drop 2 cells compare -> 0",
     "undefined word: S>D", doubleCells},
    {"max-uint 0 <# #s #> S\" FFFFFFFFFFFFFFFF\" drop 2 cells compare -> 0",
     "undefined word: <#", picturedOutput},
};

// One case of the file, or the text between two cases.
struct Piece
{
    // Selects how both runs treat the piece: a case has its results recorded, while other text is
    // only run for its effects and leaves the two expected parts and the name empty.
    bool isCase = false;
    int line = 0; // of its first character, from 1
    // Joined with gforthExpected this also makes the name, so a row in skippedCases does not
    // depend on the conversion to decimal.
    QString gforthText; // the input (of a case) or the text, for gforth
    // For "10 20 +" read in HEX this holds "16 32 +".
    QString localText; // the same with decimal literals, for here
    QString gforthExpected; // a case's expected part
    QString localExpected;
    QString name; // a case's text with blanks squeezed
};

QString squeezed(const QString &text)
{
    // Static, so the pattern is compiled once and not again for each case.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString(text).replace(blanks, QStringLiteral(" ")).trimmed();
}

// Judges by the characters alone, so a word spelled only with A to F would count as a number.
// Tokens such as 1+, 2/ or 1S contain another character and are left as words, and a lone minus
// fails for want of a digit.
bool isHexLiteral(const QString &token)
{
    static const QRegularExpression hex(QStringLiteral("^-?[0-9A-Fa-f]+$"));
    return hex.match(token).hasMatch();
}

// Cuts the file into pieces, token by token, knowing the words whose next
// token or text up to a delimiter is no code: comments, strings, parsed
// names. Literals in code are made decimal for here while the file is in
// HEX; HEX and DECIMAL outside definitions switch that and are dropped here.
class CoreTestReader
{
public:
    // Keeps a reference and no copy, so the string passed in must live until read() has returned.
    // A temporary is fine when read() is called in the same expression.
    explicit CoreTestReader(const QString &text)
        : text(text)
    {
    }

    // One pass from left to right. handle() gets the token's first position while `at` already
    // stands behind it, and may move `at` further to swallow text that is no code. Nothing is
    // copied per token: segments are cut out only at replacements and at the borders of pieces.
    QList<Piece> read()
    {
        while (skipBlanks()) {
            const qsizetype start = at;
            const QString token = nextToken();
            handle(token, start);
        }
        // Saves what follows the last case. If the text ends inside a case, closeText() returns at
        // once and the unfinished case yields no piece.
        closeText(at);
        return pieces;
    }

private:
    // Moves in a ring: "{" leads from Text to Input, "->" to Expected, "}" back to Text. Each of
    // these tokens counts only in its own state, so a "}" in an input part closes nothing.
    enum class Part { Text, Input, Expected };

    // The result false ends the loop in read(). handle() can ignore it, since nextToken() at the
    // end of the text just returns an empty token.
    bool skipBlanks()
    {
        while (at < text.size() && text.at(at).isSpace())
            ++at;
        return at < text.size();
    }

    // Expects `at` on a character that is not blank, and stops on the blank behind the token
    // without consuming it. The branches of handle() for line comments and strings rely on that
    // blank still being there.
    QString nextToken()
    {
        const qsizetype start = at;
        while (at < text.size() && !text.at(at).isSpace())
            ++at;
        return text.mid(start, at - start);
    }

    // Text up to and including `delimiter` (or the end), copied unchanged.
    void skipPast(QChar delimiter)
    {
        // Looks for the character itself, not for a token, so a closing quote or parenthesis needs
        // no blank before it. Without a delimiter it stops at the end of the text.
        while (at < text.size() && text.at(at) != delimiter)
            ++at;
        if (at < text.size())
            ++at;
    }

    // The order of the tests matters: first the tokens that shape the pieces, then the words that
    // swallow text, and the literals last. A branch that only moves `at` leaves the passage in
    // both texts unchanged.
    void handle(const QString &token, qsizetype start)
    {
        // Forth words are matched without regard to case, which the file needs: some of its last
        // cases are written in lower case.
        const QString upper = token.toUpper();
        if (part == Part::Text && upper == QLatin1String("TESTING")) {
            // Takes the newline along, so the whole line disappears on both sides and neither
            // system needs a word of that name. Line numbers stay right because lineOf() counts in
            // the unchanged text.
            skipPast(u'\n');
            replaceLocal(start, at, QString(), true);
            return;
        }
        // Inside a definition a lone "{" is left as an ordinary token. Outside, the text before it
        // must be saved first, because openCase() empties the segments.
        if (part == Part::Text && !compiling && token == QLatin1String("{")) {
            closeText(start);
            openCase(start);
            return;
        }
        if (part == Part::Input && token == QLatin1String("->")) {
            // takeSegment() leaves both cut positions on the arrow. They are moved behind it two
            // lines further down, otherwise the expected part would begin with "->".
            input = takeSegment(start);
            part = Part::Expected;
            gforthFrom = localFrom = at;
            return;
        }
        if (part == Part::Expected && token == QLatin1String("}")) {
            closeCase(start);
            return;
        }
        if (upper == QLatin1String("\\")) {
            // When the backslash is the last character of its line, `at` already stands on the
            // newline and only that is consumed. Had nextToken() eaten the newline, the following
            // line would be lost as a comment.
            skipPast(u'\n');
        } else if (upper == QLatin1String("(") || upper == QLatin1String(".(")) {
            // The comment in the GD6 case contains braces and numbers. Skipping to the parenthesis
            // keeps all of them from being read as case borders or literals.
            skipPast(u')');
        } else if (upper == QLatin1String("S\"") || upper == QLatin1String(".\"") || upper == QLatin1String("C\"")
                   || upper == QLatin1String("ABORT\"")) {
            // The single blank after the word separates it from the string and is not part of it.
            // The contents then pass unread, so something like ABC inside a string is not turned
            // into a number.
            ++at;
            skipPast(u'"');
        } else if (namesNext(upper)) {
            // Steps over the name without looking at it. Otherwise, in HEX, "CHAR A" would become
            // "CHAR 10" for this interpreter, and a brace or quote taken as a character would be
            // read as syntax.
            skipBlanks();
            nextToken();
        } else if (upper == QLatin1String(":")) {
            // From here until ";" the words that parse names at run time no longer take the next
            // token, and HEX and DECIMAL are left in place. The name is stepped over so that one
            // made of hexadecimal digits survives.
            compiling = true;
            skipBlanks();
            nextToken();
        } else if (upper == QLatin1String(";")) {
            // The flag is not tied to a piece: a definition may stand between cases or, as with
            // GE6, be the input of one.
            compiling = false;
        } else if (!compiling && (upper == QLatin1String("HEX") || upper == QLatin1String("DECIMAL"))) {
            hexMode = upper == QLatin1String("HEX");
            // As many blanks as the token had characters, so the neighbours stay separated. Only
            // this side changes; gforth still has to see the word to switch its own base.
            replaceLocal(start, at, QString(token.size(), u' '), false);
        } else if (hexMode && isHexLiteral(token)) {
            // In HEX, 20 becomes 32, A becomes 10 and -10 becomes -16. The literal has to fit a
            // signed 64-bit number, since toLongLong returns 0 for anything larger. Expected parts
            // pass through here as well, so both halves of a case speak of the same numbers.
            replaceLocal(start, at, QString::number(token.toLongLong(nullptr, 16)), false);
        }
    }

    // Words that take the next token as a name: the immediate ones always,
    // the others only when they run, outside a definition.
    bool namesNext(const QString &upper) const
    {
        // These run while a definition is being compiled and take their name from its text, so the
        // state of `compiling` does not matter for them.
        static const QStringList immediate = {QStringLiteral("[CHAR]"), QStringLiteral("[']"),
                                              QStringLiteral("POSTPONE"), QStringLiteral("[COMPILE]"),
                                              QStringLiteral("TO")};
        // Within a definition these are merely compiled and take a name later, when the new word
        // runs. The token that follows them there is ordinary code, and a literal among it must
        // still be converted.
        static const QStringList interpreted = {QStringLiteral("CHAR"),     QStringLiteral("'"),
                                                QStringLiteral("CREATE"),   QStringLiteral("CONSTANT"),
                                                QStringLiteral("VARIABLE"), QStringLiteral("VALUE")};
        return immediate.contains(upper) || (!compiling && interpreted.contains(upper));
    }

    // The text for here gets `replacement` in place of [from, to); a line
    // that is dropped whole drops from gforth's text as well.
    void replaceLocal(qsizetype from, qsizetype to, const QString &replacement, bool bothSides)
    {
        // Copies what has gathered since the last cut and then the replacement. Calls must come in
        // the order of the text, with `from` not before localFrom, or passages would be doubled or
        // lost.
        localSegment += text.mid(localFrom, from - localFrom) + replacement;
        localFrom = to;
        if (bothSides) {
            // The replacement is not added here, so `bothSides` is good only for dropping text,
            // not for changing it in gforth's copy.
            gforthSegment += text.mid(gforthFrom, from - gforthFrom);
            gforthFrom = to;
        }
    }

    // The text from the last cut up to `end`, for both sides.
    std::pair<QString, QString> takeSegment(qsizetype end)
    {
        // The two tails may begin at different places: after a converted literal localFrom stands
        // behind it, while gforthFrom may still be at the start of the segment.
        std::pair<QString, QString> both{gforthSegment + text.mid(gforthFrom, end - gforthFrom),
                                         localSegment + text.mid(localFrom, end - localFrom)};
        gforthSegment.clear();
        localSegment.clear();
        // Both sides start afresh at `end`. A caller that does not want the token standing there
        // moves the two positions on itself.
        gforthFrom = localFrom = end;
        return both;
    }

    void openCase(qsizetype start)
    {
        part = Part::Input;
        // Kept until "}" is met, since only then is the piece built and its line worked out.
        caseStart = start;
        gforthSegment.clear();
        localSegment.clear();
        // `at` is already behind the brace, so the brace itself reaches neither system.
        gforthFrom = localFrom = at;
    }

    void closeCase(qsizetype start)
    {
        const auto expected = takeSegment(start);
        Piece piece;
        piece.isCase = true;
        // The line of the opening brace, even when the case runs over several lines. The test's
        // row names show it.
        piece.line = lineOf(caseStart);
        piece.gforthText = input.first;
        piece.localText = input.second;
        piece.gforthExpected = expected.first;
        piece.localExpected = expected.second;
        piece.name = squeezed(input.first) + QLatin1String(" -> ") + squeezed(expected.first);
        // With nothing expected the joined text ends in "-> " and with an empty input it would
        // begin with a blank. Trimming gives the form the table uses, such as "3 1STC C! ->".
        piece.name = piece.name.trimmed();
        pieces.append(piece);
        part = Part::Text;
        // The next text begins right behind the brace, so its piece usually carries the line on
        // which the previous case ended.
        gforthFrom = localFrom = textStart = at;
    }

    // The text from the end of the last case up to `end`.
    void closeText(qsizetype end)
    {
        // read() calls this at the end in whatever state it is, and half a case must not be taken
        // for text.
        if (part != Part::Text)
            return;
        const auto both = takeSegment(end);
        // Blanks alone between two cases make no piece. Either side is enough to keep one: a lone
        // HEX is nothing but blanks for this interpreter, yet gforth must get it.
        if (!both.first.trimmed().isEmpty() || !both.second.trimmed().isEmpty()) {
            Piece piece;
            piece.line = lineOf(textStart);
            piece.gforthText = both.first;
            piece.localText = both.second;
            pieces.append(piece);
        }
        textStart = end;
    }

    int lineOf(qsizetype position) const { return int(text.left(position).count(u'\n')) + 1; }

    const QString &text;
    QList<Piece> pieces;
    // The next unread character. The helpers all advance this one position, which is how handle()
    // can swallow more than its own token.
    qsizetype at = 0;
    Part part = Part::Text;
    bool compiling = false;
    bool hexMode = false;
    qsizetype caseStart = 0;
    qsizetype textStart = 0;
    // The first character not yet copied for gforth. It and localFrom part ways at a converted
    // literal or a blanked HEX and meet again in takeSegment().
    qsizetype gforthFrom = 0;
    qsizetype localFrom = 0;
    QString gforthSegment;
    QString localSegment;
    // Both versions of the input part, parked between "->" and "}" until closeCase() can build the
    // piece.
    std::pair<QString, QString> input;
};

// What one case left: the cells, or the error that ended its text.
struct LocalResult
{
    // Bottom of the stack first, the order in which gforth's lines print theirs, so equal
    // positions can be compared. After an error these are the cells left at that moment.
    QList<ForthCell> cells;
    QString error;
};

struct GforthResult
{
    QList<qint64> cells;
    // False in the default result a hash gives for a missing key. This tells a case with no result
    // from one that left an empty stack.
    bool seen = false;
};

// Marks each case's result in gforth's output: "@@A" after the input,
// "@@E" after the expected part, then the depth and the cells bottom first.
const char gforthPrelude[] = "WARNINGS OFF\n"
                             ": @@CLEAR BEGIN DEPTH WHILE DROP REPEAT ;\n"
                             ": @@CELLS BASE @ >R DECIMAL DEPTH DUP . 0 ?DO DEPTH I - 1- PICK . LOOP R> BASE ! CR "
                             "@@CLEAR ;\n"
                             ": @@A CR .\" @@A \" @@CELLS ;\n"
                             ": @@E CR .\" @@E \" @@CELLS ;\n";

// Asks the package database for the files of gforth-common, so no directory is fixed here. An
// empty string stands for every failure: no dpkg, no such package, a timeout or no matching file.
QString coreTestPath()
{
    QProcess process;
    process.start(QStringLiteral("dpkg"), {QStringLiteral("-L"), QStringLiteral("gforth-common")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    const QStringList paths = QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n');
    for (const QString &path : paths) {
        // Only the end of the path is compared, and the first match is taken.
        if (path.endsWith(QLatin1String("/test/coretest.fs")))
            return path;
    }
    return {};
}

// For cells that are no integers, where equality has to be judged by what the kind holds. The
// kinds are compared first, so a string "1" and an integer 1 are different and the accessors below
// are used only on cells of their own kind.
bool sameLocalCell(const ForthCell &first, const ForthCell &second)
{
    if (first.kind() != second.kind())
        return false;
    switch (first.kind()) {
    case CellKind::CodeAddress:
        return first.word() == second.word();
    case CellKind::String:
        return first.text() == second.text();
    case CellKind::Float:
        return first.floatValue() == second.floatValue();
    default:
        // The remaining kinds, data addresses among them, rely on ForthCell's own comparison.
        return first == second;
    }
}

} // namespace

// All the work is done once in initTestCase(): the file is read and run in both systems, and the
// results are stored under the index of their piece. The test functions afterwards only read these
// tables, so single rows can be selected without losing the definitions they depend on.
class CoreTestsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void skippedCasesAreInTheFile();
    void caseAgrees_data();
    void caseAgrees();

private:
    void runHere();
    bool runGforth();
    // Takes an index into pieces, not into cases, like the keys of the four hashes below.
    QString disagreement(int index) const;

    QString gforth;
    QString coreTest;
    QList<Piece> pieces;
    QList<int> cases; // indexes of the case pieces
    QHash<int, LocalResult> localActual;
    QHash<int, LocalResult> localExpected;
    QHash<int, GforthResult> gforthActual;
    QHash<int, GforthResult> gforthExpected;
    // Kept alive: the cells of the results point into its regions and words.
    std::unique_ptr<WordsFixture> fixture;
};

void CoreTestsTest::initTestCase()
{
    // An empty name leaves the function before anything is read or run.
    gforth = testrequire::requireProgram(QStringLiteral("gforth"), QStringLiteral("gforth"));
    if (gforth.isEmpty())
        return;
    coreTest = coreTestPath();
    if (!testrequire::require(!coreTest.isEmpty(),
                              QStringLiteral("gforth's core tests test/coretest.fs are missing (Debian package gforth-common)")))
        return;
    QFile file(coreTest);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Latin-1 maps each byte to one character, so every byte survives here and comes out unchanged
    // when runGforth() writes the program with toLatin1(). The temporary string lives until the
    // end of this statement, long enough for the reader's reference to it.
    pieces = CoreTestReader(QString::fromLatin1(file.readAll())).read();
    for (int index = 0; index < pieces.size(); ++index) {
        if (pieces.at(index).isCase)
            cases.append(index);
    }
    // Guards against a reader that loses its place: a comment or string swallowing too much would
    // take cases with it, and the remaining ones could all agree without anyone noticing.
    QVERIFY(cases.size() > 500);
    runHere();
    // A failure here means that the output could not be matched to the cases at all. Cases that
    // merely differ come out later, one row each.
    QVERIFY(runGforth());
}

void CoreTestsTest::runHere()
{
    // One interpreter for the whole file, since later cases use words and data that earlier pieces
    // made.
    fixture = std::make_unique<WordsFixture>();
    ForthStack &stack = fixture->interpreter.dataStack;
    // Runs one stretch of text from an empty stack and gathers what it leaves. Text, inputs and
    // expected parts all go through it, so the same rules hold for them.
    const auto run = [&](const QString &text) {
        LocalResult result;
        // Cells left by an earlier piece, for instance after an error, must not count as part of
        // this result.
        stack.setDepth(0);
        result.error = runLines(fixture->interpreter, text.split(u'\n'));
        // pick() counts from the top, as Forth's PICK does. With a depth of 3 the order is 2, 1,
        // 0, which puts the bottom cell first.
        for (int u = stack.depth() - 1; u >= 0; --u)
            result.cells.append(stack.pick(u));
        stack.setDepth(0);
        return result;
    };
    for (int index = 0; index < pieces.size(); ++index) {
        const Piece &piece = pieces.at(index);
        // A definition that fails here shows in the cases that use it.
        if (!piece.isCase) {
            // The result is dropped on purpose, an error included. What matters is the words and
            // data the text leaves behind.
            run(piece.localText);
            continue;
        }
        // The input goes before its expected part, as in gforth's program, because either may
        // change what the other sees, and the expected part is run even after an error. Each is
        // run exactly once, which keeps the data of both systems in step.
        localActual.insert(index, run(piece.localText));
        localExpected.insert(index, run(piece.localExpected));
    }
}

// Writes all pieces into a single program, runs it in one gforth process and reads the marked
// lines back. False stands for any mismatch that would make it uncertain which result belongs to
// which case.
bool CoreTestsTest::runGforth()
{
    QString program = QString::fromLatin1(gforthPrelude);
    for (const Piece &piece : std::as_const(pieces)) {
        // The markers stand on lines of their own. A backslash comment at the end of a part would
        // otherwise take the marker with it, and every later result would be counted to the wrong
        // case.
        if (piece.isCase)
            program += QLatin1String("@@CLEAR\n") + piece.gforthText + QLatin1String("\n@@A\n") + piece.gforthExpected
                       + QLatin1String("\n@@E\n");
        else
            program += piece.gforthText + u'\n';
    }
    // Must outlive the process, as its destructor removes the directory together with the program.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("cases.fs")));
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(program.toLatin1()) < 0)
        return false;
    // Closing writes out what is still buffered, so gforth finds the complete program.
    file.close();
    QProcess process;
    // After loading the file gforth would wait for input at its prompt. The "bye" makes it leave,
    // and without it the wait below would run into its time limit.
    process.start(gforth, {file.fileName(), QStringLiteral("-e"), QStringLiteral("bye")});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning("gforth: %s", process.readAllStandardError().constData());
        return false;
    }
    // The output carries no case numbers. The nth "@@A" line belongs to the nth case, and the same
    // goes for "@@E", so each marker has a counter of its own.
    int actualCount = 0;
    int expectedCount = 0;
    for (const QString &line : QString::fromLatin1(process.readAllStandardOutput()).split(u'\n')) {
        const bool actual = line.startsWith(QLatin1String("@@A "));
        // Anything else is output of the tests themselves or an empty line. The prelude prints a
        // line break before each marker, so a marker begins a line even after such output.
        if (!actual && !line.startsWith(QLatin1String("@@E ")))
            continue;
        int &count = actual ? actualCount : expectedCount;
        // More lines than cases would mean the counting is off, and cases.at() below must not be
        // called beyond its end.
        if (count >= cases.size())
            return false;
        GforthResult result;
        result.seen = true;
        // "@@A 2 5 -1 " gives 2, 5 and -1: a depth of 2 and the cells 5 and -1. Empty parts are
        // skipped because the printing word leaves a blank after each number.
        const QStringList numbers = line.mid(4).split(u' ', Qt::SkipEmptyParts);
        for (qsizetype n = 1; n < numbers.size(); ++n)
            result.cells.append(numbers.at(n).toLongLong());
        // The announced depth must match the numbers read, so a line that was cut short or mixed
        // with other output is refused and not taken for a smaller stack.
        if (numbers.isEmpty() || numbers.first().toLongLong() != result.cells.size())
            return false;
        (actual ? gforthActual : gforthExpected).insert(cases.at(count), result);
        ++count;
    }
    // Too few lines mean that gforth stopped on the way. When both counts match, each case has an
    // actual and an expected result.
    return actualCount == cases.size() && expectedCount == cases.size();
}

// Empty when the case agrees, otherwise what differs.
QString CoreTestsTest::disagreement(int index) const
{
    // value() gives a default result for a missing key. The temporary lives as long as the
    // reference bound to it.
    const LocalResult &here = localActual.value(index);
    const LocalResult &hereExpected = localExpected.value(index);
    const GforthResult &there = gforthActual.value(index);
    const GforthResult &thereExpected = gforthExpected.value(index);
    QStringList hereCells;
    for (const ForthCell &cell : here.cells)
        hereCells.append(cellText(cell));
    QStringList thereCells;
    for (qint64 value : there.cells)
        thereCells.append(QString::number(value));
    // All three texts go into a single arg() call, which replaces the places in one step. A
    // percent sign in a string cell or an error is then not mistaken for a place to fill.
    const QString both = QStringLiteral("here [%1]%2, gforth [%3]")
                             .arg(hereCells.join(u' '),
                                  here.error.isEmpty() ? QString() : QLatin1String(" after ") + here.error,
                                  thereCells.join(u' '));
    // An error counts as a difference even when the cells happen to match. Equal sizes are also
    // what lets the loop below use one index for both lists.
    if (!here.error.isEmpty() || here.cells.size() != there.cells.size())
        return both;
    for (qsizetype n = 0; n < here.cells.size(); ++n) {
        const ForthCell &cell = here.cells.at(n);
        const qint64 value = there.cells.at(n);
        if (cell.isInteger()) {
            // Goes one way only: 1 here against -1 in gforth is the same flag, but -1 here against
            // 1 there is a difference. The case's expected part plays no role for integers.
            const bool flags = value == -1 && cell.value() == 1;
            if (cell.value() != value && !flags)
                return both;
            continue;
        }
        // An address or token has no counterpart among gforth's numbers, so each side is measured
        // by its own expected part. That part must have run without error here and have a cell at
        // this position.
        const bool asExpectedHere = hereExpected.error.isEmpty() && n < hereExpected.cells.size()
                                    && sameLocalCell(cell, hereExpected.cells.at(n));
        // Gforth's half of the same check. Both halves are needed, as otherwise a wrong address on
        // one side would pass.
        const bool asExpectedThere = n < thereExpected.cells.size() && thereExpected.cells.at(n) == value;
        if (!asExpectedHere || !asExpectedThere)
            return both;
    }
    return {};
}

void CoreTestsTest::skippedCasesAreInTheFile()
{
    // A set suffices although some cases occur several times in the file, such as "SEEBUF -> 20 20
    // 20": the question is only whether the text of a row still exists. A row that no case matches
    // would otherwise go unnoticed.
    QSet<QString> names;
    for (int index : std::as_const(cases))
        names.insert(pieces.at(index).name);
    for (const SkippedCase &skipped : skippedCases)
        QVERIFY2(names.contains(QLatin1String(skipped.text)), skipped.text);
}

void CoreTestsTest::caseAgrees_data()
{
    QTest::addColumn<int>("index");
    for (int index : std::as_const(cases)) {
        const Piece &piece = pieces.at(index);
        // The line number keeps the row names of repeated cases apart. The case text is passed as
        // an argument and not as the format, so percent signs in it do no harm.
        QTest::addRow("line %d: %s", piece.line, qPrintable(piece.name)) << index;
    }
}

void CoreTestsTest::caseAgrees()
{
    QFETCH(int, index);
    const Piece &piece = pieces.at(index);
    // A default result would look like an empty stack and could agree by chance with a case that
    // leaves nothing.
    QVERIFY(gforthActual.value(index).seen);
    // Worked out before the table is searched, because listed and unlisted cases are both judged
    // by it.
    const QString differs = disagreement(index);
    // The first row with this text decides, as each way through the loop body leaves the function.
    // Rows for a repeated case must therefore all name the same error.
    for (const SkippedCase &skipped : skippedCases) {
        if (piece.name != QLatin1String(skipped.text))
            continue;
        if (differs.isEmpty())
            QFAIL("listed as differing on purpose, but agrees: take it off the list");
        // A listed case must differ for the listed cause, so that a fault of
        // its own cannot hide behind the list.
        const QString error = localActual.value(index).error;
        // For rows with an empty error this demands that the text ran to its end here. Since the
        // case did not agree, the cells must then be what differs.
        QVERIFY2(error == QLatin1String(skipped.error),
                 qPrintable(QStringLiteral("listed as ending with \"%1\", but: %2")
                                .arg(QLatin1String(skipped.error), differs)));
        // Reported as skipped and not as passed, so the test's output shows the rule behind each
        // listed case.
        QSKIP(skipped.reason);
    }
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

// No application object is created. QProcess can do without one here because the code waits with
// waitForFinished(), which needs no running event loop.
QTEST_APPLESS_MAIN(CoreTestsTest)
#include "tst_coretests.moc"
