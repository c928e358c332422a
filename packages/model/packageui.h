#pragma once

// What the package system asks of a user and whom it asks to download, as
// interfaces so that the model needs no display: the IDE installs the dialog
// form and its downloads window; tools use the console form; tests script
// the answers.

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdio>
#include <functional>

// One download as its notifications report it: the address and the local
// file it wrote (also after a failure, when the file may be missing).
struct PackageDownload {
    QUrl url;
    QString file;
};
Q_DECLARE_METATYPE(PackageDownload)

class PackageDownloader
{
public:
    using Notification = std::function<void(const PackageDownload &)>;

    virtual ~PackageDownloader();
    // Downloads the address into the directory (replacing a file of the
    // same name with `overwrite`). `finished` is called for every end, a
    // failed one too; `failed` after it for a failure. Both on the thread
    // that started the download.
    virtual void download(const QUrl &url, const QString &directory, bool overwrite, Notification finished,
                          Notification failed) = 0;
};

class PackageUi
{
public:
    virtual ~PackageUi();
    // "Creating new package directory": "Do you want to copy the existing
    // package directory to the new location?", Yes (true) or No.
    virtual bool askCopyPackageDirectory() = 0;
    // "Package installation failure" with the message.
    virtual void showPackageFailure(const QString &message) = 0;
    // "Copying Files" with Cancel, from 0 to `maximum`.
    virtual void startCopyProgress(int maximum) = 0;
    virtual void setCopyProgress(int value) = 0;
    // Lets pending events run; true once the user cancelled.
    virtual bool copyCancelled() = 0;
    virtual void endCopyProgress() = 0;
};

// On a text terminal: the question on the output, one character of the
// input answers it ('y' or 'Y' is Yes; anything else, the end of the input
// included, No); the copy always runs to its end.
class ConsolePackageUi : public PackageUi
{
public:
    explicit ConsolePackageUi(FILE *input = stdin, FILE *output = stdout);

    bool askCopyPackageDirectory() override;
    void showPackageFailure(const QString &message) override;
    void startCopyProgress(int maximum) override;
    void setCopyProgress(int value) override;
    bool copyCancelled() override { return false; }
    void endCopyProgress() override;

private:
    FILE *m_input;
    FILE *m_output;
    int m_maximum = 0;
};

// Answers given in advance, and a record of what was asked.
class ScriptedPackageUi : public PackageUi
{
public:
    bool copyAnswer = false;
    // Cancels once this many progress steps were shown (-1: never).
    int cancelAfter = -1;
    // Runs at every copy step, before the cancel test (a test's hook).
    std::function<void(int value)> onCopyStep;
    QStringList asked;

    bool askCopyPackageDirectory() override;
    void showPackageFailure(const QString &message) override;
    void startCopyProgress(int maximum) override;
    void setCopyProgress(int value) override;
    bool copyCancelled() override;
    void endCopyProgress() override;

private:
    int m_steps = 0;
};
