/*
 * Checks which object receives a command that is known only by its slot signature. The search
 * starts at an explicit target if one is set, otherwise at the focused widget, and climbs through
 * the parents until one has the slot. After that come the non-widget children of the main window,
 * and last the active editor given by the GUI host. Counting copy() slots and the clipboard show
 * who answered. Target and host are shared by the whole process, so they are reset after each
 * test.
 */
#include "widgets/actions/proxyaction.h"

#include "support/gui/guihost.h"
#include "tests/guitest.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>

namespace {

// A window (or editor) with a copy() slot of its own.
class CopyCounter : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    int copies = 0;

public Q_SLOTS:
    // Has to be a slot: the proxy finds it by its signature at run time.
    void copy() { ++copies; }
};

// A collaborator of a window: no widget, with a copy() slot.
class Collaborator : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    int copies = 0;

public Q_SLOTS:
    void copy() { ++copies; }
};

// Supplies the editor that serves as the last resort; the pointer is not owned.
class EditorHost : public WindowOnlyGuiHost
{
public:
    explicit EditorHost(QWidget *editor) : m_editor(editor) {}
    QWidget *activeEditor() const override { return m_editor; }

private:
    QWidget *m_editor;
};

// A dock-like window holding a line edit and a button without copy().
struct Window
{
    // Must stay the first member, since the line edit and the button take it as their parent while
    // the members are initialised.
    CopyCounter dock;
    QLineEdit *line = new QLineEdit(QStringLiteral("selected text"), &dock);
    QPushButton *button = new QPushButton(QStringLiteral("x"), &dock);
    QWidget plain;
    QPushButton *plainButton = new QPushButton(QStringLiteral("y"), &plain);
};

// Focus takes effect only in an active window, hence the wait before setFocus. Returns false if
// the window does not become active in time or another widget has the focus.
bool focusOn(QWidget *widget)
{
    widget->window()->show();
    widget->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(widget->window()))
        return false;
    widget->setFocus(Qt::OtherFocusReason);
    return QApplication::focusWidget() == widget;
}

} // namespace

class TestProxyAction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test function and data row, so no target or host carries over
    // into the next one.
    void cleanup()
    {
        ProxyAction::setTarget(nullptr);
        setGuiHost(nullptr);
    }

    void routing_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("withTarget");
        QTest::addColumn<int>("dockCopies");
        QTest::addColumn<int>("editorCopies");
        QTest::addColumn<bool>("lineCopied");
        // The dock has a copy() too, but the line edit comes first in the chain and the search
        // stops there.
        QTest::newRow("focused line edit, not the dock") << QStringLiteral("line") << false << 0 << 0 << true;
        QTest::newRow("no slot in the chain: editor") << QStringLiteral("plain") << false << 0 << 1 << false;
        // The target is a button without copy(), so its parent, the dock, answers although the
        // focus is in the other window.
        QTest::newRow("target wins over the focus") << QStringLiteral("plain") << true << 1 << 0 << false;
    }
    void routing()
    {
        QFETCH(QString, focus);
        QFETCH(bool, withTarget);
        QFETCH(int, dockCopies);
        QFETCH(int, editorCopies);
        QFETCH(bool, lineCopied);
        Window window;
        CopyCounter editor;
        EditorHost host(&editor);
        setGuiHost(&host);
        QVERIFY(focusOn(focus == QLatin1String("line") ? static_cast<QWidget *>(window.line) : window.plainButton));
        // A line edit copies its selection, so without this the clipboard would stay empty.
        window.line->selectAll();
        // Text left by an earlier row would otherwise count as copied.
        QApplication::clipboard()->clear();
        if (withTarget)
            ProxyAction::setTarget(window.button);
        // The leading 1 is what Qt's SLOT macro puts before a slot's signature.
        ProxyAction proxy(nullptr, "1copy()");
        proxy.activated();
        QCOMPARE(window.dock.copies, dockCopies);
        QCOMPARE(editor.copies, editorCopies);
        QCOMPARE(QApplication::clipboard()->text() == QStringLiteral("selected text"), lineCopied);
    }

    // A command of the main window may be answered by one of its
    // collaborators (children that are no widgets); the focus chain below
    // the window still comes first.
    void windowCollaboratorAnswers()
    {
        QWidget main;
        QLineEdit *line = new QLineEdit(&main);
        QPushButton *button = new QPushButton(QStringLiteral("x"), &main);
        Collaborator *collaborator = new Collaborator(&main);
        CopyCounter editor;
        struct MainHost : EditorHost
        {
            using EditorHost::EditorHost;
            // Null means that the host names no main window.
            QWidget *window = nullptr;
            QWidget *mainWindow() const override { return window; }
        } host(&editor);
        host.window = &main;
        setGuiHost(&host);
        QVERIFY(focusOn(button));
        ProxyAction proxy(nullptr, "1copy()");
        proxy.activated();
        QCOMPARE(collaborator->copies, 1);
        QCOMPARE(editor.copies, 0);
        // A window that is not the main one: its children are not asked.
        host.window = nullptr;
        // The same focus now leads past the collaborator to the editor: its count stays at 1 and
        // the editor's rises to 1.
        proxy.activated();
        QCOMPARE(collaborator->copies, 1);
        QCOMPARE(editor.copies, 1);
        // The focused line edit answers before the window's collaborators.
        host.window = &main;
        QVERIFY(focusOn(line));
        proxy.activated();
        QCOMPARE(collaborator->copies, 1);
    }

    void signatureIsCopied()
    {
        CopyCounter editor;
        EditorHost host(&editor);
        setGuiHost(&host);
        std::unique_ptr<ProxyAction> proxy;
        {
            std::string temporary = "1copy()";
            proxy = std::make_unique<ProxyAction>(nullptr, temporary.c_str());
            // Overwrites the buffer before it is freed, so a proxy that kept the bare pointer
            // would no longer find "1copy()".
            temporary.assign(temporary.size(), 'x');
        }
        ProxyAction::setTarget(nullptr);
        // With neither a target nor a focused widget, the editor is the one left to answer.
        QApplication::setActiveWindow(nullptr);
        proxy->activated();
        QCOMPARE(proxy->signature(), QByteArray("1copy()"));
        QCOMPARE(editor.copies, 1);
    }

    void nothingTakesIt()
    {
        ProxyAction proxy(nullptr, "1noSuchSlot()");
        proxy.activated(); // no widget, no editor: nothing happens
        ProxyAction empty(nullptr, "");
        empty.activated();
        // Reaching this line is the result: an unknown slot and an empty signature are both
        // ignored without a crash.
        QVERIFY(true);
    }
};

TESSARY_GUI_TEST_MAIN(TestProxyAction)
#include "tst_proxyaction.moc"
