#pragma once

// What the tests of opening files and of solutions share: a window with a
// project system of its own, and modal dialogs answered in order from a
// timer, each recorded.

#include "help/historymanager.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "settings/macros/macrotable.h"
#include "tests/guitest.h"
#include "tests/mainwindow/recordingprogram.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/project/minimalprojectsystem.h"
#include "widgets/dialogs/messageboxanswerrow.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/dialogs/studiosavefilesdialog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

// One answer to a dialog: the code it is closed with (negative: Escape, as
// a user would press it; pressReturn: the Return key, which takes the
// default button), and for a file dialog the file chosen.
struct DialogAnswer
{
    static constexpr int pressReturn = -2;
    DialogAnswer(int code = 0, const QString &file = QString()) : code(code), file(file) {}
    int code;
    QString file;
};

// A dialog as it was answered: the heading of a StudioMessageBox (the
// window title of others) and its text.
struct AnsweredDialog
{
    QString heading;
    QString text;
    // The window's caption (a StudioMessageBox given none shows the
    // product's name).
    QString caption = QString();
    // A StudioMessageBox: its buttons in order, the default one, its object
    // name and its parent.
    QStringList answerButtons = QStringList();
    QString defaultButton = QString();
    QString objectName = QString();
    const QWidget *parent = nullptr;
    // It offers its "show this dialog next time" check box.
    bool showAgainBox = false;
    // A StudioMessageBox's detail text (the part it shows in a text field).
    QString detail = QString();
};

// Answers the modal dialogs that open, one answer each, in order. A dialog
// beyond the answers is closed with Escape and recorded as unexpected, so a
// test that expects no question fails instead of hanging. A message box in
// its answer form is answered by a real click on the button of the answer
// (a StudioCheckMessageBox::Answer bit).
class DialogAnswers : public QObject
{
public:
    explicit DialogAnswers(std::initializer_list<DialogAnswer> answers) : DialogAnswers(QList<DialogAnswer>(answers)) {}
    explicit DialogAnswers(QList<DialogAnswer> answers) : m_answers(std::move(answers))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    QList<AnsweredDialog> answered;
    int unexpected = 0;
    bool allUsed() const { return m_next == m_answers.size(); }

private:
    static QString listedItems(StudioSaveFilesDialog *dialog)
    {
        QStringList items;
        for (int row = 0; row < dialog->itemList()->count(); ++row)
            items.append(dialog->itemList()->item(row)->text());
        return items.join(QLatin1Char('\n'));
    }

    static void recordAnswerForm(const StudioMessageBox *box, AnsweredDialog &seen)
    {
        seen.objectName = box->objectName();
        seen.parent = box->parentWidget();
        seen.showAgainBox = box->showAgainBox() != nullptr;
        if (!box->answerRow()) {
            // The three-button form: its row of the dialog.
            for (int position = 0; position < box->buttonCount(); ++position) {
                if (const QPushButton *button = box->buttonAt(position)) {
                    seen.answerButtons.append(button->text());
                    if (position == box->defaultButtonIndex())
                        seen.defaultButton = button->text();
                }
            }
            return;
        }
        for (const QPushButton *button : box->answerRow()->buttons()) {
            seen.answerButtons.append(button->text());
            if (button->isDefault())
                seen.defaultButton = button->text();
        }
    }

