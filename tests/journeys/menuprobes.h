#pragma once

// Whether an IDE held by its debugger still answers its user: the boxes it
// shows besides its main window, the offer to end a session whose gdb does
// not answer, and the File menu opened through X again and again.

#include "tests/journeys/journey.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace journey {

// The offer to end the session, as the window's title names it.
inline QRegularExpression offerName()
{
    return QRegularExpression(QStringLiteral("^gdb is not answering$"));
}

// The windows of the IDE besides its main window.
inline QStringList boxes(const Studio &studio)
{
    QStringList found = studio.x().windows(studio.pid());
    found.removeAll(studio.mainWindow());
    return found;
}

// The offer to end the session, when it shows.
inline QString offerBox(const Studio &studio)
{
    return studio.x().windowNamed(studio.pid(), offerName());
}

// The boxes besides the main window but a wait's ("Debug"), which a
// command gdb has not answered shows beside the window. A window that
// closed between the look and the reading of its name (a wait's box whose
// answer came) has no name and is no longer there: it is no box.
inline QStringList boxesButWaits(const Studio &studio)
{
    QStringList found = boxes(studio);
    found.removeIf([&](const QString &box) {
        const QString name = studio.x().windowName(box);
        return name == QLatin1String("Debug") || (name.isEmpty() && !boxes(studio).contains(box));
    });
    return found;
}

// A window that is not in `before` and no box: the menu just opened.
inline QString newMenu(const Studio &studio, const QStringList &before)
{
    for (const QString &window : studio.x().windows(studio.pid())) {
        const QString name = studio.x().windowName(window);
        if (!before.contains(window) && name != QLatin1String("Debug") && !offerName().match(name).hasMatch())
            return window;
    }
    return QString();
}

// What the probes of the menus saw.
struct MenuProbes
{
    int menus = 0;
    qint64 slowest = 0;
    QSet<QString> offers; // the offer's boxes, however often each was answered
    QString failure; // empty while every probe answered
};

// For `milliseconds` the File menu is opened through X about every half
// second: each must show within a second of the key, and close again. The
// offer to end the session, whenever it shows (also over a menu just
// opened), is answered with its default (Return keeps the session), its
// first sight saved as `shot`; a wait's box beside the window may stay
// meanwhile; any other box ends the probes.
inline MenuProbes probeMenus(Studio &studio, qint64 milliseconds, const QString &shot)
{
    const X &x = studio.x();
    MenuProbes seen;
    const auto answerOffer = [&] {
        const QString box = offerBox(studio);
        if (box.isEmpty())
            return false;
        if (seen.offers.isEmpty())
            x.screenshot(screenshotPath(shot));
        seen.offers.insert(box);
        // A menu the probe opened keeps the keyboard: Escape closes it
        // first (in the box itself Escape is its default, No, too).
        for (int level = 0; level < 3 && boxesButWaits(studio).size() > 1; ++level) {
            x.key(QStringLiteral("Escape"));
            waitFor([&] { return boxesButWaits(studio).size() <= 1; }, 1000);
        }
        if (boxes(studio).contains(box) && x.focus(box))
            x.key(QStringLiteral("Return"));
        return waitFor([&] { return !boxes(studio).contains(box); }, 15000);
    };
    QElapsedTimer probing;
    probing.start();
    while (probing.elapsed() < milliseconds) {
        if (answerOffer())
            continue;
        // The offer may show just after the look above, or stay after a
        // Return its box took too early: it is answered next round.
        const QStringList open = boxesButWaits(studio);
        if (!open.isEmpty() && offerName().match(x.windowName(open.value(0))).hasMatch())
            continue;
        if (!open.isEmpty()) {
            seen.failure = QStringLiteral("a box besides the window: ") + x.windowName(open.value(0));
            break;
        }
        const QStringList before = x.windows(studio.pid());
        if (!studio.focusMain()) {
            // An offer that showed after the look above keeps the focus.
            if (answerOffer())
                continue;
            seen.failure = QStringLiteral("the main window took no focus");
            break;
        }
        QElapsedTimer opening;
        opening.start();
        x.key(QStringLiteral("alt+f"));
        QString menu;
        const bool opened = waitFor([&] { return !(menu = newMenu(studio, before)).isEmpty(); }, 1000);
        const qint64 took = opening.elapsed();
        if (answerOffer())
            continue;
        if (!opened) {
            seen.failure = QStringLiteral("no menu within 1 s after %1 ms").arg(probing.elapsed());
            break;
        }
        seen.slowest = std::max(seen.slowest, took);
        ++seen.menus;
        // Sent to the menu, not to whatever holds the keyboard: the offer
        // may show after the look above, and Escape would answer it unseen.
        x.keyTo(menu, QStringLiteral("Escape"));
        // The menu alone is waited for: an offer may show meanwhile.
        if (!waitFor([&] { return !x.windows(studio.pid()).contains(menu); }, 15000)) {
            seen.failure = QStringLiteral("the menu stayed open after Escape");
            break;
        }
        QTest::qWait(500);
    }
    qInfo("%d menus opened in %lld ms, the slowest after %lld ms; %lld offers", seen.menus, probing.elapsed(),
          seen.slowest, qint64(seen.offers.size()));
    return seen;
}

} // namespace journey
