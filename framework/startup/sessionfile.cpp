#include "framework/startup/sessionfile.h"

#include "framework/docking/windowgroup.h"
#include "framework/documents/codeeditinterface.h"
#include "framework/documents/edit.h"
#include "framework/documents/filetype.h"
#include "framework/documents/filetypes.h"
#include "framework/documents/sessionobject.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/objectproperties.h"
#include "support/atomicfile.h"
#include "support/domreader.h"
#include "support/inputfile.h"
#include "support/gui/guihost.h"
#include "support/path.h"
#include "widgets/controls/flowlayout.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QStringDecoder>
#include <QToolButton>
#include <QWidget>

#include <vector>

namespace {

const QString rootTag = QStringLiteral("session");
const QString filesTag = QStringLiteral("Files");
const QString openFileTag = QStringLiteral("SessionOpenFile");
const QString one = QStringLiteral("1");

struct ClearHook
{
    QPointer<QObject> owner;
    std::function<void()> run;
};

std::vector<ClearHook> &clearHooks()
{
    static std::vector<ClearHook> hooks;
    return hooks;
}

// ---- reading

// A file that declares itself is parsed as it says; one without a
// declaration as UTF-8 when it is valid UTF-8, else as the old 8-bit
// (Latin-1) form. A session travels with its solution: its depth is
// bounded like that of any outside document.
bool parseSessionFile(const QString &path, QDomDocument &document, QString *error)
{
    // Through the input gate: a session beside a cloned solution may be a
    // link to a pipe or a device.
    QByteArray bytes;
    const QString refused = readRegularFile(path, bytes);
    if (!refused.isEmpty()) {
        // No session yet is no fault; one that is there but unreadable is.
        if (error && QFileInfo::exists(path))
            *error = path + QStringLiteral(": ") + refused;
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    bool parsed = false;
    if (bytes.trimmed().startsWith("<?xml")) {
        parsed = setBoundedXmlContent(document, bytes, &message, &line, &column);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8(bytes);
        if (utf8.hasError())
            text = QString::fromLatin1(bytes);
        parsed = setBoundedXmlContent(document, text, &message, &line, &column);
    }
    if (!parsed && error)
        *error = xmlReadErrorText(path, message, line, column);
    return parsed;
}

WindowGroup *groupNamed(const QString &name)
{
    const QByteArray wanted = name.toLatin1();
    for (WindowGroup *group : WindowGroup::windowGroups()) {
        if (group->objectName().toLatin1() == wanted)
            return group;
    }
    return nullptr;
}

QString expandedPath(const QString &stored, const QString &directory)
{
    const MacroTable *macros = guiHost()->macroTable();
    const QString file = macros ? macros->expandMacros(stored) : stored;
    return QDir::cleanPath(QDir::isRelativePath(file) ? directory + QLatin1Char('/') + file : file);
}

// Opens an editor of a listed file, never anything else: the file's default
// action would install a package or load a solution in the middle of a
// load.
QWidget *openListedFile(const QDomElement &entry, const QString &file, WindowGroup *group)
{
    if (entry.attribute(QStringLiteral("useBinaryEdit")) == one)
        return guiHost()->openBinaryFile(file, 0, QPixmap(), group);
    const QString codec = entry.attribute(QStringLiteral("codecName"));
    if (entry.attribute(QStringLiteral("useTextEdit")) == one)
        return guiHost()->openTextFile(file, 0, codec, QPixmap(), group);
    FileTypes *types = FileTypes::instance();
    FileType *type = types ? types->fileType(Path(file), true) : nullptr;
    if (!type || type->chosenDefaultAction() == FileType::Edit) {
        guiHost()->openFile(file);
        return nullptr;
    }
    if (type->isBinary())
        return guiHost()->openBinaryFile(file, 0, QPixmap(), group);
    return guiHost()->openTextFile(file, 0, codec, QPixmap(), group);
}

// The editor that opening the file gave: what openFile produced is found
// among the open editors by path.
Edit *editorOf(QWidget *opened, const QString &file)
{
    return dynamic_cast<Edit *>(opened ? opened : guiHost()->findEditor(file));
}

void reopenFiles(QDomDocument &document, const QDomElement &files, const QString &directory)
{
    QWidget *focused = nullptr;
    // A file listed twice (as a session of doubled editors was written)
    // has one editor, restored from its first listing.
    QSet<QString> restored;
    for (QDomElement entry = files.firstChildElement(openFileTag); !entry.isNull();
         entry = entry.nextSiblingElement(openFileTag)) {
        const QString file = expandedPath(entry.attribute(QStringLiteral("path")), directory);
        // Gone files are skipped, and so is anything but a file: an empty
        // path names the session's own directory.
        if (!QFileInfo(file).isFile())
            continue;
        WindowGroup *group = groupNamed(entry.attribute(QStringLiteral("windowGroup")));
        QWidget *opened = openListedFile(entry, file, group);
        Edit *editor = editorOf(opened, file);
        if (!editor)
            continue;
        const QString canonical = QFileInfo(file).canonicalFilePath();
        if (!restored.contains(canonical))
            editor->restoreSessionState(document, entry, directory);
        restored.insert(canonical);
        if (entry.attribute(QStringLiteral("selected")) == one)
            focused = opened ? opened : dynamic_cast<QWidget *>(editor);
    }
    if (focused)
        guiHost()->focusWindow(focused);
}

// ---- writing

WindowGroup *editorArea(QWidget *editor)
{
    for (QObject *object = editor->parent(); object; object = object->parent()) {
        if (qstrcmp(object->metaObject()->className(), "WindowGroup") == 0)
            return static_cast<WindowGroup *>(object);
    }
    return nullptr;
}

// The areas holding saved editors, in the order each first holds one.
QList<WindowGroup *> editorAreas()
{
    QList<WindowGroup *> areas;
    for (const GuiHost::OpenEditor &open : guiHost()->openEditors()) {
        auto *editor = dynamic_cast<Edit *>(open.widget);
        if (!editor || editor->path().toString().isEmpty())
            continue;
        WindowGroup *area = editorArea(open.widget);
        if (area && !areas.contains(area))
            areas.append(area);
    }
    return areas;
}

// The area's editors in button order when each has a button, else in page
// order.
QList<QWidget *> areaEditors(const WindowGroup *area)
{
    if (area->multipleButtons() != 1 || !area->tabLayout())
        return area->editors();
    QList<QWidget *> ordered;
    FlowLayout *buttons = area->tabLayout();
    for (int i = 0; i < buttons->count(); ++i) {
        QWidget *button = buttons->itemAt(i) ? buttons->itemAt(i)->widget() : nullptr;
        for (auto page = area->buttons().begin(); page != area->buttons().end(); ++page) {
            if (page.value() == button && area->editors().contains(page.key()))
                ordered.append(page.key());
        }
    }
    return ordered;
}

void writeFiles(QDomDocument &document, QDomElement &files, const QString &directory)
{
    const CodeEditInterface *active = guiHost()->activeCodeEditor(1);
    for (WindowGroup *area : editorAreas()) {
        const QString areaName = QString::fromLatin1(area->objectName().toLatin1());
        for (QWidget *page : areaEditors(area)) {
            auto *editor = dynamic_cast<Edit *>(page);
            // A closed editor waiting to be deleted holds its page still.
            if (!editor || editor->isClosing())
                continue;
            QDomElement entry = document.createElement(openFileTag);
            files.appendChild(entry);
            entry.setAttribute(QStringLiteral("path"), relativeOrAbsolutePath(directory, editor->path().toString()));
            entry.setAttribute(QStringLiteral("windowGroup"), areaName);
            const auto *code = dynamic_cast<const CodeEditInterface *>(page);
            if (active && code == active)
                entry.setAttribute(QStringLiteral("selected"), one);
            editor->saveSessionState(document, entry, directory);
        }
    }
}

QByteArray sessionBytes(const QDomDocument &document)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + document.toString(1).toUtf8();
}

} // namespace

