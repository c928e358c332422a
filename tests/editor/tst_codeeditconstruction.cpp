// A new code editor: its first state, its key bindings and the key handler
// that runs them, the process-wide state it joins and leaves, how it takes
// the environment settings, and its fonts.

#include "editor/companions/defaultmonospacefont.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/fontsetting.h"
#include "support/gui/guihost.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <hunspell.hxx>

#include <memory>

namespace {

// Records the command slots the key handler runs.
class RecordingEdit : public CodeEdit
{
    Q_OBJECT

public:
    // Names in the order of the calls, so a key that ran two commands would show as two entries.
    QStringList calls;

public Q_SLOTS:
    // Each slot's name and empty parameter list match the text in the key table without its
    // leading "1", as "1charLeft()" does here. A renamed slot would no longer be found under its
    // binding.
    void charLeft() { calls.append(QStringLiteral("charLeft")); }
    void lineEnd() { calls.append(QStringLiteral("lineEnd")); }
    void wordRightExtend() { calls.append(QStringLiteral("wordRightExtend")); }
    void insertLineAbove() { calls.append(QStringLiteral("insertLineAbove")); }
    void deleteBack() { calls.append(QStringLiteral("deleteBack")); }
};

// Records the editors whose destruction it is told of, and whether each was
// still listed then.
class DeletionHost : public WindowOnlyGuiHost
{
public:
    void editorDeleted(Edit *editor) override
    {
        // Kept as an address to compare with; the host must not use the editor later, since it is
        // being destroyed.
        deleted.append(editor);
        // Asked during the call, because after the deletion the editor is off the list in any case
        // and the order of the two steps could no longer be seen.
        stillListed.append(codeEditShared().editors.contains(dynamic_cast<CodeEdit *>(editor)));
    }

    QList<Edit *> deleted;
    // Runs parallel to the list of deleted editors: the same index belongs to the same call.
    QList<bool> stillListed;
};

// The two file paths of one dictionary load, as bytes in the encoding of file names, so they are
// decoded before use.
struct DictionaryLoad
{
    QByteArray affix;
    QByteArray words;
};

// Filled by the hook that initTestCase sets and read by dictionaryMadeOnce. It is never emptied,
// so it counts the loads of the whole test run from then on.
QList<DictionaryLoad> dictionaryLoads;

// The position of a name is its mode number: "Off" is 0 and "Address" is 5. The tests index the
// list with mode numbers, so its order must stay as it is.
const QStringList lineNumberModes{QStringLiteral("Off"), QStringLiteral("Every Line"),
                                  QStringLiteral("Every Fifth"), QStringLiteral("Every Tenth"),
                                  QStringLiteral("Relative"), QStringLiteral("Address")};

using editortest::setSetting;

} // namespace

