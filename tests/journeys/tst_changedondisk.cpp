// main.c changed on disk by another program while the user works in the
// IDE, driven from outside: the built IDE on the converted sample gets real
// key events, another X client takes the focus while the file changes, and
// the change keeps the file's modification time within the second the IDE
// last read it at (the time set back into that second). Coming back, the
// IDE asks whether to reload; Return takes the default, Yes. Over text the
// user typed and did not save, Ctrl+Z then brings that text back, and
// Ctrl+S writes it. A second start of the IDE on the solution while the
// question is up waits for the answer; two of them, under that question
// or under Tools > Options, open the solution once with one editor of
// main.c, as does a session file that lists main.c twice. What the editor
// shows is read through Select All, Copy and the X clipboard; what it
// wrote from the file; which editors the Window menu lists from the IDE's
// menu record.

#include "tests/journeys/hostsample.h"
#include "tests/journeys/journey.h"

#include "support/filestamp.h"
#include "tests/filetimes.h"
#include "tests/sessionfiles.h"

#include <QProcess>
#include <QThread>

namespace {

using journey::waitFor;

// Another program's write of the file: new bytes, and the modification
// time put back into the second of the time the file had (another part of
// that second), as a write soon after the IDE's read leaves it.
bool rewriteWithinSecond(const QString &path, const QByteArray &bytes)
{
    const FileStamp known = FileStamp::of(path);
    const qint64 time = filetimes::sameSecondOtherPart(known.modifiedNanoseconds());
    return !known.isNull() && filetimes::writeWithTime(path, bytes, time)
           && FileStamp::of(path).modifiedNanoseconds() == time;
}

const QString anotherProgram = QStringLiteral("Another program");

} // namespace

