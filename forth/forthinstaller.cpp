#include "forth/forthinstaller.h"

#include "forth/exceptionwords.h"
#include "forth/forthexception.h"
#include "forth/forthinterpreter.h"
#include "forth/searchorderwords.h"
#include "forth/wordlist.h"

PUnimplementedWord::PUnimplementedWord() = default;

void PUnimplementedWord::execute(ForthInterpreter &)
{
    throw ForthException(-267, name);
}

namespace {

using MakeWord = pcode *(*)(ForthInterpreter &);

template<class T>
pcode *makeWord(ForthInterpreter &interpreter)
{
    return interpreter.make<T>();
}

// One built-in word in installation order. Words without a maker yet are
// entered as stand-ins that throw -267 with their name; TRUE and FALSE are
// constants.
struct InstalledWordRow
{
    const char *name;
    bool immediate;
    MakeWord make;
    bool constant;
    qint64 value;
};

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
    {".S", false, nullptr, false, 0}, // PDotS
    {"AHEAD", true, nullptr, false, 0}, // PAhead
    {"[DEFINED]", true, nullptr, false, 0}, // PBracketDefined
    {"[UNDEFINED]", true, nullptr, false, 0}, // PBracketUndefined
    {"!", false, nullptr, false, 0}, // PStore
    {"'", false, nullptr, false, 0}, // PTick
    {"(", true, nullptr, false, 0}, // PParen
    {"*", false, nullptr, false, 0}, // PStar
    {"*/", false, nullptr, false, 0}, // PStarSlash
    {"*/MOD", false, nullptr, false, 0}, // PStarSlashMod
    {"+", false, nullptr, false, 0}, // PPlus
    {"+!", false, nullptr, false, 0}, // PPlusStore
    {"+LOOP", true, nullptr, false, 0}, // PPlusLoop
    {",", false, nullptr, false, 0}, // PComma
    {"-", false, nullptr, false, 0}, // PMinus
    {"-ROT", false, nullptr, false, 0}, // PMinusRot
    {".", false, nullptr, false, 0}, // PDot
    {".\"", true, nullptr, false, 0}, // PDotQuote
    {"/", false, nullptr, false, 0}, // PSlash
    {"/MOD", false, nullptr, false, 0}, // PSlashMod
    {"0<", false, nullptr, false, 0}, // PZeroLess
    {"0=", false, nullptr, false, 0}, // PZeroEquals
    {"1+", false, nullptr, false, 0}, // POnePlus
    {"1-", false, nullptr, false, 0}, // POneMinus
    {"2!", false, nullptr, false, 0}, // PTwoStore
    {"2*", false, nullptr, false, 0}, // PTwoStar
    {"2/", false, nullptr, false, 0}, // PTwoSlash
    {"2@", false, nullptr, false, 0}, // PTwoFetch
    {"2DROP", false, nullptr, false, 0}, // PTwoDrop
    {"2DUP", false, nullptr, false, 0}, // PTwoDup
    {"2OVER", false, nullptr, false, 0}, // PTwoOver
    {"2SWAP", false, nullptr, false, 0}, // PTwoSwap
    {":", false, nullptr, false, 0}, // PColon
    {";", true, nullptr, false, 0}, // PSemicolon
    {"<", false, nullptr, false, 0}, // PLessThan
    {"=", false, nullptr, false, 0}, // PEquals
    {">", false, nullptr, false, 0}, // PGreaterThan
    {">=", false, nullptr, false, 0}, // PGreaterEqual
    {">BODY", false, nullptr, false, 0}, // PToBody
    {">NUMBER", false, nullptr, false, 0}, // PToNumber
    {">R", false, nullptr, false, 0}, // PToR
    {"?DUP", false, nullptr, false, 0}, // PQuestionDup
    {"@", false, nullptr, false, 0}, // PFetch
    {"ABORT", false, makeWord<PAbort>, false, 0},
    {"ABS", false, nullptr, false, 0}, // PAbs
    {"ALLOT", false, nullptr, false, 0}, // PAllot
    {"AND", false, nullptr, false, 0}, // PAnd
    {"BEGIN", true, nullptr, false, 0}, // PBegin
    {"CHAR", false, nullptr, false, 0}, // PChar
    {"CHAR+", false, nullptr, false, 0}, // PCharPlus
    {"CHARS", false, nullptr, false, 0}, // PChars
    {"CONSTANT", false, nullptr, false, 0}, // PConstant
    {"COUNT", false, nullptr, false, 0}, // PCount
    {"CR", false, nullptr, false, 0}, // PCR
    {"CREATE", false, nullptr, false, 0}, // PCreate
    {"DEPTH", false, nullptr, false, 0}, // PDepth
    {"DO", true, nullptr, false, 0}, // PDo
    {"DOES>", true, nullptr, false, 0}, // PDoes
    {"DROP", false, nullptr, false, 0}, // PDrop
    {"DUP", false, nullptr, false, 0}, // PDup
    {"ELSE", true, nullptr, false, 0}, // PElse
    {"EMIT", false, nullptr, false, 0}, // PEmit
    {"EXECUTE", false, nullptr, false, 0}, // PExecute
    {"EXIT", true, nullptr, false, 0}, // PExit
    {"HERE", false, nullptr, false, 0}, // PHere
    {"I", true, nullptr, false, 0}, // PI
    {"IF", true, nullptr, false, 0}, // PIf
    {"IMMEDIATE", false, nullptr, false, 0}, // PImmediate
    {"INVERT", false, nullptr, false, 0}, // PInvert
    {"J", true, nullptr, false, 0}, // PJ
    {"LEAVE", true, nullptr, false, 0}, // PLeave
    {"LITERAL", true, nullptr, false, 0}, // PLiteral
    {"LOOP", true, nullptr, false, 0}, // PLoop
    {"LSHIFT", false, nullptr, false, 0}, // PLShift
    {"MAX", false, nullptr, false, 0}, // PMax
    {"MIN", false, nullptr, false, 0}, // PMin
    {"MOD", false, nullptr, false, 0}, // PMod
    {"MOVE", false, nullptr, false, 0}, // PMove
    {"NEGATE", false, nullptr, false, 0}, // PNegate
    {"OR", false, nullptr, false, 0}, // POr
    {"OVER", false, nullptr, false, 0}, // POver
    {"POSTPONE", true, nullptr, false, 0}, // PPostpone
    {"R>", false, nullptr, false, 0}, // PRFrom
    {"R@", false, nullptr, false, 0}, // PRFetch
    {"RECURSE", true, nullptr, false, 0}, // PRecurse
    {"REPEAT", true, nullptr, false, 0}, // PRepeat
    {"ROT", false, nullptr, false, 0}, // PRot
    {"RSHIFT", false, nullptr, false, 0}, // PRShift
    {"S\"", true, nullptr, false, 0}, // PSQuote
    {"SPACE", false, nullptr, false, 0}, // PSpace
    {"SPACES", false, nullptr, false, 0}, // PSpaces
    {"STATE", false, nullptr, false, 0}, // PState
    {"SWAP", false, nullptr, false, 0}, // PSwap
    {"THEN", true, nullptr, false, 0}, // PThen
    {"U<", false, nullptr, false, 0}, // PULessThan
    {"UNTIL", true, nullptr, false, 0}, // PUntil
    {"VARIABLE", false, nullptr, false, 0}, // PVariable
    {"WHILE", true, nullptr, false, 0}, // PWhile
    {"WORD", false, nullptr, false, 0}, // PWord
    {"XOR", false, nullptr, false, 0}, // PXor
    {"[", true, nullptr, false, 0}, // PLeftBracket
    {"[']", true, nullptr, false, 0}, // PBracketTick
    {"[CHAR]", true, nullptr, false, 0}, // PBracketChar
    {"]", true, nullptr, false, 0}, // PRightBracket
    {".(", true, nullptr, false, 0}, // PDotParen
    {".R", false, nullptr, false, 0}, // PDotR
    {"0<>", false, nullptr, false, 0}, // PZeroNotEquals
    {"0>", false, nullptr, false, 0}, // PZeroGreater
    {"0>=", false, nullptr, false, 0}, // PZeroGreaterEqual
    {"2>R", false, nullptr, false, 0}, // PTwoToR
    {"2R>", false, nullptr, false, 0}, // PTwoRFrom
    {"2R@", false, nullptr, false, 0}, // PTwoRFetch
    {":NONAME", false, nullptr, false, 0}, // PColonNoName
    {"<>", false, nullptr, false, 0}, // PNotEquals
    {"?DO", true, nullptr, false, 0}, // PQuestionDo
    {"AGAIN", true, nullptr, false, 0}, // PAgain
    {"CASE", true, nullptr, false, 0}, // PCase
    {"COMPILE,", false, nullptr, false, 0}, // PCompileComma
    {"CONVERT", false, nullptr, false, 0}, // PConvert
    {"ENDCASE", true, nullptr, false, 0}, // PEndCase
    {"ENDOF", true, nullptr, false, 0}, // PEndOf
    {"FALSE", false, nullptr, true, 0},
    {"NIP", false, nullptr, false, 0}, // PNip
    {"OF", true, nullptr, false, 0}, // POf
    {"PARSE", false, nullptr, false, 0}, // PParse
    {"PICK", false, nullptr, false, 0}, // PPick
    {"QUERY", false, nullptr, false, 0}, // PQuery
    {"REFILL", false, nullptr, false, 0}, // PRefill
    {"RESTORE-INPUT", false, nullptr, false, 0}, // PRestoreInput
    {"ROLL", false, nullptr, false, 0}, // PRoll
    {"SAVE-INPUT", false, nullptr, false, 0}, // PSaveInput
    {"SOURCE-ID", false, nullptr, false, 0}, // PSourceId
    {"TO", true, nullptr, false, 0}, // PTo
    {"TRUE", false, nullptr, true, -1},
    {"TUCK", false, nullptr, false, 0}, // PTuck
    {"U>", false, nullptr, false, 0}, // PUGreaterThan
    {"UNUSED", false, nullptr, false, 0}, // PUnused
    {"VALUE", false, nullptr, false, 0}, // PValue
    {"WITHIN", false, nullptr, false, 0}, // PWithin
    {"[COMPILE]", true, nullptr, false, 0}, // PBracketCompile
    {"\\", true, nullptr, false, 0}, // PBackslash
    {"[IF]", true, nullptr, false, 0}, // PBracketIf
    {"[ELSE]", true, nullptr, false, 0}, // PBracketElse
    {"[THEN]", true, nullptr, false, 0}, // PBracketThen
    {"FLOOR", false, nullptr, false, 0}, // PFloor
    {"FSIN", false, nullptr, false, 0}, // PFSin
    {"FCOS", false, nullptr, false, 0}, // PFCos
    {"FTAN", false, nullptr, false, 0}, // PFTan
    {"(LOCAL)", false, nullptr, false, 0}, // PParenLocalParen
    {"(TEMP)", false, nullptr, false, 0}, // PParenLocalParen
    {"LOCALS|", true, nullptr, false, 0}, // PLocalsBar
    {"TEMPS|", true, nullptr, false, 0}, // PTempsBar
    {"BIN", false, nullptr, false, 0}, // FBin
    {"CLOSE-FILE", false, nullptr, false, 0}, // FCloseFile
    {"CREATE-FILE", false, nullptr, false, 0}, // FCreateFile
    {"DELETE-FILE", false, nullptr, false, 0}, // FDeleteFile
    {"FILE-POSITION", false, nullptr, false, 0}, // FFilePosition
    {"INCLUDE-FILE", false, nullptr, false, 0}, // FIncludeFile
    {"INCLUDED", false, nullptr, false, 0}, // FIncluded
    {"OPEN-FILE", false, nullptr, false, 0}, // FOpenFile
    {"R/O", false, nullptr, false, 0}, // FRO
    {"R/W", false, nullptr, false, 0}, // FRW
    {"READ-FILE", false, nullptr, false, 0}, // FReadFile
    {"READ-LINE", false, nullptr, false, 0}, // FReadLine
    {"REPOSITION-FILE", false, nullptr, false, 0}, // FRepositionFile
    {"RESIZE-FILE", false, nullptr, false, 0}, // FResizeFile
    {"W/O", false, nullptr, false, 0}, // FWO
    {"WRITE-FILE", false, nullptr, false, 0}, // FWriteFile
    {"WRITE-LINE", false, nullptr, false, 0}, // FWriteLine
    {"INCLUDE", false, nullptr, false, 0}, // FInclude
    {"THROW", false, makeWord<PThrow>, false, 0},
    {"CATCH", false, makeWord<PCatch>, false, 0},
    {"HTML-ESCAPE", false, nullptr, false, 0}, // PHTMLEscape
    {",,", false, nullptr, false, 0}, // PCommaComma
    {"STRING-ARG", false, nullptr, false, 0}, // PStringArg
};

