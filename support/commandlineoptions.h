#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A small command-line parser for tools: named options bound to a handler or
// to destination variables, applied in numbered passes (a tool parses the same
// arguments once per pass, so that early options take effect before later
// ones), and "@file" arguments that read further arguments from indirect
// files: one or more words a line, blank-separated, "double quotes" around
// words with blanks, '#' at the start of a line for comments.
//
// Value texts handed to destinations and handlers point into the caller's
// arguments or into word storage that lives as long as this parser.
class CommandLineOptions
{
public:
    enum Kind {
        Flag = 0,          // no value
        SeparateValue = 1, // value in the next argument
        AttachedValue = 2, // value attached to the name, as in -Dname=1
    };
    using Handler = std::function<void(const char *name, const char *value)>;

    CommandLineOptions();
    virtual ~CommandLineOptions();
    CommandLineOptions(const CommandLineOptions &) = delete;
    CommandLineOptions &operator=(const CommandLineOptions &) = delete;

    // A name includes its leading '-'. A later entry of the same name replaces
    // an earlier one.
    void addOption(const std::string &name, Kind kind, int pass, Handler handler);
    void addOption(const std::string &name, Kind kind, int pass, bool *flagDestination,
                   const char **valueDestination = nullptr);

    // Processes the arguments in order (null entries are skipped). Answers
    // false when an option lacked its value, which ends the parse.
    bool parse(int count, const char *const *arguments, int pass);
    // Splits one command-line text into words and parses them.
    bool parseText(std::string_view text, int pass);
    void readIndirectFile(const std::string &path, int pass);

    // Splits one line (up to a zero byte or a line feed) into words appended
    // to the vector; answers their number, 0 on an unterminated quote (then
    // nothing is appended). A null path means a command-line text.
    int splitWords(const char *path, int lineNumber, std::string_view line, std::vector<const char *> &words);

    // Indirect files open at once, and opened below one outermost file.
    static constexpr int MaximumNesting = 100;
    static constexpr int MaximumFilesPerTree = 10000;

protected:
    // Arguments that are neither options nor indirect files, in pass 1 only.
    virtual void nonOptionArgument(const char *argument) = 0;
    virtual std::ostream &errorStream();

private:
    struct Option
    {
        Kind kind = Flag;
        int pass = 1;
        Handler handler;
        bool *flagDestination = nullptr;
        const char **valueDestination = nullptr;
    };

    const std::pair<const std::string, Option> *findOption(const char *argument) const;
    void readLines(std::FILE *file, const std::string &path, int pass);
    const char *keep(std::string_view word);

    std::map<std::string, Option> options;
    std::deque<std::string> wordStorage;
    int depth = 0;
    int filesInTree = 0;
};
