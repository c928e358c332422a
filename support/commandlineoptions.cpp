/*
 * Matches arguments against a table of named options and applies those that belong to the pass
 * being run. parse() is the centre: parseText() and readLines() cut text into words and hand them
 * to it, and it calls readIndirectFile() for "@" arguments, so indirect files nest by recursion.
 * The depth and file counters are shared across that recursion and bound it. Words cut from text
 * are copied into the parser's storage, because destinations receive bare pointers to them.
 */
#include "support/commandlineoptions.h"

#include "support/inputfile.h"
#include "support/scopedcount.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

CommandLineOptions::CommandLineOptions() = default;
CommandLineOptions::~CommandLineOptions() = default;

std::ostream &CommandLineOptions::errorStream()
{
    return std::cerr;
}

void CommandLineOptions::addOption(const std::string &name, Kind kind, int pass, Handler handler)
{
    Option &option = options[name];
    // The whole entry is assigned, so nothing of an earlier option with this name is left, neither
    // its handler nor its destinations.
    option = Option{kind, pass, std::move(handler), nullptr, nullptr};
}

void CommandLineOptions::addOption(const std::string &name, Kind kind, int pass, bool *flagDestination,
                                   const char **valueDestination)
{
    Option &option = options[name];
    // The empty handler makes parse() use the destinations instead; either of them may be null.
    option = Option{kind, pass, {}, flagDestination, valueDestination};
}

const std::pair<const std::string, CommandLineOptions::Option> *CommandLineOptions::findOption(const char *argument) const
{
    // The exact name goes first: with "-D" taking attached values and a flag "-Debug", the
    // argument "-Debug" is the flag and not "-D" with the value "ebug".
    const auto exact = options.find(argument);
    if (exact != options.end())
        return &*exact;
    // Attached-value options match by prefix, the first in name order.
    const std::string_view text(argument);
    // In name order the shorter of two matching prefixes comes first: with "-D" and "-Dx" both
    // taking attached values, "-Dx1" goes to "-D" with the value "x1".
    for (const auto &entry : options) {
        if (entry.second.kind == AttachedValue && text.substr(0, entry.first.size()) == entry.first)
            return &entry;
    }
    return nullptr;
}

bool CommandLineOptions::parse(int count, const char *const *arguments, int pass)
{
    for (int i = 0; i < count; ++i) {
        const char *argument = arguments[i];
        if (!argument)
            continue;
        const auto *found = findOption(argument);
        if (!found) {
            // An unknown option is reported and skipped without ending the parse. This branch does
            // not depend on the pass, so the message comes again in each pass; indirect files are
            // likewise read anew each time, since their options may belong to any pass.
            if (argument[0] == '-')
                errorStream() << "unrecognised option " << argument << '\n';
            else if (argument[0] == '@')
                readIndirectFile(argument + 1, pass);
            else if (pass == 1)
                nonOptionArgument(argument);
            continue;
        }
        const Option &option = found->second;
        const char *value = nullptr;
        if (option.kind == AttachedValue) {
            // When the argument is just the name, this points at its terminating zero, so the
            // value is an empty text and not null.
            value = argument + found->first.size();
        } else if (option.kind == SeparateValue) {
            if (i + 1 >= count) {
                errorStream() << "expected argument for option " << argument << '\n';
                return false;
            }
            value = arguments[++i];
        }
        // Tested only after a separate value has been consumed; otherwise the value would be taken
        // for an argument of its own in the other passes.
        if (option.pass != pass)
            continue;
        if (option.handler) {
            option.handler(found->first.c_str(), value);
            continue;
        }
        if (option.flagDestination)
            *option.flagDestination = true;
        // For a plain flag the value is null, so a value destination given with it is set to null.
        if (option.valueDestination)
            *option.valueDestination = value;
    }
    return true;
}

bool CommandLineOptions::parseText(std::string_view text, int pass)
{
    std::vector<const char *> words;
    // A blank text and an unterminated quote both count as no words and answer true; splitWords()
    // has already reported the quote.
    if (splitWords(nullptr, 0, text, words) == 0)
        return true;
    return parse(int(words.size()), words.data(), pass);
}

const char *CommandLineOptions::keep(std::string_view word)
{
    // A deque does not move its elements when it grows at the end, so pointers handed out earlier
    // stay valid. A vector would move short strings along with their characters.
    return wordStorage.emplace_back(word).c_str();
}

