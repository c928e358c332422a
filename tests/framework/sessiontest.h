#pragma once

// The set-up the session-file tests and the session fuzz target share:
// participants and editors that record what the session reader and writer
// ask of them, and a host that records the editors it is asked to open and
// hands back editors of its own.

#include "framework/documents/sessionobject.h"
#include "settings/macros/macrotable.h"
#include "tests/framework/recordinghost.h"
#include "tests/framework/testeditor.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

namespace sessiontest {

// A window keeping one value in its element; notes every call in a shared
// log ("reset <name>", "save <name>", "restore <name> <value>|null").
class Participant : public SessionObject
{
public:
    Participant(const QString &name, QStringList *log) : m_name(name), m_log(log) {}

    void resetSessionState() override
    {
        value.clear();
        m_log->append(QStringLiteral("reset ") + m_name);
    }
    void saveSessionState(QDomDocument &, QDomElement &element, const QString &) override
    {
        element.setAttribute(QStringLiteral("value"), value);
        m_log->append(QStringLiteral("save ") + m_name);
    }
    void restoreSessionState(QDomDocument &, QDomElement &element, const QString &) override
    {
        value = element.attribute(QStringLiteral("value"));
        m_log->append(QStringLiteral("restore %1 %2").arg(m_name, element.isNull() ? QStringLiteral("null") : value));
    }

    QString value;

private:
    QString m_name;
    QStringList *m_log;
};

// An editor that stores what a real one would to be reopened the same way
// (binary editors "useBinaryEdit") and notes whether it was restored.
template <typename Base>
class SessionEditor : public Base
{
public:
    using Base::Base;

    void saveSessionState(QDomDocument &, QDomElement &element, const QString &) override
    {
        if (binary)
            element.setAttribute(QStringLiteral("useBinaryEdit"), QStringLiteral("1"));
    }
    void restoreSessionState(QDomDocument &, QDomElement &element, const QString &) override
    {
        restoredFrom = element.attribute(QStringLiteral("path"));
    }

    bool binary = false;
    QString restoredFrom;
};

using CodeEditor = SessionEditor<frameworktest::TestCodeEditor>;
using BinaryEditor = SessionEditor<frameworktest::TestEditor>;

// Records the files it is asked to open ("openFile <path>", "openTextFile
// <path> <state> [<codec>] ...", "openBinaryFile <path> ... group|no-group")
// and the session steps; text and binary opens give editors of its own.
class SessionHost : public frameworktest::RecordingHost
{
public:
    explicit SessionHost(QWidget *window) : RecordingHost(window) {}

    QList<OpenEditor> openEditors() const override
    {
        QList<OpenEditor> list;
        for (QWidget *editor : editors)
            list.append({editor, dynamic_cast<Edit *>(editor)->path().toString(), QIcon()});
        return list;
    }
    // By path through a table, as the main window keeps its editors.
    QWidget *findEditor(const QString &path) const override
    {
        if (byPath.size() != editors.size()) {
            byPath.clear();
            for (QWidget *editor : editors)
                byPath.insert(dynamic_cast<Edit *>(editor)->path().toString(), editor);
        }
        return byPath.value(path);
    }
    CodeEditInterface *activeCodeEditor(int mode) const override { return mode == 1 ? active : nullptr; }
    MacroTable *macroTable() const override { return macros.get(); }
    QWidget *openTextFile(const QString &path, int state, const QString &codec, const QPixmap &pixmap,
                          QWidget *group) override
    {
        RecordingHost::openTextFile(path, state, codec, pixmap, group);
        return made(new CodeEditor(path));
    }
    QWidget *openBinaryFile(const QString &path, int state, const QPixmap &pixmap, QWidget *group) override
    {
        calls.append(QStringLiteral("openBinaryFile %1 %2 %3 %4")
                         .arg(path)
                         .arg(state)
                         .arg(pixmap.isNull() ? QStringLiteral("no-pixmap") : QStringLiteral("pixmap"))
                         .arg(group ? group->objectName() : QStringLiteral("no-group")));
        auto *editor = new BinaryEditor(path);
        editor->binary = true;
        return made(editor);
    }
    void applySessionConfiguration() override { calls.append(QStringLiteral("applySessionConfiguration")); }
    void resetTargetStatus() override { calls.append(QStringLiteral("resetTargetStatus")); }

    // The editors the main window lists, in its order; not owned.
    QList<QWidget *> editors;
    mutable QHash<QString, QWidget *> byPath;
    CodeEditInterface *active = nullptr;
    std::unique_ptr<MacroTable> macros = std::make_unique<MacroTable>();
    // The editors opened for the reader, owned here.
    std::vector<std::unique_ptr<QWidget>> opened;

private:
    QWidget *made(QWidget *editor)
    {
        editor->setObjectName(QStringLiteral("opened%1").arg(opened.size()));
        opened.emplace_back(editor);
        return editor;
    }
};

} // namespace sessiontest
