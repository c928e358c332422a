// The sample opened with hostile files beside its solution and in it, as a
// project from elsewhere may carry them. A session file of 100,000 levels of
// elements: the IDE comes up as it does without one (Qt's parser alone froze
// it for more than two minutes), answers its menus at once and names the
// file it could not restore in the Output window. A session file that is a
// link to /dev/zero (which ended the IDE with std::bad_alloc while the
// solution loaded) and an include of /dev/stdin in the solution (which froze
// the IDE until its standard input ended, as it never does for a start from
// a terminal), the IDE started with a standard input that stays open, as the
// journeys' starts have it: it comes up on the sample with main.c open, the
// Output window names both files and why they were not read, and F7 builds
// the sample.

#include "tests/deepxml.h"
#include "tests/journeys/journey.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

class HostileSession : public journey::Journeys
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!journey::requireXTools())
            return;
        const QString failure = prepare();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanup() { release(); }

    // The deep session is there before the first start; the IDE starts on
    // the sample with main.c open, File opens within 2 s of asking, and
    // Build > Show Build Log shows the Output window, whose text names the
    // session file and the line of its first element too deep (the
    // picture).
    void deepSessionIsNamedAndSkipped()
    {
        QFile session(m_sample->session());
        QVERIFY(session.open(QIODevice::WriteOnly));
        session.write(deepXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Lumora_Session_File>\n<session>\n",
                              "</session>\n", 100000));
        session.close();
        QVERIFY(start());
        QElapsedTimer answer;
        answer.start();
        QVERIFY(m_studio->menu(QStringLiteral("f"), {QStringLiteral("Escape")}));
        QVERIFY2(answer.elapsed() < 2000, qPrintable(QStringLiteral("%1 ms").arg(answer.elapsed())));
        QVERIFY(m_studio->waitForNoPopup());
        // Build > Show Build Log (L) shows the Output window.
        QVERIFY(m_studio->menu(QStringLiteral("b"), {QStringLiteral("l")}));
        const QRegularExpression named(
            QStringLiteral("^Cannot restore the previous session: Blinky\\.kws: elements nested deeper than 256 "
                           "levels line: 259 column: \\d+$"),
            QRegularExpression::MultilineOption);
        const QString output = journey::waitForOutput(*m_studio, named, 30000);
        QVERIFY2(named.match(output).hasMatch(), qPrintable(output));
        x().screenshot(journey::screenshotPath(QStringLiteral("hostile-session")));
        QVERIFY(m_studio->stop());
    }

    void deviceSessionAndStandardInputInclude()
    {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_sample->session()));
        QByteArray solution = journey::readFile(m_sample->solution());
        const qsizetype root = solution.indexOf("<solution");
        const qsizetype opened = root < 0 ? -1 : solution.indexOf('>', root);
        QVERIFY2(opened > 0 && solution.at(opened - 1) != '/', solution.constData());
        solution.insert(opened + 1, "\n  <include filename=\"/dev/stdin\"/>");
        QFile file(m_sample->solution());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(solution) == solution.size());
        file.close();

        QVERIFY(start());
        // Build > Show Build Log (L) shows the Output window.
        QVERIFY(m_studio->menu(QStringLiteral("b"), {QStringLiteral("l")}));
        const auto rowOf = [](const QString &text) {
            return QRegularExpression(QStringLiteral("^[ \t]*") + QRegularExpression::escape(text) + QLatin1Char('$'),
                                      QRegularExpression::MultilineOption);
        };
        const QRegularExpression session =
            rowOf(QStringLiteral("Cannot restore the previous session: Blinky.kws: not a regular file"));
        const QRegularExpression include = rowOf(QStringLiteral(
            "XmlPP::processConditionals(): error \"couldn't read /dev/stdin: not a regular file\" in include file "
            "/dev/stdin line:0"));
        const QString told = journey::waitForOutput(*m_studio, session, 30000);
        x().screenshot(journey::screenshotPath(QStringLiteral("hostileinputs-told")));
        QVERIFY2(session.match(told).hasMatch(), qPrintable(told));
        QVERIFY2(include.match(told).hasMatch(), qPrintable(told));

        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F7"));
        const QString built = journey::waitForOutput(*m_studio, journey::buildEnd(), 120000);
        x().screenshot(journey::screenshotPath(QStringLiteral("hostileinputs-built")));
        QVERIFY2(built.contains(QLatin1String("Build complete")), qPrintable(built));
        QVERIFY(QFileInfo(m_sample->debugExecutable()).isFile());
        QVERIFY(m_studio->stop());
    }
};

QTEST_GUILESS_MAIN(HostileSession)
#include "tst_hostilesession.moc"
