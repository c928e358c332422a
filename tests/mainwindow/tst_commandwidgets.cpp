#include "mainwindow/framework/guibuilder/actions.h"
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
#include <QLineEdit>

#include <cmath>

namespace {

// A focus widget that takes the insert-hard-tab command.
class TabTarget : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    int insertions = 0;
public Q_SLOTS:
    void insertHardTab() { ++insertions; }
};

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
        StudioSettings settings;
        TestStudioWindow window;
        const QFontMetrics metrics(window.font());
        struct Field
        {
            const char *name;
            const char *className;
            Qt::Alignment alignment;
            int fixedWidth;
            bool hidden;
        };
        const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
        const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
        const QList<Field> fields{
            {"TargetStatus", "TextIconLabel", left, -1, false},
            {"SecondIcon", "TextIconLabel", left, -1, true},
            {"BuildResults", "TextIconLabel", left, -1, false},
            {"Progress", "StudioProgressBar", {}, -1, true},
            {"InsertMode", "QLabel", centre, ceilWidth(textWidth(metrics, QStringLiteral(" OVR "))), false},
            {"WriteMode", "QLabel", centre, ceilWidth(textWidth(metrics, QStringLiteral(" R+W "))), false},
            {"CaretPosition", "TextIconLabel", {}, ceilWidth(charWidth(metrics, QLatin1Char('0')) * 17), false},
            {"Clock", "QLabel", centre, ceilWidth(charWidth(metrics, QLatin1Char('0')) * 6), false},
            {"ReleaseUpdateIcon", "QLabel", {}, -1, false},
            {"PackageUpdateIcon", "QLabel", {}, -1, false},
        };
        const QList<QWidget *> &made = window.statusFields();
        QCOMPARE(made.size(), fields.size());
        for (int i = 0; i < fields.size(); ++i) {
            const Field &field = fields.at(i);
            QWidget *widget = made.at(i);
            QCOMPARE(widget->objectName(), QLatin1String(field.name));
            QCOMPARE(widget->metaObject()->className(), field.className);
            QCOMPARE(widget->parentWidget(), window.studioStatusBar());
            if (field.alignment)
                QCOMPARE(qobject_cast<QLabel *>(widget)->alignment(), field.alignment);
            if (field.fixedWidth >= 0) {
                QCOMPARE(widget->minimumWidth(), field.fixedWidth);
                QCOMPARE(widget->maximumWidth(), field.fixedWidth);
            }
            QCOMPARE(widget->isHidden(), field.hidden);
        }
        QCOMPARE(qobject_cast<QLabel *>(made.at(4))->text(), QStringLiteral("INS"));
        QVERIFY(qobject_cast<QLabel *>(made.at(5))->text().isEmpty());
        QCOMPARE(qobject_cast<QLabel *>(made.at(7))->text(), QStringLiteral("00:00"));
        QCOMPARE(made.at(3)->maximumWidth(), ceilWidth(charsWidth(metrics, 10)));
        QCOMPARE(window.studioStatusBar()->objectName(), QStringLiteral("StudioStatusBar"));
    }

    void initialEnabledStates()
    {
        StudioSettings settings;
        TestStudioWindow window;
        for (const char *name : {"JavaScriptStopScript", "EditUndo", "EditRedo", "EditUndoAll", "EditRedoAll"}) {
            QAction *command = commandTable->findCommand(QLatin1String(name));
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
        auto *target = new TabTarget(&window);
        window.setCentralWidget(target);
        window.show();
        window.activateWindow();
        target->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Tab);
        QTRY_COMPARE(target->insertions, 1);
    }

    void fileDialogFilters_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("selected");
        QTest::newRow("C files first") << QStringList{"C Files|c;h", "Assembly Files|s;asm"}
                                       << QStringList{"C Files (*.c;*.h)", "Assembly Files (*.s;*.asm)"}
                                       << "*.c;*.h";
        QTest::newRow("empty table") << QStringList{} << QStringList{} << "";
    }

    void fileDialogFilters()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, labels);
        QFETCH(QString, selected);
        StudioSettings settings;
        TestStudioWindow window;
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

TESSARY_GUI_TEST_MAIN(TestCommandWidgets)
#include "tst_commandwidgets.moc"
