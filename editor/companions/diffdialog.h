#pragma once

#include "widgets/dialogs/studiodialog.h"

#include <QDialog>
#include <QStringList>

class DiffDisplayWidget;
class QLabel;

// The modal "File Difference" dialog: two labelled line lists in a
// difference display, "< &Prev" and "&Next >" stepping through the changes
// without closing, and "OK".
class DiffDialog : public StudioDialog
{
    Q_OBJECT

public:
    DiffDialog(QWidget *parent, const QString &leftLabel, const QString &rightLabel, const QStringList &leftLines,
               const QStringList &rightLines, const QString &title = QString());

    DiffDisplayWidget *display() const { return m_display; }

private:
    DiffDisplayWidget *m_display = nullptr;
};

// "File Merge": the display in merge mode, whose side views keep changes
// into the middle view. The merged text is not saved.
class MergeDialog : public QDialog
{
    Q_OBJECT

public:
    MergeDialog(QWidget *parent, const QString &leftLabel, const QString &rightLabel, const QStringList &leftLines,
                const QStringList &rightLines);

    DiffDisplayWidget *display() const { return m_display; }

private:
    DiffDisplayWidget *m_display = nullptr;
};
