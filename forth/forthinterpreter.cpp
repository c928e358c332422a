/*
 * Reads Forth text word by word and either runs each word or compiles it into the open definition.
 * interpret() drives interpretSource, which takes names from source at toIn and passes them to
 * interpretWord; that looks in the locals, then the search order, then tries a number. Compiled
 * code is a chain of pcode elements, and ip holds the place to go on from, so code that runs
 * another chain saves ip and puts it back. The interpreter owns elements, word lists and files,
 * and hands out raw pointers to elements and lists. Errors travel as ForthException, which
 * interpret() turns into text.
 */
#include "forth/forthinterpreter.h"

#include "forth/controlwords.h"
#include "forth/definitionwords.h"
#include "forth/forthexception.h"
#include "forth/forthnumber.h"
#include "forth/forthscriptmessageinterface.h"
#include "forth/nestinglevel.h"
#include "forth/pcode.h"
#include "forth/pmemory.h"
#include "forth/source.h"
#include "forth/threadedcode.h"
#include "forth/wordlist.h"
#include "support/inputfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>
#include <typeinfo>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ForthInterpreter::ForthInterpreter() = default;

ForthInterpreter::~ForthInterpreter() = default;

pcode *ForthInterpreter::own(std::unique_ptr<pcode> code)
{
    // Taken before the move, which leaves code null. The object lives as long as ownedCode holds
    // it, so elements can link to each other by raw pointer.
    pcode *raw = code.get();
    ownedCode.push_back(std::move(code));
    return raw;
}

namespace {

// The characters the blank-delimited parser takes as part of a word.
bool isWordCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= '!' && u <= '~';
}

QString upperCased(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return result;
}

ElementDispatch dispatchOf(const pcode &element)
{
    // Compares the exact class: an object of a class derived from PCall does not match and falls
    // to Virtual, so its own execute() is not bypassed.
    const std::type_info &type = typeid(element);
    if (type == typeid(PCall))
        return ElementDispatch::Call;
    if (type == typeid(PLiteralChild))
        return ElementDispatch::Literal;
    if (type == typeid(PBranch))
        return ElementDispatch::Branch;
    if (type == typeid(PZBranch))
        return ElementDispatch::ZeroBranch;
    if (type == typeid(PLabel))
        return ElementDispatch::Nothing;
    if (type == typeid(PColonChild) || type == typeid(PCFA) || type == typeid(PPrivateCFA)
        || type == typeid(PColonNonameChild) || type == typeid(PDoesChild))
        return ElementDispatch::Body;
    if (type == typeid(POfBranch))
        return ElementDispatch::OfBranch;
    if (type == typeid(PIRun))
        return ElementDispatch::LoopIndex;
    if (type == typeid(PLoopRun))
        return ElementDispatch::Loop;
    return ElementDispatch::Virtual;
}

} // namespace

void ForthInterpreter::setExecutionBudget(qint64 elements)
{
    if (!cancellation) {
        budget = elements;
        return;
    }
    // With a token the whole allowance waits in reserve and budget starts at 0, so budgetExhausted
    // has to hand out the first slice and polls the token before it does.
    reserve = elements;
    budget = 0;
    slice = 0;
}

qint64 ForthInterpreter::executionBudget() const
{
    if (!cancellation)
        return budget;
    return reserve < 0 ? -1 : reserve + budget;
}

void ForthInterpreter::setCancellation(const Cancellation &token)
{
    // Read before the token changes, because both budget functions choose their fields by whether
    // cancellation is set; afterwards a plain budget would be looked for in reserve.
    const qint64 left = executionBudget();
    cancellation = token;
    setExecutionBudget(left);
}

// The token is polled once per slice rather than per element, so that the
// threaded code keeps its counted fast path.
void ForthInterpreter::budgetExhausted()
{
    if (!cancellation)
        throw ForthException(-28);
    if (pollHook)
        pollHook();
    // The poll is told the size of the slice just used up, or 0 when none has been handed out yet.
    if (!cancellation->poll(quint64(slice))) {
        slice = 0;
        throw ForthException(-28, cancellation->message());
    }
    // With a reserve of 2500 and, say, a pollInterval of 1000, the slices are 1000, 1000 and 500,
    // and the fourth call finds 0 and throws. A negative reserve means no limit: it gets full
    // slices and is not reduced.
    slice = reserve < 0 ? pollInterval : qMin(reserve, pollInterval);
    if (slice == 0)
        throw ForthException(-28);
    if (reserve > 0)
        reserve -= slice;
    budget = slice;
}

void ForthInterpreter::runElements(pcode *start)
{
    pcode *const saved = ip;
    runFrom(start);
    ip = saved;
}

