// Every menu of the menu bar and every submenu of the real IDE on the
// sample, opened with the keyboard and photographed; every entry enabled
// there activated once (Return on it) and expected to do something a user
// sees: a new window or dialog (closed again with Escape), a changed
// screen (a status-bar message, a dock, the editor, the Output window) or
// a changed clipboard.
// Entries that by design show nothing in that state, and those that end
// the session, are listed with a reason in data/menuentries.txt; an entry
// that shows nothing and is not listed fails the journey. The entries that
// end the session get a fresh IDE each.
//
// What a menu highlights is read from the IDE's menu record (the file
// TESSARY_MENU_TRACE names): the IDE writes the command name of each entry
// the keyboard moves to, so the journey knows which entry Return fires.
// All input is X key events.

#include "tests/journeys/journey.h"
#include "tests/testshard.h"

#include <QDomDocument>

#include <algorithm>
#include <utility>
#include <array>
#include <vector>

namespace {

using journey::waitFor;

// One line of the menu record.
struct TraceLine
{
    QString kind; // "show", "row", "hover", "trigger", "settled", "status"
    QStringList fields;
};

// A row of a menu as the record gives it when the menu shows.
struct MenuRow
{
    QString name;
    QRect place; // on the screen
    bool enabled = false;
    QString submenu; // the title of the menu it opens, if any
    QString tip;     // its status tip
    QString reason;  // why it is off, as the IDE gave it (empty: none given)
};

// The menu record of one IDE start, read as it grows.
class MenuTrace
{
public:
    explicit MenuTrace(const QString &path) : m_path(path) {}

    QString path() const { return m_path; }

    // The lines written since the last call.
    QList<TraceLine> fresh()
    {
        QFile file(m_path);
        QList<TraceLine> lines;
        if (!file.open(QIODevice::ReadOnly) || !file.seek(m_offset))
            return lines;
        const QByteArray bytes = file.readAll();
        const qsizetype end = bytes.lastIndexOf('\n');
        if (end < 0)
            return lines;
        m_offset += end + 1;
        for (const QByteArray &line : bytes.left(end).split('\n')) {
            QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
            const QString kind = fields.takeFirst();
            lines.append({kind, fields});
        }
        return lines;
    }

    void skip() { fresh(); }

    // Waits for the line saying that the entry `name` was triggered.
    bool waitForTrigger(const QString &name, int timeoutMs) { return waitForLine("trigger", name, timeoutMs); }

    // Whether the record says the entry `name` settled: the IDE's event
    // loop made its passes since the trigger, the work the entry handed to
    // the loop and its repaints done. Read without waiting.
    bool settled(const QString &name)
    {
        for (const TraceLine &line : fresh()) {
            if (line.kind == QLatin1String("trigger") && line.fields.value(0) == name)
                m_triggered = true;
            if (line.kind == QLatin1String("settled") && line.fields.value(0) == name)
                m_settled = true;
        }
        return m_settled;
    }
    bool triggered() const { return m_triggered; }
    // Forgets what the last entry's lines said, for the next one.
    void expect()
    {
        skip();
        m_triggered = m_settled = false;
    }

    // Waits for the next highlighted entry: {menu, name, text, submenu}.
    QStringList waitForHover(int timeoutMs = 1500)
    {
        QStringList hovered;
        waitFor([&] {
            for (const TraceLine &line : fresh()) {
                if (line.kind == QLatin1String("hover") && line.fields.size() == 4)
                    hovered = line.fields;
            }
            return !hovered.isEmpty();
        }, timeoutMs, 20);
        return hovered;
    }

