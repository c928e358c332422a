/*
 * Lets a test drive the window's source-location code without a real debugger or an open dialog,
 * and read back what that code asked for. A SourceWindow installs its SourceDebugger as the
 * window's debugger and hands an AnsweringChooser to the source location. Both take their answers
 * from public fields, which a test fills before it acts. The recorded debugger calls collect in
 * `calls` and the questions in `questions`, in the order they are made, so a test can compare
 * whole lists. SourceTree supplies real files on disk for the paths involved.
 */
#pragma once

// The window, debugger and question answers of the source-location and
// symbol tests: a recording debugger with frames, program files and
// evaluation answers, a chooser that answers from fields and logs each
// question, and a window over a test project system.

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/variablelistbuilder.h"
#include "debugger/symbolic/debugcontext.h"
#include "editor/core/codeedit.h"
#include "mainwindow/studiowindow/studiodebugcontrol.h"
#include "mainwindow/studiowindow/studiosourcelocation.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/project/minimalprojectsystem.h"
#include "tests/symbolic/testdebugger.h"
#include "settings/macros/macrotable.h"

#include <QDir>
#include <functional>

// Answers the questions from fields; each question is logged as
// "<kind> <caption>".
class AnsweringChooser : public StudioSourceChooser
{
public:
    // The log entry carries the directory and filter too, split by bars: "file Open|/src|*.c" for
    // the caption "Open".
    QString openFileName(QWidget *, const QString &caption, const QString &directory, const QString &filter) override
    {
        log->append(QStringLiteral("file ") + caption + QLatin1Char('|') + directory + QLatin1Char('|') + filter);
        return file;
    }
    // The address goes back only while textAccepted is set. Otherwise ok becomes false and the
    // string is empty even if `address` holds one, as for a cancelled input.
    QString text(const QString &caption, const QString &label, bool *ok) override
    {
        log->append(QStringLiteral("text ") + caption + QLatin1Char('|') + label);
        *ok = textAccepted;
        return textAccepted ? address : QString();
    }
    QString locateFile(FileDialog *, const QString &caption, const QString &nameFilter,
                       const QString &directory) override
    {
        log->append(QStringLiteral("locate ") + caption + QLatin1Char('|') + nameFilter);
        Q_UNUSED(directory);
        // Runs after the question is logged and before `located` is read, so the function can
        // change the window's state in the middle of the question, or even the answer itself.
        if (whileAsking)
            whileAsking();
        return located;
    }

    // Not owned, and must point to a list before the first question is asked; SourceWindow sets it
    // to its `questions`.
    QStringList *log = nullptr;
    QString file;
    QString address;
    bool textAccepted = true;
    QString located;
    std::function<void()> whileAsking;
};

