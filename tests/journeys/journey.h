#pragma once

// What the journeys share: the built IDE (ideprocess.h) started on a
// virtual X server of its own (xdisplay.h) with a fresh copy of a sample
// and a fresh user-data directory, and the Output window read through its
// context menu and the clipboard.

#include "tests/journeys/ideprocess.h"
#include "tests/journeys/sample.h"
#include "tests/journeys/screen.h"
#include "tests/journeys/xdisplay.h"

#include <memory>

namespace journey {

// The base of a class of journeys: each journey gets a fresh sample, an X
// server of its own and the IDE started on them; `release` (from the
// class's cleanup) stops all three.
//
// Starting the IDE costs seconds, so a journey that leaves the IDE as a
// following one can take it up hands it over (`handOver` in place of its
// `stop`), and the following journey, the next in the class's order,
// continues it (`resume` in place of `start`). Its exit through File > Exit
// is then checked where the shared session ends: by the journey that stops
// it, by a `start` that finds it still handed over, or at the end of the
// class (`endHandedOver`, from cleanupTestCase). A journey that failed
// hands nothing over: the next one starts afresh. Run alone, a journey
// that resumes starts the IDE itself.
class Journeys : public QObject
{
protected:
    // Makes the sample and the display: empty, else what failed. Keeps
    // those of an IDE handed over to the next journey.
    QString prepare()
    {
        if (m_handedOver)
            return QString();
        m_ready = false;
        m_sample = std::make_unique<Sample>();
        if (!m_sample->isValid())
            return QStringLiteral("the sample was not converted: ") + m_sample->error();
        m_display = std::make_unique<VirtualDisplay>();
        if (m_display->name().isEmpty())
            return QStringLiteral("Xvfb did not start");
        m_ready = true;
        return QString();
    }

    // Stops all, unless the journey that ends handed the IDE over.
    void release()
    {
        if (m_handedOver && !QTest::currentTestFailed())
            return;
        m_handedOver = false;
        m_studio.reset();
        m_display.reset();
        m_sample.reset();
        m_ready = false;
    }

    // Starts the IDE on the sample (again) and waits until it is ready: its
    // main window painted, main.c open in the code editor. An IDE still
    // handed over is stopped first (whether it exited by itself is what
    // this answers then, when it did not) and the start is on a fresh
    // sample and display.
    bool start();

    // Leaves the IDE running for the next journey (see the class comment).
    void handOver() { m_handedOver = true; }

    // Continues the IDE the previous journey handed over, its main window
    // focused with no popup open; else `start`.
    bool resume()
    {
        if (!m_handedOver || !m_studio || !m_studio->isRunning())
            return start();
        m_handedOver = false;
        return m_studio->waitForNoPopup() && m_studio->focusMain();
    }

    // Stops an IDE the last journey handed over: whether it exited by
    // itself (true when there was none).
    bool endHandedOver()
    {
        if (!m_handedOver)
            return true;
        m_handedOver = false;
        return m_studio && m_studio->stop();
    }

    const X &x() const { return m_studio->x(); }

    // A new line at the end of the file open in the code editor, typed; a
    // completion popup it opened is closed.
    void typeLineAtEnd(const QByteArray &line)
    {
        QVERIFY(m_studio->focusMain());
        x().click(editorPoint());
        x().key({QStringLiteral("ctrl+End"), QStringLiteral("Return")});
        x().type(QString::fromUtf8(line));
        x().key(QStringLiteral("Escape"));
    }

    bool m_ready = false;
    bool m_handedOver = false;
    std::unique_ptr<Sample> m_sample;
    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<Studio> m_studio;
};


// The Output window's list (docked at the bottom), found on the screen now.
inline QRect outputList(const X &x)
{
    return lowestPanel(x.screenshot(), screenWidth / 4);
}

// Opens the context menu of the lowest panel of the left half (a right
// click in it: the Output window's list, or a console docked below the
// editors) and chooses the entry with the mnemonic `key`. The click is
// `aboveBottom` pixels above the panel's bottom: more than a horizontal
// scroll bar's height for a panel that has one.
inline bool lowestPanelMenu(Studio &studio, const QString &key, int aboveBottom = 6)
{
    const QRect list = outputList(studio.x());
    if (list.isEmpty() || !studio.focusMain())
        return false;
    // A click right after a menu closed may find the IDE still busy with
    // the chosen entry: it is repeated, a little further right each time.
    int attempt = 0;
    const bool opened = waitFor([&] {
        studio.x().click(QPoint(screenWidth / 4 + 10 * (attempt++ % 8), list.bottom() - aboveBottom), 3);
        return studio.waitForPopup(1500);
    }, 15000, 0);
    if (!opened)
        return false;
    studio.x().key(key);
    return studio.waitForNoPopup();
}

// The Output window's context menu, an entry chosen by its mnemonic.
inline bool outputMenu(Studio &studio, const QString &key)
{
    return lowestPanelMenu(studio, key);
}

// The Output window's text as its "Copy All" puts it on the clipboard,
// polled until a line of it matches `ending` (a build's last line).
inline QString waitForOutput(Studio &studio, const QRegularExpression &ending, int timeoutMs)
{
    QString text;
    waitFor([&] {
        if (!outputMenu(studio, QStringLiteral("a")))
            return false;
        text = studio.x().clipboard();
        return ending.match(text).hasMatch();
    }, timeoutMs, 500);
    return text;
}

// The text of a web view at the point (a help page, a dialog's pane):
// clicked into, all selected and copied, read from the X clipboard.
inline QString copiedText(const X &x, const QPoint &point)
{
    x.click(point);
    x.key({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
    return x.clipboard();
}

// The project's card of the last build ("Building 'Blinky' ..." and its
// outcome): the Output window's list collapsed (Collapse All), its first
// row copied with Copy Line from its context menu; empty when it was not
// found.
inline QString projectCard(Studio &studio)
{
    if (!outputMenu(studio, QStringLiteral("o")))
        return QString();
    QString card;
    waitFor([&] {
        const QRect list = outputList(studio.x());
        if (list.isEmpty())
            return false;
        studio.x().click(QPoint(screenWidth / 4, list.top() + 12), 3);
        if (!studio.waitForPopup(1500))
            return false;
        studio.x().key(QStringLiteral("c"));
        studio.waitForNoPopup();
        card = studio.x().clipboard();
        return card.startsWith(QLatin1String("Building 'Blinky'"));
    }, 20000, 200);
    return card;
}

// The last line of a whole build in the Output window.
inline QRegularExpression buildEnd()
{
    return QRegularExpression(QStringLiteral("^Build (complete|failed)$"), QRegularExpression::MultilineOption);
}

inline bool Journeys::start()
{
    if (m_handedOver) {
        const bool exited = endHandedOver();
        m_studio.reset();
        if (!exited) {
            qWarning("journey: the IDE the previous journey handed over did not exit by itself");
            return false;
        }
        const QString failure = prepare();
        if (!failure.isEmpty()) {
            qWarning("journey: %s", qPrintable(failure));
            return false;
        }
    }
    return m_ready && startStudio(m_studio, m_display, m_sample->launch());
}

} // namespace journey
