// The sample opened with a hostile session file beside its solution, as a
// project from elsewhere may carry one: 100,000 levels of elements. The IDE
// comes up as it does without one (Qt's parser alone froze it for more than
// two minutes), answers its menus at once and names the file it could not
// restore in the Output window.

#include "tests/deepxml.h"
#include "tests/journeys/journey.h"

#include <QElapsedTimer>
#include <QFile>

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
};

QTEST_GUILESS_MAIN(HostileSession)
#include "tst_hostilesession.moc"
