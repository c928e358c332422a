/*
 * Stores the input as input.kws in a temporary directory, restores a session from it and, if that
 * succeeds, writes the session out again as output.kws. The window, host, file types and
 * participants are built once in a Stage that is never destroyed, so the pointers handed out
 * during its construction stay valid. What the host and participants record is cleared after each
 * input.
 */
#include "fuzz/sessionfilefuzz.h"

#include "framework/documents/concretefiletypes.h"
#include "framework/documents/filetypes.h"
#include "framework/startup/sessionfile.h"
#include "tests/framework/sessiontest.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The main window as the session file sees it.
class FuzzWindow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString buildConfiguration MEMBER buildConfiguration)
    Q_PROPERTY(QStringList debugSearchPath MEMBER debugSearchPath)

public:
    QString buildConfiguration;
    QStringList debugSearchPath;
};

// Everything made once and kept for the process, as libFuzzer runs.
struct Stage
{
    Stage()
    {
        for (const char *name : {"a.c", "b.bin", "c.kwq", "d.kwp", "e.md", "f.js", "sub/g.h"}) {
            const QString path = directory.filePath(QString::fromLatin1(name));
            // "sub/g.h" needs its directory made first, as QFile does not create one.
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("x");
        }
        registerStudioFileTypes(types, nullptr, true, QString());
        FileTypes::setInstance(&types);
        setGuiHost(&host);
        host.macros->setGlobalMacro(QStringLiteral("Here"), directory.path());
        for (const char *name : {"Breakpoints", "Memory", "Watches"})
            participants.push_back(std::make_unique<sessiontest::Participant>(QString::fromLatin1(name), &log));
        // The key uses the size before the insertion, so the participants become P0, P1 and P2.
        for (const auto &participant : participants)
            sessions.insert(QStringLiteral("P%1").arg(sessions.size()), participant.get());
    }

    QTemporaryDir directory;
    FuzzWindow window;
    // The host takes the window's address, so the window is declared, and thus constructed, before
    // it.
    sessiontest::SessionHost host{&window};
    FileTypes types;
    QStringList log;
    std::vector<std::unique_ptr<sessiontest::Participant>> participants;
    SessionObjects sessions;
};

Stage &stage()
{
    // QApplication keeps referring to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz_sessionfile";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        // Qt picks its platform plugin while the application is constructed, so the variable has
        // to be set before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv); // lives for the process
    }
    // The Stage holds a QWidget, which can only be constructed once a QApplication exists.
    static Stage *const kept = new Stage;
    return *kept;
}

} // namespace

int fuzzSessionFile(const std::uint8_t *data, std::size_t size)
{
    Stage &s = stage();
    const QString input = s.directory.filePath(QStringLiteral("input.kws"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    if (readSessionFile(s.sessions, input))
        writeSessionFile(s.sessions, s.directory.filePath(QStringLiteral("output.kws")));
    // The Stage outlives the input, so these records would otherwise grow with every run.
    s.host.calls.clear();
    s.host.opened.clear();
    s.log.clear();
    return 0;
}

#include "sessionfilefuzz.moc"
