#include "widgets/dialogs/messageboxanswerqueue.h"

namespace {

struct MessageBoxAnswers
{
    QList<int> answers;
    QStringList headings;
};

MessageBoxAnswers &messageBoxAnswers()
{
    static MessageBoxAnswers state;
    return state;
}

} // namespace

void MessageBoxAnswerQueue::push(const QList<int> &answers)
{
    messageBoxAnswers().answers.append(answers);
}

bool MessageBoxAnswerQueue::isEmpty()
{
    return messageBoxAnswers().answers.isEmpty();
}

bool MessageBoxAnswerQueue::take(const QString &heading, int *answer)
{
    MessageBoxAnswers &state = messageBoxAnswers();
    if (state.answers.isEmpty())
        return false;
    *answer = state.answers.takeFirst();
    state.headings.append(heading);
    return true;
}

QStringList MessageBoxAnswerQueue::log()
{
    return messageBoxAnswers().headings;
}

void MessageBoxAnswerQueue::clear()
{
    messageBoxAnswers() = MessageBoxAnswers();
}