QString sessionDocumentType()
{
    return QStringLiteral("Lumora_Session_File");
}

bool readSessionFile(const SessionObjects &sessions, const QString &path, QString *error)
{
    for (SessionObject *participant : sessions)
        participant->resetSessionState();
    QDomDocument document(sessionDocumentType());
    if (!parseSessionFile(path, document, error))
        return false;
    const QDomElement root = document.firstChildElement(rootTag);
    const QString directory = QFileInfo(path).path();
    for (auto participant = sessions.begin(); participant != sessions.end(); ++participant) {
        QDomElement element = root.firstChildElement(participant.key());
        participant.value()->restoreSessionState(document, element, directory);
    }
    if (QObject *mainWindow = guiHost()->mainWindow()) {
        const QDomElement properties =
            root.firstChildElement(QString::fromLatin1(mainWindow->metaObject()->className()));
        readObjectProperties(nullptr, properties, mainWindow);
    }
    guiHost()->applySessionConfiguration();
    reopenFiles(document, root.firstChildElement(filesTag), directory);
    return true;
}

bool writeSessionFile(const SessionObjects &sessions, const QString &path)
{
    QDomDocument document(sessionDocumentType());
    QDomElement root = document.createElement(rootTag);
    document.appendChild(root);
    const QString directory = QFileInfo(path).path();
    for (auto participant = sessions.begin(); participant != sessions.end(); ++participant) {
        QDomElement element = document.createElement(participant.key());
        root.appendChild(element);
        participant.value()->saveSessionState(document, element, directory);
    }
    QDomElement files = document.createElement(filesTag);
    root.appendChild(files);
    writeFiles(document, files, directory);
    if (QObject *mainWindow = guiHost()->mainWindow()) {
        QDomElement properties;
        writeObjectProperties(document, root, mainWindow, properties, "StudioWindow");
    }
    return writeFileAtomically(path, sessionBytes(document));
}

void clearSessionState(const SessionObjects &)
{
    std::vector<ClearHook> &hooks = clearHooks();
    std::erase_if(hooks, [](const ClearHook &hook) { return hook.owner.isNull(); });
    // A copy: a hook may register or drop others while it runs.
    const std::vector<ClearHook> running = hooks;
    for (const ClearHook &hook : running) {
        if (hook.owner)
            hook.run();
    }
    guiHost()->resetTargetStatus();
}

void addSessionClearHook(QObject *owner, std::function<void()> hook)
{
    clearHooks().push_back({owner, std::move(hook)});
}
