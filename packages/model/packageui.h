#pragma once

// What the package system asks of a user and whom it asks to download, as
// interfaces so that the model needs no display: the IDE installs the dialog
// form and its downloads window; tools use the console form; tests script
// the answers.

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QUrl>

#include <cstdio>
#include <functional>

// One download as its notifications report it: the address and the local
// file it wrote (also after a failure, when the file may be missing), and
// for a failure what went wrong.
struct PackageDownload {
    QUrl url;
    QString file;
    QString errorText;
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

    // The buttons of the package boxes, as bits of a button set.
    enum Button { Yes = 1, YesToAll = 2, Ok = 4, Retry = 8, No = 16, NoToAll = 32, Ignore = 64, IgnoreAll = 128,
                  Cancel = 256 };
    // One message box of an installation: a critical box unless `warning`,
    // the buttons a set of Button bits. The button pressed; 0 when the box
    // was closed otherwise (so is the answer where nobody can be asked).
    struct Message {
        QString windowTitle;
        QString heading;
        QString text;
        int buttons = Ok;
        int defaultButton = Ok;
        bool warning = false;
    };
    virtual int message(const Message &box);
    // The existing-directory question of an installation; empty cancels.
    virtual QString chooseDirectory(const QString &caption, const QString &start);
    // Several existing files; none chosen gives an empty list.
    virtual QStringList chooseFiles(const QString &caption, const QString &filter, const QString &directory,
                                    const QString &acceptText);
    // A short note on the status bar.
    virtual void showNote(const QString &text);
    // Closes the open solution (its questions under the caption) and opens
    // it again; nothing without one.
    virtual void reopenSolution(const QString &caption);
    // Shows "dynamic://packages".
    virtual void viewPackages();
    // The user's settings that installations read and write (none: empty,
    // and nothing kept).
    virtual QVariant setting(const QString &key);
    virtual void setSetting(const QString &key, const QVariant &value);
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

    // The answers of the message boxes in turn (none left: the box's
    // default), the directory and files chosen, and the settings.
    QList<int> messageAnswers;
    QString directoryAnswer;
    QStringList filesAnswer;
    QMap<QString, QVariant> settings;
    // Each box as "heading: text", each note as "note: text", each other
    // request by its name.
    QStringList shown;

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
    int m_steps = 0;
};
