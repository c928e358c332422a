#pragma once

#include "build/tool.h"

// The nine built-in tools of the Tools menu, in the order the main window
// makes them, each with its command name and icon, and the web search
// commands.

class FileType;
class QObject;

// The nine, owned by the parent, in the Tools menu's order: disassembler,
// code editor, binary editor, external editor, web browser, preprocessor,
// show defines, syntax checker, code formatter.
QList<Tool *> createInternalTools(QObject *parent);

// Disassembles the output of an element (the object file or executable it
// produces) or a file location, through the file type registered for it.
class DisassemblerTool : public InternalTool
{
    Q_OBJECT
public:
    explicit DisassemblerTool(QObject *parent);
    bool isApplicable() const override;
    // One disassembly per output: no count and no question.
    bool runsPerFile() const override { return false; }
    void runOnElement(ProjectElement *file) override;
    void runOnLocation() override;

private:
    QString targetPath() const;
    void disassemble(const QString &path, ProjectElement *element);
};

// Opens a file element or a local file in a code editor.
class CodeEditorTool : public InternalTool
{
    Q_OBJECT
public:
    explicit CodeEditorTool(QObject *parent);
    bool isApplicable() const override;
    void runOnElement(ProjectElement *file) override;
    void runOnLocation() override;
};

class BinaryEditorTool : public InternalTool
{
    Q_OBJECT
public:
    explicit BinaryEditorTool(QObject *parent);
    bool isApplicable() const override;
    void runOnElement(ProjectElement *file) override;
    void runOnLocation() override;
};

// Applies only while an external editor is set.
class ExternalEditorTool : public InternalTool
{
    Q_OBJECT
public:
    explicit ExternalEditorTool(QObject *parent);
    bool isApplicable() const override;
    void runOnElement(ProjectElement *file) override;
    void runOnLocation() override;
};

// Shows any address in the system's web browser; never an element.
class DefaultBrowserTool : public InternalTool
{
    Q_OBJECT
public:
    explicit DefaultBrowserTool(QObject *parent);
    bool isApplicable() const override;
    void runOnLocation() override;
};

// Preprocesses a compiled file through the main build log and shows the
// result, reloading an open editor of it when the file changed.
class PreprocessorTool : public InternalTool
{
    Q_OBJECT
public:
    // showDefines: list the macro definitions instead of the preprocessed text.
    PreprocessorTool(QObject *parent, bool showDefines);
    bool showDefines() const { return m_showDefines; }
    bool isApplicable() const override;
    void runOnElement(ProjectElement *file) override;

protected:
    PreprocessorTool(QObject *parent, const char *name, bool showDefines);

private:
    bool m_showDefines;
};

class ShowDefinesTool : public PreprocessorTool
{
    Q_OBJECT
public:
    explicit ShowDefinesTool(QObject *parent);
};

// Checks the syntax of the C and C++ sources of an element.
class SyntaxCheckerTool : public InternalBuildTool
{
    Q_OBJECT
public:
    explicit SyntaxCheckerTool(QObject *parent);
    bool appliesTo(ProjectElement *file) override;
    void runOnElement(ProjectElement *file) override;
};

// Formats a C, C++ or header file in its code editor.
class CodeFormatterTool : public InternalBuildTool
{
    Q_OBJECT
public:
    explicit CodeFormatterTool(QObject *parent);
    bool isApplicable() const override;
    void runOnElement(ProjectElement *file) override;
};

// A search provider of the GUI definition: runs its query address (the GUI
// text "<name>.query") on the active code editor's selection or word. It
// has no target; it is enabled from the start.
class WebSearchTool : public InternalTool
{
    Q_OBJECT
public:
    WebSearchTool(const QPixmap &icon, QObject *parent, const char *name);
    QString query() const { return m_query; }

public Q_SLOTS:
    void execute() override;

private:
    QString m_query;
};
