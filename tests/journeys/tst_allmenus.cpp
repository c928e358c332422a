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
#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <utility>
#include <array>
#include <functional>
#include <vector>

namespace {

using journey::waitFor;

// One line of the menu record.
struct TraceLine
{
    QString kind; // "show", "painted", "hide", "row", "hover", "trigger", "settled", "status", "statussettled"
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

// How many waits of one kind the journey made and what they took: those
// that met their condition and those that ran to their deadline.
struct WaitTally
{
    int waits = 0;
    int timedOut = 0;
    qint64 ms = 0;
    qint64 timedOutMs = 0;

    void add(qint64 took, bool met)
    {
        ++waits;
        ms += took;
        if (!met) {
            ++timedOut;
            timedOutMs += took;
        }
    }
    QString text() const
    {
        return QStringLiteral("%1 in %2 s (%3 to the deadline, %4 s)")
            .arg(waits)
            .arg(double(ms) / 1000, 0, 'f', 1)
            .arg(timedOut)
            .arg(double(timedOutMs) / 1000, 0, 'f', 1);
    }
};

// Waits for the condition as journey::waitFor does and counts the wait.
bool countedWait(WaitTally &tally, const std::function<bool()> &condition, int timeoutMs, int intervalMs)
{
    QElapsedTimer clock;
    clock.start();
    const bool met = waitFor(condition, timeoutMs, intervalMs);
    tally.add(clock.elapsed(), met);
    return met;
}

// The menu record of one IDE start, read as it grows: every line read is
// taken into what the record has said so far, so that no reader misses
// the lines another one read.
class MenuTrace
{
public:
    explicit MenuTrace(const QString &path) : m_path(path) {}

    QString path() const { return m_path; }

    // Forgets the highlights and the menus' states read so far: what is
    // waited for next comes after this.
    void skip()
    {
        take();
        m_hoverFresh = false;
        m_shown.clear();
        m_painted.clear();
        m_hidden.clear();
    }

    // Waits for the line saying that the entry `name` was triggered since
    // expect().
    bool waitForTrigger(const QString &name, int timeoutMs)
    {
        return countedWait(m_recordWaits, [&] {
            take();
            return m_triggers.contains(name);
        }, timeoutMs, 20);
    }

    // Whether the record says the entry `name` settled since expect(): the
    // IDE's event loop made its passes since the trigger, the work the
    // entry handed to the loop and its repaints done. Read without waiting.
    bool settled(const QString &name)
    {
        take();
        return m_settles.contains(name);
    }
    bool triggered() const { return !m_triggers.isEmpty(); }
    // Forgets what the last entry's lines said, for the next one.
    void expect()
    {
        skip();
        m_triggers.clear();
        m_settles.clear();
    }

    // Waits for the next highlighted entry: {menu, name, text, submenu}
    // (the last one when several came).
    QStringList waitForHover(int timeoutMs = 1500)
    {
        countedWait(m_hoverWaits, [&] {
            take();
            return m_hoverFresh;
        }, timeoutMs, 20);
        if (!m_hoverFresh)
            return QStringList();
        m_hoverFresh = false;
        return m_hover;
    }

    // Waits until the menu shown since skip() (or forgetRows()) is hidden.
    bool waitForHidden(const QString &menu, int timeoutMs = 3000)
    {
        return recordWait("hide", menu, [&] { return m_hidden.contains(menu); }, timeoutMs);
    }

    // Waits until the menu shown since skip() has painted itself: a
    // picture taken then shows it. `givingUp`, when given, ends the wait
    // early when it answers true.
    bool waitForPainted(const QString &menu, int timeoutMs = 5000, const std::function<bool()> &givingUp = {})
    {
        return recordWait("painted", menu, [&] { return m_painted.contains(menu) || (givingUp && givingUp()); },
                          timeoutMs);
    }
    // What the record has said so far, read without waiting.
    bool hasShown(const QString &menu)
    {
        take();
        return m_shown.contains(menu);
    }
    bool hasPainted(const QString &menu)
    {
        take();
        return m_painted.contains(menu);
    }

