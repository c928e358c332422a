#pragma once

// The editable combo boxes of the find windows over a history-list setting
// (at most 10 entries, newest first, no duplicates): the entries fill the
// list, the newest one the field. FindStringComboBox keeps the find history
// and never records an empty text; ReplaceStringComboBox keeps the replace
// history and records empty texts (replacing with nothing is a choice).

#include <QComboBox>

class FindComboBox : public QComboBox
{
    Q_OBJECT

public:
    FindComboBox(const QString &historyKey, bool recordsEmpty, const QString &hint, QWidget *parent,
                 const char *name);

    void setText(const QString &text);
    // Selects the whole text of the field.
    void selectAll();
    // Puts the current text at the head of the history setting.
    void addToHistory();

    QString historyKey() const { return m_historyKey; }

private:
    QString m_historyKey;
    bool m_recordsEmpty;
};

class FindStringComboBox : public FindComboBox
{
    Q_OBJECT

public:
    explicit FindStringComboBox(QWidget *parent = nullptr, const char *name = nullptr);
};

class ReplaceStringComboBox : public FindComboBox
{
    Q_OBJECT

public:
    explicit ReplaceStringComboBox(QWidget *parent = nullptr, const char *name = nullptr);
};
