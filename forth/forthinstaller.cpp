/*
 * Fills an interpreter's starting dictionary from one table. installForthWords first makes the
 * FORTH word list and sets it as current, since installRow enters words through addPrimitive or
 * addConstant, and both put them in the current list. A primitive row's maker builds the word's
 * object and hands its ownership to the interpreter; addPrimitive then wraps the object in a named
 * definition. FORTH itself is entered by hand, ahead of the loops, because the word list keeps a
 * pointer to its definition. The order of the rows matters at the top of the table.
 */
#include "forth/forthinstaller.h"

#include "forth/arithmeticwords.h"
#include "forth/comparisonwords.h"
#include "forth/conditionalwords.h"
#include "forth/controlwords.h"
#include "forth/dataspacewords.h"
#include "forth/definitionwords.h"
#include "forth/exceptionwords.h"
#include "forth/filewords.h"
#include "forth/floatwords.h"
#include "forth/forthexception.h"
#include "forth/forthinterpreter.h"
#include "forth/localwords.h"
#include "forth/logicwords.h"
#include "forth/outputwords.h"
#include "forth/parsingwords.h"
#include "forth/searchorderwords.h"
#include "forth/stackwords.h"
#include "forth/wordlist.h"

PUnimplementedWord::PUnimplementedWord() = default;

// The name comes from addPrimitive, which sets it on the object after construction. For a word
// named X, throwText turns the exception into "unimplemented word: X".
void PUnimplementedWord::execute(ForthInterpreter &)
{
    throw ForthException(-267, name);
}