// What each element's execute() does, without the virtual call for the
// elements that make up most compiled code; the exact class is known, so
// the others' own execute() is called directly.
void ForthInterpreter::runElement(pcode *element)
{
    switch (element->dispatch) {
    case ElementDispatch::Unknown:
        // The first run classifies the element and keeps the answer in it; dispatchOf does not
        // return Unknown, so the second call cannot come back here.
        element->dispatch = dispatchOf(*element);
        runElement(element);
        return;
    case ElementDispatch::Nothing:
        return;
    case ElementDispatch::Branch:
        ip = static_cast<PBranch *>(element)->target;
        return;
    case ElementDispatch::ZeroBranch:
        // Quick path for an integer flag: 0 takes the branch, 5 falls through, and the flag is
        // dropped either way. An empty stack or a cell that is not an integer goes to PZBranch's
        // own execute().
        if (dataStack.depth() > 0 && dataStack.top().isInteger()) {
            const bool zero = dataStack.top().value() == 0;
            dataStack.drop(1);
            if (zero)
                ip = static_cast<PZBranch *>(element)->target;
            return;
        }
        static_cast<PZBranch *>(element)->PZBranch::execute(*this);
        return;
    case ElementDispatch::Call:
        runWord(static_cast<PCall *>(element)->target);
        return;
    case ElementDispatch::Literal:
        dataStack.push(static_cast<PLiteralChild *>(element)->literal);
        return;
    case ElementDispatch::Body:
        runBody(static_cast<PCFA *>(element)->first);
        return;
    case ElementDispatch::OfBranch:
        static_cast<POfBranch *>(element)->POfBranch::execute(*this);
        return;
    case ElementDispatch::LoopIndex:
        static_cast<PIRun *>(element)->PIRun::execute(*this);
        return;
    case ElementDispatch::Loop:
        static_cast<PLoopRun *>(element)->PLoopRun::execute(*this);
        return;
    case ElementDispatch::Virtual:
        break;
    }
    element->execute(*this);
}

// A call of a built-in word: its definition holds its primitive alone. The
// steps are runChain's over the definition and runBody's over its one
// element, without the two loops.
void ForthInterpreter::runWord(pcode *target)
{
    if (target->dispatch != ElementDispatch::Body || target->next) {
        runChain(target);
        return;
    }
    pcode *const primitive = static_cast<PCFA *>(target)->first;
    if (!primitive || primitive->next || primitive->dispatch == ElementDispatch::Unknown) {
        runChain(target);
        return;
    }
    // Both charges come after the nesting check, as in runChain.
    if (nestingDepth >= maxNesting)
        throw ForthException(-5);
    charge(); // the definition
    charge(); // its primitive
    runPrimitive(primitive);
}

void ForthInterpreter::runPrimitive(pcode *primitive)
{
    const NestingLevel level(nestingDepth);
    pcode *const saved = ip;
    // Cleared so that a non-null ip afterwards can only mean the primitive moved it. Left at the
    // caller's place, the caller's remaining elements would be run here and then again after the
    // return.
    ip = nullptr;
    runElement(primitive);
    // A primitive that moved `ip` goes on from there, as in runElements.
    if (ip) {
        pcode *const resume = ip;
        ip = nullptr;
        runElements(resume);
    }
    ip = saved;
}

void ForthInterpreter::runChain(pcode *start)
{
    const NestingLevel level(nestingDepth);
    // A word (a definition whose own `next` is null) runs its body at once:
    // the steps of runElements over that one element.
    if (start->dispatch == ElementDispatch::Body && !start->next) {
        pcode *const saved = ip;
        ip = nullptr;
        charge();
        runBody(static_cast<PCFA *>(start)->first);
        ip = saved;
        return;
    }
    runElements(start);
}

void ForthInterpreter::runBody(pcode *first)
{
    runElements(first);
}

void ForthInterpreter::compile(pcode *element)
{
    requireOpenDefinition();
    definition->append(element);
}

void ForthInterpreter::requireCompiling() const
{
    if (state == 0)
        throw ForthException(-14);
}

void ForthInterpreter::requireOpenDefinition() const
{
    if (!definition)
        throw ForthException(-256);
    if (definition->sealed)
        throw ForthException(-270, definition->name);
}

PCFA *ForthInterpreter::finishDefinition()
{
    if (!definition)
        return nullptr;
    definition->seal();
    // Local names end with their definition, or findLocalOrWord would go on finding them.
    // definition itself stays set but sealed, so a later compile throws -270 and not -256.
    locals = nullptr;
    return definition;
}

void ForthInterpreter::compileExit()
{
    requireOpenDefinition();
    // Each EXIT in a definition branches to this one label, made on first use; only the branch is
    // appended here, not the label.
    if (!definition->exitLabel)
        definition->exitLabel = make<PLabel>();
    compile(make<PBranch>(definition->exitLabel));
}

