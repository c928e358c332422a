#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Answers given in advance to the message boxes of the process, for tests
// that drive code which asks questions: StudioMessageBox::message (a button
// code), StudioMessageBox::ask and StudioCheckMessageBox::ask (an answer bit,
// any of the nine) take the oldest queued answer instead of showing their
// box, and log the heading of the box that was answered (the check box,
// which has no heading, logs its text). With the queue empty a box shows as
// usual. User-interface thread only.
class MessageBoxAnswerQueue
{
public:
    // Appends answers (button codes) to the queue.
    static void push(const QList<int> &answers);
    static bool isEmpty();
    // Takes the oldest answer for a box with this heading; false (and
    // nothing logged) when the queue is empty.
    static bool take(const QString &heading, int *answer);
    // The headings of the boxes answered from the queue, oldest first.
    static QStringList log();
    // Empties the queue and the log.
    static void clear();
};
