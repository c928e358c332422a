#include "mainwindow/studiowindow/studiosolutionloadanswers.h"

#include "console/outputwindow.h"
#include "editor/core/codeedit.h"
#include "mainwindow/studiowindow/offeredslot.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "support/inputfile.h"
#include "widgets/inputs/studiocombobox.h"

#include <QFile>
#include <QPixmap>

namespace {

// The error bit of the build marks a line carries (CodeEditLine::BuildMarks).
constexpr quint32 errorLineFlag = 0x2;

} // namespace

void StudioSolutionLoadAnswers::prepareSolutionTarget(const QString &path)
{
    // Through the input gate: the solution may be a pipe or a device.
    QByteArray bytes;
    const QString text = readRegularFile(path, bytes).isEmpty() ? QString::fromUtf8(bytes) : QString();
    applyPackagedTarget(text);
}

int StudioSolutionLoadAnswers::applyPackagedTarget(const QString &xml)
{
    const int number = StudioToolsMenu::packagedTargetNumber(xml);
    if (QObject *selector = objectOffering(m_window, "selectTarget(int)"))
        QMetaObject::invokeMethod(selector, "selectTarget", Qt::DirectConnection, Q_ARG(int, number));
    return number;
}

CodeEdit *StudioSolutionLoadAnswers::showTextLocation(const Path &path, int line, int column, bool markLine)
{
    CodeEdit *editor = m_window->openTextFile(path, 0, QString(), QPixmap());
    if (!editor)
        return nullptr;
    placeLoadError(editor, line, column, markLine);
    m_window->focusWindow(editor);
    return editor;
}

void StudioSolutionLoadAnswers::placeLoadError(CodeEdit *editor, int line, int column, bool markLine)
{
    editor->beginTransaction(0, 0);
    // A line past the end of the file marks nothing; the caret is clamped.
    CodeEditBuffer &buffer = editor->codeDocument().buffer();
    if (markLine && line >= 0 && line < buffer.lineCount())
        buffer.setLineFlags(line, buffer.lineFlags(line) | errorLineFlag);
    editor->clearSelection();
    editor->updateSelectionHighlight();
    editor->setCaretPosition(CodeEditBufferPosition(qMax(0, line), qMax(0, column)));
    editor->ensureCaretVisible();
    // The marked line is painted again when the transaction ends (0x02: the whole text).
    editor->endTransaction(0x02);
}

OutputWindow *StudioSolutionLoadAnswers::outputWindow() const
{
    auto *logs = m_window->findChild<StudioBuildLogs *>(QString(), Qt::FindDirectChildrenOnly);
    return logs ? logs->outputWindow() : nullptr;
}

void StudioSolutionLoadAnswers::showOutput(const QString &view)
{
    OutputWindow *output = outputWindow();
    if (!output)
        return;
    if (output->view(view)) {
        output->raiseView(view);
    } else {
        output->raiseView(QStringLiteral("&Build"));
        const int page = output->pageCombo()->findText(view, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (page >= 0)
            output->showView(page);
    }
    m_window->showWindow(output);
}

void StudioSolutionLoadAnswers::locateNextOutput()
{
    if (OutputWindow *output = outputWindow())
        output->locateNext();
}