QString ForthInterpreter::popText()
{
    return dataStack.pop().toText();
}

void ForthInterpreter::pushLoopFrame(const LoopFrame &frame)
{
    if (std::ssize(loopStack) >= maxLoopFrames)
        throw ForthException(-7);
    loopStack.push_back(frame);
}

PMemory *ForthInterpreter::ensureDataSpace()
{
    // Counts across every interpreter of the process.
    static qint64 anonymousRegions = 0;
    if (!dataSpace)
        dataSpace = make<PIMemory>(QStringLiteral("(ANON#%1)").arg(++anonymousRegions));
    return dataSpace;
}

WordList *ForthInterpreter::makeWordList()
{
    if (wordListCount >= maxWordLists)
        throw ForthException(-49);
    ownedWordLists.push_back(std::make_unique<WordList>());
    WordList *list = ownedWordLists.back().get();
    // The number is the index in wordLists, which is what wordList() accepts as wid: after five
    // lists the next gets 5, and wordList(5) finds it.
    list->number = wordListCount;
    wordLists[wordListCount] = list;
    ++wordListCount;
    return list;
}

WordList *ForthInterpreter::wordList(qint64 wid) const
{
    if (wid < 0 || wid >= wordListCount)
        throw ForthException(-266);
    return wordLists[wid];
}

PCFA *ForthInterpreter::find(const QString &name) const
{
    // The last entry is the top of the order: with a depth of 3, entries 2, 1 and 0 are searched
    // and the first match wins.
    for (int entry = searchOrderDepth - 1; entry >= 0; --entry) {
        if (!searchOrder[entry])
            continue;
        if (PCFA *definition = searchOrder[entry]->find(name))
            return definition;
    }
    return nullptr;
}

PCFA *ForthInterpreter::findLocalOrWord(const QString &name) const
{
    if (locals) {
        if (PCFA *local = locals->find(name))
            return local;
    }
    return find(name);
}

QStringList ForthInterpreter::topWordNames() const
{
    if (searchOrderDepth == 0 || !searchOrder[searchOrderDepth - 1])
        return {};
    return searchOrder[searchOrderDepth - 1]->names();
}

void ForthInterpreter::addToCurrent(PCFA *definition)
{
    if (current)
        current->add(*this, definition);
}

// Entries that were never set take FORTH, so that a deeper order never
// exposes an empty slot.
void ForthInterpreter::setSearchOrderDepth(int depth)
{
    // Going from 1 to 3 looks at entries 1 and 2 and fills the null ones; lists left there from a
    // deeper order come back as they were, and a smaller depth clears nothing.
    for (int entry = searchOrderDepth; entry < depth; ++entry) {
        if (!searchOrder[entry])
            searchOrder[entry] = forthWordList;
    }
    searchOrderDepth = depth;
}

PCFA *ForthInterpreter::addPrimitive(pcode *primitive, const QString &name, bool immediate)
{
    primitive->name = name;
    auto *definition = make<PColonChild>(name);
    definition->setImmediate(immediate);
    definition->append(primitive);
    definition->seal();
    addToCurrent(definition);
    return definition;
}

PCFA *ForthInterpreter::addConstant(const QString &name, const ForthCell &cell)
{
    auto *definition = make<PPrivateCFA>(name);
    definition->append(make<PLiteralChild>(cell));
    definition->seal();
    addToCurrent(definition);
    return definition;
}

QString ForthInterpreter::parse(char delimiter)
{
    if (!source)
        return {};
    const QByteArray &line = source->buffer;
    qint64 at = qBound<qint64>(0, toIn, line.size());
    const qint64 start = at;
    const auto ends = [delimiter](char c) { return delimiter == ' ' ? !isWordCharacter(c) : c == delimiter; };
    while (at < line.size() && !ends(line[at]))
        ++at;
    const QString text = QString::fromLatin1(line.constData() + start, at - start);
    // Reading up to ')' in "abc) x" from 0 gives abc and leaves toIn at 4, past the delimiter; at
    // the end of the line there is none to step over.
    if (at < line.size())
        ++at; // the delimiter
    toIn = at;
    source->position = static_cast<qint32>(toIn);
    return text;
}