class ChangedOnDisk : public journey::Journeys
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!journey::requireXTools())
            return;
        REQUIRE_PROGRAM(QStringLiteral("xmessage"), QStringLiteral("x11-utils"));
        const QString failure = prepare();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanup()
    {
        stopOtherProgram();
        release();
    }

    // The last IDE handed over exits by itself.
    void cleanupTestCase() { QVERIFY(endHandedOver()); }

    // The journeys run in this order, the IDE handed over from the first to
    // the second.

    // main.c as the IDE opened it, changed within the same second: the
    // question comes when the IDE is back in front, and Return shows the
    // other program's text.
    void sameSecondChangeIsOffered()
    {
        QVERIFY(start());
        // The IDE has read main.c before the other program writes it (a
        // loaded machine may show the window first).
        const QByteArray ours = journey::readFile(m_sample->mainSource());
        QVERIFY2(waitForEditorText(
                     [&](const QString &text) { return text.trimmed() == QString::fromUtf8(ours).trimmed(); }),
                 qPrintable(editorText()));
        const QByteArray theirs = "/* written by another program */\n" + ours;
        QVERIFY(rewriteWithinSecond(m_sample->mainSource(), theirs));
        QVERIFY(answerReloadQuestion(QStringLiteral("changed-same-second")));
        QVERIFY2(waitForEditorText(
                     [](const QString &text) { return text.contains(QLatin1String("written by another program")); }),
                 qPrintable(editorText()));
        handOver();
    }

    // A line typed into main.c and not saved; the file changed again within
    // the second the IDE read it at. Return in the two-sided question
    // reloads: the other program's text without the typed line. Ctrl+Z
    // brings the typed line back, and Ctrl+S writes it to main.c.
    void undoBringsTypedTextBackAfterReload()
    {
        QVERIFY(resume());
        const QByteArray line = "/* typed, not saved */";
        QVERIFY(m_studio->focusMain());
        x().click(journey::editorPoint());
        x().key({QStringLiteral("ctrl+End"), QStringLiteral("Return")});
        x().type(QString::fromUtf8(line));
        x().key(QStringLiteral("Escape"));
        QVERIFY2(waitForEditorText([&](const QString &text) { return text.contains(QString::fromUtf8(line)); }),
                 qPrintable(editorText()));

        const QByteArray theirs = "/* rewritten by another program */\n" + journey::readFile(m_sample->mainSource());
        QVERIFY(rewriteWithinSecond(m_sample->mainSource(), theirs));
        QVERIFY(answerReloadQuestion(QStringLiteral("changed-over-typed-text")));
        const QString typed = QString::fromUtf8(line);
        const QLatin1String rewritten("rewritten by another program");
        QVERIFY2(waitForEditorText(
                     [&](const QString &text) { return text.contains(rewritten) && !text.contains(typed); }),
                 qPrintable(editorText()));

        x().key(QStringLiteral("ctrl+z"));
        QVERIFY2(waitForEditorText(
                     [&](const QString &text) { return text.contains(typed) && !text.contains(rewritten); }),
                 qPrintable(editorText()));
        // A click below the text drops the selection Select All left.
        x().click(journey::editorPoint());
        x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("changed-undone")));
        x().key(QStringLiteral("ctrl+s"));
        QVERIFY2(waitFor([&] { return journey::readFile(m_sample->mainSource()).contains(line); }, 15000),
                 journey::readFile(m_sample->mainSource()).constData());
        QVERIFY(!journey::readFile(m_sample->mainSource()).contains("rewritten by another program"));
        QVERIFY(m_studio->stop());
    }

    void secondStartWhileAsked_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Escape") << QStringLiteral("Escape");
        QTest::newRow("No") << QStringLiteral("alt+n");
        QTest::newRow("Yes") << QStringLiteral("Return");
    }
    // main.c changed on disk and the question up, `studio Blinky.kwp` runs
    // again with the same user data (as a second tools/ide.sh, or a double
    // click on the .kwp in a file manager, runs it): it hands the solution
    // over and ends, and the question stays in front of the window. Once
    // the question is answered the IDE opens the solution, once, and its
    // editor shows main.c as it is on disk.
    void secondStartWhileAsked()
    {
        QFETCH(QString, answer);
        QVERIFY(start());
        const QByteArray ours = journey::readFile(m_sample->mainSource());
        QVERIFY2(waitForEditorText(
                     [&](const QString &text) { return text.trimmed() == QString::fromUtf8(ours).trimmed(); }),
                 qPrintable(editorText()));
        const QByteArray theirs = ours + "/* written by another program */\n";
        QVERIFY(writeFile(m_sample->mainSource(), theirs));
        const QString name = QStringLiteral("second-start-") + QString::fromUtf8(QTest::currentDataTag());
        const QString question = reloadQuestion(name);
        QVERIFY2(!question.isEmpty(), "no question came");
        const QRect box = x().geometry(question);
        const QImage asked = x().stillScreen(10000);

        const journey::Run second = journey::passToRunning(*m_display, m_sample->launch());
        QVERIFY2(second.status == 0, second.error.constData());
        const QImage after = x().stillScreen(10000);
        journey::X::save(after, journey::screenshotPath(name + QStringLiteral("-handed-over")));
        QVERIFY2(m_studio->isRunning(), "the IDE ended");
        QVERIFY2(!x().windowNamed(m_studio->pid(), reloadTitle()).isEmpty(), "the question went");
        QVERIFY2(!box.isEmpty() && after.copy(box) == asked.copy(box), "the question is no longer in front");

        QVERIFY(x().focus(question));
        x().key(answer);
        QVERIFY(waitFor([&] { return x().windowNamed(m_studio->pid(), reloadTitle()).isEmpty(); }, 10000));
        // The solution opens again: the Output window shows its load.
        QVERIFY2(waitFor([&] { return journey::outputList(x()).top() > journey::screenHeight / 2; }, 60000),
                 "the solution did not open again");
        const QString output = journey::waitForOutput(
            *m_studio,
            QRegularExpression(QStringLiteral("^Restoring state from previous session$"),
                               QRegularExpression::MultilineOption),
            60000);
        QVERIFY2(m_studio->isRunning(), "the IDE ended");
        QCOMPARE(output.count(QStringLiteral("Preparing solution 'Blinky'")), 1);
        // The Output window had the keys: the editor takes them back.
        QVERIFY(m_studio->focusMain());
        x().click(journey::editorPoint());
        QVERIFY2(waitForEditorText(
                     [&](const QString &text) { return text.trimmed() == QString::fromUtf8(theirs).trimmed(); }),
                 qPrintable(editorText()));
        x().waitForStillScreen(10000, journey::screenshotPath(name + QStringLiteral("-opened")));
        QVERIFY(m_studio->stop());
        QCOMPARE(m_studio->exitCode(), 0);
    }

    void secondStartsWhileABoxIsUp_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("name");
        QTest::newRow("studio, reload question")
            << QStringLiteral("studio") << QStringLiteral("reload question") << QStringLiteral("held-starts-reload");
        QTest::newRow("studio, Tools > Options")
            << QStringLiteral("studio") << QStringLiteral("Options") << QStringLiteral("held-starts-options");
        QTest::newRow("hoststudio, Tools > Options")
            << QStringLiteral("hoststudio") << QStringLiteral("Options") << QStringLiteral("held-starts-host-options");
    }
    // A box up (the reload question of main.c changed on disk, or Tools >
    // Options) while the solution is started twice more on the same user
    // data (two double clicks on the .kwp): each start hands the solution
    // over and ends, the box staying up. Escape closes the box; the solution
    // then opens once, and main.c has one editor: the Window menu lists one
    // editor, and the session file written by File > Exit lists main.c
    // once. hoststudio on examples/host shares the window and does the same.
    void secondStartsWhileABoxIsUp()
    {
        QFETCH(QString, program);
        QFETCH(QString, box);
        QFETCH(QString, name);
        std::unique_ptr<journey::HostSample> host;
        if (program == QLatin1String("hoststudio")) {
            host = std::make_unique<journey::HostSample>();
            QVERIFY(host->isValid());
        }
        const QString folder = host ? host->directory() : m_sample->blinky();
        const QString trace = folder + QStringLiteral("/menus.trace");
        QProcessEnvironment traced;
        traced.insert(QStringLiteral("TESSARY_MENU_TRACE"), trace);
        QVERIFY(journey::startStudio(m_studio, m_display, host ? host->launch(traced) : m_sample->launch(traced)));
        QRegularExpression title = reloadTitle();
        QString window;
        if (box == QLatin1String("Options")) {
            title = QRegularExpression(QStringLiteral("^Options$"));
            QVERIFY(m_studio->menu(QStringLiteral("t"), {QStringLiteral("o")}));
            window = x().waitForWindow(m_studio->pid(), title, 10000);
            QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(name)));
        } else {
            const QByteArray ours = journey::readFile(m_sample->mainSource());
            QVERIFY(writeFile(m_sample->mainSource(), ours + "/* written by another program */\n"));
            window = reloadQuestion(name);
        }
        QVERIFY2(!window.isEmpty(), "no box came");

        // The second starts of the user's own: without the menu record.
        const journey::Launch again = host ? host->launch() : m_sample->launch();
        for (int start = 1; start <= 2; ++start) {
            const journey::Run second = journey::passToRunning(*m_display, again);
            QVERIFY2(second.status == 0, second.error.constData());
        }
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(name + QStringLiteral("-handed-over"))));
        QVERIFY2(m_studio->isRunning(), "the IDE ended");
        QVERIFY2(!x().windowNamed(m_studio->pid(), title).isEmpty(), "the box went");

        QVERIFY(x().focus(window));
        x().key(QStringLiteral("Escape"));
        QVERIFY(waitFor([&] { return x().windowNamed(m_studio->pid(), title).isEmpty(); }, 10000));
        const QString output = journey::waitForOutput(
            *m_studio,
            QRegularExpression(QStringLiteral("^Restoring state from previous session$"),
                               QRegularExpression::MultilineOption),
            60000);
        QVERIFY2(m_studio->isRunning(), "the IDE ended");
        QCOMPARE(output.count(QStringLiteral("Preparing solution '")), 1);
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(name + QStringLiteral("-opened"))));
        const QStringList editors = windowMenuEditors(trace);
        QCOMPARE(editors.size(), 1);

        QVERIFY(m_studio->stop());
        QCOMPARE(m_studio->exitCode(), 0);
        const QString session = host ? folder + QStringLiteral("/host.kws") : m_sample->session();
        const QStringList listed = journey::sessionOpenFiles(session);
        QVERIFY2(listed.filter(mainSourcePath()).size() == 1, qPrintable(listed.join(QLatin1Char(' '))));
    }

    // A session file that lists main.c twice (as a doubled session was
    // written), at two caret lines: the IDE opens one editor of main.c,
    // restored once, from the first listing (its caret line), and File >
    // Exit writes it once.
    void sessionListingAFileTwiceOpensItOnce()
    {
        const QByteArray twice =
            sessionfiles::listing({{QStringLiteral("src/main.c"), 2}, {QStringLiteral("src/main.c"), 6}});
        QVERIFY(writeFile(m_sample->session(), twice));
        const QString trace = m_sample->blinky(QStringLiteral("menus.trace"));
        QProcessEnvironment traced;
        traced.insert(QStringLiteral("TESSARY_MENU_TRACE"), trace);
        QVERIFY(journey::startStudio(m_studio, m_display, m_sample->launch(traced)));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("session-twice"))));
        QCOMPARE(windowMenuEditors(trace).size(), 1);
        QVERIFY(m_studio->stop());
        QCOMPARE(m_studio->exitCode(), 0);
        const QStringList listed = journey::sessionOpenFiles(m_sample->session());
        QVERIFY2(listed == QStringList{QStringLiteral("src/main.c")}, qPrintable(listed.join(QLatin1Char(' '))));
        QCOMPARE(journey::sessionCaretLine(m_sample->session(), QStringLiteral("src/main.c")), 3);
    }

