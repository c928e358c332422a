#include "forth/forthinstaller.h"

#include "forth/arithmeticwords.h"
#include "forth/comparisonwords.h"
#include "forth/exceptionwords.h"
#include "forth/floatwords.h"
#include "forth/forthexception.h"
#include "forth/forthinterpreter.h"
#include "forth/logicwords.h"
#include "forth/outputwords.h"
#include "forth/searchorderwords.h"
#include "forth/stackwords.h"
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
    {".S", false, makeWord<PDotS>, false, 0},
    {"AHEAD", true, nullptr, false, 0}, // PAhead
    {"[DEFINED]", true, nullptr, false, 0}, // PBracketDefined
    {"[UNDEFINED]", true, nullptr, false, 0}, // PBracketUndefined
    {"!", false, nullptr, false, 0}, // PStore
    {"'", false, nullptr, false, 0}, // PTick
    {"(", true, nullptr, false, 0}, // PParen
    {"*", false, makeWord<PStar>, false, 0},
    {"*/", false, makeWord<PStarSlash>, false, 0},
    {"*/MOD", false, makeWord<PStarSlashMod>, false, 0},
    {"+", false, makeWord<PPlus>, false, 0},
    {"+!", false, nullptr, false, 0}, // PPlusStore
    {"+LOOP", true, nullptr, false, 0}, // PPlusLoop
    {",", false, nullptr, false, 0}, // PComma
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
    {"2!", false, nullptr, false, 0}, // PTwoStore
    {"2*", false, makeWord<PTwoStar>, false, 0},
    {"2/", false, makeWord<PTwoSlash>, false, 0},
    {"2@", false, nullptr, false, 0}, // PTwoFetch
    {"2DROP", false, makeWord<PTwoDrop>, false, 0},
    {"2DUP", false, makeWord<PTwoDup>, false, 0},
    {"2OVER", false, makeWord<PTwoOver>, false, 0},
    {"2SWAP", false, makeWord<PTwoSwap>, false, 0},
    {":", false, nullptr, false, 0}, // PColon
    {";", true, nullptr, false, 0}, // PSemicolon
    {"<", false, makeWord<PLessThan>, false, 0},
    {"=", false, makeWord<PEquals>, false, 0},
    {">", false, makeWord<PGreaterThan>, false, 0},
    {">=", false, makeWord<PGreaterEqual>, false, 0},
    {">BODY", false, nullptr, false, 0}, // PToBody
    {">NUMBER", false, nullptr, false, 0}, // PToNumber
    {">R", false, makeWord<PToR>, false, 0},
    {"?DUP", false, makeWord<PQuestionDup>, false, 0},
    {"@", false, nullptr, false, 0}, // PFetch
    {"ABORT", false, makeWord<PAbort>, false, 0},
    {"ABS", false, makeWord<PAbs>, false, 0},
    {"ALLOT", false, nullptr, false, 0}, // PAllot
    {"AND", false, makeWord<PAnd>, false, 0},
    {"BEGIN", true, nullptr, false, 0}, // PBegin
    {"CHAR", false, nullptr, false, 0}, // PChar
    {"CHAR+", false, nullptr, false, 0}, // PCharPlus
    {"CHARS", false, nullptr, false, 0}, // PChars
    {"CONSTANT", false, nullptr, false, 0}, // PConstant
    {"COUNT", false, makeWord<PCount>, false, 0},
    {"CR", false, makeWord<PCR>, false, 0},
    {"CREATE", false, nullptr, false, 0}, // PCreate
    {"DEPTH", false, makeWord<PDepth>, false, 0},
    {"DO", true, nullptr, false, 0}, // PDo
    {"DOES>", true, nullptr, false, 0}, // PDoes
    {"DROP", false, makeWord<PDrop>, false, 0},
    {"DUP", false, makeWord<PDup>, false, 0},
    {"ELSE", true, nullptr, false, 0}, // PElse
    {"EMIT", false, makeWord<PEmit>, false, 0},
    {"EXECUTE", false, nullptr, false, 0}, // PExecute
    {"EXIT", true, nullptr, false, 0}, // PExit
    {"HERE", false, nullptr, false, 0}, // PHere
    {"I", true, nullptr, false, 0}, // PI
    {"IF", true, nullptr, false, 0}, // PIf
    {"IMMEDIATE", false, nullptr, false, 0}, // PImmediate
    {"INVERT", false, makeWord<PInvert>, false, 0},
    {"J", true, nullptr, false, 0}, // PJ
    {"LEAVE", true, nullptr, false, 0}, // PLeave
    {"LITERAL", true, nullptr, false, 0}, // PLiteral
    {"LOOP", true, nullptr, false, 0}, // PLoop
    {"LSHIFT", false, makeWord<PLShift>, false, 0},
    {"MAX", false, makeWord<PMax>, false, 0},
    {"MIN", false, makeWord<PMin>, false, 0},
    {"MOD", false, makeWord<PMod>, false, 0},
    {"MOVE", false, nullptr, false, 0}, // PMove
    {"NEGATE", false, makeWord<PNegate>, false, 0},
    {"OR", false, makeWord<POr>, false, 0},
    {"OVER", false, makeWord<POver>, false, 0},
    {"POSTPONE", true, nullptr, false, 0}, // PPostpone
    {"R>", false, makeWord<PRFrom>, false, 0},
    {"R@", false, makeWord<PRFetch>, false, 0},
    {"RECURSE", true, nullptr, false, 0}, // PRecurse
    {"REPEAT", true, nullptr, false, 0}, // PRepeat
    {"ROT", false, makeWord<PRot>, false, 0},
    {"RSHIFT", false, makeWord<PRShift>, false, 0},
    {"S\"", true, nullptr, false, 0}, // PSQuote
    {"SPACE", false, makeWord<PSpace>, false, 0},
    {"SPACES", false, makeWord<PSpaces>, false, 0},
    {"STATE", false, nullptr, false, 0}, // PState
    {"SWAP", false, makeWord<PSwap>, false, 0},
    {"THEN", true, nullptr, false, 0}, // PThen
    {"U<", false, makeWord<PULessThan>, false, 0},
    {"UNTIL", true, nullptr, false, 0}, // PUntil
    {"VARIABLE", false, nullptr, false, 0}, // PVariable
    {"WHILE", true, nullptr, false, 0}, // PWhile
    {"WORD", false, nullptr, false, 0}, // PWord
    {"XOR", false, makeWord<PXor>, false, 0},
    {"[", true, nullptr, false, 0}, // PLeftBracket
    {"[']", true, nullptr, false, 0}, // PBracketTick
    {"[CHAR]", true, nullptr, false, 0}, // PBracketChar
    {"]", true, nullptr, false, 0}, // PRightBracket
    {".(", true, makeWord<PDotParen>, false, 0},
    {".R", false, makeWord<PDotR>, false, 0},
    {"0<>", false, makeWord<PZeroNotEquals>, false, 0},
    {"0>", false, makeWord<PZeroGreater>, false, 0},
    {"0>=", false, makeWord<PZeroGreaterEqual>, false, 0},
    {"2>R", false, makeWord<PTwoToR>, false, 0},
    {"2R>", false, makeWord<PTwoRFrom>, false, 0},
    {"2R@", false, makeWord<PTwoRFetch>, false, 0},
    {":NONAME", false, nullptr, false, 0}, // PColonNoName
    {"<>", false, makeWord<PNotEquals>, false, 0},
    {"?DO", true, nullptr, false, 0}, // PQuestionDo
    {"AGAIN", true, nullptr, false, 0}, // PAgain
    {"CASE", true, nullptr, false, 0}, // PCase
    {"COMPILE,", false, nullptr, false, 0}, // PCompileComma
    {"CONVERT", false, nullptr, false, 0}, // PConvert
    {"ENDCASE", true, nullptr, false, 0}, // PEndCase
    {"ENDOF", true, nullptr, false, 0}, // PEndOf
    {"FALSE", false, nullptr, true, 0},
    {"NIP", false, makeWord<PNip>, false, 0},
    {"OF", true, nullptr, false, 0}, // POf
    {"PARSE", false, nullptr, false, 0}, // PParse
    {"PICK", false, makeWord<PPick>, false, 0},
    {"QUERY", false, nullptr, false, 0}, // PQuery
    {"REFILL", false, nullptr, false, 0}, // PRefill
    {"RESTORE-INPUT", false, nullptr, false, 0}, // PRestoreInput
    {"ROLL", false, makeWord<PRoll>, false, 0},
    {"SAVE-INPUT", false, nullptr, false, 0}, // PSaveInput
    {"SOURCE-ID", false, nullptr, false, 0}, // PSourceId
    {"TO", true, nullptr, false, 0}, // PTo
    {"TRUE", false, nullptr, true, -1},
    {"TUCK", false, makeWord<PTuck>, false, 0},
    {"U>", false, makeWord<PUGreaterThan>, false, 0},
    {"UNUSED", false, nullptr, false, 0}, // PUnused
    {"VALUE", false, nullptr, false, 0}, // PValue
    {"WITHIN", false, makeWord<PWithin>, false, 0},
    {"[COMPILE]", true, nullptr, false, 0}, // PBracketCompile
    {"\\", true, nullptr, false, 0}, // PBackslash
    {"[IF]", true, nullptr, false, 0}, // PBracketIf
    {"[ELSE]", true, nullptr, false, 0}, // PBracketElse
    {"[THEN]", true, nullptr, false, 0}, // PBracketThen
    {"FLOOR", false, makeWord<PFloor>, false, 0},
    {"FSIN", false, makeWord<PFSin>, false, 0},
    {"FCOS", false, makeWord<PFCos>, false, 0},
    {"FTAN", false, makeWord<PFTan>, false, 0},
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
    {"HTML-ESCAPE", false, makeWord<PHTMLEscape>, false, 0},
    {",,", false, makeWord<PCommaComma>, false, 0},
    {"STRING-ARG", false, makeWord<PStringArg>, false, 0},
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
