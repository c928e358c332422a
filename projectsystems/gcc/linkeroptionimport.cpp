/*
 * Walks an imported option list once from front to back, taking out the linker options that an
 * import stores elsewhere. Each step of the walk looks at one entry, hands a recognised value to
 * the receiver and returns the index at which to go on. Taken entries are blanked and not removed,
 * so indexes stay valid during the walk. The flag the walk gathers becomes the answer of the
 * import.
 */
#include "projectsystems/gcc/linkeroptionimport.h"

namespace {

enum class Taken { Script, MapFile, SearchDirectory };

class LinkerOptionWalk
{
public:
    LinkerOptionWalk(QStringList &options, LinkerOptionReceiver &receiver)
        : m_options(options), m_receiver(receiver)
    {
    }

    bool run()
    {
        // A step moves forward by one to three entries, or returns -1 when an option at the end
        // has no value, so the loop ends for every list, the empty one included.
        qsizetype index = 0;
        while (index >= 0 && index < m_options.size())
            index = step(index);
        return m_taken;
    }

private:
    // Handles the entry at the index; answers the index of the next entry to
    // look at, or -1 when the walk stops.
    qsizetype step(qsizetype index)
    {
        const QString option = m_options.at(index);
        // The exact test must come before the prefix test: a bare "-T" also starts with "-T" and
        // would be taken as a joined option with an empty value, leaving the file name behind in
        // the list.
        if (option == QLatin1String("-T"))
            return takeSeparateValue(index, Taken::Script);
        if (option.startsWith(QLatin1String("-T")))
            return takeJoinedValue(index, 2, Taken::Script);
        if (option == QLatin1String("-L"))
            return takeSeparateValue(index, Taken::SearchDirectory);
        if (option.startsWith(QLatin1String("-L")))
            return takeJoinedValue(index, 2, Taken::SearchDirectory);
        if (option.startsWith(QLatin1String("-Wl,--script=")))
            return takeJoinedValue(index, 13, Taken::Script);
        // Both spellings are 9 characters long, so "-Wl,-Map=out.map" and "-Wl,-Map,out.map" both
        // yield "out.map".
        if (option.startsWith(QLatin1String("-Wl,-Map=")) || option.startsWith(QLatin1String("-Wl,-Map,")))
            return takeJoinedValue(index, 9, Taken::MapFile);
        if (option == QLatin1String("-Xlinker"))
            return takeLinkerArgument(index);
        // These three options are passed on and blanked without setting m_taken, so a list holding
        // only "--target=arm" is changed while run() still answers false.
        if (option.startsWith(QLatin1String("--target="))) {
            m_receiver.setTarget(option.mid(9));
            m_options[index].clear();
        } else if (option.startsWith(QLatin1String("--multi-lib-config="))) {
            m_receiver.setMultiLibConfig(unquotedOption(option.mid(19)));
            m_options[index].clear();
        } else if (option.startsWith(QLatin1String("--gcc-toolchain="))) {
            m_receiver.setGccToolchain(unquotedOption(option.mid(16)));
            m_options[index].clear();
        }
        return index + 1;
    }

    // "-T name" and "-L directory": one empty entry between option and value
    // is skipped.
    qsizetype takeSeparateValue(qsizetype index, Taken what)
    {
        // The option is blanked and counted as taken even when no value follows.
        m_options[index].clear();
        m_taken = true;
        qsizetype value = index + 1;
        // For "-T", "", "a.ld" at index 0 the value is found at index 2 and the walk goes on at 3.
        // A second empty entry would itself be the value.
        if (value < m_options.size() && m_options.at(value).isEmpty())
            ++value;
        if (value >= m_options.size())
            return -1;
        // The value is passed by reference into the list, so it must reach the receiver before the
        // entry is cleared.
        pass(what, m_options.at(value));
        m_options[value].clear();
        return value + 1;
    }

    qsizetype takeJoinedValue(qsizetype index, qsizetype prefixLength, Taken what)
    {
        pass(what, m_options.at(index).mid(prefixLength));
        m_options[index].clear();
        m_taken = true;
        return index + 1;
    }

    // "-Xlinker" takes the next entry when it names a script or a map file;
    // otherwise both stay and the next entry is not looked at on its own.
    qsizetype takeLinkerArgument(qsizetype index)
    {
        const qsizetype next = index + 1;
        if (next >= m_options.size())
            return next;
        const QString argument = m_options.at(next);
        if (argument.startsWith(QLatin1String("--script=")))
            pass(Taken::Script, argument.mid(9));
        else if (argument.startsWith(QLatin1String("-Map=")))
            pass(Taken::MapFile, argument.mid(5));
        else
            return next + 1;
        m_options[index].clear();
        m_options[next].clear();
        m_taken = true;
        return next + 1;
    }

    void pass(Taken what, const QString &value)
    {
        // The test looks at the unquoted text but the receiver gets the text as written: a pair of
        // quotes with nothing between them is dropped, while a quoted path arrives with its
        // quotes.
        if (unquotedOption(value).isEmpty())
            return;
        switch (what) {
        case Taken::Script:
            m_receiver.setLinkerScript(value);
            break;
        case Taken::MapFile:
            m_receiver.setMapFile(value);
            break;
        case Taken::SearchDirectory:
            m_receiver.addSearchDirectory(value);
            break;
        }
    }

    QStringList &m_options;
    LinkerOptionReceiver &m_receiver;
    bool m_taken = false;
};

} // namespace

QString unquotedOption(const QString &text)
{
    // The length test keeps a lone quote, which is both first and last character, from counting as
    // a pair. One pair is removed at most.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

bool importLinkerOptions(QStringList &options, LinkerOptionReceiver &receiver)
{
    return LinkerOptionWalk(options, receiver).run();
}
