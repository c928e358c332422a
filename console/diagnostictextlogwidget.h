#pragma once

#include "console/diagnostictextlogline.h"
#include "widgets/textlog/textlogwidget.h"

#include <vector>

class DiagnosticFilterButtons;
class GUIBuilder;
class StudioAction;
class StudioToolButton;

// The build log's text page: every echoed line is a DiagnosticTextLogLine
// with its kind, build slot, arrival number and diagnostic. Adds icons and
// scroll-bar markers by severity, filter buttons per line kind, a second
// line order that groups the lines by building thread, stepping through
// the diagnostics and locateBookmark() for a double-clicked diagnostic.
//
// Building-thread order is used only once setLineOrderEnabled(true) (off at
// first); its ordered list points at lines the base list owns, and every
// removal (trimming, erasing, clearing) takes them out of it.
class DiagnosticTextLogWidget : public TextLogWidget
{
    Q_OBJECT

public:
    enum LineOrder { NoLineOrder = 0, OrderByTime = 1, OrderByBuildingThread = 2 };
    enum CycleMode { NoCycleMode = 0, CycleInOrder = 1, CycleBySeverity = 2 };
    // Flags of addPlainOutput: the line's kind.
    enum OutputFlag { CommandLineFlag = 0x20000000, AlwaysShownFlag = 0x40000000 };
    // The kind that locateNextDiagnostic accepts for any diagnostic.
    static constexpr int AnyKind = 6;

    explicit DiagnosticTextLogWidget(QWidget *parent = nullptr);
    ~DiagnosticTextLogWidget() override;

    // --- The line list in the current order
    int lineCount() const override;
    TextLogWidgetLine *line(int index) const override;
    int lineIndex(const TextLogWidgetLine *line) const override;
    TextLogWidgetLine *seekLine(int index) override;
    TextLogWidgetLine *nextLine() override;
    TextLogWidgetLine *previousLine() override;
    TextLogWidgetLines::iterator eraseLines(TextLogWidgetLines::iterator first,
                                            TextLogWidgetLines::iterator last) override;
    void removeFirstLine() override;
    void removeLastLine() override;
    void addContextMenuItems(QMenu *menu) override;
    TextLogWidgetLine *createLine(const QString &text, TextLogStyle style) override;
    QCursor cursorAt(const Qt::KeyboardModifiers &modifiers, TextLogWidgetLine *line, int index) override;
    QString toolTipAt(TextLogWidgetLine *line, int index) override;
    void selectWordAt(const QPoint &position) override;
    bool isFilteredOut(TextLogWidgetLine *line) override;
    void aboutToClearLines() override;

    // Echoes one line of a build: prefixed by the slot number and "> " for a
    // slot of 1 or more, ended by an attribute reset and a line break. The
    // flags choose the kind (CommandLineFlag, AlwaysShownFlag, else an
    // output line carrying `diagnostic`). With the filter buttons shown the
    // line is counted and hidden when its button is off.
    void addPlainOutput(int buildIndex, const QString &text, int flags, const Bookmark &diagnostic);

    // The filter buttons, the clear button and the order button in the top
    // bar, made the first time this is set and kept.
    void setShowFilterButtons(bool show);
    bool showFilterButtons() const { return m_showFilterButtons; }
    void setLineOrderEnabled(bool enabled) { m_lineOrderEnabled = enabled; }
    bool lineOrderEnabled() const { return m_lineOrderEnabled; }
    void setLineOrder(int order);
    int lineOrder() const { return m_lineOrder; }
    void setCycleMode(int mode) { m_cycleMode = mode; }
    int cycleMode() const { return m_cycleMode; }
    void updateClearFiltersButton();

    // The next (previous) unhidden line from `fromIndex` on whose diagnostic
    // has `kind` (AnyKind: any) becomes the highlighted line, scrolled into
    // view, and is announced by locateBookmark(); false when there is none.
    bool locateNextDiagnostic(int fromIndex, int kind);
    bool locatePreviousDiagnostic(int fromIndex, int kind);
    // The locate commands: by falling severity in CycleBySeverity, else any
    // diagnostic in line order, after (before) the highlighted line, then
    // from the start (end); nothing left clears the highlighted line.
    bool locateNext();
    bool locatePrevious();
    void highlightLine(DiagnosticTextLogLine *line, bool scroll);
    // The index of the line's last display column.
    int lineEndIndex(TextLogWidgetLine *line) const;

    DiagnosticFilterButtons *filterButtons() const { return m_filterButtons; }
    StudioToolButton *clearFiltersButton() const { return m_clearFiltersButton; }
    StudioToolButton *orderButton() const { return m_orderButton; }
    StudioAction *orderByTimeAction() const { return m_orderByTimeAction; }
    StudioAction *orderByBuildingThreadAction() const { return m_orderByBuildingThreadAction; }
    const std::vector<DiagnosticTextLogLine *> &orderedLines() const { return m_orderedLines; }

public Q_SLOTS:
    void clear() override;
    void applyFilter() override;
    void clearAllFilters();
    void setOrderByTime(bool on);
    void setOrderByBuildingThread(bool on);
    void lineOrderPropertyChanged();
    void cycleOrderPropertyChanged();

Q_SIGNALS:
    void locateBookmark(const Bookmark &diagnostic);

private:
    bool ordered() const { return m_lineOrder == OrderByBuildingThread; }
    // Places a line in the ordered list (moving it when it is there).
    void insertOrdered(DiagnosticTextLogLine *line);
    // Gives the line being echoed its kind, number, slot and diagnostic.
    void prepareLine(DiagnosticTextLogLine *line, int buildIndex, int flags, const Bookmark &diagnostic);
    int lineIndexInList(const TextLogWidgetLine *line) const;
    void removeOrdered(TextLogWidgetLine *line);
    // Empties the order's list (the lines stay).
    void forgetOrder();
    bool locate(int fromIndex, int kind, bool forward);
    bool locateBySeverity(bool forward);
    void makeFilterButtons();
    void makeOrderButton();

    bool m_lineOrderEnabled = false;
    int m_lineOrder = NoLineOrder;
    int m_cycleMode = NoCycleMode;
    bool m_showFilterButtons = false;
    bool m_filteringEnabled = true;
    DiagnosticFilterButtons *m_filterButtons = nullptr;
    StudioToolButton *m_clearFiltersButton = nullptr;
    StudioToolButton *m_orderButton = nullptr;
    std::vector<DiagnosticTextLogLine *> m_orderedLines;
    StudioAction *m_orderByTimeAction = nullptr;
    StudioAction *m_orderByBuildingThreadAction = nullptr;
    int m_orderedPosition = -1; // behind seekLine/nextLine/previousLine in order 2; -1 none
    bool m_linesCleared = false; // set when the lines go all at once
    // Lines taken out before the last one (since the lines last went all at
    // once): a line's arrival number is its position plus these.
    int m_removedLines = 0;
    GUIBuilder *m_menuBuilder = nullptr; // child; only without the process's builder
};
