/*
 * Turns the open solution's build configurations into rows for a type-to-narrow list. The host's
 * project system supplies the names, which keep its order.
 */
#include "framework/choosers/configurationiterator.h"

#include "icons/images.h"
#include "project/projectsystem.h"
#include "support/gui/guihost.h"

QList<MatchIterator::Match> ConfigurationIterator::matches(const QString &filter)
{
    // An empty filter yields no words, so every configuration passes, with nothing highlighted.
    const QStringList words = filter.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ProjectSystem *system = guiHost()->projectSystem();
    if (!system)
        return {};
    const QStringList names = system->configurationNames(system->solution(), ProjectSystem::PublicConfigurations);

    QList<Match> result;
    for (const QString &name : names) {
        const QString lower = name.toLower();
        Match match;
        int found = 0;
        for (const QString &word : words) {
            bool occurs = false;
            // Skipping empty parts above keeps each word at least one character long, so the
            // search always advances. Typing "e" against "Release" gives the ranges (1,1), (3,1)
            // and (6,1).
            for (int at = lower.indexOf(word); at >= 0; at = lower.indexOf(word, at + word.size())) {
                match.ranges.append({at, int(word.size())});
                occurs = true;
            }
            found += occurs ? 1 : 0;
        }
        // One hit per word counts, however often it occurs.
        if (found != words.size())
            continue;
        match.text = name;
        match.icon = *configurationsPixmap();
        result.append(match);
    }
    return result;
}
