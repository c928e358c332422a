// The editor's text size: one point up or down within 6 to 36, the shared
// "Text Editor/Font" setting that a change outside the text-size pop-up
// becomes and that editors without a size of their own follow, restore and
// save, the icon gutter that follows the line height, and the Qt 4 font
// texts stored settings may hold.

#include "editor/companions/codeeditpixmaps.h"
#include "editor/companions/defaultmonospacefont.h"
#include "editor/core/codeedit.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "widgets/actions/proxyaction.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/guitest.h"

#include <QMenu>
#include <QTest>

namespace {

// The tests write this setting by the same text as a literal, so the two have to stay alike.
const QString FontKey = QStringLiteral("Text Editor/Font");

QString fontText()
{
    return environmentSettings->setting(FontKey)->propertyValue();
}

// Goes through QFont::fromString(), so that tests can compare the size alone and need not know the
// rest of the stored text.
QFont storedFont()
{
    QFont font;
    font.fromString(fontText());
    return font;
}

// The qualified call reads the font the widget really has, whatever a font() of CodeEdit's own
// would return.
int pointSize(const CodeEdit &editor)
{
    return editor.QWidget::font().pointSize();
}

} // namespace

// Each test follows a size along two ways: from an editor's step into the shared setting, and from
// the setting back into the editors whose ownTextSize is false.
class TextSizeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The settings are made anew for each row, since nearly every test here writes the font.
    // cleanup() runs after the test function has returned, when its editors are already gone.
    void init() { m_settings = std::make_unique<editortest::TemporarySettings>(); }
    void cleanup() { m_settings.reset(); }

    void steps_data()
    {
        // Rows come in pairs around each bound: one step that just reaches it and one that may not
        // pass it.
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("increase");
        QTest::addColumn<int>("expected");
        QTest::newRow("10 up") << 10 << true << 11;
        QTest::newRow("35 up to the top") << 35 << true << 36;
        QTest::newRow("36 stays") << 36 << true << 36;
        QTest::newRow("10 down") << 10 << false << 9;
        QTest::newRow("7 down to the bottom") << 7 << false << 6;
        QTest::newRow("6 stays") << 6 << false << 6;
    }
    void steps()
    {
        QFETCH(int, start);
        QFETCH(bool, increase);
        QFETCH(int, expected);
        CodeEdit editor;
        editor.setFont(defaultMonospaceFont(start));
        QCOMPARE(pointSize(editor), start);
        // Setting a font is not a choice of size: the flag turns true with the first step up or
        // down.
        QVERIFY(!inspect(editor).fields().ownTextSize);
        if (increase)
            editor.increaseTextSize();
        else
            editor.decreaseTextSize();
        QCOMPARE(pointSize(editor), expected);
        // This holds for the rows at the bounds too: at 36 an increase changes no size but still
        // marks the editor as having its own.
        QVERIFY(inspect(editor).fields().ownTextSize);
        // Outside the pop-up the size is the setting.
        QCOMPARE(storedFont().pointSize(), expected);
    }

    // The editor commands reach the three slots by name through a proxy
    // aimed at the editor's view.
    void commandsReachTheSlots_data()
    {
        // The editor starts at 12 points while the setting holds 9, so the three results, 13, 11
        // and 9, tell the slots apart.
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<int>("expected");
        QTest::newRow("increase") << QByteArray("increaseTextSize()") << 13;
        QTest::newRow("decrease") << QByteArray("decreaseTextSize()") << 11;
        QTest::newRow("restore") << QByteArray("restoreTextSize()") << 9;
    }
    void commandsReachTheSlots()
    {
        QFETCH(QByteArray, signature);
        QFETCH(int, expected);
        CodeEdit editor;
        editor.setFont(defaultMonospaceFont(12));
        // Without the flag the setting written next would pull the editor to 9 points, and the
        // step would start from there instead of from 12.
        inspect(editor).fields().ownTextSize = true;
        editortest::setSetting("Text Editor/Font", defaultMonospaceFont(9).toString());
        QCOMPARE(pointSize(editor), 12);
        // The "1" is what Qt's SLOT() macro puts before a signature; a slot looked up by name
        // needs it.
        const QByteArray slot = QByteArray("1") + signature;
        ProxyAction proxy(nullptr, slot.constData());
        // A scope object: it has to be alive while activated() runs.
        const ProxyTargetScope target(editor.view(0));
        proxy.activated();
        QCOMPARE(pointSize(editor), expected);
    }

    // The setting reaches the editors that keep no size of their own.
    void changeReachesEditorsWithoutOwnSize()
    {
        editortest::setSetting("Text Editor/Font", defaultMonospaceFont(10).toString());
        CodeEdit first;
        CodeEdit second;
        CodeEdit own;
        QCOMPARE(pointSize(first), 10);
        QCOMPARE(pointSize(own), 10);
        // The step makes 11 the setting as well, so "first" and "second" follow, while "own" has
        // from now on a size of its own.
        own.increaseTextSize();
        QCOMPARE(pointSize(own), 11);
        QCOMPARE(pointSize(first), 11);
        QCOMPARE(pointSize(second), 11);

        // Two steps take "first" and the setting from 11 to 13. "second" follows and "own" stays
        // at 11.
        first.increaseTextSize();
        first.increaseTextSize();
        QCOMPARE(storedFont().pointSize(), 13);
        QCOMPARE(pointSize(first), 13);
        QCOMPARE(pointSize(second), 13);
        QCOMPARE(pointSize(own), 11);

        // Restored, the editor follows the setting again.
        own.restoreTextSize();
        QVERIFY(!inspect(own).fields().ownTextSize);
        QCOMPARE(pointSize(own), 13);
        // "second" goes from 13 to 12 and writes that to the setting. "own" follows again because
        // the restore cleared its flag.
        second.decreaseTextSize();
        QCOMPARE(pointSize(own), 12);
    }

    void restoreWithoutAnyFontText()
    {
        CodeEdit editor;
        // Differs from the expected fallback in both family and size, so neither comparison below
        // can pass by chance.
        editor.setFont(QFont(QStringLiteral("Serif"), 20));
        editor.increaseTextSize();
        editortest::setSetting("Text Editor/Font", QString());
        QVERIFY(inspect(editor).fields().ownTextSize);
        editor.restoreTextSize();
        QVERIFY(!inspect(editor).fields().ownTextSize);
        // With no font text to go by, a restore ends at the default monospace font of 10 points.
        const QFont expected = defaultMonospaceFont(10);
        QCOMPARE(editor.QWidget::font().family(), expected.family());
        QCOMPARE(pointSize(editor), 10);
    }

    void saveOnlyFromPopup()
    {
        CodeEdit editor;
        editor.setFont(defaultMonospaceFont(14));
        // From 14 to 15, and the editor now has its own size, so the 8 points written next do not
        // reach it.
        editor.increaseTextSize();
        // A setting changed elsewhere; the editor keeps its own size.
        const QString other = defaultMonospaceFont(8).toString();
        editortest::setSetting("Text Editor/Font", other);
        QCOMPARE(pointSize(editor), 15);

        // No pop-up is open, so this call must leave the setting at the other font's text.
        editor.saveTextSize();
        QCOMPARE(fontText(), other);

        QMenu popup;
        popup.addAction(QStringLiteral("size"));
        popup.popup(QPoint(10, 10));
        // The save depends on an active popup, so the test has to wait until there is one.
        QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        editor.saveTextSize();
        QCOMPARE(storedFont().pointSize(), 15);
        // Saving also closes the pop-up it was called from.
        QVERIFY(!popup.isVisible());
    }

    void iconGutterFollowsLineHeight()
    {
        editortest::setSetting("Text Editor/Icon Gutter", QStringLiteral("Yes"));
        CodeEdit editor;
        editor.setFont(defaultMonospaceFont(10));
        // Takes the size from the setting and measures the line again, so the gutter is worked out
        // with the setting "Yes" in force.
        editor.restoreTextSize();
        QCOMPARE(inspect(editor).fields().iconGutterWidth, 2 * inspect(editor).fields().lineHeight);
        const int before = inspect(editor).fields().iconGutterWidth;
        for (int step = 0; step < 8; ++step)
            editor.increaseTextSize();
        QVERIFY(inspect(editor).fields().iconGutterWidth > before);
        QCOMPARE(inspect(editor).fields().iconGutterWidth, 2 * inspect(editor).fields().lineHeight);

        editortest::setSetting("Text Editor/Icon Gutter", QStringLiteral("No"));
        // A step in size makes the editor work out the gutter anew, and with the setting at "No"
        // it gets no width at all.
        editor.decreaseTextSize();
        QCOMPARE(inspect(editor).fields().iconGutterWidth, 0);
    }

    // An editor of its own size draws its margin icons from a cache of its
    // own, of its line height; the others share one.
    void ownSizeKeepsOwnIconCache()
    {
        editortest::setSetting("Text Editor/Font", defaultMonospaceFont(10).toString());
        CodeEdit first;
        CodeEdit second;
        CodeEdit own;
        own.setFont(defaultMonospaceFont(10));
        // Six steps lead from 10 to 16 points. They write the setting too, so the other two
        // editors grow along and have to be brought back to 10 below.
        for (int step = 0; step < 6; ++step)
            own.increaseTextSize();
        editortest::setSetting("Text Editor/Font", defaultMonospaceFont(10).toString());
        QVERIFY(inspect(own).fields().lineHeight > inspect(first).fields().lineHeight);
        // The addresses are compared: editors that follow the setting use the very same cache
        // object.
        QCOMPARE(&first.pixmaps(), &second.pixmaps());
        QVERIFY(&own.pixmaps() != &first.pixmaps());
        QCOMPARE(own.pixmaps().size(), inspect(own).fields().lineHeight);
        QCOMPARE(first.pixmaps().size(), inspect(first).fields().lineHeight);
    }

    // Settings written by the older toolkit keep ten fields and its weight
    // scale (75 bold, 50 normal).
    void qt4FontText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        // The second field is the size, the fifth the weight and the sixth the italic flag: 12, 75
        // and 0 make a bold upright font of 12 points.
        QTest::newRow("bold") << "Monospace,12,-1,5,75,0,0,0,0,0" << 12 << true << false;
        QTest::newRow("normal italic") << "Monospace,9,-1,5,50,1,0,0,0,0" << 9 << false << true;
    }
    void qt4FontText()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        editortest::setSetting("Text Editor/Font", text);
        CodeEdit editor;
        // The editor takes the stored text over here, so this is where the old fields are read.
        editor.restoreTextSize();
        const QFont font = editor.QWidget::font();
        QCOMPARE(font.family(), QStringLiteral("Monospace"));
        QCOMPARE(font.pointSize(), size);
        QCOMPARE(font.bold(), bold);
        // bold() alone would not do: an old 50 taken over as it is would not be bold either, but
        // it need not be the weight Normal.
        QCOMPARE(font.weight(), bold ? QFont::Bold : QFont::Normal);
        QCOMPARE(font.italic(), italic);
    }

private:
    std::unique_ptr<editortest::TemporarySettings> m_settings;
};

TESSARY_GUI_TEST_MAIN(TextSizeTest)
#include "tst_textsize.moc"
