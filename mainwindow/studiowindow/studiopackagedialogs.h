#pragma once

// The package system's questions of an installation in the main window:
// message boxes, the directory and file dialogs, notes on the status bar,
// reopening the solution afterwards and the package pages; the settings an
// installation reads and writes are the environment's. A move of the
// packages directory to a new place asks whether to copy the old tree (with
// the "Copying Files" progress), and a failed move is shown: those are the
// package manager's dialogs (PackageUiDialogs).

#include "packages/model/packageui.h"

#include <QPointer>

#include <memory>

class PackageUiDialogs;


class StudioWindow;

class StudioPackageDialogs : public PackageUi
{
public:
    explicit StudioPackageDialogs(StudioWindow *window);
    ~StudioPackageDialogs() override;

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

private:
    QPointer<StudioWindow> m_window;
    std::unique_ptr<PackageUiDialogs> m_dialogs;
};
