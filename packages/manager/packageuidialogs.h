#pragma once

// The package system's questions as the IDE's dialogs: its message boxes,
// the "Copying Files" progress with Cancel, and the choosers. Settings are
// the environment's; notes, reopening the solution and the package pages go
// to the callbacks the main window gives.

#include "packages/model/packageui.h"

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;
class StudioProgressDialog;

class PackageUiDialogs : public PackageUi
{
public:
    struct Actions {
        std::function<void(const QString &)> showNote;
        std::function<void(const QString &)> reopenSolution;
        std::function<void()> viewPackages;
    };

    explicit PackageUiDialogs(QWidget *parent, Actions actions = {});
    ~PackageUiDialogs() override;

    bool askCopyPackageDirectory() override;
    void showPackageFailure(const QString &message) override;
    void startCopyProgress(int maximum) override;
    void setCopyProgress(int value) override;
    bool copyCancelled() override;
    void endCopyProgress() override;
    int message(const Message &box) override;
    QString chooseDirectory(const QString &caption, const QString &start) override;
    QStringList chooseFiles(const QString &caption, const QString &filter, const QString &directory,
                            const QString &acceptText) override;
    void showNote(const QString &text) override;
    void reopenSolution(const QString &caption) override;
    void viewPackages() override;
    QVariant setting(const QString &key) override;
    void setSetting(const QString &key, const QVariant &value) override;

    StudioProgressDialog *copyProgress() const { return m_progress.get(); }

    // The message box's answers (StudioCheckMessageBox::Answer bits) of a
    // set of PackageUi buttons, every one of them; and a box answer back as
    // a PackageUi button (0 for none).
    static int boxAnswers(int buttons);
    static int answerOf(int boxAnswer);

private:
    QPointer<QWidget> m_parent;
    Actions m_actions;
    std::unique_ptr<StudioProgressDialog> m_progress;
};
