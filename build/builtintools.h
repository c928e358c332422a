#pragma once

#include "build/tool.h"

// The nine built-in tools of the Tools menu. Each is made with its object
// name and icon; the least forms differ only in what they apply to.

class DisassemblerTool : public InternalTool
{
    Q_OBJECT
public:
    explicit DisassemblerTool(QObject *parent);
};

// Applies to an element or to a local file.
class CodeEditorTool : public InternalTool
{
    Q_OBJECT
public:
    explicit CodeEditorTool(QObject *parent);

protected:
    bool isApplicable() const override;
};

class BinaryEditorTool : public InternalTool
{
    Q_OBJECT
public:
    explicit BinaryEditorTool(QObject *parent);

protected:
    bool isApplicable() const override;
};

class ExternalEditorTool : public InternalTool
{
    Q_OBJECT
public:
    explicit ExternalEditorTool(QObject *parent);

protected:
    bool isApplicable() const override;
};

// Applies to a web address or file, never to an element.
class DefaultBrowserTool : public InternalTool
{
    Q_OBJECT
public:
    explicit DefaultBrowserTool(QObject *parent);

protected:
    bool isApplicable() const override;
};

class PreprocessorTool : public InternalTool
{
    Q_OBJECT
public:
    // showDefines: list the macro definitions instead of the preprocessed text.
    PreprocessorTool(QObject *parent, bool showDefines);
    bool showDefines() const { return m_showDefines; }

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

class SyntaxCheckerTool : public InternalBuildTool
{
    Q_OBJECT
public:
    explicit SyntaxCheckerTool(QObject *parent);
};

class CodeFormatterTool : public InternalBuildTool
{
    Q_OBJECT
public:
    explicit CodeFormatterTool(QObject *parent);
};
