// The property acceptors: each shows its value when made, leaves the value
// alone while the user edits, and stores its own state only at accept().

#include "widgets/inputs/booleanpropertyacceptors.h"
#include "widgets/inputs/patheditpropertyacceptor.h"
#include "widgets/inputs/stringpropertyacceptors.h"
#include "widgets/itemviews/studiolistview.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "support/gui/guihost.h"
#include "tests/guitest.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// One setting: its definition (a choice type when choices are given) and a
// value holding `text`.
struct Setting
{
    // Only type, choices and text vary. The fixed title and description are what the tests look
    // for again in group titles and in the "What's This" texts.
    Setting(PropertyClass::Type type, const QStringList &choices, const QString &text)
        : definition(QStringLiteral("Test/Setting"), type, choices, QStringLiteral("Page"), QStringLiteral("Group"),
                     QStringLiteral("Short Title"), QStringLiteral("The long description."), QString(), 0, 0),
          value(&definition, text)
    {
    }
    // Must stay declared before value, whose constructor takes its address: members are built in
    // the order of their declaration and destroyed in reverse.
    PropertyClass definition;
    SimplePropertyValue value;
};

// The texts in index order, duplicates included, so that a comparison checks the order too.
QStringList itemTexts(const QComboBox &box)
{
    QStringList texts;
    for (int index = 0; index < box.count(); ++index)
        texts.append(box.itemText(index));
    return texts;
}

// Answers the file dialog that opens: picks `path` and accepts once the
// dialog itself reports that choice (its directory is read in the
// background, and a choice made before that is not seen yet), or cancels for
// an empty path. Gives up after five seconds so that a test never hangs.
class FileDialogAnswer : public QObject
{
public:
    // Must be made before the click that opens the dialog, since that click returns only when the
    // dialog has closed; the timer fires inside the dialog's own event loop. The five seconds run
    // from here, not from the dialog's appearance.
    explicit FileDialogAnswer(const QString &path) : m_path(path), m_deadline(5000)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }
    // Stays false when the deadline passes, which is how a test tells a given answer from a dialog
    // closed by force.
    bool answered = false;
    bool sawFileDialog = false;
    // Copied while the dialog is up, because the test can read it only after the dialog has
    // closed.
    QString caption;

private:
    // Runs every 10 milliseconds and does at most one step each time: wait for the dialog, go into
    // a directory, or give the answer. Whatever is not ready yet is tried again at the next tick.
    void poll()
    {
        if (m_deadline.hasExpired()) {
            m_timer.stop();
            // Any modal dialog is rejected here, not just a file dialog, so that a message box in
            // the foreground is closed as well.
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
            return;
        }
        // Null while no modal window is up or while it is of another kind; the next tick looks
        // again.
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        sawFileDialog = true;
        caption = dialog->windowTitle();
        if (m_path.isEmpty()) {
            finish(dialog, QDialog::Rejected);
            return;
        }
        if (dialog->fileMode() == QFileDialog::Directory) {
            // A directory is chosen by going into it.
            if (QDir::cleanPath(dialog->selectedFiles().value(0)) == QDir::cleanPath(m_path))
                finish(dialog, QDialog::Accepted);
            else
                dialog->setDirectory(m_path);
            // The timer goes on running: the tick that calls setDirectory() does not accept, and a
            // later one does once the dialog reports the directory as its selection. cleanPath()
            // on both sides keeps a trailing slash from spoiling the match.
            return;
        }
        // A file is typed into the name field, as a user would: the dialog's
        // own accept checks it. selectFile would wait for the directory
        // model, which loads in a thread of its own.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // The name field is found by the object name it has inside Qt's own dialog, which is why
        // initTestCase() turns native dialogs off.
        if (!name)
            return;
        name->setText(m_path);
        // Stopped before accept(), so that no further tick enters poll() from an event loop that
        // accept() might start.
        m_timer.stop();
        answered = true;
        QMetaObject::invokeMethod(dialog, "accept"); // a protected slot
    }

    // Ends the dialog with the given result and without the check of a typed name. done() is
    // virtual, so QFileDialog's own version still runs although it is called through the base
    // class.
    void finish(QFileDialog *dialog, int result)
    {
        m_timer.stop();
        answered = true;
        static_cast<QDialog *>(dialog)->done(result); // public in the base
    }

    QString m_path;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
};

// Notes the paths it is asked to open and opens nothing, so the paths need not exist.
class OpenRecorder : public WindowOnlyGuiHost
{
public:
    void openFile(const QString &path) override { opened.append(path); }
    QStringList opened;
};

} // namespace

