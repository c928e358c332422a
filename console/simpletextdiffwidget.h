#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class TextView;

// Two line lists of the same shape side by side under bold titles, compared
// line by line at equal positions (no alignment is searched: line n faces
// line n). The characters that differ are marked in ANSI red; the views
// scroll together, and Next/Previous step through the differing lines and a
// position "none" (top, nothing selected) between the last and the first.
class SimpleTextDiffWidget : public QWidget
{
    Q_OBJECT

public:
    SimpleTextDiffWidget(const QString &leftTitle, const QString &rightTitle, QWidget *parent = nullptr);

    int differentLineCount() const { return int(m_differentLines.size()); }
    bool hasCurrentDifferentLine() const { return m_current >= 0; }
    bool notAtFirstDifferentLine() const { return m_current != 0; }
    TextView *leftView() const { return m_leftView; }
    TextView *rightView() const { return m_rightView; }

    // The outputs of one line pair: equal texts unchanged; otherwise each
    // differing stretch wrapped in ESC[31m ... ESC[0m on both sides (a side
    // that ran out gets an empty marked run). Texts compare as Unicode, and a
    // stretch never ends inside a surrogate pair.
    struct MarkedPair
    {
        QString left;
        QString right;
        bool different = false;
    };
    static MarkedPair markDifferences(const QString &left, const QString &right);

public Q_SLOTS:
    // Made once, with the complete lists; the shorter list is padded with
    // empty lines.
    void append(const QStringList &left, const QStringList &right);
    void locateCurrentDifferentLine();
    void locateNextDifferentLine();
    void locatePreviousDifferentLine();
    void setContentsPos(int column, int line);
    void selectionChanged();

private:
    QWidget *makeColumn(const QString &title, const QFont &font, TextView **view);

    TextView *m_leftView = nullptr;
    TextView *m_rightView = nullptr;
    int m_lineCount = 0;
    std::vector<int> m_differentLines;
    int m_current = -1; // index into m_differentLines; -1 none
};
