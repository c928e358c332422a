#pragma once

#include "settings/macros/xmlpp2.h"
#include "support/hexception.h"
#include "support/process.h"

#include <QString>
#include <QStringList>

class ProjectLoadProgressInterface;
class ProjectSystem;

// A failure of the solution reader. The message is what the user sees; the
// converter prints only it. Line and column belong to XML errors (line
// counted from 0, column 0); they are -1 for every other failure. The
// HException part carries the same message, so a handler of HException
// reports it as it stands.
class SolutionLoadError : public HException
{
public:
    SolutionLoadError(const QString &fileName, const QString &message)
        : HException(message), fileName(fileName), message(message)
    {
    }
    SolutionLoadError(const QString &fileName, bool hasPosition, const QString &message, int line, int column)
        : HException(message), fileName(fileName), hasPosition(hasPosition), message(message), line(line),
          column(column)
    {
    }

    // The message with its subject, for a reader who sees neither the
    // file nor the box: a position goes in front ("a.kwp:3: tagName
    // mismatch"); a subject follows a message ending in a blank ("no
    // template for project App"), leads one beginning with a blank ("a.kwp
    // does not exist"), and else follows a colon ("project template not
    // found: NOSUCH").
    QString reason() const;

    QString fileName;
    bool hasPosition = false;
    // The message as text; HException::message holds the same as UTF-8.
    QString message;
    int line = -1;
    int column = -1;
};

// Asked when a solution file to be read does not exist: answers whether
// reading goes on (after, say, locating or creating the file under the same
// name).
class ProjectFileNotFoundErrorHandler
{
public:
    virtual ~ProjectFileNotFoundErrorHandler() = default;
    virtual bool fileNotFound(const QString &fileName) = 0;
};

// Asked before the load commands of a solution file run (those of every
// solution it links or imports too): a solution file is outside input, and
// its commands run only with the application's consent. Given the absolute
// path of the solution file and the commands, each split into its program
// and arguments with macros expanded; true lets them run. Without a handler
// of its own a project system approves.
class SolutionLoadCommandHandler
{
public:
    virtual ~SolutionLoadCommandHandler() = default;
    virtual bool approveLoadCommands(const QString &solutionPath, const QList<QStringList> &commands) = 0;
};

// The preprocessing document of the solution reader: every element it makes
// is a ProjectElement of the project system; preprocessor diagnostics go to
// the diagnostic log as warnings.
class ProjectSystemXMLPP2 : public XMLPP2
{
public:
    ProjectSystemXMLPP2(ProjectSystem *system, ProjectLoadProgressInterface *progress);

    std::unique_ptr<XMLElement> createElement(QByteArray name) override;
    void warning(const QString &text) override;

    ProjectSystem *projectSystem() const { return m_system; }
    ProjectLoadProgressInterface *progress() const { return m_progress; }

private:
    ProjectSystem *m_system;
    ProjectLoadProgressInterface *m_progress;
};

// Runs one load command to its end while a solution is read: first sets each
// "name=value" of the environment list in this program's own environment
// (the child inherits them, and they stay set), reports the command line as
// a progress group and every output line as a message, and keeps the exit
// status (-1 for a program that cannot be run or an empty argument list).
// Texts cross to the system as UTF-8, so no character is lost. While it
// waits it asks the progress whether the user cancelled, and then ends the
// child.
class ProjectSystemProcess : public Process
{
public:
    ProjectSystemProcess(ProjectLoadProgressInterface *progress, const QStringList &arguments,
                         const QString &workingDirectory, const QStringList &environment,
                         const OutputRedirection &redirection = OutputRedirection());

    int status() const { return m_status; }
    bool cancelled() const { return m_cancelled; }

protected:
    void lineReceived(bool fromStandardOutput, const QByteArray &line) override;

private:
    ProjectLoadProgressInterface *m_progress;
    int m_status = -1;
    bool m_cancelled = false;
};

// Splits a command text into arguments at blanks (the space character only;
// tabs do not separate). Double quotes group and are dropped, so "" gives an
// empty argument; \" gives a literal double quote.
QStringList splitCommandLine(const QString &text);