    // What the pointer journey reads, all lines taken in: the rows of the
    // menu as it last showed (waited for), whether the entry was
    // highlighted since the last call, and the status bar's text.
    QList<MenuRow> waitForRows(const QString &menu, int timeoutMs = 3000)
    {
        waitFor([&] {
            take();
            return m_rows.contains(menu);
        }, timeoutMs, 20);
        return m_rows.value(menu);
    }
    bool waitForHighlight(const QString &menu, const QString &name, int timeoutMs = 3000)
    {
        const bool seen = waitFor([&] {
            take();
            return m_highlighted.contains({menu, name});
        }, timeoutMs, 20);
        m_highlighted.clear();
        return seen;
    }
    // Whether the status bar comes to show the text and still shows it a
    // while later (nothing took it back at once).
    bool statusShows(const QString &text, int timeoutMs = 3000)
    {
        if (!waitFor([&] {
                take();
                return m_status == text;
            }, timeoutMs, 20))
            return false;
        QThread::msleep(300);
        take();
        return m_status == text;
    }
    QString status() const { return m_status; }
    // Forgets the menus' rows (the next show of each is waited for).
    void forgetRows()
    {
        take();
        m_rows.clear();
        m_highlighted.clear();
    }

private:
    void take()
    {
        for (const TraceLine &line : fresh()) {
            if (line.kind == QLatin1String("show") && !line.fields.isEmpty())
                m_rows[line.fields.at(0)].clear();
            else if (line.kind == QLatin1String("row") && line.fields.size() == 7)
                m_rows[line.fields.at(0)].append(row(line.fields));
            else if (line.kind == QLatin1String("hover") && line.fields.size() == 4)
                m_highlighted.append({line.fields.at(0), line.fields.at(1)});
            else if (line.kind == QLatin1String("status"))
                m_status = line.fields.value(0);
        }
    }
    static MenuRow row(const QStringList &fields)
    {
        const QStringList numbers = fields.at(2).split(QLatin1Char(' '));
        const auto number = [&](int i) { return numbers.value(i).toInt(); };
        return {fields.at(1), QRect(number(0), number(1), number(2), number(3)), fields.at(3) == QLatin1String("1"),
                fields.at(4), fields.at(5), fields.at(6)};
    }

    bool waitForLine(const char *kind, const QString &name, int timeoutMs)
    {
        return waitFor([&] {
            const QList<TraceLine> lines = fresh();
            return std::any_of(lines.begin(), lines.end(), [&](const TraceLine &line) {
                return line.kind == QLatin1String(kind) && line.fields.value(0) == name;
            });
        }, timeoutMs, 20);
    }

    QString m_path;
    qint64 m_offset = 0;
    bool m_triggered = false;
    bool m_settled = false;
    QMap<QString, QList<MenuRow>> m_rows;
    QList<std::pair<QString, QString>> m_highlighted;
    QString m_status;
};

// An entry of a menu as the keyboard reaches it: the names of the
// submenus on the way (below the top menu), its own name and text, its
// place among the menu's enabled entries.
struct Entry
{
    QString top;          // the top menu's mnemonic
    QString topTitle;
    QStringList submenus; // the submenu entries' names on the way
    QString name;
    QString text;
    bool submenu = false;
    int place = 0; // among the enabled entries of its menu when listed

    QString where() const
    {
        QStringList path{topTitle};
        path += submenus;
        path.append(text);
        return path.join(QStringLiteral(" > ")) + QStringLiteral(" (") + name + QLatin1Char(')');
    }
};

// The listed entries: name -> {kind, reason}.
struct Listed
{
    QString kind; // "quiet" or "ends"
    QString reason;
};

QMap<QString, Listed> listedEntries()
{
    QMap<QString, Listed> listed;
    const QByteArray text = journey::readFile(QStringLiteral(TESSARY_SOURCE_DIR "/tests/journeys/data/menuentries.txt"));
    for (const QByteArray &line : text.split('\n')) {
        const QString row = QString::fromUtf8(line).trimmed();
        if (row.isEmpty() || row.startsWith(QLatin1Char('#')))
            continue;
        const QStringList words = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() >= 3)
            listed.insert(words.at(0), {words.at(1), words.mid(2).join(QLatin1Char(' '))});
    }
    return listed;
}

// A menu of the menu bar in the GUI definition.
struct TopMenu
{
    QString mnemonic;
    QString title;
    int entries = 0; // the commands it and its submenus name
};