    // The rows of the menu as it last showed since skip() (or
    // forgetRows()), waited for: whole once the menu painted.
    QList<MenuRow> waitForRows(const QString &menu, int timeoutMs = 3000)
    {
        recordWait("rows", menu, [&] { return m_painted.contains(menu) || m_hidden.contains(menu); }, timeoutMs);
        return m_shown.contains(menu) ? m_rows.value(menu) : QList<MenuRow>();
    }
    // Whether the entry was highlighted since the last call, waited for.
    bool waitForHighlight(const QString &menu, const QString &name, int timeoutMs = 3000)
    {
        const bool seen = countedWait(m_hoverWaits, [&] {
            take();
            return m_highlighted.contains({menu, name});
        }, timeoutMs, 20);
        m_highlighted.clear();
        return seen;
    }
    // Whether the status bar comes to show the text and still shows it
    // once the IDE's event loop has caught up with it (its "statussettled"
    // line): nothing the change set off took it back.
    bool statusShows(const QString &text, int timeoutMs = 3000)
    {
        return countedWait(m_recordWaits, [&] {
            take();
            return m_status == text && m_statusSettled;
        }, timeoutMs, 20);
    }
    QString status() const { return m_status; }
    // Forgets the menus' rows (the next show of each is waited for).
    void forgetRows()
    {
        skip();
        m_rows.clear();
        m_highlighted.clear();
    }

    // The waits for highlights and for the record's other lines.
    const WaitTally &hoverWaits() const { return m_hoverWaits; }
    const WaitTally &recordWaits() const { return m_recordWaits; }

private:
    // A counted wait for lines of the record; one that runs to its
    // deadline is told (what was missing makes the journey slow).
    bool recordWait(const char *what, const QString &menu, const std::function<bool()> &said, int timeoutMs)
    {
        const bool met = countedWait(m_recordWaits, [&] {
            take();
            return said();
        }, timeoutMs, 20);
        if (!met)
            qInfo("allmenus: the menu record gave no %s line for \"%s\" in %d ms", what, qPrintable(menu), timeoutMs);
        return met;
    }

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

    void take()
    {
        for (const TraceLine &line : fresh()) {
            const QString first = line.fields.value(0);
            if (line.kind == QLatin1String("show") && !line.fields.isEmpty()) {
                m_rows[first].clear();
                m_shown.insert(first);
                m_painted.remove(first);
                m_hidden.remove(first);
            } else if (line.kind == QLatin1String("painted")) {
                m_painted.insert(first);
            } else if (line.kind == QLatin1String("hide")) {
                m_hidden.insert(first);
            } else if (line.kind == QLatin1String("row") && line.fields.size() == 7) {
                m_rows[first].append(row(line.fields));
            } else if (line.kind == QLatin1String("hover") && line.fields.size() == 4) {
                m_hover = line.fields;
                m_hoverFresh = true;
                m_highlighted.append({first, line.fields.at(1)});
            } else if (line.kind == QLatin1String("trigger")) {
                m_triggers.insert(first);
            } else if (line.kind == QLatin1String("settled")) {
                m_settles.insert(first);
            } else if (line.kind == QLatin1String("status")) {
                m_status = first;
                m_statusSettled = false;
            } else if (line.kind == QLatin1String("statussettled") && first == m_status) {
                m_statusSettled = true;
            }
        }
    }
    static MenuRow row(const QStringList &fields)
    {
        const QStringList numbers = fields.at(2).split(QLatin1Char(' '));
        const auto number = [&](int i) { return numbers.value(i).toInt(); };
        return {fields.at(1), QRect(number(0), number(1), number(2), number(3)), fields.at(3) == QLatin1String("1"),
                fields.at(4), fields.at(5), fields.at(6)};
    }

