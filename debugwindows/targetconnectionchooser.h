#pragma once

// The type-to-narrow chooser of a target to connect: the targets of the
// Targets window whose names contain the typed text, favourites first as
// the list keeps them; choosing one connects it.

#include "framework/choosers/choicenarrowingwidget.h"
#include "framework/choosers/matchiterator.h"

// The Targets window's target rows as matches: the name with the found
// text highlighted, the row's picture, the row's number among the target
// rows, "Connected" for a connected target.
class ConnectionIterator : public MatchIterator
{
public:
    QList<Match> matches(const QString &filter) override;
};

class ConnectionSelector : public ChoiceNarrowingWidget
{
    Q_OBJECT

public:
    ConnectionSelector(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});

    // The window flags the chooser is shown with: a frameless tool window
    // the window manager leaves alone.
    static Qt::WindowFlags popupFlags();

public Q_SLOTS:
    // Closes the chooser, then connects the chosen target unless the
    // connected target is busy.
    void itemClicked(QTx::ListBoxItem *item) override;
};
