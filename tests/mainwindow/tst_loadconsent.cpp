// The user's consent to the commands a solution file runs when it loads:
// asked once per file and command list, remembered on "&Yes" only.

#include "mainwindow/studiowindow/studioloadconsent.h"
#include "tests/mainwindow/solutiontest.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Writes solution files with a load command into a temporary directory, opens them in a
// SolutionWindow and plays back a scripted list of dialog answers. The commands are touch calls,
// so a marker file on disk shows whether a command ran, independently of what the window reports.
// DialogAnswers then tells whether the scripted answers were used up and whether a dialog came
// that had none. The refusal test requires StudioLoadConsent::approvals() to be empty at its end,
// so nothing that runs before it may leave an approval behind.
const QString refusal =
    QStringLiteral("solution load command \"touch\" was refused; the solution was not loaded");
const QString question = QStringLiteral("Run the solution's load commands?");

// Buttons as the plain numbers the answer scripts take: in {{no}, {ok}} each inner list answers
// one dialog, in the order the dialogs appear.
constexpr int yes = int(StudioDialog::Yes);
constexpr int no = int(StudioDialog::No);
constexpr int ok = int(StudioDialog::Ok);

// Both strings go into the attributes as they are, with no XML escaping, so a caller must pass
// text that is already valid there. inner stands between the opening and closing tags and brings
// its own line break.
QByteArray solutionWithCommand(const QByteArray &name, const QByteArray &command, const QByteArray &inner = {})
{
    return "<solution Name=\"" + name + "\" load_command=\"" + command + "\">\n" + inner + "</solution>\n";
}

} // namespace

class TestLoadConsent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusalFailsTheLoadAndIsNotRemembered()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("app.kwp"));
        QVERIFY(writeSolutionFile(path, solutionWithCommand("app", "touch marker")));
        SolutionWindow fixture;
        // No answers the question and Ok closes the message that reports the refusal. allUsed()
        // fails if that second dialog never comes.
        DialogAnswers answers({{no}, {ok}});
        fixture.solution().openSolution(path, true);

        QCOMPARE(answers.unexpected, 0);
        QVERIFY(answers.allUsed());
        QCOMPARE(answers.answered.at(0).heading, question);
        QVERIFY(answers.answered.at(0).text.contains(path));
        QVERIFY2(answers.answered.at(1).text.contains(refusal), qPrintable(answers.answered.at(1).text));
        // Neither the command nor the load may leave a trace: no marker on disk, no solution name
        // in the window.
        QVERIFY(!QFileInfo::exists(directory.filePath(QStringLiteral("marker"))));
        QVERIFY(fixture.window.solutionFileName().isEmpty());
        QVERIFY(StudioLoadConsent::approvals().isEmpty());
        // A refused load must also end the loading state, not just stop halfway through it.
        QVERIFY(!fixture.solution().isLoadingSolution());
    }

    // Approved once, the same commands run on the next load without a
    // question; a changed command asks again.
    void approvalIsRememberedPerCommandText()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("app.kwp"));
        const QString marker = directory.filePath(QStringLiteral("marker"));
        QVERIFY(writeSolutionFile(path, solutionWithCommand("app", "touch marker")));
        SolutionWindow fixture;
        {
            // The inner scope ends this script before the next load sets up its own.
            DialogAnswers answers({{yes}});
            fixture.solution().openSolution(path, true);
            QCOMPARE(answers.unexpected, 0);
            QVERIFY(answers.allUsed());
        }
        QVERIFY(QFileInfo::exists(marker));
        QCOMPARE(fixture.window.solutionFileName(), path);
        QVERIFY(!StudioLoadConsent::approvals().isEmpty());

        // Without the removal, the marker of the first load would satisfy the check after the
        // second one even if the command had not run again.
        QVERIFY(QFile::remove(marker));
        {
            // An empty script: a dialog that appears here is counted as unexpected.
            DialogAnswers none({});
            fixture.solution().openSolution(path, true);
            QCOMPARE(none.unexpected, 0);
        }
        QVERIFY(QFileInfo::exists(marker));

        // The path stays the same and only the command text changes. touch now gets two names, and
        // the file "second" can come only from the new command.
        QVERIFY(writeSolutionFile(path, solutionWithCommand("app", "touch marker second")));
        {
            DialogAnswers answers({{yes}});
            fixture.solution().openSolution(path, true);
            QCOMPARE(answers.unexpected, 0);
            QVERIFY(answers.allUsed());
        }
        QVERIFY(QFileInfo::exists(directory.filePath(QStringLiteral("second"))));
    }

    // A linked solution's own command is a question of its own, naming
    // that file.
    void linkedSolutionIsAskedSeparately()
    {
        QTemporaryDir directory;
        const QString top = directory.filePath(QStringLiteral("top.kwp"));
        const QString linked = directory.filePath(QStringLiteral("sub/linked.kwp"));
        QVERIFY(QDir().mkpath(directory.filePath(QStringLiteral("sub"))));
        QVERIFY(writeSolutionFile(top, solutionWithCommand("top", "touch top-marker",
                                                           "  <import file_name=\"sub/linked.kwp\" />\n")));
        QVERIFY(writeSolutionFile(linked, solutionWithCommand("linked", "touch linked-marker")));
        SolutionWindow fixture;
        DialogAnswers answers({{yes}, {yes}});
        fixture.solution().openSolution(top, true);

        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(answers.answered.size(), 2);
        // The order of the two questions is left open. Each dialog is labelled by whether it
        // mentions linked.kwp and the labels are sorted, so asking twice about the same file gives
        // two equal labels and fails.
        QStringList named;
        for (const AnsweredDialog &dialog : answers.answered)
            named.append(dialog.text.contains(QStringLiteral("linked.kwp")) ? QStringLiteral("linked")
                                                                              : QStringLiteral("top"));
        named.sort();
        QCOMPARE(named, (QStringList{"linked", "top"}));
        QVERIFY(QFileInfo::exists(directory.filePath(QStringLiteral("top-marker"))));
        // The linked command runs in the directory of its own file: its marker lands in sub, not
        // beside top.kwp.
        QVERIFY(QFileInfo::exists(directory.filePath(QStringLiteral("sub/linked-marker"))));
    }

    // The question shows the commands as text: markup in them is not
    // interpreted.
    void commandTextIsEscaped()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("app.kwp"));
        // The XML reader turns the entities back into angle brackets, so the command itself holds
        // a real bold tag, which the question has to escape again. The answer is No, so a shell
        // never sees those brackets.
        QVERIFY(writeSolutionFile(path, solutionWithCommand("app", "touch &lt;b&gt;bold")));
        SolutionWindow fixture;
        DialogAnswers answers({{no}, {ok}});
        fixture.solution().openSolution(path, true);

        QVERIFY(answers.allUsed());
        const QString text = answers.answered.at(0).text;
        QVERIFY2(text.contains(QStringLiteral("&lt;b&gt;bold")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("<b>bold")));
    }
};

TESSARY_GUI_TEST_MAIN(TestLoadConsent)
#include "tst_loadconsent.moc"
