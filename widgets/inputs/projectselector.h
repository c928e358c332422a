#pragma once

// The project chooser: a popup type-to-narrow list of every project of the
// loaded solution. A row shows the project's name followed by the solution
// folders it lies in ("Blinky in Boards > Nucleo"); only the name is
// searched. The active project carries the badge "Active" and is the
// current row on opening. Choosing a row closes the chooser and emits the
// project's raw entry of the project-name list.

#include "framework/choosers/choicenarrowingwidget.h"
#include "framework/choosers/matchiterator.h"

#include <QString>

// The projects of the host's project system, read afresh on every call (no
// project system: no matches), in the order of its project-name list.
class ProjectIterator : public MatchIterator
{
public:
    // An entry's own name and the text a row shows for it: name(A,B) is the
    // name in the folder B inside the folder A.
    struct EntryParts
    {
        QString name;
        QString display;
    };
    static EntryParts splitEntry(const QString &entry);

    QList<Match> matches(const QString &filter) override;
};

class ProjectSelector : public ChoiceNarrowingWidget
{
    Q_OBJECT

public:
    explicit ProjectSelector(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});

public Q_SLOTS:
    void itemClicked(QTx::ListBoxItem *item) override;

Q_SIGNALS:
    // The raw entry of the chosen project, folders in parentheses included.
    void projectSelected(const QString &name);

private:
    void selectActiveProject();
};