// The rows entered before the search order is set: FORTH and the
// search-order words, then four more (.S, AHEAD, [DEFINED], [UNDEFINED]).
constexpr int rowsBeforeSearchOrder = 20;

void installRow(ForthInterpreter &interpreter, const InstalledWordRow &row)
{
    const QString name = QString::fromLatin1(row.name);
    if (row.constant) {
        interpreter.addConstant(name, ForthCell(row.value));
        return;
    }
    pcode *primitive = row.make ? row.make(interpreter) : interpreter.make<PUnimplementedWord>();
    interpreter.addPrimitive(primitive, name, row.immediate);
}

} // namespace

int installedWordCount()
{
    return int(std::size(installedWordRows));
}

void installForthWords(ForthInterpreter &interpreter)
{
    WordList *forth = interpreter.makeWordList();
    interpreter.forthWordList = forth;
    interpreter.current = forth;
    forth->vocabulary = interpreter.addPrimitive(interpreter.make<FForth>(), QStringLiteral("FORTH"), false);

    interpreter.dataSpace = nullptr;
    interpreter.wordLocation = ForthLocation();
    interpreter.toIn = 0;
    interpreter.state = 0;
    interpreter.source = nullptr;
    interpreter.sourceId = 0;

    for (int row = 1; row < rowsBeforeSearchOrder; ++row)
        installRow(interpreter, installedWordRows[row]);
    interpreter.searchOrder[0] = forth;
    interpreter.searchOrderDepth = 1;
    for (int row = rowsBeforeSearchOrder; row < installedWordCount(); ++row)
        installRow(interpreter, installedWordRows[row]);
}