// One settings object serves all tests here, made in initTestCase and released in cleanupTestCase.
// The tests do not put back the values they set, so a test that depends on a setting has to set it
// itself.
class CodeEditConstructionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Before any editor exists: every dictionary the process makes is seen.
        codeEditShared().dictionaryLoadHook = [](const QByteArray &affix, const QByteArray &words) {
            dictionaryLoads.append({affix, words});
        };
        QVERIFY(m_settingsRoot.isValid());
        // Both settings folders lie inside the temporary folder, so the tests leave the user's own
        // settings alone.
        m_settings = std::make_unique<EnvironmentSettings>(false, m_settingsRoot.filePath(QStringLiteral("shared")),
                                                           m_settingsRoot.filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
        // The options page gives the line-number mode its choices; without a
        // string table the test names them itself, before anything reads it.
        const QString key = QStringLiteral("Text Editor/Line Number Mode");
        // The first choice, "Off", is the default value, so editors start without line numbers
        // until a test sets another mode.
        m_settings->adoptSetting(std::make_unique<PropertyClass>(key, PropertyClass::Enumeration, lineNumberModes,
                                                                 QStringLiteral("Text Editor"), QStringLiteral("Test"),
                                                                 QStringLiteral("Test"), QStringLiteral("Test"),
                                                                 lineNumberModes.first(), 0, 0),
                                 EnvironmentSettings::VersionStore);
        // Checked through the global pointer, the way the later tests reach the settings, so a
        // failure to adopt the choices shows here and not as a wrong mode later on.
        QCOMPARE(environmentSettings->setting(key)->propertyClass()->choices(), lineNumberModes);
    }
    // Releases the settings while their temporary folder still exists, since the folder is a
    // member and goes with the test object.
    void cleanupTestCase() { m_settings.reset(); }

    void newEditor()
    {
        CodeEdit editor;
        QCOMPARE(editor.objectName(), QStringLiteral("$code-edit"));
        // An empty document still has one line, with empty text, so the caret position (0, 0) is
        // valid from the start.
        QCOMPARE(inspect(editor).buffer().lineCount(), 1);
        QCOMPARE(inspect(editor).buffer().lineAt(0)->text, QString());
        QCOMPARE(inspect(editor).caret().position(), CodeEditBufferPosition(0, 0));
        QVERIFY(!editor.hasSelection());
        // No selection is marked by (-1, -1) at both ends, which cannot be mistaken for a place in
        // the text such as (0, 0).
        QCOMPARE(inspect(editor).caret().selectionAnchor(), CodeEditBufferPosition(-1, -1));
        QCOMPARE(inspect(editor).caret().selectionEnd(), CodeEditBufferPosition(-1, -1));
        QCOMPARE(inspect(editor).fields().options.tabSize, 2);
        QCOMPARE(inspect(editor).fields().options.indentSize, 2);
        QCOMPARE(editor.kind(), 0);
        QVERIFY(editor.view(0));
        QCOMPARE(inspect(editor).fields().currentView, editor.view(0));
        QCOMPARE(editor.view(0)->viewIndex(), 0);
        // Just the first view exists in a new editor; asking for the second gives null, so callers
        // have to check.
        QVERIFY(!editor.view(1));
        QCOMPARE(editor.topLine(), 0);
        QCOMPARE(editor.leftColumn(), 0);
        QVERIFY(codeEditShared().editors.contains(&editor));
        QCOMPARE(codeEditShared().fillColor(0), QColor(QStringLiteral("#00FFFF")));
        QCOMPARE(codeEditShared().fillColor(1), QColor(QStringLiteral("#FFC0C0")));
    }

    // The tab size of a new editor holds until it has a language: then the
    // language's settings apply, each size at least 1.
    void languageSettings_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("tabSize");
        QTest::addColumn<int>("indentSize");
        QTest::addColumn<bool>("useTabs");
        // The C and C++ indent size is set to "0" below and must arrive as 1, the smallest size
        // allowed.
        QTest::newRow("C source") << "/work/main.c" << 4 << 1 << false;
        QTest::newRow("C++ header, upper case") << "/work/MAIN.HPP" << 4 << 1 << false;
        // The .txt ending belongs to no C or C++ source, so the Default group applies, with 8, 3
        // and tabs.
        QTest::newRow("plain text takes the default language") << "/work/notes.txt" << 8 << 3 << true;
    }
    void languageSettings()
    {
        QFETCH(QString, path);
        QFETCH(int, tabSize);
        QFETCH(int, indentSize);
        QFETCH(bool, useTabs);
        // The two groups differ in every value, so settings taken from the wrong group would fail
        // each of the comparisons.
        setSetting("Text Editor/Indent/C and C++/Tab Size", QStringLiteral("4"));
        setSetting("Text Editor/Indent/C and C++/Size", QStringLiteral("0"));
        setSetting("Text Editor/Indent/C and C++/Use Tabs", QStringLiteral("No"));
        setSetting("Text Editor/Indent/Default/Tab Size", QStringLiteral("8"));
        setSetting("Text Editor/Indent/Default/Size", QStringLiteral("3"));
        setSetting("Text Editor/Indent/Default/Use Tabs", QStringLiteral("Yes"));
        CodeEdit editor;
        // The stored sizes are already set when the editor is made, yet it still has 2:
        // construction alone does not apply a language.
        QCOMPARE(inspect(editor).fields().options.tabSize, 2);
        // The path decides the language, so it has to be set before applyLanguageMode; the file
        // itself need not exist.
        inspect(editor).document().setPath(Path(path));
        editor.applyLanguageMode();
        QCOMPARE(inspect(editor).fields().options.tabSize, tabSize);
        QCOMPARE(inspect(editor).fields().options.indentSize, indentSize);
        QCOMPARE(inspect(editor).fields().options.useTabs, useTabs);
    }

    // Every binding the editor is expected to have, and no other.
    void keyBindings()
    {
        // Plain integers, so that joining them with a key code gives an integer, the key type of
        // the table. Key codes and modifier bits do not overlap, so each combination has a number
        // of its own.
        const int S = Qt::ShiftModifier;
        const int C = Qt::ControlModifier;
        const int A = Qt::AltModifier;
        // The leading "1" is what Qt's SLOT() macro puts before a signature. Return and the
        // keypad's Enter are different keys in Qt, and Shift+Tab usually arrives as Backtab, so
        // each of them needs its own entries.
        const QMap<int, QByteArray> expected{
            {Qt::Key_Left, "1charLeft()"}, {Qt::Key_Left | S, "1charLeftExtend()"},
            {Qt::Key_Left | C, "1lineStartToggle()"}, {Qt::Key_Left | S | C, "1lineStartToggleExtend()"},
            {Qt::Key_Left | A, "1wordLeft()"}, {Qt::Key_Left | S | A, "1wordLeftExtend()"},
            {Qt::Key_Right, "1charRight()"}, {Qt::Key_Right | S, "1charRightExtend()"},
            {Qt::Key_Right | C, "1lineEnd()"}, {Qt::Key_Right | S | C, "1lineEndExtend()"},
            {Qt::Key_Right | A, "1wordRight()"}, {Qt::Key_Right | S | A, "1wordRightExtend()"},
            {Qt::Key_Up, "1lineUp()"}, {Qt::Key_Up | S, "1lineUpExtend()"},
            {Qt::Key_Up | C, "1documentStart()"}, {Qt::Key_Up | S | C, "1documentStartExtend()"},
            {Qt::Key_Up | A, "1documentStart()"}, {Qt::Key_Up | S | A, "1documentStartExtend()"},
            {Qt::Key_Down, "1lineDown()"}, {Qt::Key_Down | S, "1lineDownExtend()"},
            {Qt::Key_Down | C, "1documentEnd()"}, {Qt::Key_Down | S | C, "1documentEndExtend()"},
            {Qt::Key_Down | A, "1documentEnd()"}, {Qt::Key_Down | S | A, "1documentEndExtend()"},
            {Qt::Key_Home, "1lineStartToggle()"}, {Qt::Key_Home | S, "1lineStartToggleExtend()"},
            {Qt::Key_Home | C, "1documentStart()"}, {Qt::Key_Home | S | C, "1documentStartExtend()"},
            {Qt::Key_Home | A, "1topOfWindow()"}, {Qt::Key_Home | S | A, "1topOfWindowExtend()"},
            {Qt::Key_End, "1lineEnd()"}, {Qt::Key_End | S, "1lineEndExtend()"},
            {Qt::Key_End | C, "1documentEnd()"}, {Qt::Key_End | S | C, "1documentEndExtend()"},
            {Qt::Key_End | A, "1bottomOfWindow()"}, {Qt::Key_End | S | A, "1bottomOfWindowExtend()"},
            {Qt::Key_PageUp, "1pageUp()"}, {Qt::Key_PageUp | S, "1pageUpExtend()"},
            {Qt::Key_PageDown, "1pageDown()"}, {Qt::Key_PageDown | S, "1pageDownExtend()"},
            {Qt::Key_Return, "1enter()"}, {Qt::Key_Return | S, "1insertLineBelow()"},
            {Qt::Key_Return | C, "1breakLine()"}, {Qt::Key_Return | S | C, "1insertLineAbove()"},
            {Qt::Key_Enter, "1enter()"}, {Qt::Key_Enter | S, "1insertLineBelow()"},
            {Qt::Key_Enter | C, "1breakLine()"}, {Qt::Key_Enter | S | C, "1insertLineAbove()"},
            {Qt::Key_Insert, "1overwriteToggle()"},
            {Qt::Key_Backspace, "1deleteBack()"}, {Qt::Key_Backspace | S, "1deleteBack()"},
            {Qt::Key_Backspace | C, "1deleteWordLeft()"},
            {Qt::Key_Delete, "1deleteForward()"}, {Qt::Key_Delete | C, "1deleteWordRight()"},
            {Qt::Key_Tab, "1tab()"}, {Qt::Key_Tab | S, "1backtab()"},
            {Qt::Key_Backtab, "1backtab()"}, {Qt::Key_Backtab | S, "1backtab()"},
        };
        CodeEdit editor;
        // Going through the entries one by one makes a failure name the command concerned; a
        // missing key gives an empty value and fails here too.
        for (auto entry = expected.constBegin(); entry != expected.constEnd(); ++entry)
            QVERIFY2(inspect(editor).fields().keyBindings.value(entry.key()) == entry.value(),
                     entry.value().constData());
        // The loop above cannot notice a binding too many; comparing the whole tables does.
        QCOMPARE(inspect(editor).fields().keyBindings, expected);
    }

    void keyHandler_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Left") << int(Qt::Key_Left) << 0 << "charLeft" << true;
        QTest::newRow("Ctrl+Right goes to the line end") << int(Qt::Key_Right) << int(Qt::ControlModifier)
                                                         << "lineEnd" << true;
        QTest::newRow("Shift+Alt+Right") << int(Qt::Key_Right) << int(Qt::ShiftModifier | Qt::AltModifier)
                                         << "wordRightExtend" << true;
        QTest::newRow("Shift+Ctrl+Enter") << int(Qt::Key_Enter) << int(Qt::ShiftModifier | Qt::ControlModifier)
                                          << "insertLineAbove" << true;
        // Meta and the keypad flag are left out of the lookup, so Meta+Left finds the entry of
        // plain Left and runs charLeft.
        QTest::newRow("Meta takes no part") << int(Qt::Key_Left) << int(Qt::MetaModifier) << "charLeft" << true;
        QTest::newRow("nor does the keypad") << int(Qt::Key_Backspace) << int(Qt::KeypadModifier) << "deleteBack"
                                             << true;
        // Being bound is enough for the key to be accepted: Page Down has an entry in the table,
        // and although no call is recorded the event counts as handled.
        QTest::newRow("bound to a command the editor lacks") << int(Qt::Key_PageDown) << 0 << "" << true;
        QTest::newRow("unbound key") << int(Qt::Key_F5) << 0 << "" << false;
        // Page Up is bound alone and with Shift, not with Ctrl. The lookup must not fall back to
        // the plain key, so the event stays unhandled.
        QTest::newRow("unbound combination") << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << "" << false;
        // Alt+Left is bound to wordLeft, which RecordingEdit does not record. The empty list shows
        // that charLeft did not run in its place.
        QTest::newRow("Alt+Left is a word move, not a character move")
            << int(Qt::Key_Left) << int(Qt::AltModifier) << "" << true;
    }
    void keyHandler()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, slot);
        QFETCH(bool, accepted);
        RecordingEdit editor;
        // A new event starts out as accepted, so a false result below means that the editor turned
        // it down.
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QApplication::sendEvent(&editor, &event);
        // An empty slot name stands for no recorded call. It needs its own case, because a list
        // holding one empty text is not equal to an empty list.
        QCOMPARE(editor.calls, slot.isEmpty() ? QStringList() : QStringList{slot});
        QCOMPARE(event.isAccepted(), accepted);
    }

    // However many editors there are, the dictionary is made once, from the
    // system's files when the installation has none; it comes after the
    // editors were made (at start-up, after the first paint).
    void dictionaryMadeOnce()
    {
        CodeEdit first;
        CodeEdit second;
        // Loading waits for the first paint, so one editor has to be shown; the next line then
        // runs the event loop until the dictionary is there or the wait times out.
        first.show();
        QTRY_VERIFY(codeEditShared().dictionary);
        // An editor made after the load must use the dictionary that is there. Handling the
        // pending events gives a wrong second load the chance to happen before the count.
        CodeEdit third;
        QCoreApplication::processEvents();
        // The hook has been in place since initTestCase, so this count also covers the editors of
        // the tests that ran before.
        QCOMPARE(dictionaryLoads.size(), 1);
        const DictionaryLoad load = dictionaryLoads.constFirst();
        QVERIFY2(QFile::exists(QFile::decodeName(load.affix)), load.affix.constData());
        QVERIFY2(QFile::exists(QFile::decodeName(load.words)), load.words.constData());
        QVERIFY(load.affix.endsWith(".aff"));
        QVERIFY(codeEditShared().dictionary);
        // One correct and one misspelled word are needed: a dictionary that accepts everything, or
        // one that knows no words, would pass just one of the two checks.
        QVERIFY(codeEditShared().dictionary->spell(std::string("editor")));
        QVERIFY(!codeEditShared().dictionary->spell(std::string("edittorr")));
    }

    void destroyedEditorLeavesTheProcessState()
    {
        DeletionHost host;
        setGuiHost(&host);
        // Made on the heap, so that the test decides when each editor is destroyed and can look at
        // the shared state in between.
        auto *kept = new CodeEdit;
        auto *editor = new CodeEdit;
        // The focus event is sent by hand, so the editor becomes the current one without a shown
        // window or a window manager.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(editor, &focusIn);
        QCOMPARE(codeEditShared().current, editor);
        // Editors join the list in the order in which they are made. Comparing the last two leaves
        // out any others still in the list.
        QCOMPARE(codeEditShared().editors.mid(codeEditShared().editors.size() - 2), (QList<CodeEdit *>{kept, editor}));
        // Converted while the object is alive; later the pointer serves only for comparison with
        // what the host recorded.
        Edit *asEdit = editor;
        delete editor;
        QVERIFY(!codeEditShared().editors.contains(editor));
        QVERIFY(codeEditShared().editors.contains(kept));
        // The current editor becomes null and does not pass to the one that is left.
        QCOMPARE(codeEditShared().current, nullptr);
        QCOMPARE(host.deleted, QList<Edit *>{asEdit});
        // The editor has left the list before the host hears of it, so a host that walks the list
        // during the call does not meet an editor that is being destroyed.
        QCOMPARE(host.stillListed, QList<bool>{false});
        delete kept;
        // The host is a local object, so it has to be taken out before it goes out of scope. The
        // second editor is deleted first, while the host is still in place.
        setGuiHost(nullptr);
    }

    void inactiveCodeAlpha_data()
    {
        QTest::addColumn<QString>("show");
        QTest::addColumn<QString>("opacity");
        QTest::addColumn<int>("alpha");
        // While inactive code is not shown as such, the alpha is 255, fully opaque, whatever the
        // opacity says, even 0.
        QTest::newRow("not shown, opacity 40") << "No" << "40" << 255;
        QTest::newRow("not shown, opacity 0") << "No" << "0" << 255;
        // The percentage is scaled to 255: 40 * 255 / 100 is 102, and in the last row 33 * 255 /
        // 100 is 84.15, cut to 84.
        QTest::newRow("shown, opacity 40") << "Yes" << "40" << 102;
        QTest::newRow("shown, opacity 100") << "Yes" << "100" << 255;
        QTest::newRow("shown, opacity 33 rounds down") << "Yes" << "33" << 84;
    }
    void inactiveCodeAlpha()
    {
        QFETCH(QString, show);
        QFETCH(QString, opacity);
        QFETCH(int, alpha);
        CodeEdit editor;
        setSetting("Text Editor/Show Inactive Code", show);
        setSetting("Text Editor/Inactive Code Opacity", opacity);
        // The editor was made before the two settings were changed, so it is told to read them
        // again before the check.
        editor.readSettings();
        QCOMPARE(inspect(editor).fields().inactiveCodeAlpha, alpha);
    }

    // Mode 5 shows a disassembly view's addresses; the setting changes
    // every other mode.
    void lineNumberMode_data()
    {
        QTest::addColumn<int>("painted");
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("expected");
        QTest::newRow("address column stays") << 5 << 2 << 5;
        QTest::newRow("address column stays at mode 0") << 5 << 0 << 5;
        QTest::newRow("other modes follow") << 0 << 2 << 2;
        QTest::newRow("back to none") << 3 << 0 << 0;
    }
    void lineNumberMode()
    {
        QFETCH(int, painted);
        QFETCH(int, setting);
        QFETCH(int, expected);
        // Starts from the neighbouring mode, so that the second setSetting is a real change: for 2
        // it starts at 3, for 0 at 1. Without it, a value equal to the one already stored might
        // bring no signal.
        setSetting("Text Editor/Line Number Mode", lineNumberModes[(setting + 1) % 6]);
        CodeEdit editor;
        editor.setLineNumberMode(painted);
        // The change reaches the editor through the settings' signal.
        setSetting("Text Editor/Line Number Mode", lineNumberModes[setting]);
        // The option follows the setting in every row, also when the address column is painted; it
        // is just the painted mode that stays at 5.
        QCOMPARE(inspect(editor).fields().options.lineNumberMode, setting);
        QCOMPARE(inspect(editor).fields().paintedLineNumberMode, expected);
    }

    void caretStyles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style");
        // In these rows the shape gives 2 for vertical, 1 for block and 0 for underline, and
        // blinking adds 4: vertical blinking is 2 + 4 = 6, block blinking 1 + 4 = 5.
        QTest::newRow("vertical blinking") << "Vertical Blinking" << 6;
        QTest::newRow("block") << "Block" << 1;
        QTest::newRow("block blinking") << "Block Blinking" << 5;
        // With both shapes named the result is 2 and not 2 + 1, so the shapes exclude each other.
        QTest::newRow("vertical wins over block") << "Vertical Block" << 2;
        QTest::newRow("underline") << "Underline" << 0;
        QTest::newRow("underline blinking") << "Underline Blinking" << 4;
        // Text that names no known shape gives 0, the same as a steady underline; "block" in lower
        // case is such a text.
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("case matters") << "block" << 0;
    }
    void caretStyles()
    {
        QFETCH(QString, text);
        QFETCH(int, style);
        QCOMPARE(caretStyleFromText(text), style);
        setSetting("Text Editor/Insert Caret Style", text);
        setSetting("Text Editor/Overwrite Caret Style", text);
        // Made after both settings, so the styles come from what an editor reads while it is being
        // constructed.
        CodeEdit editor;
        QCOMPARE(inspect(editor).fields().options.insertCaretStyle, style);
        QCOMPARE(inspect(editor).fields().options.overwriteCaretStyle, style);
    }

    void fontRendering_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rendering");
        // The numbers do not follow the order of the rows: Auto is 0, Fixed is 1 and Proportional
        // is 2. Any other text gives 1, so an unknown value does not lead to Auto.
        QTest::newRow("Auto") << "Auto" << 0;
        QTest::newRow("Proportional") << "Proportional" << 2;
        QTest::newRow("Fixed") << "Fixed" << 1;
        QTest::newRow("anything else is fixed") << "Whatever" << 1;
        QTest::newRow("lower case is something else") << "auto" << 1;
    }
    void fontRendering()
    {
        QFETCH(QString, text);
        QFETCH(int, rendering);
        setSetting("Text Editor/Font Rendering", text);
        CodeEdit editor;
        QCOMPARE(inspect(editor).fields().options.fontRendering, rendering);
    }

    void updateFonts_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("10 points") << 10;
        QTest::newRow("23 points") << 23;
    }
    void updateFonts()
    {
        QFETCH(int, pointSize);
        // Without this family Qt would quietly choose another font, and the checks below would
        // measure that one; the message names the package to install.
        QVERIFY2(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Mono")),
                 "fonts-dejavu-core is not installed (tools/packages.txt)");
        CodeEdit editor;
        editor.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), pointSize));
        const std::array<QFont, 8> &styles = inspect(editor).fields().styleFonts;
        for (std::size_t index = 0; index < styles.size(); ++index) {
            // The index is a set of bits: 1 for bold, 2 for italic, 4 for underline. Index 5 is
            // therefore bold and underlined but upright, and index 0 is the plain font.
            QCOMPARE(styles[index].weight(), index & 1 ? QFont::Bold : QFont::Normal);
            QCOMPARE(styles[index].italic(), bool(index & 2));
            QCOMPARE(styles[index].underline(), bool(index & 4));
            QCOMPARE(styles[index].pointSize(), pointSize);
        }
        int height = 0;
        // The line height is the largest among the plain font and the three with a single style,
        // so a line does not change its height when part of it turns bold or italic.
        for (const QFont &font : {editor.font(), styles[1], styles[2], styles[4]})
            height = std::max(height, QFontMetrics(font).height());
        QCOMPARE(inspect(editor).fields().lineHeight, height);
        QVERIFY(inspect(editor).fields().lineHeight >= QFontMetrics(editor.font()).height());
        QVERIFY(inspect(editor).fields().spaceWidth > 0);
        // The margin font has nine tenths of the size in whole numbers: 10 points give 9, and 23
        // give 207 / 10 = 20.
        QCOMPARE(inspect(editor).fields().marginFont.pointSize(), pointSize * 9 / 10);
        // The font is kept in the setting, and the next editor starts with it.
        const QFont stored = fontSetting(*environmentSettings->setting(QStringLiteral("Text Editor/Font")), QFont());
        QCOMPARE(stored.family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(stored.pointSize(), pointSize);
        // No font is set on this editor, so the size it has can only come from the setting that
        // the first editor wrote.
        CodeEdit next;
        QCOMPARE(next.font().pointSize(), pointSize);
        QCOMPARE(inspect(next).fields().lineHeight, inspect(editor).fields().lineHeight);
    }

    void fontChangeMeasuresLinesAgain_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("monospaced, then proportional") << "DejaVu Sans Mono" << "DejaVu Sans";
        QTest::newRow("proportional, then monospaced") << "DejaVu Sans" << "DejaVu Sans Mono";
    }
    // Whether a line's characters are all a space wide is kept in the line:
    // another font asks again, or a proportional font is laid out in cells.
    void fontChangeMeasuresLinesAgain()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        // The last row of fontRendering leaves "auto" in the shared settings, which reads as
        // fixed, so Auto has to be set again here.
        setSetting("Text Editor/Font Rendering", QStringLiteral("Auto"));
        CodeEdit editor;
        QCOMPARE(inspect(editor).fields().options.fontRendering, 0);
        inspect(editor).buffer().setLines({QStringLiteral("alpha beta gamma")});
        // The same line object is used across both font changes, because the kept answer under
        // test lives in it.
        CodeEditLine *line = inspect(editor).buffer().lineAt(0);
        editor.setFont(QFont(first, 10));
        // This first question fills the kept answer. Without it the check after the second font
        // would measure the line for the first time and could not show an outdated result.
        QCOMPARE(inspect(editor).metrics().isUniformWidthLine(line), first.endsWith(QLatin1String("Mono")));
        editor.setFont(QFont(second, 10));
        QCOMPARE(inspect(editor).metrics().isUniformWidthLine(line), second.endsWith(QLatin1String("Mono")));
    }

    void defaultMonospaceFont_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("expected");
        QTest::newRow("10 points") << 10 << 10;
        // The expected size is read from the platform while the rows are made, so the test fits
        // any system's fixed font.
        QTest::newRow("0 asks for the platform's size")
            << 0 << QFontDatabase::systemFont(QFontDatabase::FixedFont).pointSize();
        QTest::newRow("negative asks for the platform's size")
            << -1 << QFontDatabase::systemFont(QFontDatabase::FixedFont).pointSize();
    }
    void defaultMonospaceFont()
    {
        QFETCH(int, pointSize);
        QFETCH(int, expected);
        // The leading "::" is needed: inside the class the plain name means this test slot, which
        // hides the function under test.
        const QFont font = ::defaultMonospaceFont(pointSize);
        // QFontInfo describes the font that is really used, while QFont just repeats what was
        // asked for, so a wrong substitute is noticed here.
        QVERIFY2(QFontInfo(font).fixedPitch(), qPrintable(QFontInfo(font).family()));
        QCOMPARE(font.pointSize(), expected);
        QVERIFY(!font.italic());
        QCOMPARE(font.weight(), QFont::Normal);
    }

private:
    // Declared before the settings, so it is destroyed after them and the folder outlasts the
    // object that writes into it.
    QTemporaryDir m_settingsRoot;
    std::unique_ptr<EnvironmentSettings> m_settings;
};

// The moc output is included after this line because the classes with Q_OBJECT are declared in
// this source file and not in a header.
TESSARY_GUI_TEST_MAIN(CodeEditConstructionTest)
#include "tst_codeeditconstruction.moc"