int CommandLineOptions::splitWords(const char *path, int lineNumber, std::string_view line,
                                   std::vector<const char *> &words)
{
    // A character that is not found gives npos, the largest size_t, so the minimum picks the
    // earlier terminator, or the whole line when there is none.
    const size_t end = std::min(line.find('\n'), line.find('\0'));
    line = line.substr(0, end);
    std::vector<std::string_view> found;
    size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ') {
            ++at;
            continue;
        }
        // A quote counts only where a word begins: a"b c" gives the words a"b and c", while "a b"c
        // gives a b and c. Two quotes in a row give an empty word.
        if (line[at] == '"') {
            const size_t close = line.find('"', at + 1);
            if (close == std::string_view::npos) {
                if (path)
                    errorStream() << "unterminated string in indirect file " << path << '(' << lineNumber << ")\n";
                else
                    errorStream() << "unterminated string in command line\n";
                return 0;
            }
            found.push_back(line.substr(at + 1, close - at - 1));
            at = close + 1;
            continue;
        }
        const size_t blank = std::min(line.find(' ', at), line.size());
        found.push_back(line.substr(at, blank - at));
        at = blank;
    }
    // Words are stored only once the whole line has been cut, so an unterminated quote leaves both
    // the vector and the storage as they were.
    for (const std::string_view word : found)
        words.push_back(keep(word));
    return int(found.size());
}

namespace {

struct FileCloser
{
    void operator()(std::FILE *file) const { std::fclose(file); }
};

// The buffer getline() grows; freed on every way out, a throwing handler too.
struct LineBuffer
{
    LineBuffer() = default;
    LineBuffer(const LineBuffer &) = delete;
    LineBuffer &operator=(const LineBuffer &) = delete;
    ~LineBuffer() { std::free(data); }

    char *data = nullptr;
    size_t capacity = 0;
};

} // namespace

void CommandLineOptions::readIndirectFile(const std::string &path, int pass)
{
    // At depth 0 this is an outermost file, so the count for its tree starts again.
    if (depth == 0)
        filesInTree = 0;
    // Both bounds matter: the nesting one for a file that names itself, the
    // total one for a file that names itself more than once.
    if (depth >= MaximumNesting || filesInTree >= MaximumFilesPerTree) {
        errorStream() << "too many indirect files\n";
        return;
    }
    // Through the input gate: a pipe would block the program, a device
    // never end its options.
    QString refused;
    const int descriptor = openRegularDescriptor(AT_FDCWD, path.c_str(), maximumInputFileSize, refused);
    // On success the stream owns the descriptor and FileCloser closes both. When fdopen() fails
    // the descriptor is still ours and is closed below, after errno has been read, since close()
    // may change it.
    const std::unique_ptr<std::FILE, FileCloser> file(descriptor >= 0 ? ::fdopen(descriptor, "r") : nullptr);
    if (!file) {
        if (descriptor >= 0) {
            refused = QString::fromLocal8Bit(std::strerror(errno));
            ::close(descriptor);
        }
        errorStream() << "can't open indirect file " << path << ": " << refused.toLocal8Bit().constData() << '\n';
        return;
    }
    ++filesInTree;
    const ScopedCount nesting(depth);
    readLines(file.get(), path, pass);
}

void CommandLineOptions::readLines(std::FILE *file, const std::string &path, int pass)
{
    // Whole lines of any length, so that no word is ever cut in two.
    LineBuffer buffer;
    int lineNumber = 0;
    for (;;) {
        // getline() reuses the buffer for the next line, so words must be copied before then. A
        // nested indirect file has its own buffer and leaves this one alone.
        const ssize_t length = ::getline(&buffer.data, &buffer.capacity, file);
        if (length < 0)
            break;
        ++lineNumber;
        std::string_view line(buffer.data, size_t(length));
        // Only a '#' in the first column starts a comment; after a blank it is part of a word.
        if (line.empty() || line.front() == '#')
            continue;
        // Files written on Windows: the carriage return is no part of a word.
        if (line.size() >= 2 && line.substr(line.size() - 2) == "\r\n")
            line.remove_suffix(2);
        std::vector<const char *> words;
        // Each line is parsed on its own, so an option and its separate value must stand on the
        // same line. A missing value ends that line only, and reading goes on with the next.
        if (splitWords(path.c_str(), lineNumber, line, words) > 0)
            parse(int(words.size()), words.data(), pass);
    }
}
