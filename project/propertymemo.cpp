#include "project/propertymemo.h"

#include "support/texthelpers.h"

qsizetype PropertyMemo::configurationIndex(const QString &configuration)
{
    // A solution has a handful of configurations: a list beats a hash. The
    // build passes copies of one text around, so the same characters at
    // the same place answer before any comparison.
    for (qsizetype i = 0; i < m_configurations.size(); ++i) {
        if (sharesCharacters(m_configurations.at(i), configuration))
            return i;
    }
    qsizetype index = m_configurations.indexOf(configuration);
    if (index < 0) {
        index = m_configurations.size();
        m_configurations.append(configuration);
    }
    return index;
}