private:
    static QRegularExpression reloadTitle()
    {
        return QRegularExpression(QStringLiteral("^File modified externally$"));
    }

    // The user works in another program (an X client of its own takes the
    // focus) and comes back to the IDE, which asks "File modified
    // externally": the question's window, focused, the still screen with it
    // written as `picture`; empty when no question came.
    QString reloadQuestion(const QString &picture)
    {
        QString question;
        // The IDE counts as left only once the focus stayed away a moment:
        // the stay is made longer until the question comes.
        for (const int stayMs : {1000, 2000, 4000}) {
            const QString other = otherProgramWindow();
            if (other.isEmpty() || !x().focus(other)) {
                qInfo("the other program's window %s took no focus", qPrintable(other));
                return QString();
            }
            QThread::msleep(stayMs);
            // The question may take the focus from the main window before
            // a loaded machine has seen the main window have it.
            const bool back = m_studio->focusMain();
            question = x().waitForWindow(m_studio->pid(), reloadTitle(), 5000);
            if (question.isEmpty() && !back) {
                qInfo("the IDE took no focus back");
                return QString();
            }
            if (!question.isEmpty())
                break;
        }
        if (question.isEmpty() || !x().focus(question)) {
            x().screenshot(journey::screenshotPath(picture + QStringLiteral("-none")));
            return QString();
        }
        x().waitForStillScreen(10000, journey::screenshotPath(picture));
        return question;
    }

    // The question of reloadQuestion(), answered with Return; false when
    // no question came.
    bool answerReloadQuestion(const QString &picture)
    {
        if (reloadQuestion(picture).isEmpty())
            return false;
        x().key(QStringLiteral("Return"));
        return waitFor([&] { return x().windowNamed(m_studio->pid(), reloadTitle()).isEmpty(); }, 10000)
               && m_studio->focusMain();
    }

    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // The window of the other program, started on the IDE's display the
    // first time; empty when it did not come up.
    QString otherProgramWindow()
    {
        const QStringList search{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                 QLatin1Char('^') + anotherProgram + QLatin1Char('$')};
        if (m_other.state() == QProcess::NotRunning) {
            m_other.setProcessEnvironment(m_display->environment());
            m_other.start(QStringLiteral("xmessage"), {QStringLiteral("-title"), anotherProgram,
                                                       QStringLiteral("-geometry"), QStringLiteral("+40+40"),
                                                       anotherProgram});
            if (!m_other.waitForStarted(10000))
                return QString();
        }
        QString window;
        waitFor([&] { return !(window = x().xdotool(search).section(QLatin1Char('\n'), 0, 0)).isEmpty(); }, 10000,
                200);
        return window;
    }

    void stopOtherProgram()
    {
        if (m_other.state() == QProcess::NotRunning)
            return;
        m_other.kill();
        m_other.waitForFinished();
    }

    // The code editor's whole text as Select All and Copy put it on the
    // clipboard.
    QString editorText() const
    {
        x().key({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
        return x().clipboard();
    }
    // Polls editorText() until `holds` accepts it.
    bool waitForEditorText(const std::function<bool(const QString &)> &holds) const
    {
        return waitFor([&] { return m_studio->focusMain() && holds(editorText()); }, 15000, 300);
    }

    static QRegularExpression mainSourcePath()
    {
        return QRegularExpression(QStringLiteral("(^|/)main\\.c$"));
    }

    // The Window menu's entries for the open editors, one per editor in
    // the menu's order (their command names), as the IDE's menu record
    // `trace` lists the rows of the menu opened from the menu bar; the
    // menu is closed again with Escape.
    QStringList windowMenuEditors(const QString &trace)
    {
        if (!m_studio->menu(QStringLiteral("w"), {}))
            return {QStringLiteral("<the Window menu did not open>")};
        QStringList entries;
        waitFor([&] {
            const QStringList lines = QString::fromUtf8(journey::readFile(trace)).split(u'\n');
            const qsizetype shown = lines.lastIndexOf(QStringLiteral("show\tWindow"));
            if (shown < 0)
                return false;
            entries.clear();
            for (qsizetype i = shown + 1; i < lines.size(); ++i) {
                const QStringList fields = lines.at(i).split(u'\t');
                if (fields.value(0) != QLatin1String("row") || fields.value(1) != QLatin1String("Window"))
                    break;
                if (fields.value(2).startsWith(QLatin1String("(ShowWindow")))
                    entries.append(fields.value(2));
            }
            return true;
        }, 10000, 100);
        x().key(QStringLiteral("Escape"));
        m_studio->waitForNoPopup();
        return entries;
    }

    QProcess m_other;
};

QTEST_GUILESS_MAIN(ChangedOnDisk)
#include "tst_changedondisk.moc"
