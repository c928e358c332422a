#pragma once

#include "console/textview.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class DiffComparison;
struct DiffChange;
class QLabel;
class QTimer;

// Two line lists as two numbered, coloured views whose rows are aligned:
// unchanged lines face each other and every change takes the same number of
// rows on both sides, the shorter side filled with empty rows. Deleted lines
// are blue, inserted green, changed lines red with their changed characters
// marked. Next, previous and locate select a change in both views and report
// its kind; the views scroll together. In merge mode a middle view collects
// the lines the user keeps from either side.
//
// A large pair is compared on a thread of its own (DiffComparison): the
// status label shows "Comparing... N%" until the result replaces the views;
// a new pair, cancelComparison() or the widget's end stop it.
class DiffDisplayWidget : public QWidget, public DiffViewOwner
{
    Q_OBJECT

public:
    // The rows [firstRow, endRow) a change takes in both views.
    struct RowRange
    {
        int firstRow = 0;
        int endRow = 0;
    };

    explicit DiffDisplayWidget(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {},
                               bool merge = false);
    ~DiffDisplayWidget() override;

    // Pairs of more lines than this are compared off the GUI thread.
    static constexpr int threadThreshold = 4000;
    // How long setLines waits for such a comparison before it shows progress.
    static constexpr int quickWaitMilliseconds = 200;

    void setLines(const QStringList &left, const QStringList &right);
    // True while a comparison runs for the lines last set.
    bool isComparing() const { return m_comparison != nullptr; }

    int differenceCount() const override { return int(m_differences.size()); }
    bool isMergeMode() const override { return m_middleView != nullptr; }
    const std::vector<RowRange> &differences() const { return m_differences; }
    // Blue deleted, dark green inserted, red changed: tags, never painted.
    const std::vector<QColor> &differenceKinds() const { return m_differenceKinds; }
    int currentDifference() const { return m_currentDifference; }
    DiffTextView *leftView() const { return m_leftView; }
    DiffTextView *middleView() const { return m_middleView; }
    DiffTextView *rightView() const { return m_rightView; }
    QLabel *statusLabel() const { return m_statusLabel; }
    QStringList leftLines() const { return m_leftLines; }
    QStringList rightLines() const { return m_rightLines; }
    // The 0-based line of a side shown in a row, or -1 for an empty row or a
    // row past the end.
    int leftLineAt(int row) const;
    int rightLineAt(int row) const;

public Q_SLOTS:
    // Stops a running comparison: what it did not search becomes one change.
    void cancelComparison();
    void locateDifference() override;
    void nextDifference() override;
    void prevDifference() override;
    void keepLeftChange();
    void keepRightChange();
    void viewSideBySide();
    void viewAboveAndBelow();
    void setContentsPos(int column, int line);
    void selectionChanged();

Q_SIGNALS:
    void note(const QString &text);
    void message(const QString &text);

private:
    class RowFiller;

    void showProgress();
    void showComparison();
    void showChanges(const QStringList &left, const QStringList &right, const QList<DiffChange> &changes);

    QLabel *makeLegend(const QString &text, const char *schemeElement);
    void replaceLayout(QLayout *layout);
    QLayout *legendRow();
    // Appends the lines of one side shown in `range` to the middle view.
    void appendToMiddle(const std::vector<int> &rowLines, const QStringList &lines, int firstRow, int endRow);
    void keepChange(const std::vector<int> &rowLines, const QStringList &lines);

    DiffTextView *m_leftView = nullptr;
    DiffTextView *m_middleView = nullptr;
    DiffTextView *m_rightView = nullptr;
    std::vector<RowRange> m_differences;
    QStringList m_leftLines;
    QStringList m_rightLines;
    std::vector<QColor> m_differenceKinds;
    int m_currentDifference = 0;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_deletedLegend = nullptr;
    QLabel *m_changedLegend = nullptr;
    QLabel *m_insertedLegend = nullptr;
    // Row -> 0-based line of that side, -1 for an empty row.
    std::vector<int> m_leftRowLines;
    std::vector<int> m_rightRowLines;
    // Rows whose left lines are already in the middle view.
    int m_mergedRows = 0;
    std::unique_ptr<DiffComparison> m_comparison;
    QTimer *m_progressTimer = nullptr;
};
