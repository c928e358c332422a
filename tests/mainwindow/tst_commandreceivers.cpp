// Every command of the installation's GUI definition reaches a receiver on
// the real product window: a connection row's receiver offers its slot (a
// proxy's slot is looked up where the proxy looks: the focus chain of the
// window and its tool windows, the window's collaborators, the active
// editor), and a command without a row has a receiver connected to it.
// Commands whose window is not built yet are listed, with that window, in
// data/unbuiltcommands.txt; a listed command that does resolve fails too,
// so the list stays exact and can only shrink.

#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"
#include "tests/mainwindow/unbuiltcommands.h"

#include "debugwindows/debugwindowset.h"
#include "debugwindows/model/debugwindownames.h"
#include "editor/companions/diffdocument.h"
#include "editor/core/codeedit.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/dropdownaction.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/commandconnections.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/offeredslot.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiomenus.h"
#include "support/gui/guihost.h"
#include "widgets/actions/commandaction.h"
#include "widgets/actions/studioaction.h"

#include <QActionGroup>
#include <QDomDocument>
#include <QMap>
#include <QMenu>
#include <QMetaMethod>

namespace {

const QString unbuiltListPath = unbuiltcommands::listPath();

// The item names below every "define..." element and every tool list of a
// definition file and of the files it includes, in document order, once.
void collectCommands(const QString &path, QStringList &names, int depth = 0)
{
    QFile file(path);
    QDomDocument document;
    if (depth > 8 || !file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return;
    const QDomNodeList items = document.elementsByTagName(QStringLiteral("item"));
    for (int i = 0; i < items.size(); ++i) {
        const QDomElement item = items.at(i).toElement();
        bool commandPlace = false;
        for (QDomNode up = item.parentNode(); !up.isNull() && !commandPlace; up = up.parentNode()) {
            const QString tag = up.toElement().tagName();
            commandPlace = tag.startsWith(QLatin1String("define")) || tag == QLatin1String("tools");
        }
        const QString name = item.attribute(QStringLiteral("name"));
        if (commandPlace && !name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    const QDomNodeList includes = document.elementsByTagName(QStringLiteral("include"));
    for (int i = 0; i < includes.size(); ++i)
        collectCommands(QFileInfo(path).dir().filePath(includes.at(i).toElement().attribute(QStringLiteral("filename"))),
                        names, depth + 1);
}

const CommandConnections::Row *rowOf(const QString &command)
{
    for (const CommandConnections::Row &row : CommandConnections::rows()) {
        if (command == QLatin1String(row.command))
            return &row;
    }
    return nullptr;
}

bool hasSlot(const QObject *object, const char *slot)
{
    if (!object || !slot)
        return false;
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(slot).constData());
    return index >= 0 && meta->method(index).methodType() == QMetaMethod::Slot;
}

// Where a proxy with `slot` can land: the window and its collaborators (the
// proxy reaches them from any focus inside the window), the active editor,
// and the focus chain of every tool window (a widget of the window or the
// window itself). The description of the first, or empty.
QString proxyReceiver(QWidget *window, const char *slot)
{
    if (hasSlot(window, slot))
        return QStringLiteral("the window");
    for (QObject *child : window->children()) {
        if (!child->isWidgetType() && hasSlot(child, slot))
            return QStringLiteral("the window's ") + QLatin1String(child->metaObject()->className());
    }
    if (QWidget *editor = guiHost()->activeEditor(); hasSlot(editor, slot))
        return QStringLiteral("the active editor");
    // A comparison is an editor page of its own once one is open.
    const QMetaObject &comparison = DiffDocument::staticMetaObject;
    const int index = comparison.indexOfMethod(QMetaObject::normalizedSignature(slot).constData());
    if (index >= 0 && comparison.method(index).methodType() == QMetaMethod::Slot)
        return QStringLiteral("a comparison page");
    for (QWidget *dock : StudioDockWindow::dockWindowList()) {
        if (hasSlot(dock, slot))
            return dock->objectName();
        for (QWidget *inside : dock->findChildren<QWidget *>()) {
            if (hasSlot(inside, slot))
                return dock->objectName() + QStringLiteral("'s ") + QLatin1String(inside->metaObject()->className());
        }
    }
    return QString();
}

// The receivers of a signal of any object (QObject::receivers is protected:
// reached through a pointer to the member, which any class derived from
// QObject may take).
struct ReceiverCount : QObject
{
    static int of(const QObject *object, const char *signal)
    {
        static const auto count = &ReceiverCount::receivers;
        return (object->*count)(signal);
    }
};

const char *const commandSignals[] = {SIGNAL(activated()), SIGNAL(deferredActivated()), SIGNAL(toggled(bool)),
                                      SIGNAL(triggered(bool))};

// Every menu that shows a command connects to its triggered().
int menuPlacements(const QAction *command)
{
    int menus = 0;
    for (const QObject *place : command->associatedObjects())
        menus += qobject_cast<const QMenu *>(place) ? 1 : 0;
    return menus;
}

// Connections made to the command beyond those its class makes to itself:
// a probe of the same class, made here, is the baseline.
int outsideReceivers(QAction *command)
{
    QObject owner;
    std::unique_ptr<QAction> probe;
    const QByteArray className = command->metaObject()->className();
    if (className == "DeferredStudioAction")
        probe = std::make_unique<DeferredStudioAction>(&owner, "ReceiverProbe", command->isCheckable());
    else if (className == "StudioAction")
        probe = std::make_unique<StudioAction>(&owner, "ReceiverProbe", command->isCheckable());
    else
        probe = std::make_unique<QAction>(&owner);
    int extra = 0;
    for (const char *signal : commandSignals) {
        const int index = command->metaObject()->indexOfSignal(signal + 1);
        if (index >= 0) {
            extra += ReceiverCount::of(command, signal) - ReceiverCount::of(probe.get(), signal);
        }
    }
    // An exclusive group connects to its members' triggered() too.
    return extra - menuPlacements(command) - (command->actionGroup() ? 1 : 0);
}

// The command of a definition item: a named command, else a member of one
// of the table's exclusive groups (which the look-up by name leaves out).
QAction *commandNamed(const QString &name)
{
    if (QAction *command = commandTable->findCommand(name))
        return command;
    for (QActionGroup *group : {commandTable->textSizeGroup(), commandTable->outlineViewGroup()}) {
        for (QAction *member : group ? group->actions() : QList<QAction *>()) {
            if (member->objectName() == name)
                return member;
        }
    }
    return nullptr;
}

} // namespace

class TestCommandReceivers : public QObject
{
    Q_OBJECT

    std::unique_ptr<producttest::Product> m_product;
    QMap<QString, QString> m_unbuilt;
    QStringList m_resolved;
    QStringList m_withheld;
    QStringList m_widgets;

    // What receives the command; empty when nothing does.
    QString receiverOf(const QString &name, QAction *command) const
    {
        LumoraWindow *window = m_product->window();
        if (const CommandConnections::Row *row = rowOf(name)) {
            if (!connectedByMenus(name))
                return QString();
            switch (row->receiver) {
            case CommandConnections::Receiver::Window:
                return objectOffering(window, row->slot) ? QStringLiteral("the window") : QString();
            case CommandConnections::Receiver::Proxy:
                return proxyReceiver(window, row->slot);
            case CommandConnections::Receiver::BuildMapper:
                return objectOffering(window, "build(int)") ? QStringLiteral("the build mapper") : QString();
            default: {
                const QString later = QLatin1String(CommandConnections::receiverName(row->receiver));
                return hasSlot(LaterObjects::instance().object(later), row->slot) ? later : QString();
            }
            }
        }
        // The editor entries of the Window menu choose an editor by their
        // index, through triggered().
        if (name.startsWith(QLatin1String("(ShowWindow")))
            return objectOffering(window, "selectEditorByIndex()") ? QStringLiteral("the window") : QString();
        if (auto *dropdown = qobject_cast<DropdownAction *>(command); dropdown && dropdown->dropdownMenu())
            return QStringLiteral("its drop-down menu");
        if (connectedByMenus(name))
            return QStringLiteral("the source-control mapper");
        return outsideReceivers(command) > 0 ? QStringLiteral("a connection of its own") : QString();
    }

    bool connectedByMenus(const QString &name) const
    {
        const StudioMenus *menus = StudioMenus::of(m_product->window());
        if (!menus)
            return false;
        for (const CommandConnections::Made &made : menus->connections()) {
            if (made.command == name.toLatin1() && made.receiver)
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_product = std::make_unique<producttest::Product>();
        QVERIFY2(m_product->window(), qPrintable(m_product->error));
        QVERIFY(m_product->startup->definitionLoaded());
        QVERIFY(guiHost()->activeEditor());
        m_unbuilt = unbuiltcommands::read();
        QVERIFY2(QFile::exists(unbuiltListPath), qPrintable(unbuiltListPath));
        // The debug windows are made on first need; the commands they
        // receive are looked up with every one of them made.
        DebugWindowSet *debugWindows = DebugWindowSet::instance();
        QVERIFY(debugWindows);
        for (const DebugWindowName &name : debugWindowNames())
            QVERIFY2(debugWindows->window(QLatin1String(name.windowName)), name.windowName);
    }

    void cleanupTestCase()
    {
        QStringList names;
        collectCommands(m_product ? m_product->startup->definitionPath() : QString(), names);
        qInfo("%lld items in the GUI definition: %lld widgets; of the commands %lld reach a receiver, %lld are "
              "listed as not built yet, %lld withheld (hidden): %s",
              qlonglong(names.size()), qlonglong(m_widgets.size()), qlonglong(m_resolved.size()),
              qlonglong(m_unbuilt.size()),
              qlonglong(m_withheld.size()), qPrintable(m_withheld.join(QLatin1Char(' '))));
        m_product.reset();
    }

    void commandReachesItsReceiver_data()
    {
        QTest::addColumn<QString>("name");
        QStringList names;
        collectCommands(studioDefinitionFile(), names);
        QVERIFY(names.size() > 400);
        for (const QString &name : std::as_const(names))
            QTest::newRow(qPrintable(name)) << name;
    }

    void commandReachesItsReceiver()
    {
        QFETCH(QString, name);
        const bool listed = m_unbuilt.contains(name);
        QAction *command = commandNamed(name);
        if (!command) {
            // A widget of a strip or the ribbon (a chooser, the find box).
            if (GUIBuilder::lookupWidget(name)) {
                m_widgets.append(name);
                return;
            }
            QVERIFY2(listed, qPrintable(name + QStringLiteral(": no such command or widget")));
            return;
        }
        const QString receiver = receiverOf(name, command);
        // Hidden (and so disabled) without a receiver: offered nowhere (the
        // crash tests without their switch, "(No Open Editors)" while
        // editors are open).
        if (!listed && receiver.isEmpty() && !command->isVisible()) {
            m_withheld.append(name);
            return;
        }
        if (listed) {
            QVERIFY2(receiver.isEmpty(),
                     qPrintable(name + QStringLiteral(" reaches ") + receiver + QStringLiteral(": remove it from ")
                                + unbuiltListPath));
            return;
        }
        QVERIFY2(!receiver.isEmpty(),
                 qPrintable(name + (command->isEnabled() ? QStringLiteral(" is enabled and") : QString())
                            + QStringLiteral(" reaches no receiver")));
        m_resolved.append(name);
        if (qEnvironmentVariableIsSet("SHOW_RECEIVERS"))
            qInfo("%s -> %s", qPrintable(name), qPrintable(receiver));
    }

    // Every listed command is one of the definition's: the list names
    // nothing that is not there.
    void listedCommandsAreDefined()
    {
        QStringList names;
        collectCommands(studioDefinitionFile(), names);
        for (auto it = m_unbuilt.cbegin(); it != m_unbuilt.cend(); ++it)
            QVERIFY2(names.contains(it.key()), qPrintable(it.key() + QStringLiteral(" is not in the definition")));
    }

    // File > Save on the code editor reaches its save: the text is written.
    void fileSaveWritesTheEditor()
    {
        CodeEdit *editor = m_product->window()->editor();
        QVERIFY(editor);
        editor->setFocus();
        const QString path = editor->path().toString();
        editor->insertText(QStringLiteral("/* saved */\n"));
        QVERIFY(editor->isModified());
        auto *save = qobject_cast<CommandAction *>(commandTable->findCommand(QStringLiteral("FileSave")));
        QVERIFY(save);
        save->activate();
        QVERIFY(!editor->isModified());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("/* saved */"));
    }

private:
    QString studioDefinitionFile() const { return m_product->startup->definitionPath(); }
};

TESSARY_GUI_TEST_MAIN(TestCommandReceivers)
#include "tst_commandreceivers.moc"