QList<TopMenu> topMenus()
{
    QDomDocument document;
    document.setContent(journey::readFile(QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml")));
    QList<TopMenu> menus;
    const QDomNodeList bars = document.elementsByTagName(QStringLiteral("definemenu"));
    for (int i = 0; i < bars.size(); ++i) {
        const QDomElement bar = bars.at(i).toElement();
        if (bar.attribute(QStringLiteral("name")) != QLatin1String("MainMenuBar"))
            continue;
        for (QDomElement menu = bar.firstChildElement(QStringLiteral("menu")); !menu.isNull();
             menu = menu.nextSiblingElement(QStringLiteral("menu"))) {
            const QString caption = menu.attribute(QStringLiteral("caption"));
            const qsizetype mark = caption.indexOf(QLatin1Char('&'));
            if (mark >= 0 && mark + 1 < caption.size())
                menus.append({caption.mid(mark + 1, 1).toLower(), QString(caption).remove(QLatin1Char('&')),
                              int(menu.elementsByTagName(QStringLiteral("item")).size())});
        }
    }
    return menus;
}

QString pictureName(const QStringList &path)
{
    QString name = QStringLiteral("menu-") + path.join(QLatin1Char('-')).toLower();
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9.-]+")), QStringLiteral("_"));
    return name;
}

// Whether two screens differ by more than blinking carets (changes no
// wider than a few pixels and no taller than a couple of text lines, one
// per view of a split editor) and the status bar's clock (its right end).
// A thin line down a whole view (a column guide) is a change.
bool screenChanged(const QImage &before, const QImage &after)
{
    if (before.isNull() || after.isNull() || before.size() != after.size())
        return !(before.isNull() && after.isNull());
    // The changed pixels gathered into boxes of pixels near each other.
    QList<QRect> boxes;
    const int clockLeft = before.width() - 200, clockTop = before.height() - 30;
    for (int y = 0; y < before.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(before.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(after.constScanLine(y));
        for (int x = 0; x < before.width(); ++x) {
            if (a[x] == b[x] || (x >= clockLeft && y >= clockTop))
                continue;
            const QRect pixel(x, y, 1, 1);
            const auto near = std::find_if(boxes.begin(), boxes.end(),
                                           [&](const QRect &box) { return box.adjusted(-8, -8, 8, 8).intersects(pixel); });
            if (near == boxes.end())
                boxes.append(pixel);
            else
                *near |= pixel;
            if (boxes.size() > 8)
                return true;
        }
    }
    return std::any_of(boxes.begin(), boxes.end(), [](const QRect &box) { return box.width() > 4 || box.height() > 40; });
}

} // namespace

class AllMenus : public journey::Journeys
{
    Q_OBJECT

public:
    // A menu's entries take longer than Qt Test's five minutes per test
    // function on a slow machine; the watchdog reads this before the first.
    AllMenus() { qputenv("QTEST_FUNCTION_TIMEOUT", "900000"); }

private:
    std::unique_ptr<MenuTrace> m_trace;
    QMap<QString, Listed> m_listed;
    QStringList m_failures;
    QStringList m_quietSeen;
    // "<top><submenu names>/<name>" -> the entry's place in its menu.
    QMap<QString, int> m_places;
    // "<top><submenu names>/" -> the enabled entries the menu had when listed.
    QMap<QString, int> m_rows;
    // The top menus whose first disabled row below an enabled one was
    // photographed.
    QStringList m_pictured;

    bool startWithTrace()
    {
        journey::Launch launch = m_sample->launch();
        const QString path = m_sample->userDirectory() + QStringLiteral("/menutrace.txt");
        launch.environment.insert(QStringLiteral("TESSARY_MENU_TRACE"), path);
        m_trace = std::make_unique<MenuTrace>(path);
        return journey::startStudio(m_studio, m_display, launch);
    }

    void closeMenus()
    {
        x().key({QStringLiteral("Escape"), QStringLiteral("Escape"), QStringLiteral("Escape")}, 30);
        m_studio->waitForNoPopup(3000);
        m_studio->focusMain();
    }

    // Lists the enabled entries of the open menu (its first entry
    // highlighted as `first`), opening each submenu on the way and
    // photographing each menu.
    void listMenu(const Entry &at, QStringList first, const QStringList &path, QList<Entry> &entries)
    {
        x().waitForStillScreen(5000, journey::screenshotPath(pictureName(path)));
        QStringList seen;
        QStringList hovered = first;
        while (!hovered.isEmpty() && !seen.contains(hovered.at(1))) {
            seen.append(hovered.at(1));
            Entry entry = at;
            entry.name = hovered.at(1);
            entry.text = hovered.at(2);
            entry.submenu = hovered.at(3) == QLatin1String("1");
            entry.place = int(seen.size()) - 1;
            entries.append(entry);
            if (entry.submenu) {
                x().key(QStringList{QStringLiteral("Right")}, 30);
                const QStringList inner = m_trace->waitForHover();
                const QStringList below = path + QStringList{entry.text};
                if (!inner.isEmpty() && inner.at(0) != hovered.at(0)) {
                    Entry within = at;
                    within.submenus.append(entry.name);
                    listMenu(within, inner, below, entries);
                } else {
                    // Every entry of the submenu is disabled: it opens
                    // with none highlighted.
                    x().waitForStillScreen(5000, journey::screenshotPath(pictureName(below)));
                }
                x().key(QStringList{QStringLiteral("Left")}, 30);
                m_trace->waitForHover(300);
            }
            x().key(QStringList{QStringLiteral("Down")}, 30);
            hovered = m_trace->waitForHover(800);
        }
    }

    // The entries of the menus of this part.
    QList<Entry> listMenus(const QStringList &titles)
    {
        QList<Entry> entries;
        for (const TopMenu &menu : topMenus()) {
            const QString &mnemonic = menu.mnemonic;
            const QString &title = menu.title;
            if (!titles.contains(title))
                continue;
            m_trace->skip();
            const QStringList first = m_studio->menu(mnemonic, {}) ? m_trace->waitForHover() : QStringList();
            if (first.isEmpty()) {
                m_failures.append(title + QStringLiteral(": the menu does not open with Alt+") + mnemonic
                                  + QStringLiteral(" and an entry highlighted"));
                closeMenus();
                continue;
            }
            Entry top;
            top.top = mnemonic;
            top.topTitle = title;
            listMenu(top, first, {title}, entries);
            closeMenus();
        }
        return entries;
    }

    // Opens the way to the entry and highlights it: whether it is there.
    bool highlight(const Entry &entry)
    {
        m_trace->skip();
        if (!m_studio->menu(entry.top, {}))
            return false;
        QStringList hovered = m_trace->waitForHover();
        QStringList goal = entry.submenus;
        goal.append(entry.name);
        for (int level = 0; level < goal.size(); ++level) {
            const QString prefix = entry.top + entry.submenus.mid(0, level).join(QLatin1Char('/')) + QLatin1Char('/');
            const int place = m_places.value(prefix + goal.at(level), 0);
            if (!hovered.isEmpty() && hovered.at(1) != goal.at(level) && place > 0) {
                // Straight to its place when the listing found it; an entry
                // before it that changed its state since puts the keyboard
                // a row off: once the highlight stops moving, the walk
                // below goes on from there.
                // The X server queues the keys for the menu in order: no
                // time is needed between them. From the menu's far end
                // when that is nearer (Up wraps round to its last row).
                const int rows = m_rows.value(prefix, 0);
                if (rows > 0 && place > rows / 2)
                    x().key(QStringList(rows - place, QStringLiteral("Up")), 1);
                else
                    x().key(QStringList(place, QStringLiteral("Down")), 1);
                waitFor([&] {
                    const QStringList next = m_trace->waitForHover(80);
                    if (next.isEmpty())
                        return true;
                    hovered = next;
                    return hovered.at(1) == goal.at(level);
                }, 1500, 0);
            }
            // One row at a time, towards it when the listing knew both
            // places (Up past it, else Down, round the menu's end).
            const bool upwards = !hovered.isEmpty() && m_places.value(prefix + hovered.at(1), -1) > place;
            QStringList seen;
            while (!hovered.isEmpty() && hovered.at(1) != goal.at(level) && !seen.contains(hovered.at(1))) {
                seen.append(hovered.at(1));
                x().key(QStringList{upwards ? QStringLiteral("Up") : QStringLiteral("Down")}, 20);
                hovered = m_trace->waitForHover(400);
            }
            if (hovered.isEmpty() || hovered.at(1) != goal.at(level))
                return false;
            if (level + 1 < goal.size()) {
                x().key(QStringList{QStringLiteral("Right")}, 30);
                hovered = m_trace->waitForHover();
            }
        }
        return true;
    }

    // Return on the highlighted entry; whether something a user sees
    // followed: a new window (photographed and closed with Escape), a
    // changed screen, a changed clipboard, or the IDE's end.
    // The watch is measured by what the IDE did as well as by the clock: it
    // lasts until the menu record says the entry settled (the event loop
    // made its passes since the trigger, so deferred work and its repaints
    // are done however loaded the machine is) and a few screens were
    // compared after that. An entry listed as quiet is known to show
    // nothing: once settled, it is watched briefly. Any other is also given
    // seconds of the clock (the first web page starts the web engine, slow
    // on a loaded machine); one that acts ends the wait at once.
    bool activate(const Entry &entry, bool quiet, const QImage &before, const QStringList &windowsBefore,
                  const QString &clipboardBefore)
    {
        m_mainRemade = false;
        m_trace->expect();
        x().key(QStringList{QStringLiteral("Return")}, 30);
        QElapsedTimer clock;
        clock.start();
        const int minimumMs = quiet ? 150 : 4000;
        int comparedSinceSettled = 0;
        bool acted = false;
        QString opened;
        waitFor([&] {
            if (!m_studio->isRunning())
                return acted = true;
            const QStringList fresh = windowsOpenedSince(windowsBefore);
            if (!fresh.isEmpty())
                opened = fresh.last();
            if (!opened.isEmpty() || m_mainRemade)
                return acted = true;
            const bool settled = m_trace->settled(entry.name);
            if ((acted = screenChanged(before, x().screenshot()) || x().clipboard() != clipboardBefore))
                return true;
            if (settled)
                ++comparedSinceSettled;
            // A quiet entry's brief watch starts once it settled.
            if (quiet && comparedSinceSettled == 1)
                clock.restart();
            return comparedSinceSettled >= 3 && clock.elapsed() >= minimumMs;
        }, quiet ? 2000 : 15000, 60);
        if (!opened.isEmpty())
            closeWindows(entry, windowsBefore);
        return acted;
    }

    // The windows of the IDE mapped since `before`, the main window aside:
    // it is made anew (a new X window of the same title) when the first web
    // page shows in it, a change on the screen rather than a window to close.
    QStringList windowsOpenedSince(const QStringList &before)
    {
        QStringList fresh;
        for (const QString &window : x().windows(m_studio->pid())) {
            if (before.contains(window) || window == m_studio->mainWindow())
                continue;
            if (m_sample->launch().title.match(x().windowName(window)).hasMatch()) {
                m_mainRemade = m_studio->focusMain();
                continue;
            }
            fresh.append(window);
        }
        return fresh;
    }

    // Closes what the entry opened with Escape, the newest window first
    // (a dialog may bring a popup of its own). A window that stays is a
    // failure; Return (its default button) then clears the way.
    void closeWindows(const Entry &entry, const QStringList &windowsBefore)
    {
        const auto opened = [&] { return windowsOpenedSince(windowsBefore); };
        x().waitForStillScreen(3000, journey::screenshotPath(QStringLiteral("entry-") + entry.name));
        for (int attempt = 0; attempt < 6 && m_studio->isRunning(); ++attempt) {
            const QStringList fresh = opened();
            if (fresh.isEmpty())
                return;
            x().focus(fresh.last());
            x().key(QStringLiteral("Escape"));
            waitFor([&] { return !x().windows(m_studio->pid()).contains(fresh.last()); }, 2000, 100);
        }
        for (const QString &window : opened()) {
            m_failures.append(entry.where() + QStringLiteral(": the window \"") + x().windowName(window)
                              + QStringLiteral("\" it opened does not close with Escape"));
            x().focus(window);
            x().key(QStringLiteral("Return"));
        }
        m_blocked = !waitFor([&] { return opened().isEmpty(); }, 2000, 100);
    }

    // The screen once two pictures a tenth of a second apart differ by no
    // more than the caret; the last picture after the deadline.
    QImage settledScreen(int timeoutMs) const
    {
        QImage last = x().screenshot();
        QImage settled;
        waitFor([&] {
            QThread::msleep(100);
            const QImage next = x().screenshot();
            if (!screenChanged(last, next))
                settled = next;
            last = next;
            return !settled.isNull();
        }, timeoutMs, 0);
        return settled.isNull() ? last : settled;
    }

    // A window the last entry opened after its effect was seen (a question
    // after a status check, say) is its window: photographed and closed.
    void closeLateWindows()
    {
        if (m_studio->waitForNoPopup(300))
            return;
        const QStringList mainOnly{m_studio->mainWindow()};
        if (!windowsOpenedSince(mainOnly).isEmpty())
            closeWindows(m_lastFired, mainOnly);
    }

    // Activates one entry (once more when Return did not fire it); records
    // an entry that showed nothing unlisted.
    void fire(const Entry &entry, bool again = false)
    {
        QElapsedTimer phase;
        phase.start();
        closeLateWindows();
        m_studio->focusMain();
        QImage before = settledScreen(2000);
        const QStringList windowsBefore = x().windows(m_studio->pid());
        const QString clipboardBefore = x().clipboard();
        m_spent[0] += phase.restart();
        const bool highlighted = highlight(entry);
        if (phase.elapsed() > 1000)
            qInfo("allmenus: slow reach %lld ms: %s", phase.elapsed(), qPrintable(entry.where()));
        m_spent[1] += phase.restart();
        if (!highlighted) {
            // Disabled by what an earlier entry did, perhaps only because
            // the keyboard focus left the editor: a click puts it back, as
            // a user would, and the entry is looked for once more.
            closeMenus();
            closeLateWindows();
            x().click(journey::editorPoint());
            m_studio->focusMain();
            before = settledScreen(2000);
            if (!highlight(entry)) {
                closeMenus();
                qInfo("allmenus: %s is no longer enabled", qPrintable(entry.where()));
                return;
            }
        }
        m_lastFired = entry;
        const Listed listed = m_listed.value(entry.name);
        phase.restart();
        const bool acted =
            activate(entry, listed.kind == QLatin1String("quiet"), before, windowsBefore, clipboardBefore);
        m_spent[2] += phase.elapsed();
        if (acted && listed.kind == QLatin1String("quiet"))
            qWarning("allmenus: %s is listed as showing nothing but did: remove it from the list",
                     qPrintable(entry.where()));
        if (!acted && listed.kind.isEmpty()) {
            const bool fired = m_trace->triggered() || m_trace->waitForTrigger(entry.name, 300);
            if (!again) {
                // Return never reached the entry (the keyboard went astray
                // on a loaded machine), or its effect came too late to be
                // seen (an editor still busy with the entry before): once
                // more from the start. A dead entry shows nothing again.
                qInfo("allmenus: %s %s; again", qPrintable(entry.where()),
                      fired ? "fired and showed nothing" : "did not fire");
                closeMenus();
                fire(entry, true);
                return;
            }
            m_failures.append(entry.where() + QStringLiteral(": nothing to see (no window, no change on the screen)")
                              + (fired ? QString() : QStringLiteral("; the menu record shows it never fired")));
            qWarning("allmenus: %s shows nothing", qPrintable(entry.where()));
            x().screenshot(journey::screenshotPath(QStringLiteral("quiet-") + entry.name));
        }
        if (!acted)
            m_quietSeen.append(entry.name);
    }

    // The IDE of the journeys below, started with the menu record when
    // there is none running (the first, or after a failed one).
    bool ensureStudio()
    {
        if (m_studio && m_studio->isRunning())
            return m_studio->waitForNoPopup() && m_studio->focusMain();
        m_studio.reset();
        m_handedOver = false;
        return prepare().isEmpty() && startWithTrace();
    }

    // The menu bar's menus in the order their entries are fired, the File
    // menu's last (its entries close the solution); of those, the ones of
    // this part when CTest runs the journey in parts (tests/testshard.h):
    // the parts share the menus out by the entries they name, the largest
    // first, each to the part with the fewest so far.
    QStringList menusOfThisPart() const
    {
        QList<TopMenu> order;
        for (const TopMenu &menu : topMenus()) {
            if (menu.title != QLatin1String("File"))
                order.append(menu);
        }
        for (const TopMenu &menu : topMenus()) {
            if (menu.title == QLatin1String("File"))
                order.append(menu);
        }
        QList<qsizetype> largestFirst;
        for (qsizetype i = 0; i < order.size(); ++i)
            largestFirst.append(i);
        std::stable_sort(largestFirst.begin(), largestFirst.end(),
                         [&](qsizetype a, qsizetype b) { return order.at(a).entries > order.at(b).entries; });
        std::vector<int> load(m_part.count(), 0);
        QList<std::size_t> partOf(order.size(), 0);
        for (const qsizetype i : std::as_const(largestFirst)) {
            const auto least = std::min_element(load.begin(), load.end());
            partOf[i] = std::size_t(least - load.begin());
            *least += order.at(i).entries;
        }
        QStringList mine;
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (partOf.at(i) == m_part.index())
                mine.append(order.at(i).title);
        }
        return mine;
    }

    // The entries of one top menu, fired one after the other.
    void fireMenu(const QString &top)
    {
        QElapsedTimer taken;
        taken.start();
        for (const Entry &entry : std::as_const(m_entries)) {
            if (entry.submenu || entry.topTitle != top || m_listed.value(entry.name).kind == QLatin1String("ends"))
                continue;
            if (!m_studio->isRunning()) {
                m_failures.append(entry.where() + QStringLiteral(": the IDE had ended before it"));
                return;
            }
            if (m_blocked) {
                // Every later entry would wait for the menus in vain.
                m_failures.append(entry.where() + QStringLiteral(" and the entries after it: not fired, a window "
                                                                  "an earlier entry opened stays open"));
                return;
            }
            fire(entry);
        }
        qInfo("allmenus: the %s menu's entries fired in %.1f s (settling %.1f s, reaching them %.1f s, watching "
              "them act %.1f s)",
              qPrintable(top), double(taken.elapsed()) / 1000, double(m_spent[0]) / 1000, double(m_spent[1]) / 1000,
              double(m_spent[2]) / 1000);
        m_spent = {};
    }

    // The pointer on each row of the open menu `title`, top to bottom, so
    // that every disabled row is reached from the row above it, enabled or
    // not: a disabled row shows why it is off in the status bar (its
    // status tip) and keeps showing it; the submenus are opened on the way
    // and gone through the same.
    void pointAtRows(const QString &title, const QStringList &path)
    {
        const QList<MenuRow> rows = m_trace->waitForRows(title);
        if (rows.isEmpty())
            m_failures.append(path.join(QStringLiteral(" > ")) + QStringLiteral(": the menu record has no rows"));
        bool belowEnabled = false;
        for (const MenuRow &row : rows) {
            const QString where = path.join(QStringLiteral(" > ")) + QStringLiteral(" > ") + row.name;
            x().moveTo(row.place.center());
            const bool fromEnabled = std::exchange(belowEnabled, row.enabled);
            if (row.enabled) {
                if (!m_trace->waitForHighlight(title, row.name))
                    m_failures.append(where + QStringLiteral(": not highlighted under the pointer"));
                else if (!row.submenu.isEmpty())
                    pointAtRows(row.submenu, path + QStringList{row.submenu});
                continue;
            }
            if (row.reason.isEmpty()) {
                m_failures.append(where + QStringLiteral(": disabled without a reason (its status tip: \"") + row.tip
                                  + QStringLiteral("\")"));
            } else if (!m_trace->statusShows(row.reason)) {
                m_failures.append(where + QStringLiteral(": the status bar shows \"") + m_trace->status()
                                  + QStringLiteral("\" in place of why it is off: \"") + row.reason + u'"');
            } else if (fromEnabled && !m_pictured.contains(path.constFirst())) {
                // The first such row of each menu, for the eye.
                m_pictured.append(path.constFirst());
                x().waitForStillScreen(3000, journey::screenshotPath(pictureName(path + QStringList{row.name})));
            }
        }
    }

private Q_SLOTS:
    void init()
    {
        if (!journey::requireXTools())
            return;
        const QString failure = prepare();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        m_listed = listedEntries();
        QVERIFY(!m_listed.isEmpty());
        m_failures.clear();
        m_blocked = false;
    }

    // Each menu's entries get an IDE of their own, on a fresh sample: what
    // one menu's entries did (main.c cut, editors closed) does not disable
    // the next menu's. The listing hands its IDE to the first menu.
    void cleanup()
    {
        if (m_keepStudio)
            handOver();
        else if (m_studio)
            m_studio->stop(3000); // a question about unsaved files is not waited for
        m_keepStudio = false;
        release();
    }

    void cleanupTestCase()
    {
        m_handedOver = false;
        m_studio.reset();
    }

    // Every menu and submenu (of this part) opened and photographed; their
    // enabled entries are what the journeys below fire.
    void menusOpenAndShowTheirEntries()
    {
        QVERIFY(ensureStudio());
        const QStringList titles = menusOfThisPart();
        m_entries = listMenus(titles);
        for (const Entry &entry : std::as_const(m_entries)) {
            const QString menu = entry.top + entry.submenus.join(QLatin1Char('/')) + QLatin1Char('/');
            m_places.insert(menu + entry.name, entry.place);
            m_rows[menu] = std::max(m_rows.value(menu, 0), entry.place + 1);
        }
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QLatin1Char('\n'))));
        m_keepStudio = true;
    }

    // The entries of each menu fired one after the other, the File menu's
    // last.
    void everyEnabledEntryActs_data()
    {
        QTest::addColumn<QString>("menu");
        for (const QString &title : menusOfThisPart())
            QTest::newRow(qPrintable(title)) << title;
    }

    void everyEnabledEntryActs()
    {
        QFETCH(QString, menu);
        QVERIFY2(!m_entries.isEmpty(), "the menus were not listed");
        QVERIFY(ensureStudio());
        fireMenu(menu);
        QVERIFY2(m_studio->isRunning(), "the IDE ended");
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QLatin1Char('\n'))));
    }

    // Each entry that ends the session, in an IDE of its own: the IDE
    // ends, or shows something first (a question).
    void entriesThatEndTheSession()
    {
        QVERIFY2(!m_entries.isEmpty(), "the menus were not listed");
        for (const Entry &entry : std::as_const(m_entries)) {
            if (m_listed.value(entry.name).kind != QLatin1String("ends"))
                continue;
            m_handedOver = false;
            m_studio.reset();
            m_display.reset();
            m_sample.reset();
            QVERIFY(ensureStudio());
            fire(entry);
        }
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QLatin1Char('\n'))));
    }

    // The menus (of this part) gone through with the pointer: every
    // disabled row says why it is off as the pointer reaches it, the first
    // one below an enabled row included.
    void disabledEntriesSayWhy()
    {
        QVERIFY(ensureStudio());
        const QStringList titles = menusOfThisPart();
        for (const TopMenu &menu : topMenus()) {
            if (!titles.contains(menu.title))
                continue;
            m_trace->forgetRows();
            if (!m_studio->menu(menu.mnemonic, {})) {
                m_failures.append(menu.title + QStringLiteral(": the menu does not open with Alt+") + menu.mnemonic);
                continue;
            }
            pointAtRows(menu.title, {menu.title});
            x().waitForStillScreen(3000, journey::screenshotPath(pictureName({QStringLiteral("pointer"), menu.title})));
            closeMenus();
        }
        x().moveTo(journey::editorPoint());
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QLatin1Char('\n'))));
    }

private:
    TestShard m_part;
    QList<Entry> m_entries;
    // A window an entry opened stays open: the menus no longer open.
    bool m_blocked = false;
    // The main window was made anew since the entry fired.
    bool m_mainRemade = false;
    Entry m_lastFired;
    // Where a menu's time went: settling before, reaching, watching.
    std::array<qint64, 3> m_spent{};
    bool m_keepStudio = false;
};


QTEST_GUILESS_MAIN(AllMenus)
#include "tst_allmenus.moc"