    QString m_path;
    qint64 m_offset = 0;
    QSet<QString> m_triggers;
    QSet<QString> m_settles;
    QStringList m_hover;
    bool m_hoverFresh = false;
    QMap<QString, QList<MenuRow>> m_rows;
    QSet<QString> m_shown;
    QSet<QString> m_painted;
    QSet<QString> m_hidden;
    QList<std::pair<QString, QString>> m_highlighted;
    QString m_status;
    bool m_statusSettled = false;
    WaitTally m_hoverWaits;
    WaitTally m_recordWaits;
};

// An entry of a menu as the keyboard reaches it: the names of the
// submenus on the way (below the top menu), its own name and text.
struct Entry
{
    QString top;          // the top menu's mnemonic
    QString topTitle;
    QStringList submenus; // the submenu entries' names on the way
    QString name;
    QString text;
    bool submenu = false;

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

    // The waits counted so far: still screens, highlights in the menu
    // record, the record's other lines.
    struct WaitCounts
    {
        WaitTally still, hover, record;
    };
    WaitCounts waitCounts() const
    {
        return {m_stillWaits, m_trace ? m_trace->hoverWaits() : WaitTally(),
                m_trace ? m_trace->recordWaits() : WaitTally()};
    }
    // What the waits since `before` were, for the log (a new IDE start
    // counts its record's waits anew).
    QString waitsSince(const WaitCounts &before) const
    {
        const WaitCounts now = waitCounts();
        const auto since = [](const WaitTally &later, const WaitTally &earlier) {
            if (later.waits < earlier.waits)
                return later;
            WaitTally tally = later;
            tally.waits -= earlier.waits;
            tally.timedOut -= earlier.timedOut;
            tally.ms -= earlier.ms;
            tally.timedOutMs -= earlier.timedOutMs;
            return tally;
        };
        return QStringLiteral("still screens %1; highlights %2; other record lines %3")
            .arg(since(now.still, before.still).text(), since(now.hover, before.hover).text(),
                 since(now.record, before.record).text());
    }

    // Opens the menu of the menu bar by its mnemonic (Alt+<letter>) and
    // waits for the menu record to say it painted: whether it did. A window
    // of the IDE that came meanwhile while the record shows no such menu (a
    // dialog an earlier entry opened late, which holds the keys) ends the
    // wait at once: the caller closes it and tries again.
    bool openMenu(const QString &mnemonic, const QString &title)
    {
        if (!m_studio->focusMain())
            return false;
        x().key(QStringLiteral("alt+") + mnemonic);
        int polls = 0;
        bool blocked = false;
        // The deadline only bounds a failure: a busy machine may take
        // seconds to map a menu.
        m_trace->waitForPainted(title, 15000, [&] {
            if (++polls % 10 == 0 && !m_trace->hasShown(title))
                blocked = x().windows(m_studio->pid()).size() > 1;
            return blocked;
        });
        return !blocked && m_trace->hasPainted(title);
    }

    void closeMenus()
    {
        x().key({QStringLiteral("Escape"), QStringLiteral("Escape"), QStringLiteral("Escape")}, 30);
        m_studio->waitForNoPopup(3000);
        m_studio->focusMain();
    }

    // A picture of the menu `title` just shown, once the menu record says
    // it painted itself.
    void photographMenu(const QString &title, const QStringList &path)
    {
        m_trace->waitForPainted(title);
        x().screenshot(journey::screenshotPath(pictureName(path)));
    }

    // The still screen (two pictures alike), written to `path` when given;
    // the wait counted.
    bool waitForStillScreen(int timeoutMs, const QString &path = QString())
    {
        QElapsedTimer clock;
        clock.start();
        const bool still = x().waitForStillScreen(timeoutMs, path);
        m_stillWaits.add(clock.elapsed(), still);
        return still;
    }