    static QPushButton *answerFormButton(QWidget *modal, int answer)
    {
        auto *box = qobject_cast<StudioMessageBox *>(modal);
        return box && box->answerRow() ? box->answerRow()->button(answer) : nullptr;
    }

    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last)
            return;
        m_last = modal;
        AnsweredDialog seen{modal->windowTitle(), QString()};
        if (auto *box = qobject_cast<StudioMessageBox *>(modal)) {
            seen = {box->titleLabel()->text(), box->text(), box->windowTitle()};
            if (const auto *detail = box->findChild<QPlainTextEdit *>(QStringLiteral("MessageBoxDetail")))
                seen.detail = detail->toPlainText();
            recordAnswerForm(box, seen);
        }
        else if (auto *box = qobject_cast<QMessageBox *>(modal))
            seen.text = box->text();
        else if (auto *save = qobject_cast<StudioSaveFilesDialog *>(modal))
            seen.text = listedItems(save);
        seen.caption = modal->windowTitle();
        answered.append(seen);
        if (m_next >= m_answers.size()) {
            ++unexpected;
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(modal, &escape);
            return;
        }
        const DialogAnswer answer = m_answers.at(m_next++);
        if (answer.code == DialogAnswer::pressReturn) {
            QWidget *target = modal->focusWidget() ? modal->focusWidget() : modal;
            QTest::keyClick(target, Qt::Key_Return);
        } else if (answer.code < 0) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(modal, &escape);
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            // Chosen as a user would: the name typed, then accepted.
            if (!answer.file.isEmpty() && answer.code == QDialog::Accepted) {
                // selectFile() leaves the name field alone while it has the
                // focus, and an empty field makes accept() do nothing: the whole
                // path is typed into the field as well. Accepted from the event
                // loop, so that a box it might raise is answered by this timer.
                const QFileInfo chosen(answer.file);
                files->setDirectory(chosen.absolutePath());
                files->selectFile(chosen.fileName());
                if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(chosen.absoluteFilePath());
                QMetaObject::invokeMethod(files, [files] { static_cast<QDialog *>(files)->accept(); },
                                          Qt::QueuedConnection);
            } else {
                static_cast<QDialog *>(files)->done(answer.code);
            }
        } else if (QPushButton *button = answerFormButton(modal, answer.code)) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            box->done(answer.code);
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->done(answer.code);
        } else {
            modal->close();
        }
    }

    QList<DialogAnswer> m_answers;
    qsizetype m_next = 0;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

// Runs `meanwhile` once from the loop of the first modal dialog that
// opens, as the window's own work does while it asks (a file handed over,
// an editor closed), then answers that dialog and those after it in order
// with `answers` (answered()).
class WhileAsked : public QObject
{
public:
    WhileAsked(std::function<void()> meanwhile, QList<DialogAnswer> answers)
        : m_meanwhile(std::move(meanwhile)), m_list(std::move(answers))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            if (!QApplication::activeModalWidget() || m_answers)
                return;
            m_timer.stop();
            m_meanwhile();
            m_answers = std::make_unique<DialogAnswers>(m_list);
        });
        m_timer.start();
    }

    // Null until a dialog opened.
    const DialogAnswers *answered() const { return m_answers.get(); }

private:
    std::function<void()> m_meanwhile;
    QList<DialogAnswer> m_list;
    std::unique_ptr<DialogAnswers> m_answers;
    QTimer m_timer;
};

// The test window that also records the states it passes through and the
// scripts handed to it.
class SolutionTestWindow : public TestStudioWindow
{
public:
    void setState(int state) override
    {
        states.append(state);
        TestStudioWindow::setState(state);
    }
    bool runScriptText(const QString &text) override
    {
        scripts.append(text);
        return true;
    }
    // The solution it was run for, as the loaded solution's path.
    void afterSolutionLoaded() override { afterLoads.append(solutionFileName()); }
    QList<int> states;
    QStringList scripts;
    QStringList afterLoads;
};

// A project system that records build cancellations, and runs a function
// once when its solution closes (a test throws from it).
class SolutionTestProjectSystem : public MinimalProjectSystem
{
public:
    using MinimalProjectSystem::MinimalProjectSystem;
    void cancelBuild() override
    {
        ++cancellations;
        MinimalProjectSystem::cancelBuild();
    }
    void closeSolution() override
    {
        if (const std::function<void()> once = std::exchange(onClose, {}))
            once();
        MinimalProjectSystem::closeSolution();
    }
    int cancellations = 0;
    std::function<void()> onClose;
};

// A program that records its arguments, at `name` in the directory.
inline QString fakeProgram(const QTemporaryDir &directory, const QString &name, const QString &log)
{
    const QString path = directory.filePath(name);
    return writeRecordingProgram(path, log) ? path : QString();
}

// A window with a project system of its own, on settings of a temporary
// directory.
struct SolutionWindow
{
    StudioSettings settings;
    MacroTable macros;
    SolutionTestProjectSystem system{&macros};
    SolutionTestWindow window;

    // The project history is the process's: each test starts without one.
    SolutionWindow()
    {
        window.useProjectSystem(&system);
        if (projectHistory)
            projectHistory->clear();
    }
    StudioSolution &solution() { return *window.solution(); }
};

// A solution file of the given body.
inline bool writeSolutionFile(const QString &path, const QByteArray &body)
{
    QFile file(path);
    const QByteArray bytes =
        QByteArrayLiteral("<?xml  version=\"1.0\" encoding=\"UTF-8\" ?>\n<!DOCTYPE Lumora_Project_File>\n") + body;
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
