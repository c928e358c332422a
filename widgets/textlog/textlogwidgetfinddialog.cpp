/*
 * Passes the find bar's input on to the log it was created for: a text change starts a search with
 * the options read afresh from the environment settings, so a changed setting applies from the
 * next edit, while next and previous go straight to the log.
 */
#include "widgets/textlog/textlogwidgetfinddialog.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/findparameters.h"
#include "widgets/textlog/textlogwidget.h"

#include <QLineEdit>

TextLogWidgetFindIncrementalDialog::TextLogWidgetFindIncrementalDialog(TextLogWidget *log)
    : StudioFindIncrementalDialog(log, "textLogFind")
    , m_log(log)
{
}

void TextLogWidgetFindIncrementalDialog::setFindText(const QString &text)
{
    findEdit()->setText(text);
    findEdit()->selectAll();
}

int TextLogWidgetFindIncrementalDialog::optionsFromSettings()
{
    struct Option
    {
        int bit;
        const char *key;
    };
    static const Option options[] = {
        {int(FindParameters::RegularExpression), "Text Editor/Find/Use RegExp"},
        {int(FindParameters::WholeWord), "Text Editor/Find/Match Whole Word"},
        {int(FindParameters::MatchCase), "Text Editor/Find/Match Case"},
        {int(FindParameters::GreedyRegExp), "Find/Greedy RegExp"},
    };
    int flags = 0;
    for (const Option &option : options) {
        const auto *setting = environmentSetting(QString::fromLatin1(option.key));
        // A setting that is not found counts as switched off.
        if (setting && setting->booleanValue())
            flags |= option.bit;
    }
    return flags;
}

void TextLogWidgetFindIncrementalDialog::findNext()
{
    m_log->findNext();
}

void TextLogWidgetFindIncrementalDialog::findPrev()
{
    m_log->findPrev();
}

void TextLogWidgetFindIncrementalDialog::textChanged()
{
    // The mask keeps the search while typing running forwards, whatever bits the settings give.
    m_log->findText(findEdit()->text(), optionsFromSettings() & ~int(FindParameters::Backwards));
}
