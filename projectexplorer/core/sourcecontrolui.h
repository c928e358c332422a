#pragma once

#include <QList>
#include <QString>

class BuildLogModel;

// How the headless source-control services reach the user: the "Version
// Control" log shown in the main window's Output window, and the message
// boxes of failed provider calls. The GUI side implements it; until one is
// installed the recording stand-in below answers.
class SourceControlUi
{
public:
    struct Button
    {
        QString text;
        int code = 0;
        bool operator==(const Button &) const = default;
    };

    virtual ~SourceControlUi();

    // Called once, when the log is made: the main window lists it under
    // "Version Control" in its Output window.
    virtual void registerLog(BuildLogModel *log) = 0;
    // Raises the "Version Control" view and shows the Output window.
    virtual void showLog(BuildLogModel *log) = 0;
    // A critical box over the main window; the code of the button pressed
    // (the escape code when the box is closed).
    virtual int critical(const QString &caption, const QString &text, const QString &detail,
                         const QList<Button> &buttons, int defaultCode, int escapeCode) = 0;
};

// The stand-in: records what would have been shown and presses the default
// button.
class RecordingSourceControlUi : public SourceControlUi
{
public:
    struct Box
    {
        QString caption;
        QString text;
        QString detail;
        QList<Button> buttons;
        int defaultCode = 0;
        int escapeCode = 0;
    };

    void registerLog(BuildLogModel *log) override;
    void showLog(BuildLogModel *log) override;
    int critical(const QString &caption, const QString &text, const QString &detail, const QList<Button> &buttons,
                 int defaultCode, int escapeCode) override;

    QList<BuildLogModel *> registeredLogs;
    int shownCount = 0;
    QList<Box> boxes;
};