QString ForthInterpreter::word(char delimiter, bool recordLocation, bool keepCase)
{
    if (!source)
        return {};
    const QByteArray &line = source->buffer;
    qint64 at = qBound<qint64>(0, toIn, line.size());
    const auto record = [&] {
        if (recordLocation)
            wordLocation = ForthLocation{source->position, source->line, source->name};
    };
    if (delimiter != ' ') {
        // Leading delimiters are skipped, which parse() on its own does not do: a call that starts
        // on a delimiter gets the text after it, not an empty string.
        while (at < line.size() && line[at] == delimiter)
            ++at;
        toIn = at;
        source->position = static_cast<qint32>(toIn);
        record();
        const QString text = parse(delimiter);
        return keepCase ? text : upperCased(text);
    }
    while (at < line.size() && !isWordCharacter(line[at]))
        ++at;
    toIn = at;
    record();
    QString text;
    if (at < line.size()) {
        // From 0 in "  dup 1" the word starts at 2 and ends at 5, and toIn becomes 6.
        const qint64 start = at;
        while (at < line.size() && isWordCharacter(line[at]))
            ++at;
        text = QString::fromLatin1(line.constData() + start, at - start);
        if (at < line.size())
            ++at; // the blank, control or 8-bit character that ended the word
        toIn = at;
    }
    source->position = static_cast<qint32>(toIn);
    return keepCase ? text : upperCased(text);
}

void ForthInterpreter::interpretWord(const QString &name)
{
    ip = nullptr;
    if (PCFA *found = findLocalOrWord(name)) {
        if (state == 0 || found->isImmediate())
            runChain(found);
        else
            compile(make<PCall>(found));
        return;
    }
    const ForthCell number = forthNumber(name);
    if (state != 0)
        compile(make<PLiteralChild>(number));
    else
        dataStack.push(narrowedLiteral(number));
}

void ForthInterpreter::interpretSource()
{
    toIn = 0;
    ip = nullptr;
    while (source) {
        const QString name = word(' ', true, false);
        // An empty name means the line is used up, and a failed refill ends the loop. source is
        // tested again on each round because a word may change it.
        if (name.isEmpty()) {
            if (!source->refill(*this))
                break;
            continue;
        }
        interpretWord(name);
    }
}

QString ForthInterpreter::interpret()
{
    try {
        interpretSource();
    } catch (const ForthException &exception) {
        const QString text = throwText(exception);
        if (messages)
            messages->error(text);
        // Back to interpreting with no open definition; otherwise the next text would be compiled
        // into the word that failed.
        state = 0;
        definition = nullptr;
        return text;
    }
    return {};
}

std::pair<qint64, int> ForthInterpreter::openFile(const QString &path, const char *mode)
{
    // Cleared so that a failure that sets no errno is reported as EINVAL and not as an older
    // error.
    errno = 0;
    // Only a regular file: a pipe would hold the interpreter until someone
    // writes to it or reads from it, a device never end it. A file read is
    // opened through the input gate, one written is looked at first.
    const QByteArray name = QFile::encodeName(path);
    std::FILE *file = nullptr;
    if (mode[0] == 'r' && !std::strchr(mode, '+')) {
        QString refused;
        const int descriptor = openRegularDescriptor(AT_FDCWD, name.constData(), unboundedInputFileSize, refused);
        if (descriptor < 0)
            return {-1, errno && !refused.startsWith(QLatin1String("not a")) ? errno : EINVAL};
        file = ::fdopen(descriptor, mode);
        if (!file)
            ::close(descriptor);
    } else {
        struct stat status {};
        // A failed stat, as for a file yet to be created, is no refusal; fopen decides.
        if (::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode))
            return {-1, EINVAL};
        file = std::fopen(name.constData(), mode);
    }
    if (!file)
        return {-1, errno ? errno : EINVAL};
    files.push_back(std::make_unique<FileSource>(file, path));
    // The id is the index of the new entry: the third file opened gets 2. The 0 beside it means no
    // error.
    return {qint64(files.size() - 1), 0};
}

bool ForthInterpreter::isOpenFile(qint64 id) const
{
    return id >= 0 && id < qint64(files.size()) && files[id]->file;
}

void ForthInterpreter::includeFile(qint64 id)
{
    if (!isOpenFile(id))
        throw ForthException(-37, QStringLiteral("file id %1 is not an open file").arg(id));
    // Stays valid while nested includes add to files, since growth moves the owning pointers and
    // not the FileSource objects.
    FileSource *file = files[id].get();
    // Refused before the guard exists, so the file is closed here and includeDepth is left alone.
    if (includeDepth >= maxIncludeDepth) {
        file->close();
        throw ForthException(-5);
    }
    const qint64 savedSourceId = sourceId;
    Source *const savedSource = source;
    const qint64 savedToIn = toIn;
    // A definition that includes a file goes on after it.
    pcode *const savedIp = ip;
    // Runs on a normal end and on a throw alike, so the including source goes on at its old toIn.
    // It is set up right before includeDepth is raised, which keeps the count paired.
    const auto restore = qScopeGuard([&] {
        --includeDepth;
        file->close();
        sourceId = savedSourceId;
        source = savedSource;
        toIn = savedToIn;
        ip = savedIp;
    });
    ++includeDepth;
    sourceId = id;
    source = file;
    file->refill(*this);
    interpretSource();
}