namespace {

using MakeWord = pcode *(*)(ForthInterpreter &);

// A word's maker: only the construction of its class is per word; the
// interpreter takes it through one non-template call (make<T>() for each of
// the 190 classes made this the slowest unit of the build).
template<class T>
pcode *makeWord(ForthInterpreter &interpreter)
{
    // Ownership passes to the interpreter here, and the raw pointer returned is for linking the
    // object into its definition. Each call creates a new object, which lets (LOCAL) and (TEMP)
    // share a class: addPrimitive writes the name into the object, so one shared object would end
    // up with the later name.
    return interpreter.own(std::unique_ptr<pcode>(new T));
}

// One built-in word in installation order: a primitive from its maker, or
// a constant (TRUE and FALSE). Words not offered have makers too: their
// classes derive from PUnimplementedWord.
struct InstalledWordRow
{
    // Latin-1 text, as installRow converts it with fromLatin1. It has to be in capitals and free
    // of blanks, because interpretSource upper-cases each word and ends it at the first character
    // outside '!' to '~'.
    const char *name;
    // An immediate word runs even while a definition is being compiled: IF acts at once inside a
    // colon definition, whereas DUP is compiled as a call. installRow ignores this field for a
    // constant.
    bool immediate;
    // Null in the constant rows alone; installRow calls it without a test and relies on
    // everyPrimitiveHasAMaker for the other rows.
    MakeWord make;
    bool constant;
    // Read for constants only. TRUE holds -1, all bits set in two's complement, and FALSE holds 0,
    // the flag values of ANS Forth.
    qint64 value;
};

// A new word needs one row here and a class for makeWord to construct. Keep FORTH as the first
// row, since installForthWords skips row 0, and adjust rowsBeforeSearchOrder when a row is added
// to or removed from the first twenty. Backslashes in the names are C++ escapes: the row written
// "S\"" names a word of two characters, and "\\" one of a single backslash.
constexpr InstalledWordRow installedWordRows[] = {
    {"FORTH", false, makeWord<FForth>, false, 0},
    {"DEFINITIONS", false, makeWord<FDefinitions>, false, 0},
    {"FIND", false, makeWord<FFind>, false, 0},
    {"FORTH-WORDLIST", false, makeWord<FForthWordList>, false, 0},
    {"GET-CURRENT", false, makeWord<FGetCurrent>, false, 0},
    {"GET-ORDER", false, makeWord<FGetOrder>, false, 0},
    {"SEARCH-WORDLIST", false, makeWord<FSearchWordList>, false, 0},
    {"SET-CURRENT", false, makeWord<FSetCurrent>, false, 0},
    {"SET-ORDER", false, makeWord<FSetOrder>, false, 0},
    {"WORDLIST", false, makeWord<FWordList>, false, 0},
    {"WORDS", false, makeWord<FWords>, false, 0},
    {"ALSO", false, makeWord<FAlso>, false, 0},
    {"ORDER", false, makeWord<FOrder>, false, 0},
    {"ONLY", false, makeWord<FOnly>, false, 0},
    {"PREVIOUS", false, makeWord<FPrevious>, false, 0},
    {"VOCABULARY", false, makeWord<FVocabulary>, false, 0},
    {".S", false, makeWord<PDotS>, false, 0},
    {"AHEAD", true, makeWord<PAhead>, false, 0},
    {"[DEFINED]", true, makeWord<PBracketDefined>, false, 0},
    {"[UNDEFINED]", true, makeWord<PBracketUndefined>, false, 0},
    {"!", false, makeWord<PStore>, false, 0},
    {"'", false, makeWord<PTick>, false, 0},
    {"(", true, makeWord<PParen>, false, 0},
    {"*", false, makeWord<PStar>, false, 0},
    {"*/", false, makeWord<PStarSlash>, false, 0},
    {"*/MOD", false, makeWord<PStarSlashMod>, false, 0},
    {"+", false, makeWord<PPlus>, false, 0},
    {"+!", false, makeWord<PPlusStore>, false, 0},
    {"+LOOP", true, makeWord<PPlusLoop>, false, 0},
    {",", false, makeWord<PComma>, false, 0},
    {"-", false, makeWord<PMinus>, false, 0},
    {"-ROT", false, makeWord<PMinusRot>, false, 0},
    {".", false, makeWord<PDot>, false, 0},
    {".\"", true, makeWord<PDotQuote>, false, 0},
    {"/", false, makeWord<PSlash>, false, 0},
    {"/MOD", false, makeWord<PSlashMod>, false, 0},
    {"0<", false, makeWord<PZeroLess>, false, 0},
    {"0=", false, makeWord<PZeroEquals>, false, 0},
    {"1+", false, makeWord<POnePlus>, false, 0},
    {"1-", false, makeWord<POneMinus>, false, 0},
    {"2!", false, makeWord<PTwoStore>, false, 0},
    {"2*", false, makeWord<PTwoStar>, false, 0},
    {"2/", false, makeWord<PTwoSlash>, false, 0},
    {"2@", false, makeWord<PTwoFetch>, false, 0},
    {"2DROP", false, makeWord<PTwoDrop>, false, 0},
    {"2DUP", false, makeWord<PTwoDup>, false, 0},
    {"2OVER", false, makeWord<PTwoOver>, false, 0},
    {"2SWAP", false, makeWord<PTwoSwap>, false, 0},
    {":", false, makeWord<PColon>, false, 0},
    {";", true, makeWord<PSemicolon>, false, 0},
    {"<", false, makeWord<PLessThan>, false, 0},
    {"=", false, makeWord<PEquals>, false, 0},
    {">", false, makeWord<PGreaterThan>, false, 0},
    {">=", false, makeWord<PGreaterEqual>, false, 0},
    {">BODY", false, makeWord<PToBody>, false, 0},
    {">NUMBER", false, makeWord<PToNumber>, false, 0},
    {">R", false, makeWord<PToR>, false, 0},
    {"?DUP", false, makeWord<PQuestionDup>, false, 0},
    {"@", false, makeWord<PFetch>, false, 0},
    {"ABORT", false, makeWord<PAbort>, false, 0},
    {"ABS", false, makeWord<PAbs>, false, 0},
    {"ALLOT", false, makeWord<PAllot>, false, 0},
    {"AND", false, makeWord<PAnd>, false, 0},
    {"BEGIN", true, makeWord<PBegin>, false, 0},
    {"CHAR", false, makeWord<PChar>, false, 0},
    {"CHAR+", false, makeWord<PCharPlus>, false, 0},
    {"CHARS", false, makeWord<PChars>, false, 0},
    {"CONSTANT", false, makeWord<PConstant>, false, 0},
    {"COUNT", false, makeWord<PCount>, false, 0},
    {"CR", false, makeWord<PCR>, false, 0},
    {"CREATE", false, makeWord<PCreate>, false, 0},
    {"DEPTH", false, makeWord<PDepth>, false, 0},
    {"DO", true, makeWord<PDo>, false, 0},
    {"DOES>", true, makeWord<PDoes>, false, 0},
    {"DROP", false, makeWord<PDrop>, false, 0},
    {"DUP", false, makeWord<PDup>, false, 0},
    {"ELSE", true, makeWord<PElse>, false, 0},
    {"EMIT", false, makeWord<PEmit>, false, 0},
    {"EXECUTE", false, makeWord<PExecute>, false, 0},
    {"EXIT", true, makeWord<PExit>, false, 0},
    {"HERE", false, makeWord<PHere>, false, 0},
    {"I", true, makeWord<PI>, false, 0},
    {"IF", true, makeWord<PIf>, false, 0},
    {"IMMEDIATE", false, makeWord<PImmediate>, false, 0},
    {"INVERT", false, makeWord<PInvert>, false, 0},
    {"J", true, makeWord<PJ>, false, 0},
    {"LEAVE", true, makeWord<PLeave>, false, 0},
    {"LITERAL", true, makeWord<PLiteral>, false, 0},
    {"LOOP", true, makeWord<PLoop>, false, 0},
    {"LSHIFT", false, makeWord<PLShift>, false, 0},
    {"MAX", false, makeWord<PMax>, false, 0},
    {"MIN", false, makeWord<PMin>, false, 0},
    {"MOD", false, makeWord<PMod>, false, 0},
    {"MOVE", false, makeWord<PMove>, false, 0},
    {"NEGATE", false, makeWord<PNegate>, false, 0},
    {"OR", false, makeWord<POr>, false, 0},
    {"OVER", false, makeWord<POver>, false, 0},
    {"POSTPONE", true, makeWord<PPostpone>, false, 0},
    {"R>", false, makeWord<PRFrom>, false, 0},
    {"R@", false, makeWord<PRFetch>, false, 0},
    {"RECURSE", true, makeWord<PRecurse>, false, 0},
    {"REPEAT", true, makeWord<PRepeat>, false, 0},
    {"ROT", false, makeWord<PRot>, false, 0},
    {"RSHIFT", false, makeWord<PRShift>, false, 0},
    {"S\"", true, makeWord<PSQuote>, false, 0},
    {"SPACE", false, makeWord<PSpace>, false, 0},
    {"SPACES", false, makeWord<PSpaces>, false, 0},
    {"STATE", false, makeWord<PState>, false, 0},
    {"SWAP", false, makeWord<PSwap>, false, 0},
    {"THEN", true, makeWord<PThen>, false, 0},
    {"U<", false, makeWord<PULessThan>, false, 0},
    {"UNTIL", true, makeWord<PUntil>, false, 0},
    {"VARIABLE", false, makeWord<PVariable>, false, 0},
    {"WHILE", true, makeWord<PWhile>, false, 0},
    {"WORD", false, makeWord<PWord>, false, 0},
    {"XOR", false, makeWord<PXor>, false, 0},
    {"[", true, makeWord<PLeftBracket>, false, 0},
    {"[']", true, makeWord<PBracketTick>, false, 0},
    {"[CHAR]", true, makeWord<PBracketChar>, false, 0},
    {"]", true, makeWord<PRightBracket>, false, 0},
    {".(", true, makeWord<PDotParen>, false, 0},
    {".R", false, makeWord<PDotR>, false, 0},
    {"0<>", false, makeWord<PZeroNotEquals>, false, 0},
    {"0>", false, makeWord<PZeroGreater>, false, 0},
    {"0>=", false, makeWord<PZeroGreaterEqual>, false, 0},
    {"2>R", false, makeWord<PTwoToR>, false, 0},
    {"2R>", false, makeWord<PTwoRFrom>, false, 0},
    {"2R@", false, makeWord<PTwoRFetch>, false, 0},
    {":NONAME", false, makeWord<PColonNoName>, false, 0},
    {"<>", false, makeWord<PNotEquals>, false, 0},
    {"?DO", true, makeWord<PQuestionDo>, false, 0},
    {"AGAIN", true, makeWord<PAgain>, false, 0},
    {"CASE", true, makeWord<PCase>, false, 0},
    {"COMPILE,", false, makeWord<PCompileComma>, false, 0},
    {"CONVERT", false, makeWord<PConvert>, false, 0},
    {"ENDCASE", true, makeWord<PEndCase>, false, 0},
    {"ENDOF", true, makeWord<PEndOf>, false, 0},
    {"FALSE", false, nullptr, true, 0},
    {"NIP", false, makeWord<PNip>, false, 0},
    {"OF", true, makeWord<POf>, false, 0},
    {"PARSE", false, makeWord<PParse>, false, 0},
    {"PICK", false, makeWord<PPick>, false, 0},
    {"QUERY", false, makeWord<PQuery>, false, 0},
    {"REFILL", false, makeWord<PRefill>, false, 0},
    {"RESTORE-INPUT", false, makeWord<PRestoreInput>, false, 0},
    {"ROLL", false, makeWord<PRoll>, false, 0},
    {"SAVE-INPUT", false, makeWord<PSaveInput>, false, 0},
    {"SOURCE-ID", false, makeWord<PSourceId>, false, 0},
    {"TO", true, makeWord<PTo>, false, 0},
    {"TRUE", false, nullptr, true, -1},
    {"TUCK", false, makeWord<PTuck>, false, 0},
    {"U>", false, makeWord<PUGreaterThan>, false, 0},
    {"UNUSED", false, makeWord<PUnused>, false, 0},
    {"VALUE", false, makeWord<PValue>, false, 0},
    {"WITHIN", false, makeWord<PWithin>, false, 0},
    {"[COMPILE]", true, makeWord<PBracketCompile>, false, 0},
    {"\\", true, makeWord<PBackslash>, false, 0},
    {"[IF]", true, makeWord<PBracketIf>, false, 0},
    {"[ELSE]", true, makeWord<PBracketElse>, false, 0},
    {"[THEN]", true, makeWord<PBracketThen>, false, 0},
    {"FLOOR", false, makeWord<PFloor>, false, 0},
    {"FSIN", false, makeWord<PFSin>, false, 0},
    {"FCOS", false, makeWord<PFCos>, false, 0},
    {"FTAN", false, makeWord<PFTan>, false, 0},
    {"(LOCAL)", false, makeWord<PParenLocalParen>, false, 0},
    {"(TEMP)", false, makeWord<PParenLocalParen>, false, 0},
    {"LOCALS|", true, makeWord<PLocalsBar>, false, 0},
    {"TEMPS|", true, makeWord<PTempsBar>, false, 0},
    {"BIN", false, makeWord<FBin>, false, 0},
    {"CLOSE-FILE", false, makeWord<FCloseFile>, false, 0},
    {"CREATE-FILE", false, makeWord<FCreateFile>, false, 0},
    {"DELETE-FILE", false, makeWord<FDeleteFile>, false, 0},
    {"FILE-POSITION", false, makeWord<FFilePosition>, false, 0},
    {"INCLUDE-FILE", false, makeWord<FIncludeFile>, false, 0},
    {"INCLUDED", false, makeWord<FIncluded>, false, 0},
    {"OPEN-FILE", false, makeWord<FOpenFile>, false, 0},
    {"R/O", false, makeWord<FRO>, false, 0},
    {"R/W", false, makeWord<FRW>, false, 0},
    {"READ-FILE", false, makeWord<FReadFile>, false, 0},
    {"READ-LINE", false, makeWord<FReadLine>, false, 0},
    {"REPOSITION-FILE", false, makeWord<FRepositionFile>, false, 0},
    {"RESIZE-FILE", false, makeWord<FResizeFile>, false, 0},
    {"W/O", false, makeWord<FWO>, false, 0},
    {"WRITE-FILE", false, makeWord<FWriteFile>, false, 0},
    {"WRITE-LINE", false, makeWord<FWriteLine>, false, 0},
    {"INCLUDE", false, makeWord<FInclude>, false, 0},
    {"THROW", false, makeWord<PThrow>, false, 0},
    {"CATCH", false, makeWord<PCatch>, false, 0},
    {"HTML-ESCAPE", false, makeWord<PHTMLEscape>, false, 0},
    {",,", false, makeWord<PCommaComma>, false, 0},
    {"STRING-ARG", false, makeWord<PStringArg>, false, 0},
};

// Serves the static_assert below: a primitive row with a null maker stops the build, where it
// would otherwise show up as a call through a null pointer when an interpreter is set up.
constexpr bool everyPrimitiveHasAMaker()
{
    for (const InstalledWordRow &row : installedWordRows) {
        // Constant rows are let through, as TRUE and FALSE carry a null maker that is not called.
        if (!row.constant && !row.make)
            return false;
    }
    return true;
}
// The sanitizer build (address and undefined behaviour together) does not
// take a function pointer's comparison with null as a constant.
#if !defined(__SANITIZE_ADDRESS__)
static_assert(everyPrimitiveHasAMaker());
#endif

// The rows entered before the search order is set: FORTH and the
// search-order words, then four more (.S, AHEAD, [DEFINED], [UNDEFINED]).
constexpr int rowsBeforeSearchOrder = 20;

// Enters one row in the current word list, so current must be set before; when it is null,
// addToCurrent leaves the new definition unlisted without an error.
void installRow(ForthInterpreter &interpreter, const InstalledWordRow &row)
{
    const QString name = QString::fromLatin1(row.name);
    if (row.constant) {
        interpreter.addConstant(name, ForthCell(row.value));
        return;
    }
    // The maker runs before addPrimitive, which sets the name on the new object, wraps it as the
    // single element of a sealed definition and puts the immediate flag on that definition, not on
    // the primitive.
    interpreter.addPrimitive(row.make(interpreter), name, row.immediate);
}

} // namespace