    // Lists the enabled entries of the open menu (its first entry
    // highlighted as `first`), opening each submenu on the way and
    // photographing each menu.
    void listMenu(const Entry &at, QStringList first, const QStringList &path, QList<Entry> &entries)
    {
        const QString title = first.at(0);
        photographMenu(title, path);
        QStringList seen;
        QStringList hovered = first;
        while (!hovered.isEmpty() && !seen.contains(hovered.at(1))) {
            seen.append(hovered.at(1));
            Entry entry = at;
            entry.name = hovered.at(1);
            entry.text = hovered.at(2);
            entry.submenu = hovered.at(3) == QLatin1String("1");
            entries.append(entry);
            if (entry.submenu) {
                const QString submenu = submenuTitle(title, entry.name);
                x().key(QStringList{QStringLiteral("Right")}, 30);
                // A submenu whose entries are all disabled opens with none
                // highlighted: its rows say so, no highlight is waited for.
                const QList<MenuRow> rows = m_trace->waitForRows(submenu);
                const bool anyEnabled = rows.isEmpty() || std::any_of(rows.begin(), rows.end(), [](const MenuRow &row) {
                    return row.enabled;
                });
                const QStringList inner = anyEnabled ? m_trace->waitForHover() : QStringList();
                const QStringList below = path + QStringList{entry.text};
                if (!inner.isEmpty() && inner.at(0) != hovered.at(0)) {
                    Entry within = at;
                    within.submenus.append(entry.name);
                    listMenu(within, inner, below, entries);
                } else {
                    // Every entry of the submenu is disabled: it opens
                    // with none highlighted.
                    photographMenu(submenu, below);
                }
                x().key(QStringList{QStringLiteral("Left")}, 30);
                m_trace->waitForHidden(submenu);
            }
            x().key(QStringList{QStringLiteral("Down")}, 30);
            hovered = m_trace->waitForHover(800);
            // A highlight of the submenu's own entry as the submenu closed
            // is no move of Down.
            if (entry.submenu && hovered.value(1) == entry.name)
                hovered = m_trace->waitForHover(800);
        }
    }

