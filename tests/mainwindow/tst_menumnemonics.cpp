// The mnemonics of the GUI definition's menus: in each menu (the menu bar's,
// their submenus, the context menus) no two entries that can be enabled
// together share a letter, so that the letter fires its entry at once.
// Entries of the two debug states (data/menustates.txt: enabled only while
// no session runs, only while one does) are never enabled together. The
// clashes still to be told apart are listed in data/mnemonicclashes.txt;
// the list only shrinks.

#include <QDomDocument>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTest>

namespace {

// The macro must expand to a string literal, because it is joined to the rest of the path at
// compile time.
const QString definitionPath = QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml");

// Gives the lines of a data file that still hold text once comments are cut. A file that does not
// open gives an empty list, just like an empty one, so the callers cannot tell the two apart; for
// the states file initTestCase notices, as it then counts no states.
QStringList dataLines(const QString &name)
{
    QFile file(QStringLiteral(TESSARY_SOURCE_DIR "/tests/mainwindow/data/") + name);
    QStringList lines;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    while (!file.atEnd()) {
        // Everything from the first '#' on is a comment, so an entry cannot contain one: "idle A B
        // # note" becomes "idle A B". Trimming also takes off the line end.
        const QString line = QString::fromUtf8(file.readLine()).section(QLatin1Char('#'), 0, 0).trimmed();
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// The letter after the first single '&' of a menu text, lower case; empty
// without one.
QString mnemonic(QString text)
{
    // Doubled ampersands stand for a literal one and must go first. "Find && &Replace" then gives
    // "r"; otherwise the first mark would be followed by another '&'.
    text.replace(QLatin1String("&&"), QString());
    const qsizetype mark = text.indexOf(QLatin1Char('&'));
    // A mark at the very end of the text has no letter after it and counts as none.
    return mark >= 0 && mark + 1 < text.size() ? text.mid(mark + 1, 1).toLower() : QString();
}

// walk() fills this by position, so the order of the fields matters.
struct Entry
{
    QString name; // a command, or "menu:<caption>" for a submenu
    QString letter;
    QString state; // "idle", "debugging" or empty: any state
};

// Only two different, non-empty states keep entries apart. The answer does not depend on the order
// of the arguments, so clashes() needs to ask once per pair.
bool enabledTogether(const Entry &a, const Entry &b)
{
    return a.state.isEmpty() || b.state.isEmpty() || a.state == b.state;
}

// The constructor does the whole work in a fixed order: menu texts, then states, then the walk
// through the menus, which looks up both. Afterwards the object is only read.
class Definition
{
public:
    Definition()
    {
        QFile file(definitionPath);
        m_loaded = file.open(QIODevice::ReadOnly) && m_document.setContent(&file);
        const QDomNodeList items = m_document.elementsByTagName(QStringLiteral("item"));
        for (int i = 0; i < items.size(); ++i) {
            const QDomElement item = items.at(i).toElement();
            const QDomElement menu = item.firstChildElement(QStringLiteral("menu"));
            // An item element may define a command or merely place it in a menu; only one with a
            // menu child carries a text. The first definition of a name wins.
            if (!menu.isNull() && !m_texts.contains(item.attribute(QStringLiteral("name"))))
                m_texts.insert(item.attribute(QStringLiteral("name")), menu.text());
        }
        for (const QString &line : dataLines(QStringLiteral("menustates.txt"))) {
            // The first word is the state and the others are its commands: "idle A B" maps A and B
            // to "idle". A command named on two lines keeps the later state.
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &command : words.mid(1))
                m_states.insert(command, words.first());
        }
        const QDomNodeList menus = m_document.elementsByTagName(QStringLiteral("definemenu"));
        for (int i = 0; i < menus.size(); ++i) {
            const QDomElement menu = menus.at(i).toElement();
            walk(menu, menu.attribute(QStringLiteral("name")));
        }
    }

    // A file that parses but defines no menu text would leave nothing but submenu captions to
    // compare, so it counts as not loaded.
    bool loaded() const { return m_loaded && !m_texts.isEmpty(); }
    const QMap<QString, QList<Entry>> &menus() const { return m_menus; }
    // Going through a set drops the duplicates and leaves the order undefined; only the number is
    // of use.
    QStringList states() const { return QSet<QString>(m_states.cbegin(), m_states.cend()).values(); }
    bool hasCommand(const QString &name) const { return m_texts.contains(name); }

    // "<path>|<letter>" of each letter that entries enabled together share.
    static QStringList clashes(const QString &path, const QList<Entry> &entries, QStringList *names = nullptr)
    {
        // The map is sorted by letter, so the results come in a stable order.
        QMap<QString, QList<Entry>> byLetter;
        for (const Entry &entry : entries) {
            if (!entry.letter.isEmpty())
                byLetter[entry.letter].append(entry);
        }
        QStringList found;
        for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it) {
            const QList<Entry> &same = it.value();
            bool clash = false;
            // One pair enabled together settles the letter. With an idle, a debugging and an
            // any-state entry, the first pair passes and the second (idle, any) makes the clash.
            for (qsizetype i = 0; i < same.size() && !clash; ++i) {
                for (qsizetype j = i + 1; j < same.size() && !clash; ++j)
                    clash = enabledTogether(same.at(i), same.at(j));
            }
            if (!clash)
                continue;
            found.append(path + QLatin1Char('|') + it.key());
            // One text is added per clash found, so both lists share their indexes when `names`
            // starts empty; noNewClash() relies on that.
            if (names) {
                QStringList these;
                for (const Entry &entry : same)
                    these.append(entry.name);
                names->append(it.key() + QStringLiteral(": ") + these.join(QLatin1Char(' ')));
            }
        }
        return found;
    }

private:
    // Collects the entries of one menu and calls itself for its submenus. A submenu's caption
    // competes with its siblings here, while its own entries are kept under a longer path.
    void walk(const QDomElement &menu, const QString &path)
    {
        QList<Entry> entries;
        for (QDomElement child = menu.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            if (child.tagName() == QLatin1String("item")) {
                const QString name = child.attribute(QStringLiteral("name"));
                // Commands without a menu text are left out. One without a listed state gets an
                // empty string, which means any state.
                if (m_texts.contains(name))
                    entries.append({name, mnemonic(m_texts.value(name)), m_states.value(name)});
            } else if (child.tagName() == QLatin1String("menu")) {
                const QString caption = child.attribute(QStringLiteral("caption"));
                entries.append({QStringLiteral("menu:") + caption, mnemonic(caption), QString()});
                // The mark is dropped from the path only: "&Build" below "Main" is walked as
                // "Main/Build".
                walk(child, path + QLatin1Char('/') + QString(caption).remove(QLatin1Char('&')));
            }
        }
        // Menus that come out at the same path are joined and compared as one. A menu without
        // entries gets no key, and so no test row.
        if (!entries.isEmpty())
            m_menus[path] += entries;
    }

    QDomDocument m_document;
    bool m_loaded = false;
    // Command name to menu text, with its '&' still in place.
    QMap<QString, QString> m_texts;
    QMap<QString, QString> m_states;
    QMap<QString, QList<Entry>> m_menus;
};

// Parsed on the first call and shared by the tests from then on.
const Definition &definition()
{
    static const Definition loaded;
    return loaded;
}

} // namespace

