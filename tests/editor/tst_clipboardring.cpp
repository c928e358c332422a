// The clipboard ring: its rules on a model with settings in memory (which
// copies it keeps, trimming, cycling, removal, the rebuild at the start and
// when the texts are stored), and its window: one button per entry, Paste
// and Delete through a button's menu, and copied texts that reach the
// settings file only while the user asked for the ring to be saved.

#include "editor/companions/clipboardbuttons.h"
#include "editor/companions/clipboardringwindow.h"
#include "editor/companions/defaultmonospacefont.h"
#include "editor/companions/model/clipboardringmodel.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

#include "tests/editor/editorsettings.h"
#include "tests/guitest.h"

#include <QDirIterator>
#include <QFontMetrics>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Answers the model's settings calls from plain fields, so a test can change the limit or the Save
// flag between two calls and see when the model reads them. The model is given a pointer, so each
// test declares the settings before the model and they outlive it.
class MemorySettings : public ClipboardRingSettings
{
public:
    QString maxEntriesText() const override { return limit; }
    bool saveRing() const override { return save; }
    QStringList storedTexts() const override { return stored; }
    void storeTexts(const QStringList &texts) override
    {
        // Replaces the whole list instead of appending, so a test sees the last list the model
        // handed over, including an empty one.
        stored = texts;
        ++writes;
    }

    QString limit = QStringLiteral("5");
    bool save = false;
    QStringList stored;
    int writes = 0;
};

// Every file below the folder that holds the text.
QStringList filesHolding(const QString &folder, const QString &text)
{
    QStringList found;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // The search is for the UTF-8 bytes of the text, and a file that cannot be opened counts
        // as not holding it.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
            found.append(file.fileName());
    }
    return found;
}