    // The title of the submenu that the entry `name` of the menu `title`
    // opens, as the menu record's rows of that menu give it.
    QString submenuTitle(const QString &title, const QString &name)
    {
        for (const MenuRow &row : m_trace->waitForRows(title)) {
            if (row.name == name)
                return row.submenu;
        }
        return QString();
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
            const QStringList first = openMenu(mnemonic, title) ? m_trace->waitForHover() : QStringList();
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

    // Where an entry stands in a menu as the menu record's rows give it:
    // its place among the enabled rows (-1 when it is off or not there),
    // the number of enabled rows and the submenu it opens.
    struct Place
    {
        int index = -1;
        int enabled = 0;
        bool off = false;
        QString submenu;
    };
    static Place placeIn(const QList<MenuRow> &rows, const QString &name)
    {
        Place place;
        for (const MenuRow &row : rows) {
            if (row.name == name) {
                place.off = !row.enabled;
                place.submenu = row.submenu;
                if (row.enabled)
                    place.index = place.enabled;
            }
            place.enabled += row.enabled ? 1 : 0;
        }
        return place;
    }

    // Opens the way to the entry and highlights it: whether it is there.
    // The menu record's rows of each menu on the way, as it shows now, tell
    // whether the entry (and the submenu entries to it) is enabled and
    // where it is among the enabled rows: an entry that is off (or gone)
    // is known at once, and the keys go straight to its place.
    bool highlight(const Entry &entry)
    {
        m_trace->forgetRows();
        if (!openMenu(entry.top, entry.topTitle))
            return false;
        // The menu shows with its first entry highlighted; without that the
        // keys went elsewhere (the window just made anew), and the caller
        // tries once more at once.
        QStringList hovered = m_trace->waitForHover();
        if (hovered.isEmpty())
            return false;
        QStringList goal = entry.submenus;
        goal.append(entry.name);
        QString title = entry.topTitle;
        for (int level = 0; level < goal.size(); ++level) {
            const QList<MenuRow> rows = m_trace->waitForRows(title);
            const Place place = placeIn(rows, goal.at(level));
            if (!rows.isEmpty() && place.index < 0)
                return false;
            if (!hovered.isEmpty() && hovered.at(1) != goal.at(level) && place.index > 0) {
                // Straight to its place, from the menu's far end when that
                // is nearer (Up wraps round to its last row). The X server
                // queues the keys for the menu in order: no time is needed
                // between them. A row whose state changed while the menu
                // was open puts the keyboard a row off: once the highlight
                // stops moving, the walk below goes on from there.
                if (place.index > place.enabled / 2)
                    x().key(QStringList(place.enabled - place.index, QStringLiteral("Up")), 1);
                else
                    x().key(QStringList(place.index, QStringLiteral("Down")), 1);
                waitFor([&] {
                    const QStringList next = m_trace->waitForHover(80);
                    if (next.isEmpty())
                        return true;
                    hovered = next;
                    return hovered.at(1) == goal.at(level);
                }, 1500, 0);
            }
            // One row at a time, towards it (Up past it, else Down, round
            // the menu's end).
            const bool upwards = !hovered.isEmpty() && placeIn(rows, hovered.at(1)).index > place.index;
            QStringList seen;
            while (!hovered.isEmpty() && hovered.at(1) != goal.at(level) && !seen.contains(hovered.at(1))) {
                seen.append(hovered.at(1));
                x().key(QStringList{upwards ? QStringLiteral("Up") : QStringLiteral("Down")}, 20);
                hovered = m_trace->waitForHover(400);
            }
            if (hovered.isEmpty() || hovered.at(1) != goal.at(level))
                return false;
            if (level + 1 < goal.size()) {
                title = place.submenu;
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
        waitForStillScreen(3000, journey::screenshotPath(QStringLiteral("entry-") + entry.name));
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
    QImage settledScreen(int timeoutMs)
    {
        QImage last = x().screenshot();
        QImage settled;
        QElapsedTimer clock;
        clock.start();
        waitFor([&] {
            QThread::msleep(100);
            const QImage next = x().screenshot();
            if (!screenChanged(last, next))
                settled = next;
            last = next;
            return !settled.isNull();
        }, timeoutMs, 0);
        m_stillWaits.add(clock.elapsed(), !settled.isNull());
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
            const bool fired = m_trace->waitForTrigger(entry.name, 300);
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
        const WaitCounts before = waitCounts();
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
              "them act %.1f s); waits: %s",
              qPrintable(top), double(taken.elapsed()) / 1000, double(m_spent[0]) / 1000, double(m_spent[1]) / 1000,
              double(m_spent[2]) / 1000, qPrintable(waitsSince(before)));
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
                // The record said the status bar's change settled: the
                // picture shows it.
                x().screenshot(journey::screenshotPath(pictureName(path + QStringList{row.name})));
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
        const WaitCounts before = waitCounts();
        m_entries = listMenus(titles);
        qInfo("allmenus: %d entries listed; waits: %s", int(m_entries.size()), qPrintable(waitsSince(before)));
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
        const WaitCounts before = waitCounts();
        const QStringList titles = menusOfThisPart();
        for (const TopMenu &menu : topMenus()) {
            if (!titles.contains(menu.title))
                continue;
            m_trace->forgetRows();
            if (!openMenu(menu.mnemonic, menu.title)) {
                m_failures.append(menu.title + QStringLiteral(": the menu does not open with Alt+") + menu.mnemonic);
                continue;
            }
            pointAtRows(menu.title, {menu.title});
            waitForStillScreen(3000, journey::screenshotPath(pictureName({QStringLiteral("pointer"), menu.title})));
            closeMenus();
        }
        x().moveTo(journey::editorPoint());
        qInfo("allmenus: the disabled rows pointed at; waits: %s", qPrintable(waitsSince(before)));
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
    // The waits for a still screen (the menu record's waits are the
    // record's own).
    WaitTally m_stillWaits;
    bool m_keepStudio = false;
};


QTEST_GUILESS_MAIN(AllMenus)
#include "tst_allmenus.moc"
