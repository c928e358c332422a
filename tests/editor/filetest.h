#pragma once

// Fixtures of the editor's file tests: files written and read whole, an
// editor whose file dialogs answer from a list, message boxes answered in
// advance, and text fixtures made by iconv.

#include "editor/core/codeedit.h"

#include "tests/testrequire.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <sys/stat.h>

namespace filetest {

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline mode_t modeOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

// An editor whose save and open dialogs answer the names queued in it (an
// empty list answers a cancel), noting each title asked.
class DialogCodeEdit : public CodeEdit
{
public:
    // Its questions are answered by the members below.
    DialogCodeEdit() { setQuestions(std::make_unique<Questions>(*this)); }

    QStringList fileNames;
    QStringList dialogTitles;
    // Whether each save dialog was to confirm a replaced file itself.
    QList<bool> dialogConfirmsReplace;

    QString askSaveFileName(const QString &title, const QString &, bool confirmReplace)
    {
        dialogConfirmsReplace.append(confirmReplace);
        return next(title);
    }
    QString askOpenFileName(const QString &title) { return next(title); }

private:
    QString next(const QString &title)
    {
        dialogTitles.append(title);
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }

    struct Questions : CodeEditQuestions
    {
        explicit Questions(DialogCodeEdit &edit) : CodeEditQuestions(&edit), edit(edit) {}
        QString askSaveFileName(const QString &title, const QString &start, bool confirmReplace) override
        {
            return edit.askSaveFileName(title, start, confirmReplace);
        }
        QString askOpenFileName(const QString &title) override { return edit.askOpenFileName(title); }
        DialogCodeEdit &edit;
    };
};

// Message boxes answered in advance for one test; the queue and its log are
// empty again when it ends.
class QueuedAnswers
{
public:
    explicit QueuedAnswers(const QList<int> &answers = {})
    {
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push(answers);
    }
    ~QueuedAnswers() { MessageBoxAnswerQueue::clear(); }
    QStringList asked() const { return MessageBoxAnswerQueue::log(); }
    bool allTaken() const { return MessageBoxAnswerQueue::isEmpty(); }
};

// The UTF-8 text in another encoding through iconv; null when iconv fails
// (or is missing, which has been reported).
inline QByteArray iconvBytes(const QByteArray &utf8, const QString &encoding)
{
    const QString iconv = testrequire::requireProgram(QStringLiteral("iconv"), QStringLiteral("libc-bin"));
    if (iconv.isEmpty())
        return QByteArray();
    QProcess process;
    process.start(iconv, {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), encoding});
    process.write(utf8);
    process.closeWriteChannel();
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// Whether the two files are the same, by cmp.
inline bool sameFiles(const QString &first, const QString &second)
{
    const QString cmp = testrequire::requireProgram(QStringLiteral("cmp"), QStringLiteral("diffutils"));
    if (cmp.isEmpty())
        return false;
    return QProcess::execute(cmp, {QStringLiteral("-s"), first, second}) == 0;
}

} // namespace filetest