QAction *menuCommand(ClipboardToolButton *button, const char *name)
{
    // A button without a menu gives an empty list and so a null result; the caller checks for null
    // before it uses the command. Matching goes by object name, so the "&" in a visible label
    // plays no part.
    for (QAction *action : button->menu() ? button->menu()->actions() : QList<QAction *>()) {
        if (action->objectName() == QLatin1String(name))
            return action;
    }
    return nullptr;
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name and "_data". The model tests
// use MemorySettings or no settings at all; the window tests create a TemporarySettings first, so
// that it outlives the window.
class TestClipboardRing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void additions_data()
    {
        QTest::addColumn<QStringList>("copies");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("same text twice") << QStringList{"A", "A"} << QStringList{"A"};
        // Repeats are compared with the entry just before: the second A follows B, so it stays,
        // while in the row above it is dropped.
        QTest::newRow("A, B, A") << QStringList{"A", "B", "A"} << QStringList{"A", "B", "A"};
        // A single line break or an empty text adds no entry, but two breaks together, as in the
        // next row, do.
        QTest::newRow("line breaks alone") << QStringList{"\n", "\r", ""} << QStringList{};
        QTest::newRow("two line breaks") << QStringList{"\n\n"} << QStringList{"\n\n"};
        // The ring holds one entry more than the limit. With the limit "5" from MemorySettings,
        // seven copies leave six, and just "1" is dropped.
        QTest::newRow("seven with five entries")
            << QStringList{"1", "2", "3", "4", "5", "6", "7"} << QStringList{"2", "3", "4", "5", "6", "7"};
    }
    void additions()
    {
        QFETCH(QStringList, copies);
        QFETCH(QStringList, expected);
        MemorySettings settings;
        ClipboardRingModel model(&settings);
        for (const QString &text : copies)
            model.add(text);
        QCOMPARE(model.texts(), expected);
        // The newest entry becomes the current one, and an empty ring answers with an empty text.
        QCOMPARE(model.currentText(), expected.isEmpty() ? QString() : expected.last());
        // The entries are joined without a separator: A, B, A gives "ABA".
        QCOMPARE(model.joinedText(), expected.join(QString()));
    }

    // The limit is read on every pass: lowering it trims at the next copy.
    void limitReadEachTime_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("kept");
        QTest::newRow("five") << "5" << 6;
        QTest::newRow("twenty") << "20" << 21;
        // Limits are held between 5 and 20 before the extra entry is added: "2" and "-4" count as
        // 5 and keep 6, "99" counts as 20 and keeps 21.
        QTest::newRow("below five") << "2" << 6;
        QTest::newRow("negative") << "-4" << 6;
        QTest::newRow("above twenty") << "99" << 21;
        // Text that is not a number gives the upper bound, 20, and not the lower one.
        QTest::newRow("not a number") << "many" << 21;
    }
    void limitReadEachTime()
    {
        QFETCH(QString, limit);
        QFETCH(int, kept);
        MemorySettings settings;
        settings.limit = QStringLiteral("20");
        ClipboardRingModel model(&settings);
        // Thirty copies under a limit of 20 leave 21 entries, so the ring is well above the lower
        // limits when they are set.
        for (int n = 0; n < 30; ++n)
            model.add(QString::number(n));
        // The model is not told of the change; the next add has to read it. With "5", that one
        // call brings 22 entries down to 6, and the new text must be among those kept.
        settings.limit = limit;
        model.add(QStringLiteral("last"));
        QCOMPARE(model.size(), kept);
        QCOMPARE(model.texts().last(), QStringLiteral("last"));
    }

    void cycling()
    {
        ClipboardRingModel model;
        for (const char *text : {"old", "middle", "new"})
            model.add(QLatin1String(text));
        // The newest entry is current at first. Each step goes to the next older one, and from the
        // oldest back to the newest, so three steps end where they began.
        QStringList seen;
        for (int n = 0; n < 3; ++n) {
            model.cycle();
            seen.append(model.currentText());
        }
        QCOMPARE(seen, (QStringList{"middle", "old", "new"}));
    }

    void storedOnlyWhenSaved_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save off") << false;
        QTest::newRow("save on") << true;
    }
    void storedOnlyWhenSaved()
    {
        QFETCH(bool, save);
        MemorySettings settings;
        settings.save = save;
        // A text is already stored in both rows, so that the row with Save off shows the ring
        // starting empty in spite of it.
        settings.stored = QStringList{"kept from before"};
        ClipboardRingModel model(&settings);
        model.restore();
        QCOMPARE(model.texts(), save ? QStringList{"kept from before"} : QStringList{});
        model.add(QStringLiteral("password"));
        model.add(QStringLiteral("second"));
        // With Save off the list is empty by now: the older stored text is gone too, not just the
        // new copies kept out.
        QCOMPARE(settings.stored, save ? model.texts() : QStringList{});
        // Switching Save off empties the stored list.
        settings.save = false;
        model.saveSettingChanged();
        QVERIFY(settings.stored.isEmpty());
        // The ring in memory keeps its entries when Save is switched off: the restored text and
        // two copies, or the two copies alone.
        QCOMPARE(model.size(), save ? 3 : 2);
    }

    // With Save on, a deleted entry does not come back at the next start,
    // and a directly repeated stored text comes back once.
    void restart()
    {
        MemorySettings settings;
        settings.save = true;
        {
            // The inner block ends the model's life before the stored list is read, so the check
            // sees what a closed program leaves behind.
            ClipboardRingModel model(&settings);
            model.restore();
            for (const char *text : {"one", "two", "three"})
                model.add(QLatin1String(text));
            model.removeAt(1);
        }
        QCOMPARE(settings.stored, (QStringList{"one", "three"}));
        settings.stored = QStringList{"a", "a", "b", "a"};
        ClipboardRingModel again(&settings);
        again.restore();
        QCOMPARE(again.texts(), (QStringList{"a", "b", "a"}));
        QCOMPARE(again.currentText(), QStringLiteral("a"));
        // The text "a" stands at both index 0 and index 2, so the index is needed to show that the
        // last entry is the checked one.
        QCOMPARE(again.checked(), 2);
    }

    void buttonHeights_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        // Blank lines do not count towards the height and at most three lines do: five lines give
        // 3, "a\n\n\nb" gives 2, and breaks alone give 0, which leaves a button 4 pixels high.
        QTest::newRow("two line breaks") << "\n\n" << 0;
        QTest::newRow("one line") << "int a;" << 1;
        QTest::newRow("five lines") << "1\n2\n3\n4\n5" << 3;
        QTest::newRow("blank lines between") << "a\n\n\nb" << 2;
    }
    void buttonHeights()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        editortest::TemporarySettings settings;
        ClipboardRingWindow window(QStringLiteral("Clipboard Ring"), QIcon(), "ClipboardRingWindow");
        window.addClipboardItem(text);
        QCOMPARE(window.buttons().size(), 1);
        ClipboardToolButton *button = window.buttons().first();
        QCOMPARE(button->objectName(), QStringLiteral("clipboard-ring-button"));
        QCOMPARE(button->height(), QFontMetrics(defaultMonospaceFont(-1)).lineSpacing() * lines + 4);
        QVERIFY(button->isChecked());
    }

    void pasteAndDeleteThroughTheMenu()
    {
        editortest::TemporarySettings settings;
        ClipboardRingWindow window(QStringLiteral("Clipboard Ring"), QIcon(), "ClipboardRingWindow");
        QSignalSpy pasted(&window, &ClipboardRingWindow::pasteText);
        for (const char *text : {"first", "second", "third"})
            window.addClipboardItem(QLatin1String(text));
        // Buttons stand in the order of copying, so index 1 is "second", while the newest entry,
        // "third", is the current one.
        ClipboardToolButton *middle = window.buttons().at(1);
        QAction *paste = menuCommand(middle, "Paste");
        QAction *remove = menuCommand(middle, "Delete");
        QVERIFY(paste && remove);
        QCOMPARE(paste->text(), QStringLiteral("&Paste"));
        QCOMPARE(paste->statusTip(), QStringLiteral("Pastes the item into the active document."));
        QCOMPARE(remove->statusTip(), QStringLiteral("Removes the item from the clipboard ring."));
        QVERIFY(paste->shortcut().isEmpty() && remove->shortcut().isEmpty());
        // Triggering the command needs no open menu. The signal must carry the text of the button
        // that owns the menu, not that of the current entry.
        paste->trigger();
        QCOMPARE(pasted.size(), 1);
        QCOMPARE(pasted.first().first().toString(), QStringLiteral("second"));
        // A plain click pastes as well, and it makes the clicked entry the current one.
        QTest::mouseClick(window.buttons().first(), Qt::LeftButton);
        QCOMPARE(pasted.size(), 2);
        QCOMPARE(pasted.last().first().toString(), QStringLiteral("first"));
        QCOMPARE(window.currentText(), QStringLiteral("first"));
        // Deleting an entry that is not current must leave the current one as it is, although the
        // entries behind the deleted one move up.
        remove->trigger();
        QCOMPARE(window.model().texts(), (QStringList{"first", "third"}));
        QCOMPARE(window.buttons().size(), 2);
        QCOMPARE(window.currentText(), QStringLiteral("first"));
        window.clearRing();
        QVERIFY(window.buttons().isEmpty());
        QVERIFY(window.joinedText().isEmpty());
    }

    // The settings file on disk: no copied text while Save is off, exactly
    // the ring while it is on.
    void settingsFileOnDisk_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save off") << false;
        QTest::newRow("save on") << true;
    }
    void settingsFileOnDisk()
    {
        QFETCH(bool, save);
        editortest::TemporarySettings settings;
        editortest::setSetting("Environment/Clipboard Ring/Save", save ? QStringLiteral("Yes") : QStringLiteral("No"));
        // Twenty entries leave room for all ten copies, so nothing is trimmed and the stored list
        // can be compared with every copy.
        editortest::setSetting("Environment/Clipboard Ring/Max Entries", QStringLiteral("20"));
        ClipboardRingWindow window(QStringLiteral("Clipboard Ring"), QIcon(), "ClipboardRingWindow");
        QStringList copies;
        for (int n = 0; n < 10; ++n) {
            copies.append(QStringLiteral("secret-%1\nline two").arg(n));
            window.addClipboardItem(copies.last());
        }
        // The search below reads files, so the settings have to be written to disk first.
        settings.settings->saveSettings();
        // "secret-" has seven characters, so mid(7, 1) is the digit of the copy, and one digit is
        // enough for 0 to 9. Searching for the first line alone keeps the check independent of how
        // a file writes the line break.
        for (const QString &text : copies)
            QCOMPARE(filesHolding(settings.root.path(), QStringLiteral("secret-") + text.mid(7, 1)).isEmpty(), !save);
        EnvironmentPropertyValue *stored = settings.settings->setting(QStringLiteral("Environment/Clipboard Ring/Contents"));
        QVERIFY(stored);
        if (save)
            QCOMPARE(stored->listValue(true), copies);
        else
            QVERIFY(stored->propertyValue().isEmpty());
    }
};

TESSARY_GUI_TEST_MAIN(TestClipboardRing)
#include "tst_clipboardring.moc"