// The clash list is held from both sides: noNewClash() wants what is found to be listed,
// listsOnlyWhatIsThere() wants what is listed to be found. A clash that is added or cured
// therefore needs a change to the list.
class TestMenuMnemonics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // When this fails, Qt Test runs none of the test functions. Without it, an empty definition
    // would give no rows and no clashes.
    void initTestCase()
    {
        QVERIFY2(definition().loaded(), qPrintable(definitionPath));
        QVERIFY(definition().menus().size() > 50);
        // A misspelt state word would count as a third state and be taken as never enabled
        // together with the real two.
        QCOMPARE(definition().states().size(), 2);
    }

    void noNewClash_data()
    {
        QTest::addColumn<QString>("path");
        for (auto it = definition().menus().cbegin(); it != definition().menus().cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }

    // A clash of a menu is one still listed.
    void noNewClash()
    {
        QFETCH(QString, path);
        const QStringList listed = dataLines(QStringLiteral("mnemonicclashes.txt"));
        QStringList names;
        const QStringList found = Definition::clashes(path, definition().menus().value(path), &names);
        for (qsizetype i = 0; i < found.size(); ++i)
            QVERIFY2(listed.contains(found.at(i)), qPrintable(QStringLiteral("entries share a mnemonic: ") + names.at(i)));
    }

    // Every listed clash is still there, and every command the debug states
    // name is one of the definition's.
    void listsOnlyWhatIsThere()
    {
        QStringList all;
        for (auto it = definition().menus().cbegin(); it != definition().menus().cend(); ++it)
            all += Definition::clashes(it.key(), it.value());
        for (const QString &line : dataLines(QStringLiteral("mnemonicclashes.txt")))
            QVERIFY2(all.contains(line), qPrintable(line + QStringLiteral(" no longer clashes: remove it from the list")));
        // A misspelt command would otherwise go unnoticed, since walk() would never look it up.
        for (const QString &line : dataLines(QStringLiteral("menustates.txt"))) {
            for (const QString &command : line.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1))
                QVERIFY2(definition().hasCommand(command), qPrintable(command));
        }
    }

    // The entries a user must tell apart: the two that step into a program
    // (one starts a session, one steps in it), the two that add a new file,
    // Options and Preferences (one dialog): by their texts and mnemonics.
    void entriesToldApart_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("step into") << "MainMenuBar/Debug" << "DebugStepIntoActive" << "Debug.StepInto";
        QTest::newRow("add new file") << "MainMenuBar/Project" << "ProjectAddNewFile" << "ProjectAddNewFileToSelection";
        QTest::newRow("options") << "MainMenuBar/Tools" << "ToolOptions" << "ToolPreferences";
    }

    // Definition hands out mnemonics but not texts, so the document is parsed again here.
    void entriesToldApart()
    {
        QFETCH(QString, path);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFile file(definitionPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        QVERIFY(document.setContent(&file));
        const auto textOf = [&](const QString &name) {
            if (name.startsWith(QLatin1String("menu:")))
                return name.mid(5);
            const QDomNodeList items = document.elementsByTagName(QStringLiteral("item"));
            for (int i = 0; i < items.size(); ++i) {
                const QDomElement item = items.at(i).toElement();
                if (item.attribute(QStringLiteral("name")) == name && !item.firstChildElement(QStringLiteral("menu")).isNull())
                    return item.firstChildElement(QStringLiteral("menu")).text();
            }
            return QString();
        };
        // Marks and placeholders do not tell entries apart for a reader: "&Options" and "O&ptions"
        // count as the same text.
        const QString a = textOf(first).remove(QLatin1Char('&')).remove(QLatin1String("%1"));
        const QString b = textOf(second).remove(QLatin1Char('&')).remove(QLatin1String("%1"));
        // A name that was not found gives an empty text and fails here.
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        QVERIFY2(a != b, qPrintable(a));
        QStringList names;
        for (const Entry &entry : definition().menus().value(path))
            names.append(entry.name);
        QVERIFY2(names.contains(first) && names.contains(second), qPrintable(names.join(QLatin1Char(' '))));
        const QList<Entry> entries = definition().menus().value(path);
        QString letterA, letterB;
        for (const Entry &entry : entries) {
            if (entry.name == first)
                letterA = entry.letter;
            if (entry.name == second)
                letterB = entry.letter;
        }
        // Two entries without any mnemonic fail as well, since both letters are then empty.
        QVERIFY2(letterA != letterB, qPrintable(letterA));
    }
};

QTEST_APPLESS_MAIN(TestMenuMnemonics)
#include "tst_menumnemonics.moc"
