#pragma once

#include "debugger/symbolic/debugterminalinterface.h"
#include "widgets/textlog/textlogwidget.h"

#include <QFile>
#include <QStringList>

class EnvironmentPropertyValue;

Q_DECLARE_INTERFACE(DebugTerminalInterface, "DebugTerminalInterface")

// The terminal of the debugged program: program output is appended (and
// copied to an optional log file); typed keys and pasted text are queued as
// the program's input (editing and cursor keys as VT sequences) and echoed
// unless echo is off. When output arrives, the echoed input the program has
// not read yet is taken off the end of the log, the output appended, and the
// pending input shown again after it.
//
// Settings: "Debug Terminal/Backscroll Buffer Lines" (the line limit),
// "Debug Terminal/Highlight Links" and "Debug Terminal/Use Window System
// Colors" (false: SGR 37 draws black and SGR 30 white, for a light
// background).
class DebugTerminalWidget : public TextLogWidget, public DebugTerminalInterface
{
    Q_OBJECT
    Q_INTERFACES(DebugTerminalInterface)

public:
    explicit DebugTerminalWidget(QWidget *parent = nullptr);
    ~DebugTerminalWidget() override;

    // Closes the log file; an empty path leaves it closed (true). Otherwise
    // opens the file for writing, emptied or appended to; false when it does
    // not open.
    bool setLogFile(const QString &path, bool truncate);
    void setEchoInput(bool on) { m_echoInput = on; }
    bool echoInput() const { return m_echoInput; }
    // All pending input joined with "\n"; the queue is emptied.
    QString takeInput();
    void resetInput();
    // The stored texts of all lines, escape sequences kept.
    QStringList lineTexts() const;
    QStringList pendingInput() const { return m_pendingInput; }

    // --- The debugger's side
    void output(const QString &text) override;
    bool hasInput() override;
    int readChar() override;
    int linesAvailable() override;
    QString readLine() override;

    void clear() override;
    void addContextMenuItems(QMenu *menu) override;
    QColor ansiColor(int index, bool bright) const override;

Q_SIGNALS:
    void inputAvailable();

public Q_SLOTS:
    void backscrollBufferLinesSettingChanged();
    void highlightLinksSettingChanged();
    void exportToTextEditor();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Queues typed or pasted text; each line feed completes a line.
    void pasteText(const QString &text) override;

private:
    static EnvironmentPropertyValue *terminalSetting(const char *name);
    void removeLastLines(int count);
    // Removes the echoed pending input from the end of the log.
    void takeShownInputOffTheLog();
    void typeChar(QChar c) { pasteText(QString(c)); }

    QStringList m_pendingInput{QString()};
    QFile m_logFile;
    bool m_echoInput = true;
    // How much of the pending input (joined with "\n", from its start) is
    // shown at the end of the log: only that is taken off when output
    // arrives, so with echo off the program's output stays.
    qsizetype m_shownInputLength = 0;
};
