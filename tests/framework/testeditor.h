#pragma once

// A small editor for the framework tests: a plain widget that implements
// Edit with a path, a modified flag, a write state and a save that succeeds
// or fails as the test says.

#include "framework/documents/codeeditinterface.h"
#include "framework/documents/edit.h"
#include "support/path.h"

#include <QString>
#include <QWidget>

namespace frameworktest {

class TestEditor : public QWidget, public Edit
{
public:
    explicit TestEditor(const QString &path = QString(), QWidget *parent = nullptr)
        : QWidget(parent), m_path(path)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

    void saveSessionState(QDomDocument &, QDomElement &, const QString &) override {}
    void restoreSessionState(QDomDocument &, QDomElement &, const QString &) override {}

    Path path() const override { return m_path; }
    void setReadOnly(ModState state, bool force) override
    {
        if (m_state == NeverEditable && !force)
            return;
        m_state = state;
    }
    bool load(const Path &path) override
    {
        m_path = path;
        return true;
    }
    bool isModified() const override { return m_modified; }
    bool isReadOnly() const override { return m_state != Writable; }
    void setUnmodified() override { m_modified = false; }
    bool save() override
    {
        ++saves;
        if (saveSucceeds)
            m_modified = false;
        return saveSucceeds;
    }
    // A refused close answers false and leaves the editor open.
    bool close(bool) override { return !closeRefused && QWidget::close(); }
    int numberOfLines() const override { return lines; }
    int fileSize() const override { return bytes; }
    void setTitle(const QString &title) override { setWindowTitle(title); }
    bool isCommandEnabled(int) const override { return false; }

    void setModified(bool modified) { m_modified = modified; }
    ModState state() const { return m_state; }

    bool saveSucceeds = true;
    int saves = 0;
    bool closeRefused = false;
    // -1: none, as a binary editor reports.
    int lines = -1;
    int bytes = -1;

private:
    Path m_path;
    bool m_modified = false;
    ModState m_state = Writable;
};

// A code editor: an editor with the code-editor interface.
class TestCodeEditor : public TestEditor, public CodeEditInterface
{
public:
    using TestEditor::TestEditor;

    int kind() const override { return 0; }
    void insertTemplateExpansion(const QString &) override {}
};

} // namespace frameworktest