// A debugger that records the calls of the source location: evaluations,
// symbol loads, program files and the sources of a file.
class SourceDebugger : public TestDebugger
{
public:
    // Two frames, so that the logged frame index can tell the selected frame (0 or 1) from the
    // other.
    SourceDebugger() : TestDebugger(nullptr)
    {
        frames.push_back(std::make_unique<Frame>());
        frames.push_back(std::make_unique<Frame>());
    }
    QStringList loadFileNames() override { return programs; }
    bool loadFilesOfSource(const Path &file, QStringList &loadFiles) override
    {
        calls.append(QStringLiteral("sources ") + file.toString());
        loadFiles += sourcesOf.value(file.toString());
        // True when the list holds anything at the end, entries the caller passed in included; a
        // file without an entry in sourcesOf adds nothing.
        return !loadFiles.isEmpty();
    }
    bool evaluate(DebugContext *context, const QString &expression, DebugValue &value) override
    {
        // Logged before the throw below, so a failed evaluation of "bad" also leaves its entry.
        calls.append(QStringLiteral("evaluate %1 %2").arg(expression).arg(frameIndex(context)));
        if (expression == QLatin1String("bad"))
            throw ParserException(QStringLiteral("Unknown symbol bad"));
        value = result;
        return true;
    }
    bool evaluateInto(DebugContext *context, const QString &, const QString &expression,
                      VariableListBuilder *builder) override
    {
        calls.append(QStringLiteral("evaluateInto %1 %2 %3:%4").arg(expression).arg(frameIndex(context))
                         .arg(context ? context->file.toString() : QString()).arg(context ? context->line : 0));
        if (expression == QLatin1String("bad"))
            throw ParserException(QStringLiteral("syntax error"));
        // With `structure` set the answer is a group with one member, whose expression is the
        // group's plus ".a"; otherwise it is the single value `result`.
        if (structure) {
            VariableListBuilder::Handle group =
                builder->beginGroup(expression, expression, DebugValue(), QStringLiteral("struct s"), QString(), 8);
            builder->addValue(QStringLiteral("a"), expression + QStringLiteral(".a"), DebugValue(qint64(1), 4),
                              QStringLiteral("int"), QString());
            builder->endGroup(group);
        } else {
            builder->addValue(expression, expression, result, QStringLiteral("int"), QString());
        }
        return true;
    }
    void loadSymbols(const Path &image, quint64 offset, quint64) override
    {
        calls.append(QStringLiteral("load %1 0x%2").arg(image.toString()).arg(offset, 0, 16));
    }
    void unloadSymbols(const Path &image) override { calls.append(QStringLiteral("unload ") + image.toString()); }
    void locateAddress(quint64 address) override { calls.append(QStringLiteral("locate 0x%1").arg(address, 0, 16)); }
    bool frameLocation(Frame *frame, QString &loadFile, Path &file, QString &function, int &line, quint64 &pc,
                       quint64 &) override
    {
        // No frame leaves every output as the caller passed it. Any other frame gets the same
        // location, whichever it is: pcFile and pcLine as the test set them.
        if (!frame)
            return false;
        loadFile = QStringLiteral("app.elf");
        file = pcFile;
        function = QStringLiteral("main");
        line = pcLine;
        pc = 0x100;
        return true;
    }

    // The index in `frames`, -1 for no context, and -2 for a context whose frame is not one of
    // this debugger's, so the log keeps the two cases apart.
    int frameIndex(DebugContext *context) const
    {
        if (!context)
            return -1;
        for (size_t index = 0; index < frames.size(); ++index) {
            if (frames[index].get() == context->frame)
                return int(index);
        }
        return -2;
    }

    QStringList programs;
    QMap<QString, QStringList> sourcesOf;
    DebugValue result{quint64(0x2000), 4};
    bool structure = false;
    Path pcFile;
    int pcLine = 0;
    QStringList calls;
};

class SourceWindow : public TestStudioWindow
{
public:
    // The base class is complete by now and saw no debugger while it was constructed. The raw
    // pointer is taken before the move, because the source location owns the chooser from then on;
    // `answers` is good only while it keeps that chooser.
    SourceWindow()
    {
        testDebugger = &debugger;
        auto chooser = std::make_unique<AnsweringChooser>();
        chooser->log = &questions;
        answers = chooser.get();
        sourceLocation()->setChooser(std::move(chooser));
    }
    // The members, `debugger` among them, are destroyed before the base window, so the base
    // destructor must find no debugger rather than a dead one.
    ~SourceWindow() override { testDebugger = nullptr; }
    void focusWindow(QWidget *w) override
    {
        focused.append(w);
        TestStudioWindow::focusWindow(w);
    }
    QString debugFileFilter() const override { return QStringLiteral("ELF (*.elf)"); }
    StudioDebugControl *control() const { return debugControl(); }

    SourceDebugger debugger;
    QStringList questions;
    AnsweringChooser *answers = nullptr;
    QList<QWidget *> focused;
};

// A directory tree of files made on demand.
struct SourceTree
{
    // The files are removed with this object, so the paths handed out are good only while the tree
    // lives.
    QTemporaryDir directory;

    QString path(const QString &relative) const { return QDir(directory.path()).filePath(relative); }
    // Makes the file (and its directories) with the lines given.
    QString file(const QString &relative, const QByteArray &text = "int x;\n")
    {
        // The directories are made first because opening a file does not create them. A second
        // call for the same name replaces the contents.
        const QString name = path(relative);
        QDir().mkpath(QFileInfo(name).absolutePath());
        QFile out(name);
        if (out.open(QIODevice::WriteOnly))
            out.write(text);
        return name;
    }
};
