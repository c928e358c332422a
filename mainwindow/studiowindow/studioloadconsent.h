#pragma once

#include "project/solutionfile.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// The user's consent to the commands a solution file runs when it loads.
// Asked once per solution file: a box names the file and every command
// (as text, never as markup), with "&No" the default and Escape answer.
// "&Yes" is remembered in an internal setting as the file's real path with
// a digest of the exact commands, so the next load of the same file with the
// same commands runs without asking; a changed command asks again, and a
// refusal is not remembered. Linked and imported solutions are asked for
// on their own, as the project system asks for each.
class StudioLoadConsent : public SolutionLoadCommandHandler
{
public:
    explicit StudioLoadConsent(QWidget *parent) : m_parent(parent) {}

    bool approveLoadCommands(const QString &solutionPath, const QList<QStringList> &commands) override;

    // The remembered entry of a solution file and its commands.
    static QString approvalEntry(const QString &solutionPath, const QList<QStringList> &commands);
    // The question's text: the file and the commands, escaped.
    static QString questionText(const QString &solutionPath, const QList<QStringList> &commands);
    // The approvals stored so far.
    static QStringList approvals();

private:
    QWidget *m_parent;
};