// Counts table rows, FORTH included although it is entered by hand, so the number matches the
// definitions made: row 0 by the direct call and the rest by the two loops.
int installedWordCount()
{
    return int(std::size(installedWordRows));
}

void installForthWords(ForthInterpreter &interpreter)
{
    WordList *forth = interpreter.makeWordList();
    interpreter.forthWordList = forth;
    // Has to come before the first addPrimitive, which enters its definition in whatever list
    // current points to.
    interpreter.current = forth;
    // Row 0 done by hand, with the same name and flag as in the table, since installRow does not
    // return the definition that vocabulary needs.
    forth->vocabulary = interpreter.addPrimitive(interpreter.make<FForth>(), QStringLiteral("FORTH"), false);

    // From here to sourceId the interpreter is put at rest: without a data space until
    // ensureDataSpace makes one, interpreting rather than compiling, and with no source, so that
    // word() and parse() return empty text.
    interpreter.dataSpace = nullptr;
    interpreter.wordLocation = ForthLocation();
    interpreter.toIn = 0;
    interpreter.state = 0;
    interpreter.source = nullptr;
    interpreter.sourceId = 0;

    // Starts at 1 because FORTH is in already; from 0 it would be entered a second time.
    for (int row = 1; row < rowsBeforeSearchOrder; ++row)
        installRow(interpreter, installedWordRows[row]);
    // find() looks only at entries below searchOrderDepth, so both lines are needed before a name
    // can be found. The rows above got in without them because adding goes by current.
    interpreter.searchOrder[0] = forth;
    interpreter.searchOrderDepth = 1;
    // Goes on at row 20 with ! and runs to the end of the table, so that the two loops together
    // cover each row after FORTH once.
    for (int row = rowsBeforeSearchOrder; row < installedWordCount(); ++row)
        installRow(interpreter, installedWordRows[row]);
}
