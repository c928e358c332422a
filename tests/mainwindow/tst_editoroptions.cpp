// The code editor's display and editing options as the user changes them:
// each is changed on its options page of the Options dialog (opened with
// the Options command of the main window's command table, the value typed
// into its row) and the editor that is open meanwhile shows the new value at
// once; the options without a setting of their own change through their
// operations and are probed in the painted editor.

#include "editor/core/codeedit.h"
#include "editor/core/codeeditdisplayoptions.h"
#include "editor/parsers/codeeditline.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "framework/options/environmentoptionsdialog.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "properties/propertylistviewitem.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <memory>

namespace {

// The IDE's definition (commands, menus, the texts and choices of the
// settings), the settings made after it as the studio program makes them,
// and the window with one C source open.
struct OptionsWindow
{
    OptionsWindow()
    {
        loaded = builder.loadDefinition(QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml"));
        settings = std::make_unique<StudioSettings>();
        window = std::make_unique<TestStudioWindow>();
        window->createGUI();
        window->resize(900, 700);
        window->show();
        editor = window->openTextFile(writeTestFile(files, QStringLiteral("main.c"), "int main(void)\n{\n}\n"), 0);
    }

    // The row of `key` on its page of the Options dialog: `text` typed into
    // it, then OK. False when the dialog or the row was not found.
    bool changeOnOptionsPage(const QString &key, const QString &text)
    {
        bool changed = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<EnvironmentOptionsDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            const EnvironmentPropertyValue *setting = settings->settings->setting(key);
            if (setting && setting->propertyClass())
                dialog->showPage(setting->propertyClass()->page());
            if (PropertyListViewItem *row = rowOf(*dialog, key)) {
                row->setValue(text);
                changed = true;
            }
            dialog->accept();
        });
        poll.start(5);
        QAction *options = commandTable ? commandTable->findCommand(QStringLiteral("ToolOptions")) : nullptr;
        if (!options)
            return false;
        options->activate(QAction::Trigger);
        return changed;
    }

    static PropertyListViewItem *rowOf(EnvironmentOptionsDialog &dialog, const QString &key)
    {
        for (QTreeWidget *list : dialog.findChildren<QTreeWidget *>()) {
            if (!list->isVisibleTo(&dialog))
                continue;
            for (QTreeWidgetItemIterator it(list); *it; ++it) {
                auto *row = dynamic_cast<PropertyListViewItem *>(*it);
                const PropertyValue *value = row ? row->propertyValue() : nullptr;
                if (value && value->propertyClass() && value->propertyClass()->name() == key)
                    return row;
            }
        }
        return nullptr;
    }

    GUIBuilder builder;
    bool loaded = false;
    std::unique_ptr<StudioSettings> settings;
    QTemporaryDir files;
    std::unique_ptr<TestStudioWindow> window;
    CodeEdit *editor = nullptr;
};

// What the editor shows of an option, as a text.
QString shownOption(CodeEdit &editor, const QString &option)
{
    const CodeEditDisplayOptions &shown = inspect(editor).displayOptions();
    if (option == QLatin1String("highlightCursorLine"))
        return QString::number(shown.highlightCursorLine());
    if (option == QLatin1String("highlightAllSelectedText"))
        return QString::number(shown.highlightAllSelectedText());
    if (option == QLatin1String("diagnosticIcons"))
        return QString::number(shown.diagnosticIcons());
    if (option == QLatin1String("dragDropEditing"))
        return QString::number(shown.dragDropEditing());
    if (option == QLatin1String("inactiveCodeAlpha"))
        return QString::number(shown.inactiveCodeAlpha());
    if (option == QLatin1String("selectionOpacity"))
        return QString::number(shown.selectionOpacity());
    if (option == QLatin1String("cutAction"))
        return QString::number(CodeEditDisplayOptions::cutAction());
    if (option == QLatin1String("copyAction"))
        return QString::number(CodeEditDisplayOptions::copyAction());
    if (option == QLatin1String("lineNumberMode"))
        return QString::number(shown.lineNumberMode());
    if (option == QLatin1String("iconGutterWidth"))
        return QString::number(shown.iconGutterWidth() / qMax(1, inspect(editor).fields().lineHeight))
               + QStringLiteral(" lines");
    if (option == QLatin1String("hasFoldMargin"))
        return QString::number(shown.hasFoldMargin());
    return QStringLiteral("unknown option ") + option;
}

} // namespace

class TestEditorOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each setting from its default to another value and back: the open
    // editor shows each value as soon as the dialog stored it.
    void optionsPageReachesTheOpenEditor_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("textBack");
        QTest::addColumn<QString>("shownBack");
        QTest::newRow("caret line") << "Text Editor/Highlight Cursor Line" << "highlightCursorLine"
                                    << "No" << "0" << "Yes" << "1";
        QTest::newRow("selected text") << "Text Editor/Highlight All Selected Text" << "highlightAllSelectedText"
                                       << "No" << "0" << "Yes" << "1";
        QTest::newRow("diagnostic icons") << "Text Editor/Diagnostic Icons" << "diagnosticIcons"
                                          << "No" << "0" << "Yes" << "1";
        QTest::newRow("drag and drop") << "Text Editor/Drag Drop Editing" << "dragDropEditing"
                                       << "No" << "0" << "Yes" << "1";
        QTest::newRow("inactive code opacity") << "Text Editor/Inactive Code Opacity" << "inactiveCodeAlpha"
                                               << "80" << "204" << "40" << "102";
        QTest::newRow("inactive code not shown") << "Text Editor/Show Inactive Code" << "inactiveCodeAlpha"
                                                 << "No" << "255" << "Yes" << "102";
        QTest::newRow("selection opacity") << "Text Editor/Selection Opacity" << "selectionOpacity"
                                           << "50" << "0.5" << "100" << "1";
        QTest::newRow("cut without selection") << "Text Editor/Cut Action" << "cutAction"
                                               << "Cut Word" << "2" << "Cut Line" << "1";
        QTest::newRow("copy without selection") << "Text Editor/Copy Action" << "copyAction"
                                                << "Do Nothing" << "0" << "Copy Line" << "1";
        QTest::newRow("line numbers") << "Text Editor/Line Number Mode" << "lineNumberMode"
                                      << "Every 5th Line" << "3" << "Every Line" << "2";
        QTest::newRow("icon margin") << "Text Editor/Icon Gutter" << "iconGutterWidth"
                                     << "No" << "0 lines" << "Yes" << "2 lines";
        QTest::newRow("folding margin") << "Text Editor/Fold Gutter" << "hasFoldMargin"
                                        << "No" << "0" << "Yes" << "1";
    }

    void optionsPageReachesTheOpenEditor()
    {
        QFETCH(QString, key);
        QFETCH(QString, option);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, textBack);
        QFETCH(QString, shownBack);
        OptionsWindow f;
        QVERIFY(f.loaded);
        QVERIFY(f.editor);
        QVERIFY(f.changeOnOptionsPage(key, textBack));
        QCOMPARE(shownOption(*f.editor, option), shownBack);
        QVERIFY(f.changeOnOptionsPage(key, text));
        QCOMPARE(shownOption(*f.editor, option), shown);
        QVERIFY(f.changeOnOptionsPage(key, textBack));
        QCOMPARE(shownOption(*f.editor, option), shownBack);
    }

    // The fills of bookmarked and breakpoint lines with an icon margin, the
    // dimming flags and the margin of line numbers change through their
    // operations in the window's editor, and each change is painted.
    void operationsRepaintTheEditor()
    {
        OptionsWindow f;
        QVERIFY(f.editor);
        CodeEditDisplayOptions &options = inspect(f.editor).displayOptions();
        int repaints = 0;
        inspect(f.editor).paintState().rowRepaint.setPaintHook([&repaints](bool whole) { repaints += whole ? 1 : 0; });
        const struct
        {
            const char *name;
            std::function<void(bool)> set;
            std::function<bool()> get;
        } operations[] = {
            {"bookmarked lines", [&](bool on) { options.setHighlightBookmarkedLines(on); },
             [&] { return options.highlightBookmarkedLines() != 0; }},
            {"breakpoint lines", [&](bool on) { options.setHighlightBreakpointLines(on); },
             [&] { return options.highlightBreakpointLines() != 0; }},
            {"editor dimming", [&](bool on) { options.setInactiveCodeDimming(on); },
             [&] { return options.inactiveCodeDimming(); }},
            {"dimming of every editor", [](bool on) { CodeEditDisplayOptions::setInactiveCodeDimmingEnabled(on); },
             [] { return CodeEditDisplayOptions::inactiveCodeDimmingEnabled(); }},
        };
        for (const auto &operation : operations) {
            const bool before = operation.get();
            repaints = 0;
            operation.set(!before);
            QVERIFY2(operation.get() != before, operation.name);
            QVERIFY2(repaints == 1, operation.name);
            operation.set(!before);
            QVERIFY2(repaints == 1, operation.name); // unchanged: no repaint
            operation.set(before);
            QVERIFY2(operation.get() == before, operation.name);
        }
    }

    // The text area is the view less its margin: switching the icon margin
    // off on the options page widens it by the margin's width. The
    // character at the caret is the buffer's.
    void textAreaAndCaretCharacter()
    {
        OptionsWindow f;
        QVERIFY(f.editor);
        const CodeEditDisplayOptions &options = inspect(f.editor).displayOptions();
        QVERIFY(f.changeOnOptionsPage(QStringLiteral("Text Editor/Icon Gutter"), QStringLiteral("Yes")));
        const int gutter = options.iconGutterWidth();
        const int width = options.textAreaWidth();
        QVERIFY(gutter > 0 && width > 0);
        QVERIFY(options.textAreaHeight() > 0);
        QVERIFY(f.changeOnOptionsPage(QStringLiteral("Text Editor/Icon Gutter"), QStringLiteral("No")));
        QCOMPARE(options.textAreaWidth(), width + gutter);
        f.editor->setCaretPosition(CodeEditBufferPosition(0, 4));
        QCOMPARE(options.characterAtCaret(), QLatin1Char('m'));
    }

    // The address column of a disassembly view stays whatever the mode
    // asked for; other modes follow.
    void lineNumberModeKeepsTheAddressColumn()
    {
        OptionsWindow f;
        QVERIFY(f.editor);
        CodeEditDisplayOptions &options = inspect(f.editor).displayOptions();
        options.setLineNumberMode(1);
        QCOMPARE(options.lineNumberMode(), 1);
        options.setLineNumberMode(5);
        QCOMPARE(options.lineNumberMode(), 5);
        options.setLineNumberMode(2);
        QCOMPARE(options.lineNumberMode(), 5);
    }
};

TESSARY_GUI_TEST_MAIN(TestEditorOptions)
#include "tst_editoroptions.moc"