// Each test makes its own Setting, builds an acceptor on it, and compares the stored text before
// and after accept(). No setting is shared between tests; the GUI host, which is global, is
// changed in pathOpen() alone and reset there.
class TestAcceptors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Qt's own dialog, which a timer can answer.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    // ---- Booleans

    void booleans_data()
    {
        // The type travels through the table as an int and is cast back to PropertyClass::Type in
        // the test.
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("flipped");
        const int boolean = PropertyClass::Boolean;
        const int enumeration = PropertyClass::Enumeration;
        QTest::newRow("Yes") << boolean << QStringList() << "Yes" << true << "No";
        QTest::newRow("No") << boolean << QStringList() << "No" << false << "Yes";
        // With two choices the position decides and not the wording: the first means unchecked,
        // the second checked. "On" is second here, so the box starts checked and flipping it
        // stores "Off".
        QTest::newRow("enumeration, second value") << enumeration << QStringList{"Off", "On"} << "On" << true
                                                   << "Off";
        QTest::newRow("enumeration, first value") << enumeration << QStringList{"Off", "On"} << "Off" << false
                                                  << "On";
    }
    void booleans()
    {
        QFETCH(int, type);
        QFETCH(QStringList, choices);
        QFETCH(QString, stored);
        QFETCH(bool, checked);
        QFETCH(QString, flipped);
        // Two rounds with the same expectations: first the check box, then the row in a list. Each
        // needs a Setting of its own, because accept() has changed the stored text by the end of
        // the round.
        for (int kind = 0; kind < 2; ++kind) {
            Setting setting(PropertyClass::Type(type), choices, stored);
            QWidget parent;
            StudioListView list(&parent);
            list.addColumn(QStringLiteral("Name"));
            // Declared after the setting and the parent, so it is destroyed before both of them.
            // The row of the other round belongs to the list and is not deleted here.
            std::unique_ptr<BooleanCheckBoxPropertyAcceptor> box;
            BooleanCheckListItemPropertyAcceptor *row = nullptr;
            if (kind == 0) {
                box = std::make_unique<BooleanCheckBoxPropertyAcceptor>(&parent, &setting.value);
                QVERIFY(box->text().isEmpty());
                QCOMPARE(box->whatsThis(), QStringLiteral("The long description."));
                QCOMPARE(box->isChecked(), checked);
                box->setChecked(!checked);
            } else {
                row = new BooleanCheckListItemPropertyAcceptor(&list, QStringLiteral("Row"), &setting.value);
                QVERIFY(row->checkable());
                QCOMPARE(row->text(0), QStringLiteral("Row"));
                QCOMPARE(row->isChecked(), checked);
                row->setChecked(!checked);
            }
            // The flip is visible in the widget at this point but must not have reached the
            // setting.
            QCOMPARE(setting.value.stringValue(), stored);
            if (box)
                box->accept();
            else
                row->accept();
            QCOMPARE(setting.value.stringValue(), flipped);
        }
    }

    // The rows must keep the order in which they were made, and a row can also be made below
    // another row. The click then goes through the view's mouse handling instead of setChecked().
    void checkListRowsAppendAndToggleByClick()
    {
        Setting first(PropertyClass::Boolean, {}, QStringLiteral("No"));
        Setting second(PropertyClass::Boolean, {}, QStringLiteral("Yes"));
        StudioListView list;
        list.addColumn(QStringLiteral("Name"), 200);
        list.resize(300, 200);
        auto *top = new BooleanCheckListItemPropertyAcceptor(&list, QStringLiteral("first"), &first.value);
        auto *next = new BooleanCheckListItemPropertyAcceptor(&list, QStringLiteral("second"), &second.value);
        auto *child = new BooleanCheckListItemPropertyAcceptor(top, QStringLiteral("child"), &second.value);
        QCOMPARE(list.topLevelItem(1), next);
        QCOMPARE(top->child(0), child);
        list.show();
        // The cell's rectangle and the click need a view that is laid out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QRect cell = list.visualRect(list.indexFromItem(top, 0));
        // A point 7 pixels past the item margin and just below the middle of the box's height: a
        // box of 13 would give 13 / 2 + 1 = 7 down.
        const QPoint onBox = cell.topLeft() + QPoint(list.itemMargin() + 7, top->checkBoxSize() / 2 + 1);
        // Checks the aim first, so that a changed layout fails here and not as a box that ignores
        // clicks.
        QVERIFY(list.isOnCheckBox(top, onBox));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onBox);
        QVERIFY(top->isChecked());
        QCOMPARE(first.value.stringValue(), QStringLiteral("No")); // not before accept()
        top->accept();
        QCOMPARE(first.value.stringValue(), QStringLiteral("Yes"));
    }

    // ---- a combo box of the values

    void comboBox_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("accepted");
        const int enumeration = PropertyClass::Enumeration;
        QTest::newRow("value among them") << enumeration << QStringList{"A", "B", "C"} << "B"
                                          << QStringList{"A", "B", "C"} << 1 << "B";
        // A stored text outside the choices shows the first one. accept() then replaces "Z" with
        // "A" although the user touched nothing.
        QTest::newRow("not among them: the first") << enumeration << QStringList{"A", "B"} << "Z"
                                                   << QStringList{"A", "B"} << 0 << "A";
        // "A" stands at 0 and at 2, and the later one becomes current; the stored text is the same
        // either way.
        QTest::newRow("duplicates: the last") << enumeration << QStringList{"A", "B", "A"} << "A"
                                              << QStringList{"A", "B", "A"} << 2 << "A";
        // A Boolean brings its own pair, "No" before "Yes", so "Yes" is at index 1.
        QTest::newRow("Boolean without values") << int(PropertyClass::Boolean) << QStringList() << "Yes"
                                                << QStringList{"No", "Yes"} << 1 << "Yes";
        // With no items the index is -1 and the current text is empty, so accept() overwrites
        // "text" with nothing.
        QTest::newRow("no values: empty") << int(PropertyClass::String) << QStringList() << "text"
                                          << QStringList() << -1 << "";
    }
    void comboBox()
    {
        QFETCH(int, type);
        QFETCH(QStringList, choices);
        QFETCH(QString, stored);
        QFETCH(QStringList, items);
        QFETCH(int, current);
        QFETCH(QString, accepted);
        Setting setting(PropertyClass::Type(type), choices, stored);
        StringComboBoxPropertyAcceptor box(nullptr, &setting.value);
        QCOMPARE(itemTexts(box), items);
        QCOMPARE(box.currentIndex(), current);
        QCOMPARE(box.whatsThis(), QStringLiteral("The long description."));
        QVERIFY(box.objectName().startsWith(QLatin1String("string-combo-property-acceptor")));
        // Making the box stores nothing, even in the row where it shows another value than the
        // stored one.
        QCOMPARE(setting.value.stringValue(), stored);
        // No choice is made before this, so the rows show what accept() does to a setting the user
        // left alone.
        box.accept();
        QCOMPARE(setting.value.stringValue(), accepted);
    }

    // ---- texts

    void lineEdit()
    {
        Setting setting(PropertyClass::String, {}, QStringLiteral("before"));
        StringLineEditPropertyAcceptor edit(nullptr, &setting.value);
        QCOMPARE(edit.text(), QStringLiteral("before"));
        QVERIFY(edit.objectName().startsWith(QLatin1String("acceptor")));
        QCOMPARE(edit.whatsThis(), QStringLiteral("The long description."));
        edit.setText(QStringLiteral("after"));
        // Typing alone leaves the setting as it was.
        QCOMPARE(setting.value.stringValue(), QStringLiteral("before"));
        edit.accept();
        QCOMPARE(setting.value.stringValue(), QStringLiteral("after"));
        // A change made elsewhere is not shown; accept() again stores the line.
        setting.value.setStringValue(QStringLiteral("elsewhere"));
        QCOMPARE(edit.text(), QStringLiteral("after"));
        edit.accept();
        QCOMPARE(setting.value.stringValue(), QStringLiteral("after"));
    }

    void listEdit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("list");
        // Empty lines give no items, neither between two others nor after a trailing newline.
        QTest::newRow("empty line between two") << "one\n\ntwo" << QStringList{"one", "two"};
        QTest::newRow("trailing newline") << "one\n" << QStringList{"one"};
        QTest::newRow("cleared") << "" << QStringList();
        // Only a line break separates items in the editor, so a typed semicolon stays part of its
        // item.
        QTest::newRow("item with ';'") << "a;b\nc" << QStringList{"a;b", "c"};
    }
    void listEdit()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, list);
        // The stored form separates items by ';' and writes a semicolon inside an item as '\;'.
        // This text holds the two items "x" and "y;z", which the editor shows as two lines.
        Setting setting(PropertyClass::StringList, {}, QStringLiteral("x;y\\;z"));
        StringListEditPropertyAcceptor edit(nullptr, &setting.value);
        QCOMPARE(edit.toPlainText(), QStringLiteral("x\ny;z"));
        edit.setPlainText(typed);
        edit.accept();
        // Compared as a list, so the table need not spell out the escaped form.
        QCOMPARE(setting.value.listValue(), list);
        // An empty list must also be stored as an empty text, with no separator left over.
        if (list.isEmpty())
            QVERIFY(setting.value.stringValue().isEmpty());
    }

    // The text has a tag, an entity and a line break. Were it read as rich text, the plain text
    // would come back as "bold &" and the first comparison would fail.
    void textEditShowsMarkupAsText()
    {
        const QString markup = QStringLiteral("<b>bold</b> &amp;\nsecond line");
        Setting setting(PropertyClass::String, {}, markup);
        StringTextEditPropertyAcceptor edit(nullptr, &setting.value);
        QCOMPARE(edit.toPlainText(), markup);
        QCOMPARE(edit.whatsThis(), QStringLiteral("The long description."));
        edit.setPlainText(markup + QStringLiteral("\nthird"));
        QCOMPARE(setting.value.stringValue(), markup);
        edit.accept();
        QCOMPARE(setting.value.stringValue(), markup + QStringLiteral("\nthird"));
    }

    // ---- radio buttons

    void radioGroup_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QStringList>("labels");
        // The id of the checked button, which equals its place among the labels; -1 is what
        // QButtonGroup gives when none is checked.
        QTest::addColumn<int>("checked");
        const int enumeration = PropertyClass::Enumeration;
        QTest::newRow("row") << enumeration << QStringList{"Left", "Right"} << "Right" << int(Qt::Horizontal)
                             << QStringList{"Left", "Right"} << 1;
        QTest::newRow("column") << enumeration << QStringList{"Left", "Right"} << "Left" << int(Qt::Vertical)
                                << QStringList{"Left", "Right"} << 0;
        // Unlike the combo box, the group does not fall back to the first choice: nothing is
        // checked, and accept() leaves "Up" stored.
        QTest::newRow("no match: none checked") << enumeration << QStringList{"Left", "Right"} << "Up"
                                                << int(Qt::Horizontal) << QStringList{"Left", "Right"} << -1;
        QTest::newRow("Boolean without values") << int(PropertyClass::Boolean) << QStringList() << "No"
                                                << int(Qt::Vertical) << QStringList{"No", "Yes"} << 0;
        QTest::newRow("no values: no buttons") << int(PropertyClass::String) << QStringList() << "x"
                                               << int(Qt::Vertical) << QStringList() << -1;
    }
    void radioGroup()
    {
        QFETCH(int, type);
        QFETCH(QStringList, choices);
        QFETCH(QString, stored);
        QFETCH(int, orientation);
        QFETCH(QStringList, labels);
        QFETCH(int, checked);
        Setting setting(PropertyClass::Type(type), choices, stored);
        StringRadioButtonGroupPropertyAcceptor group(nullptr, &setting.value, Qt::Orientation(orientation));
        QCOMPARE(group.title(), QStringLiteral("Short Title"));
        const QList<QAbstractButton *> buttons = group.buttonGroup()->buttons();
        QStringList shown;
        for (const QAbstractButton *button : buttons)
            shown.append(button->text());
        QCOMPARE(shown, labels);
        QVERIFY(group.buttonGroup()->exclusive());
        QCOMPARE(group.buttonGroup()->checkedId(), checked);
        // The buttons run left to right in a row, top to bottom in a column.
        auto *outer = qobject_cast<QBoxLayout *>(group.layout());
        QVERIFY(outer);
        // The buttons have a layout of their own, the first item of the group's layout. It is
        // there even in the row without buttons. An item that is no layout gives null, which the
        // next check catches.
        auto *inner = qobject_cast<QBoxLayout *>(outer->itemAt(0)->layout());
        QVERIFY(inner);
        QCOMPARE(inner->direction(),
                 orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        group.accept();
        QCOMPARE(setting.value.stringValue(), stored); // what was checked, or nothing stored
        // Without buttons there is nothing to click, and last() must not be called on an empty
        // list.
        if (!buttons.isEmpty()) {
            // In the "row" case this button is checked already; a click in an exclusive group
            // keeps it so, and "Right" is stored again. In the other cases the click changes the
            // choice, from "Left" to "Right" for instance.
            buttons.last()->click();
            QCOMPARE(setting.value.stringValue(), stored);
            group.accept();
            QCOMPARE(setting.value.stringValue(), labels.last());
        }
    }

    // ---- paths

    void pathEnabling_data()
    {
        QTest::addColumn<bool>("showOpen");
        QTest::newRow("with Open") << true;
        QTest::newRow("without Open") << false;
    }
    void pathEnabling()
    {
        QFETCH(bool, showOpen);
        Setting setting(PropertyClass::FileName, {}, QStringLiteral("/tmp/x.c"));
        // The leading 0 asks for a file and not a directory, as in pathBrowse(). The texts after
        // showOpen are the filter and the dialog's caption.
        PathEditPropertyAcceptor path(0, showOpen, QString(), QStringLiteral("Pick"), nullptr, &setting.value);
        QCOMPARE(path.text(), QStringLiteral("/tmp/x.c"));
        QCOMPARE(path.browseButton()->toolTip(), QStringLiteral("Browse"));
        // Without Open there is no button at all, hence the conditions around its checks below.
        QCOMPARE(path.openButton() != nullptr, showOpen);
        QCOMPARE(path.whatsThis(), QStringLiteral("The long description."));
        path.setEnabled(false);
        // Disabling reaches the line and the buttons, while the acceptor itself goes on reporting
        // that it is enabled. Code that needs the state must therefore ask one of the inner
        // widgets.
        QVERIFY(path.isEnabled());
        QVERIFY(!path.lineEdit()->isEnabled());
        QVERIFY(!path.browseButton()->isEnabled());
        if (showOpen)
            QVERIFY(!path.openButton()->isEnabled());
        path.setEnabled(true);
        QVERIFY(path.lineEdit()->isEnabled() && path.browseButton()->isEnabled());
        if (showOpen)
            QVERIFY(path.openButton()->isEnabled());
        path.lineEdit()->setText(QStringLiteral("/tmp/y.c"));
        QCOMPARE(setting.value.stringValue(), QStringLiteral("/tmp/x.c"));
        path.accept();
        QCOMPARE(setting.value.stringValue(), QStringLiteral("/tmp/y.c"));
    }

    void pathBrowse_data()
    {
        QTest::addColumn<int>("selectDirectory");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("file") << 0 << false;
        QTest::newRow("directory") << 1 << false;
        QTest::newRow("cancelled") << 0 << true;
    }
    void pathBrowse()
    {
        QFETCH(int, selectDirectory);
        QFETCH(bool, cancel);
        QTemporaryDir directory;
        const QString file = directory.filePath(QStringLiteral("chosen.c"));
        // The file has to exist, since the dialog checks a typed name when it accepts.
        QFile touch(file);
        QVERIFY(touch.open(QIODevice::WriteOnly));
        touch.close();
        const QString sub = directory.filePath(QStringLiteral("sub"));
        QVERIFY(QDir().mkpath(sub));
        // An empty path tells FileDialogAnswer to cancel.
        const QString chosen = cancel ? QString() : (selectDirectory ? sub : file);
        // Starts as the parent folder, which differs from both possible choices, so a changed text
        // can only come from the dialog.
        Setting setting(PropertyClass::FileName, {}, directory.path());
        PathEditPropertyAcceptor path(selectDirectory, false, QStringLiteral("C files (*.c)"),
                                      QStringLiteral("Pick a file"), nullptr, &setting.value);
        // In place before the click, which does not return until the dialog is closed.
        FileDialogAnswer answer(chosen);
        path.browseButton()->click();
        QVERIFY(answer.answered);
        QVERIFY(answer.sawFileDialog);
        QCOMPARE(answer.caption, QStringLiteral("Pick a file"));
        // Cancelling leaves the line as it was; a choice replaces its text, still without storing
        // it.
        QCOMPARE(path.text(), cancel ? directory.path() : chosen);
        QCOMPARE(setting.value.stringValue(), directory.path()); // only accept() stores
    }

    void pathOpen()
    {
        OpenRecorder host;
        setGuiHost(&host);
        Setting setting(PropertyClass::FileName, {}, QStringLiteral("/tmp/open.c"));
        PathEditPropertyAcceptor path(0, true, QString(), QString(), nullptr, &setting.value);
        path.openButton()->click();
        // Reset before the comparison, because a failing QCOMPARE returns at once and would leave
        // the global pointer on a host that is gone with this function.
        setGuiHost(nullptr);
        QCOMPARE(host.opened, QStringList{"/tmp/open.c"});
    }
};

TESSARY_GUI_TEST_MAIN(TestAcceptors)
#include "tst_acceptors.moc"
