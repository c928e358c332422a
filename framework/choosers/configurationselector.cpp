/*
 * Connects the narrowing list with the main window's build configuration: construction reads the
 * current one, a click writes the new one.
 */
#include "framework/choosers/configurationselector.h"

#include "framework/choosers/configurationiterator.h"
#include "support/gui/guihost.h"
#include "widgets/inputs/searchbox.h"

ConfigurationSelector::ConfigurationSelector(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : ChoiceNarrowingWidget(new ConfigurationIterator, parent, name, flags, true)
{
    searchBox()->setHintText(QStringLiteral("Search Build Configurations"));
    // Must precede selectByText(), because the list holds no rows until the first refresh.
    refresh(true);
    selectByText(guiHost()->buildConfiguration());
}

void ConfigurationSelector::itemClicked(QTx::ListBoxItem *item)
{
    const MatchIterator::Match *match = matchOf(item);
    if (!match)
        return;
    // Copied before close(), since `match` points into the row.
    const QString name = match->text;
    close();
    guiHost()->setBuildConfiguration(name);
}
