#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>

class DiffDisplayWidget;
class FileSelectorComboBox;

// The file comparison window: two file-name fields above a difference
// display. Confirming a name with Return, swapping the names or refreshing
// reads both files again and compares them. Empty names and files that
// cannot be opened are passed over silently: the display keeps what it
// showed.
class DiffDocument : public QWidget
{
    Q_OBJECT

public:
    explicit DiffDocument(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});

    DiffDisplayWidget *display() const { return m_display; }
    FileSelectorComboBox *leftFileSelector() const { return m_leftFileSelector; }
    FileSelectorComboBox *rightFileSelector() const { return m_rightFileSelector; }

    // A text file's lines as compared: UTF-8 (invalid bytes as U+FFFD), CR LF
    // read as LF, split at LF keeping empty parts (a final line break gives
    // an empty last line; an empty file no line). None when it cannot be
    // opened.
    static std::optional<QStringList> readLines(const QString &fileName);

public Q_SLOTS:
    void setLeftFileName(const QString &name);
    void setRightFileName(const QString &name);
    void refresh();
    void recompare();
    void nextDifference();
    void prevDifference();
    void viewSideBySide();
    void viewAboveAndBelow();
    void swapFiles();
    void focusLeftEdit();
    void focusRightEdit();

Q_SIGNALS:
    void note(const QString &text);
    void message(const QString &text);

private:
    FileSelectorComboBox *makeSelector(const char *name, const QString &hint);

    DiffDisplayWidget *m_display = nullptr;
    FileSelectorComboBox *m_leftFileSelector = nullptr;
    FileSelectorComboBox *m_rightFileSelector = nullptr;
};
