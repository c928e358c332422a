#pragma once

// The results tree of searches. A run collects its matches as pending rows
// (addResult, addURLResult) and shows them in one insertion (showResults);
// rows are grouped under one row per file or listed flat, with the file and
// line in front. The tree follows edits of open files (fileLinesChanged):
// line numbers move with inserted or removed lines, and results on deleted
// lines get line -1 and open nothing.
//
// At most resultLimit() results of a run are listed (10 000 unless set;
// 0 lists all), so a run over a huge tree cannot list a row per line. The
// rest are counted (unlistedCount()). Rows are items drawn by the view's
// delegate: no row has a widget.

#include "support/path.h"
#include "widgets/itemviews/studiotreewidget.h"
#include "widgets/itemviews/studiotreewidgetitem.h"

#include <QMap>
#include <QUrl>

class QMenu;
class QPainter;

class ResultItemInterface
{
public:
    virtual ~ResultItemInterface() = default;
    // Every word occurs in the row's text, case ignored (true for none).
    virtual bool matches(const QStringList &words) const = 0;
    virtual QString locationText() const = 0;
    virtual void locate() = 0;
};

class GroupItem : public StudioTreeWidgetItem
{
public:
    GroupItem(const QString &title, const QString &key);

    const QString &key() const { return m_key; }
    QVariant data(int column, int role) const override;

private:
    QString m_key;
};

// A text match. Rows are drawn by the view's delegate through paint(); no
// row has a widget of its own, so a run of 10 000 matches makes no widgets.
class TextFileResultItem : public StudioTreeWidgetItem, public ResultItemInterface
{
public:
    // The longest row text kept around a match; the search reads whole lines.
    static constexpr int maximumTextLength = 4096;

    explicit TextFileResultItem(QTreeWidgetItem *parent = nullptr);

    // withPrefix: the row starts with "path(line):" (the flat list).
    void setResult(const Path &file, int column, int line, int length, const QString &lineText, bool withPrefix);

    const Path &file() const { return m_file; }
    int column() const { return m_column; }
    int line() const { return m_line; }
    void setLine(int line) { m_line = line; }
    int length() const { return m_length; }
    const QString &text() const { return m_text; }
    int matchStart() const { return m_matchStart; }

    bool matches(const QStringList &words) const override;
    QString locationText() const override;
    void locate() override;
    // Besides the tool tip: the text for every column, the application font
    // unless one was set, and a size hint of the text's bounding rectangle
    // in that font (measured when the view asks).
    QVariant data(int column, int role) const override;
    QString copyText() const override { return m_text; }

    // Fills `rect` with the base (or, selected, the highlight) brush of
    // `palette` and draws the text in its text colour from its left edge on
    // the font's ascent, the match in the "text-highlight" colour of the
    // colour scheme.
    void paint(QPainter *painter, const QRect &rect, const QPalette &palette, bool selected) const;

private:
    Path m_file;
    int m_column = 0;
    int m_line = 0;
    int m_length = 0;
    QString m_text;
    int m_matchStart = 0;
};

class URLTextFileResultItem : public StudioTreeWidgetItem, public ResultItemInterface
{
public:
    URLTextFileResultItem(QTreeWidgetItem *parent, const QString &text, const QUrl &url);

    const QUrl &url() const { return m_url; }
    bool matches(const QStringList &words) const override;
    void locate() override;
    QString locationText() const override;
    QVariant data(int column, int role) const override;

private:
    QUrl m_url;
};

class FindResultsWidget : public StudioTreeWidget
{
    Q_OBJECT

public:
    explicit FindResultsWidget(QWidget *parent = nullptr);
    ~FindResultsWidget() override;

    void setGrouping(bool grouped, bool collapsed);
    bool isGrouped() const { return m_grouped; }
    bool isCollapsed() const { return m_collapsed; }

    void addResult(const Path &file, int column, int line, int length, const QString &lineText);
    void addURLResult(const QString &groupTitle, const QUrl &url, const QString &text);
    void showResults();
    int refineResults(const QString &words);

    void setResultLimit(int limit) { m_resultLimit = limit; }
    int resultLimit() const { return m_resultLimit; }
    // Results of this run past the limit, counted but not listed.
    int unlistedCount() const { return m_unlisted; }
    int pendingCount() const { return m_pending.size(); }
    // The text match a row of the view shows, if it shows one.
    TextFileResultItem *textResultAt(const QModelIndex &index) const;
    // The context menu's entries for a point of the viewport.
    void fillContextMenu(QMenu *menu, const QPoint &pos);

public Q_SLOTS:
    void clear();
    void locateNext();
    void locatePrevious();
    void locateItem(QTreeWidgetItem *item);
    void locateCurrent();
    void fileLinesChanged(const Path &file, int line, int delta);
    void expandAll();
    void collapseAll();
    void customContextMenuRequested(const QPoint &pos);

private:
    // Counts a result against the limit; false when it is not listed.
    bool takesResult();
    GroupItem *group(const QString &title, const QString &key);
    QList<TextFileResultItem *> resultsOf(const Path &file) const;
    QTreeWidgetItem *walk(QTreeWidgetItem *from, bool forward) const;
    QTreeWidgetItem *fallback(bool forward) const;
    void locateStep(bool forward);

    bool m_grouped = false;
    bool m_collapsed = false;
    QMap<QString, GroupItem *> m_groups;
    QList<QTreeWidgetItem *> m_pending;
    int m_resultLimit = 10000;
    int m_listed = 0;
    int m_unlisted = 0;
};
