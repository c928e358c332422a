#pragma once

#include <QString>
#include <QStringList>

struct ConverterOptions;

// The command line of wsconvert: a command word, then options and input
// files in any order. Options fill the converter option state.
struct CommandLine
{
    enum Command { NoCommand, UVision, Eclipse, Iar };
    enum Action {
        Convert,        // convert the inputs
        Usage,          // nothing given: usage text, status 1
        UnknownCommand, // "unknown command '<word>'", usage text, status 1
        Help,           // "-help": usage text, status 0
        MissingInput,   // a command other than eclipse2kwp without input:
                        // "no input given", usage text, status 1
    };

    Action action = Convert;
    Command command = NoCommand;
    // uvision2kwp and eclipse2kwp make projects, which name templates;
    // iar2kwp makes none.
    bool makesProjects() const { return command == UVision || command == Eclipse; }
    QString commandWord;
    QStringList inputs;
    // "-rootuserdir": applied before the user data directories are formed.
    bool hasRootUserDirectory = false;
    QString rootUserDirectory;
    // The options given that change nothing in this conversion, each once
    // with the reason ("-D has no effect with uvision2kwp").
    QStringList warnings;
};

// Reads the arguments (the first being the program name) into the result
// and the options. Throws HException "argument expected" for a missing
// option value, "unknown option <arg>" for an unknown option, and a message
// naming the option for a malformed "-P" or filter value.
CommandLine parseCommandLine(const QStringList &arguments, ConverterOptions &options);

// The usage text, every line ending in a newline.
QString usageText();

// Hands out the arguments one at a time; throws HException "argument
// expected" when none is left.
class ArgumentQueue
{
public:
    explicit ArgumentQueue(const QStringList &arguments) : m_arguments(arguments) {}
    bool atEnd() const { return m_next >= m_arguments.size(); }
    QString next();

private:
    QStringList m_arguments;
    qsizetype m_next = 1; // past the program name
};
