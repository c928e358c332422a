/*
 * Checks the status bar fields, command widgets and file dialog filters that a main window sets
 * up, by building a fresh settings object and window in each test. Status fields and command
 * widgets come back as ordered lists, and the tests address entries by position, so the name
 * tables double as the key to the bare indexes used elsewhere. Signals are emitted straight from
 * those widgets and compared with the calls the test window records. The hard tab test instead
 * sends real key presses, which makes it depend on window activation and focus.
 */
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "framework/guibuilder/objectnames.h"
#include "widgets/actions/studiocomboaction.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "support/filedialogfilters.h"
#include "support/gui/widgethelpers.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studiolabel.h"
#include "widgets/controls/studioprogressbar.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/dialogs/filedialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <cmath>

namespace {

// A focus widget that takes the insert-hard-tab command.
class TabTarget : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    // Starts at zero and is read by insertHardTabThroughTheProxy(), which expects one key sequence
    // to raise it to exactly 1.
    int insertions = 0;
public Q_SLOTS:
    // Being a slot puts this in the meta-object, so it can be invoked by name on whichever widget
    // has the focus, without the caller knowing this class.
    void insertHardTab() { ++insertions; }
};

// Text widths are fractional while widget widths are whole pixels. Rounding up keeps the last
// pixel of text: 122.4 gives 123, where a plain cast would give 122. A width that is already whole
// stays as it is.
int ceilWidth(qreal width)
{
    return static_cast<int>(std::ceil(width));
}

} // namespace

class TestCommandWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statusFieldsInOrder()
    {
        // Declared before the window so that it exists while the window is being built and, as
        // locals are destroyed in reverse order, outlives it. The other tests keep the same order.
        StudioSettings settings;
        TestStudioWindow window;
        // The expected widths are computed from the window's font, so they follow the platform's
        // font instead of being fixed pixel numbers.
        const QFontMetrics metrics(window.font());
        struct Field
        {
            const char *name;
            const char *className;
            // An empty value means the alignment is not checked. A value may be given only for
            // classes derived from QLabel, because the loop casts to QLabel to read it.
            Qt::Alignment alignment;
            // In pixels, checked as both minimum and maximum; -1 means that no fixed width is
            // checked.
            int fixedWidth;
            bool hidden;
        };
        const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
        const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
        // The order is part of the test: entry i is compared with status field i. A field inserted
        // in the middle also shifts the literal indexes used after the loop.
        const QList<Field> fields{
            {"TargetStatus", "TextIconLabel", left, -1, false},
            {"SecondIcon", "TextIconLabel", left, -1, true},
            {"BuildResults", "TextIconLabel", left, -1, false},
            {"Progress", "StudioProgressBar", {}, -1, true},
            {"InsertMode", "QLabel", centre, ceilWidth(textWidth(metrics, QStringLiteral(" OVR "))), false},
            {"WriteMode", "QLabel", centre, ceilWidth(textWidth(metrics, QStringLiteral(" R+W "))), false},
            {"CaretPosition", "TextIconLabel", {}, ceilWidth(charWidth(metrics, QLatin1Char('0')) * 17), false},
            {"Clock", "QLabel", centre, ceilWidth(charWidth(metrics, QLatin1Char('0')) * 6), false},
            // The badges stay hidden until there is news.
            {"ReleaseUpdateIcon", "StudioReleaseUpdateBadge", {}, 16, true},
            {"PackageUpdateIcon", "StudioPackageUpdateBadge", {}, 16, true},
        };
        const QList<QWidget *> &made = window.statusFields();
        // QCOMPARE leaves the test on failure, so the loop below cannot index past the end of a
        // shorter list.
        QCOMPARE(made.size(), fields.size());
        for (int i = 0; i < fields.size(); ++i) {
            const Field &field = fields.at(i);
            QWidget *widget = made.at(i);
            QCOMPARE(widget->objectName(), QLatin1String(field.name));
            // className() gives the most derived class that has its own Q_OBJECT, and QCOMPARE
            // compares C strings by content, not by pointer.
            QCOMPARE(widget->metaObject()->className(), field.className);
            QCOMPARE(widget->parentWidget(), window.studioStatusBar());
            if (field.alignment)
                QCOMPARE(qobject_cast<QLabel *>(widget)->alignment(), field.alignment);
            if (field.fixedWidth >= 0) {
                QCOMPARE(widget->minimumWidth(), field.fixedWidth);
                QCOMPARE(widget->maximumWidth(), field.fixedWidth);
            }
            // isHidden() reads the field's own state, which works here although the test never
            // calls show() on the window. isVisible() also depends on the ancestors being visible.
            QCOMPARE(widget->isHidden(), field.hidden);
        }
        // The literal indexes follow the table above: 4 is InsertMode, 5 is WriteMode, 7 is Clock
        // and 3 is Progress.
        QCOMPARE(qobject_cast<QLabel *>(made.at(4))->text(), QStringLiteral("INS"));
        QVERIFY(qobject_cast<QLabel *>(made.at(5))->text().isEmpty());
        QCOMPARE(qobject_cast<QLabel *>(made.at(7))->text(), QStringLiteral("00:00"));
        // Progress has -1 in the table because only its maximum is checked, not a fixed width.
        QCOMPARE(made.at(3)->maximumWidth(), ceilWidth(charsWidth(metrics, 10)));
        QCOMPARE(window.studioStatusBar()->objectName(), QStringLiteral("StudioStatusBar"));
    }

    void widgetsByNameAndClass()
    {
        StudioSettings settings;
        TestStudioWindow window;
        // The positions in this table are what widgetSettings() and
        // connectionsReachTheirSlotsOnce() use as indexes, counted from 0: FindLineEdit is 10,
        // UndoMenu 18, DebugCallFrame 24. Adding or moving a row means renumbering there too.
        const QList<QPair<const char *, const char *>> expected{
            {"OpenWithMenu", "StudioPopupMenu"},
            {"SearchWithMenu", "StudioPopupMenu"},
            {"LogMenu", "StudioPopupMenu"},
            {"ToolbarMenu", "StudioPopupMenu"},
            {"ToggleRibbonButton", "StudioToolButton"},
            {"FileNewFileDropdown", "DropdownAction"},
            {"EditPasteDropdown", "DropdownAction"},
            {"DebugDropdown", "DropdownAction"},
            {"FileOpenFileDropdown", "DropdownAction"},
            {"BrowserTextSizeDropdown", "DropdownAction"},
            {"FindLineEdit:flat", "StudioLineEdit"},
            {"EditUndoMultiple", "QToolButton"},
            {"EditRedoMultiple", "QToolButton"},
            {"WindowListDropdown", "DropdownAction"},
            {"StudioWindowDropdown", "DropdownAction"},
            {"ActiveProjectMenu", "StudioPopupMenu"},
            {"BuildConfigurationMenu", "StudioPopupMenu"},
            {"ActivePerspectiveMenu", "StudioPopupMenu"},
            {"UndoMenu", "StudioPopupMenu"},
            {"RedoMenu", "StudioPopupMenu"},
            {"build-active-project-combo:flat", "StudioComboBox"},
            {"build-configuration-combo:flat", "StudioComboBox"},
            {"active-perspective-combo::gradient", "StudioComboBox"},
            {"SearchStudioLineEdit:flat", "StudioComboBox"},
            {"DebugCallFrame", "StudioComboAction"},
        };
        const QList<QObject *> &made = window.commandWidgets();
        QCOMPARE(made.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(made.at(i)->objectName(), QLatin1String(expected.at(i).first));
            QCOMPARE(made.at(i)->metaObject()->className(), expected.at(i).second);
        }
        // The object is named "FindLineEdit:flat", yet it is looked up without the part after the
        // colon.
        QCOMPARE(objectForName(QStringLiteral("FindLineEdit")), made.at(10));
        QCOMPARE(objectForName(QStringLiteral("ToggleRibbonButton")), made.at(4));
        // The four combo boxes are found here under names that differ from their object names:
        // "build-active-project-combo:flat" answers to BuildActiveProjectComboBox.
        QCOMPARE(GUIBuilder::lookupWidget(QStringLiteral("BuildActiveProjectComboBox")), made.at(20));
        QCOMPARE(GUIBuilder::lookupWidget(QStringLiteral("BuildConfigurationComboBox")), made.at(21));
        QCOMPARE(GUIBuilder::lookupWidget(QStringLiteral("ActivePerspectiveComboBox")), made.at(22));
        QCOMPARE(GUIBuilder::lookupWidget(QStringLiteral("SearchStudio")), made.at(23));
        QCOMPARE(qobject_cast<QMenu *>(made.at(1))->title(), QStringLiteral("On the &Web"));
    }

    void widgetSettings()
    {
        StudioSettings settings;
        TestStudioWindow window;
        const QList<QObject *> &made = window.commandWidgets();
        QCOMPARE(qobject_cast<QWidget *>(made.at(10))->maximumWidth(), 200);
        // EditUndoMultiple and EditRedoMultiple, which start out both hidden and disabled.
        for (int index : {11, 12}) {
            auto *button = qobject_cast<QToolButton *>(made.at(index));
            QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
            QVERIFY(button->isHidden());
            QVERIFY(!button->isEnabled());
            QVERIFY(button->autoRaise());
        }
        // The undo button must open the very menu listed at 18, whose aboutToShow signal the
        // connection test emits; an equal but separate menu would fail.
        QCOMPARE(qobject_cast<QToolButton *>(made.at(11))->menu(), made.at(18));
        auto *project = qobject_cast<QComboBox *>(made.at(20));
        QCOMPARE(project->maximumWidth(), 150);
        auto *configuration = qobject_cast<QComboBox *>(made.at(21));
        // Measured with the combo box's own font, which may differ from the window's.
        QCOMPARE(configuration->maximumWidth(),
                 ceilWidth(charsWidth(QFontMetrics(configuration->font()), 30)));
        QCOMPARE(configuration->itemText(0), QStringLiteral("No Configurations"));
        auto *perspective = qobject_cast<QComboBox *>(made.at(22));
        QCOMPARE(perspective->itemText(0), QStringLiteral("Welcome"));
        // The search box at 23 is left out of this loop and gets its own checks below.
        for (QComboBox *combo : {project, configuration, perspective}) {
            QVERIFY(combo->isHidden());
            QCOMPARE(combo->insertPolicy(), QComboBox::NoInsert);
            QCOMPARE(combo->focusPolicy(), Qt::NoFocus);
            QVERIFY(!combo->duplicatesEnabled());
        }
        QCOMPARE(project->toolTip(), QStringLiteral("Selects the active project."));
        auto *search = qobject_cast<QComboBox *>(made.at(23));
        QVERIFY(search->isEditable());
        QCOMPARE(search->minimumWidth(), 220);
    }

    // Each signal of the connection table reaches its receiver once.
    void connectionsReachTheirSlotsOnce()
    {
        StudioSettings settings;
        TestStudioWindow window;
        const QList<QObject *> &made = window.commandWidgets();
        // Pairs a position in commandWidgets() with the name under which the window records the
        // call. The SearchWithMenu at 1 has no entry, so its signal is not emitted.
        const QList<QPair<int, const char *>> menus{{0, "openWithMenuAboutToShow"},
                                                    {2, "logMenuAboutToShow"},
                                                    {3, "toolbarMenuAboutToShow"},
                                                    {15, "activeProjectMenuAboutToShow"},
                                                    {16, "activeConfigurationMenuAboutToShow"},
                                                    {17, "activePerspectiveMenuAboutToShow"},
                                                    {18, "undoMenuAboutToShow"},
                                                    {19, "redoMenuAboutToShow"}};
        // Emitting the signal directly runs the connected receivers without popping up a menu,
        // which could block the test.
        for (const auto &[index, slot] : menus)
            Q_EMIT qobject_cast<QMenu *>(made.at(index))->aboutToShow();
        const QList<QPair<int, const char *>> commands{{5, "addNewFileToActiveProject"},
                                                       {8, "fileOpenFileClicked"},
                                                       {9, "browseIncreaseTextSize"},
                                                       {13, "focusWindowsWindow"}};
        for (const auto &[index, slot] : commands)
            qobject_cast<QAction *>(made.at(index))->trigger();
        qobject_cast<QToolButton *>(made.at(4))->click();
        Q_EMIT window.studioStatusBar()->contextMenuRequested(QPoint(1, 1));
        Q_EMIT qobject_cast<QComboBox *>(made.at(23))->textActivated(QStringLiteral("x"));
        Q_EMIT qobject_cast<StudioComboAction *>(made.at(24))->activated(0);
        // This array is filled outside the test, so it is used only after the window has been
        // built.
        showWindowActions[0]->trigger();
        QMap<QString, int> expected;
        for (const auto &[index, slot] : menus + commands)
            expected.insert(QLatin1String(slot), 1);
        // The receivers of the five signals fired one by one above, which have no row in either
        // table.
        for (const char *slot : {"toggleRibbon", "showStatusBarMenu", "searchStudio", "callFrameSelected",
                                 "selectEditorByIndex"})
            expected.insert(QLatin1String(slot), 1);
        // Comparing whole maps catches more than missing calls: a doubled connection gives a count
        // of 2, and a receiver that should not have run adds a key. With 8 menus, 4 commands and 5
        // single signals, 17 entries are expected.
        QCOMPARE(window.calls, expected);
    }

    void initialEnabledStates()
    {
        StudioSettings settings;
        TestStudioWindow window;
        for (const char *name : {"JavaScriptStopScript", "EditUndo", "EditRedo", "EditUndoAll", "EditRedoAll"}) {
            QAction *command = commandTable->findCommand(QLatin1String(name));
            // The null check comes first, so a command that is not in the table fails with its
            // name instead of crashing the test.
            QVERIFY2(command && !command->isEnabled(), name);
        }
    }

    // Ctrl+Q then Tab reaches the focus widget's insertHardTab().
    void insertHardTabThroughTheProxy()
    {
        StudioSettings settings;
        TestStudioWindow window;
        StudioAction *command = window.insertHardTabCommand();
        QCOMPARE(command->objectName(), QStringLiteral("EditInsertHardTab"));
        QCOMPARE(command->statusTip(), QStringLiteral("Insert a hard tab at the cursor position."));
        QVERIFY(command->icon().isNull());
        // The window is the parent and so owns the widget; nothing here deletes it.
        auto *target = new TabTarget(&window);
        window.setCentralWidget(target);
        window.show();
        window.activateWindow();
        target->setFocus();
        // Shortcuts are matched only in an active window, so the keys must not be sent before
        // activation is confirmed.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The two clicks form one key sequence. Tab without the preceding Ctrl+Q would be ordinary
        // focus navigation.
        QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Tab);
        // Polls while events are processed, so a call that arrives after the key click returns is
        // still seen.
        QTRY_COMPARE(target->insertions, 1);
    }

    // Qt Test pairs this with fileDialogFilters() through the _data suffix. Values must be
    // streamed in the order and types of the columns.
    void fileDialogFilters_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("selected");
        // The extension list "c;h" turns into the pattern "*.c;*.h", shown in brackets after the
        // name. The first row's pattern is expected to become the default filter.
        QTest::newRow("C files first") << QStringList{"C Files|c;h", "Assembly Files|s;asm"}
                                       << QStringList{"C Files (*.c;*.h)", "Assembly Files (*.s;*.asm)"}
                                       << "*.c;*.h";
        // An empty selected value makes the test expect an unchanged default filter index.
        QTest::newRow("empty table") << QStringList{} << QStringList{} << "";
    }

    void fileDialogFilters()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, labels);
        QFETCH(QString, selected);
        StudioSettings settings;
        TestStudioWindow window;
        // Taken before anything is added, so that filters the dialog already holds are not
        // counted. The mid(before) below relies on new filters being appended at the end.
        const int before = window.fileDialog()->filters().size();
        const int selectedBefore = window.fileDialog()->defaultFilterIndex();
        FileDialogFilterTable table;
        for (const QString &row : rows)
            addFileDialogFilter(table, row);
        window.addFileDialogFilters(table);
        QStringList added;
        for (const auto &filter : window.fileDialog()->filters().mid(before))
            added << filter.second;
        QCOMPARE(added, labels);
        if (selected.isEmpty())
            QCOMPARE(window.fileDialog()->defaultFilterIndex(), selectedBefore);
        else
            QCOMPARE(window.fileDialog()->defaultFilter(), selected);
    }
};

// The .moc include after this is needed because the Q_OBJECT classes are declared in a source
// file, not in a header.
TESSARY_GUI_TEST_MAIN(TestCommandWidgets)
#include "tst_commandwidgets.moc"
