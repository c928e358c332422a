#pragma once

#include "forth/forthcell.h"
#include "forth/forthlocation.h"
#include "forth/forthstack.h"
#include "forth/threadedcode.h"
#include "support/cancellation.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class FileSource;
class ForthScriptMessageInterface;
class PCFA;
class PMemory;
class Source;
class WordList;
class pcode;

// The parameters of one running counted loop.
struct LoopFrame
{
    qint64 index = 0;
    qint64 limit = 0;
    pcode *start = nullptr;
};

// The whole state of one Forth system: stacks, word lists and search order,
// the definition being compiled, the inner interpreter's `ip`, the input
// source and the file table. Every word's execute receives it. It owns all
// its definitions, code elements, regions, word lists and file sources.
class ForthInterpreter
{
public:
    static constexpr int maxWordLists = 8;
    static constexpr int maxSearchOrder = 8;
    // How deep definitions, EXECUTE and CATCH may nest on the host's call
    // stack before -5 is thrown: deep recursion stays far from the end of an
    // 8 MiB stack even in a sanitizer build.
    static constexpr int maxNesting = 1000;
    // Running counted loops: EXIT and THROW leave a loop's frame behind, so
    // the frames are capped and the push past the cap throws -7.
    static constexpr int maxLoopFrames = 1024;
    // Files being included inside one another: a file that includes itself
    // ends with -5 here, long before the host runs out of file handles.
    static constexpr int maxIncludeDepth = 64;

    ForthInterpreter();
    ~ForthInterpreter();
    ForthInterpreter(const ForthInterpreter &) = delete;
    ForthInterpreter &operator=(const ForthInterpreter &) = delete;

    // Makes an object that lives as long as this interpreter.
    template<class T, class... Args>
    T *make(Args &&...args)
    {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        T *raw = object.get();
        if constexpr (std::is_base_of_v<CSEntry, T>)
            ownedEntries.push_back(std::move(object));
        else
            own(std::move(object));
        return raw;
    }
    // Keeps a code element as long as this interpreter lives, as make<T>()
    // does, and returns it. Unlike make<T>() it is no template: a caller
    // that makes many classes of element (the installer of the built-in
    // words) compiles one call per class instead of the whole of make<T>().
    pcode *own(std::unique_ptr<pcode> code);

    // Inner interpreter. runChain runs from an element (an execution token:
    // the definition itself) as one nesting level; runBody is a definition's
    // own loop over its code list. Both save and restore `ip`.
    void runChain(pcode *start);
    void runBody(pcode *first);
    // Code elements that may still run; negative means unlimited (the
    // default). Exhausting it throws -28 so that a host can stop a runaway
    // program.
    void setExecutionBudget(qint64 elements);
    qint64 executionBudget() const;
    // The stop token that running code polls every few thousand elements: its
    // deadline, step budget (elements) or a cancel from another thread ends
    // the run with -28 and the token's message. Without one nothing but the
    // execution budget stops a run.
    void setCancellation(const Cancellation &token);
    // Called at each poll of the stop token, before it is read: a console
    // processes pending events there, so that its Stop reaches the token.
    void setPollHook(std::function<void()> hook) { pollHook = std::move(hook); }
    int nesting() const { return nestingDepth; }

    // Compiling.
    void compile(pcode *element);
    void requireCompiling() const;
    void requireOpenDefinition() const;
    // Seals the current definition, when there is one, and forgets its
    // locals; answers it (null without one).
    PCFA *finishDefinition();
    void compileExit();
    QString popText();

    // Counted loops: pushes a frame on top of `loopStack` (its last entry).
    void pushLoopFrame(const LoopFrame &frame);

    // Data space.
    PMemory *ensureDataSpace();

