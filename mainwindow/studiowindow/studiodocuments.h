#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class CodeEdit;
class Edit;
class StudioWindow;

// The window's untitled documents and the searches it starts from the
// current editor: blank and pasted documents, text pasted from the
// clipboard ring, the binary document the memory window exports into, the
// text exports of the terminal and call-graph windows; find in files, find
// in a chosen scope and the searches for tagged comments.
//
// Text documents share the window's untitled counter (newTextEditor);
// binary documents count on their own. The find window and the
// find-in-files dialog are the later objects of studiofindservices.h.
//
// A child of the window (object name "StudioDocuments"), found with of();
// its slots are reached by name like the window's own.
class StudioDocuments : public QObject
{
    Q_OBJECT
public:
    explicit StudioDocuments(StudioWindow *window);

    static StudioDocuments *of(const QObject *window);

    // The editor a search starts from: the proxy target when it is a code
    // editor, the focused code editor, the active editor when it is one.
    CodeEdit *searchTarget() const;
    // "(//|/\*)\s*\b(" + the tags, each escaped, joined by "|" + ")\b".
    static QString tagExpression(const QStringList &tags);
    // The name an export gets: "<element> <title> - <time>.txt", under the
    // solution's directory when there is one (then a real location).
    static QString exportFileName(const QString &solutionDirectory, const QString &element, const QString &title,
                                  const QDateTime &time);

    // An empty binary document named from "Binary%1.bin"; null without a
    // binary editor (the counter does not move then).
    Edit *newBinaryEditor();
    CodeEdit *exportToTextEditor(const QString &title, const QStringList &lines);
    // The clock of the export names (tests fix it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

public Q_SLOTS:
    void newBlankFile();
    void pasteNewDocument();
    // The selection of the focused code editor (else the main area's) into
    // a new untitled document; the cut takes it out as Cut does.
    void cutToNewDocument();
    void copyToNewDocument();
    void pasteText(const QString &text);
    void findInFiles();
    void findInContext(int context);
    void findInDocument();
    void findInProject();
    void findInSolution();
    void findTags(const QStringList &tags);
    void findFixmeTags();
    void findAttentionTags();
    void findLintTags();

private:
    void selectionToNewDocument(bool cut);

    StudioWindow *m_window;
    int m_binaryCount = 0;
    std::function<QDateTime()> m_clock;
};

// Inserts `text` with "\r\n" and then "\r" made "\n", as one undoable edit,
// when the editor may be edited; whether it was inserted.
bool pasteIntoCodeEdit(CodeEdit *editor, const QString &text);
