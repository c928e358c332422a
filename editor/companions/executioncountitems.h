#pragma once

// The rows of the debugger's execution-count list ("Samples", "Details",
// "Function"): a group row per function that keeps the group's total and
// draws it as a bar, and a row per sampled address that shows its count and
// detail and fetches the debugger's text for its address when first shown.
// Groups sort by total, addresses by address (lowest first under the
// window's descending sort).

#include "widgets/itemviews/studiolistviewitem.h"

#include <QString>

// What the rows ask of the execution-count window and of the debugger; the
// window implements it (the debugger comes in a later library).
class ExecutionCountHost
{
public:
    virtual ~ExecutionCountHost() = default;
    // The largest group total of the list: the bars' scale (at least 1).
    virtual int largestTotal() const = 0;
    // The debugger's text for a target address; empty when no debugger
    // answers now.
    virtual QString addressText(quint64 address) const = 0;
};

// The host the rows use; null: scale 1 and no debugger.
void setExecutionCountHost(ExecutionCountHost *host);

class TopLevelCountItem : public StudioListViewItem
{
public:
    // A top-level row with `label` in the "Function" column; total 0.
    TopLevelCountItem(QTx::ListView *view, const QString &label);

    int total = 0;

    // Groups by total; the column and direction do not matter.
    int compare(const QTx::ListViewItem *other, int column, bool ascending) const override;
    // Column 1 is the bar: (total / largest total) x (width - 4) pixels, at
    // least 1.
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;
    // The bar's length in a column `width` pixels wide.
    int barLength(int width) const;
};

class EListViewItem : public StudioListViewItem
{
public:
    // A row under `parent` after `after` (null: first) with the count
    // (digits grouped) and the detail.
    EListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, quint64 address, int count,
                  const QString &detail);

    int count;
    quint64 address;
    mutable QString addressText; // the debugger's text, once it answered

    // Column 2 is the address text: asked of the debugger until it answers,
    // the address in hexadecimal meanwhile; other columns as stored.
    QString text(int column) const;
    QVariant data(int column, int role) const override;
    // Addresses unsigned and reversed; the column and direction do not
    // matter.
    int compare(const QTx::ListViewItem *other, int column, bool ascending) const override;
};