    // Word lists and the search order.
    WordList *makeWordList(); // -49 once maxWordLists are made
    WordList *wordList(qint64 wid) const; // -266 for a number not made
    PCFA *find(const QString &name) const;
    // A local of the definition being compiled, else find's answer.
    PCFA *findLocalOrWord(const QString &name) const;
    QStringList topWordNames() const;
    void addToCurrent(PCFA *definition);
    void setSearchOrderDepth(int depth);
    PCFA *addPrimitive(pcode *primitive, const QString &name, bool immediate);
    PCFA *addConstant(const QString &name, const ForthCell &cell);

    // Parsing and the outer interpreter.
    QString word(char delimiter, bool recordLocation, bool keepCase);
    QString parse(char delimiter);
    QString interpret();

    // File table: an id (index in `files`) and 0, or -1 and the error number.
    std::pair<qint64, int> openFile(const QString &path, const char *mode);
    // Interprets an open file of the table as the input source, then closes
    // it; the current source, `toIn` and `sourceId` come back however it
    // ends, and a throw inside passes on.
    void includeFile(qint64 id);
    // An id of the table whose file is still open.
    bool isOpenFile(qint64 id) const;

    std::vector<std::unique_ptr<FileSource>> files;
    // A vector, not a QList: the hot LOOP step writes the top frame in place,
    // with no check for a shared copy.
    std::vector<LoopFrame> loopStack;
    WordList *current = nullptr;
    WordList *forthWordList = nullptr;
    std::array<WordList *, maxSearchOrder> searchOrder{};
    qint32 searchOrderDepth = 0;
    std::array<WordList *, maxWordLists> wordLists{};
    qint64 wordListCount = 0;
    qint16 variablesHaveBody = 1;
    PMemory *dataSpace = nullptr;
    WordList *locals = nullptr;
    PCFA *definition = nullptr;
    pcode *ip = nullptr;
    qint64 toIn = 0;
    qint64 state = 0;
    Source *source = nullptr;
    qint64 sourceId = 0;
    ForthLocation wordLocation;
    ForthStack dataStack;
    ForthStack returnStack;
    ControlStack controlStack;
    ForthScriptMessageInterface *messages = nullptr;

private:
    void runElements(pcode *start);
    void runElement(pcode *element);
    void runWord(pcode *target);
    // The rest of a call of a built-in word once the call, the word and its
    // primitive are charged: the primitive one nesting level down.
    void runPrimitive(pcode *primitive);
    // runElements without saving `ip`: threaded code where a list has it.
    void runFrom(pcode *start);
    // Runs `code` from step `at` until its end (null) or until the walk
    // leaves it: then answers the element to go on from. `limited` is
    // whether there is an execution budget to count down.
    template<bool limited>
    pcode *runThreaded(ThreadedCode &code, qint32 at);
    // Spends one element of the budget, or throws -28 when none is left.
    void charge()
    {
        if (budget >= 0) {
            if (budget == 0)
                budgetExhausted();
            --budget;
        }
    }
    // The budget ran out: with a stop token that still lets the run go on,
    // the next slice; else throws -28.
    void budgetExhausted();
    void interpretSource();
    void interpretWord(const QString &word);

    std::vector<std::unique_ptr<pcode>> ownedCode;
    std::vector<std::unique_ptr<CSEntry>> ownedEntries;
    std::vector<std::unique_ptr<WordList>> ownedWordLists;
    std::vector<std::unique_ptr<ThreadedCode>> threadedCode;
    // The calling places of the definitions that threaded code runs without
    // a host call of its own (see runThreaded).
    std::vector<ThreadedReturn> threadedReturns;
    // With a token, `budget` counts down one slice of at most pollInterval
    // elements; `reserve` is what is left of the execution budget beyond it
    // (negative: unlimited) and `slice` the size of the current slice.
    static constexpr qint64 pollInterval = 4096;
    qint64 budget = -1;
    std::optional<Cancellation> cancellation;
    std::function<void()> pollHook;
    qint64 reserve = -1;
    qint64 slice = 0;
    int nestingDepth = 0;
    int includeDepth = 0;
};
