#pragma once

// Helpers of the text log tests: a host that records the links it is asked
// to open and answers a fixed colour scheme, and a log subclass that counts
// its own clears.

#include "support/gui/guihost.h"
#include "widgets/textlog/textlogwidget.h"

#include <QColor>
#include <QHash>
#include <QStringList>

namespace textlogtest {

class SchemeHost : public WindowOnlyGuiHost
{
public:
    SchemeHost()
    {
        const char *names[8] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};
        for (int i = 0; i < 8; ++i) {
            colors.insert(QStringLiteral("terminal-%1").arg(QLatin1String(names[i])), QColor::fromHsv(i * 40, 200, 150));
            colors.insert(QStringLiteral("terminal-bright-%1").arg(QLatin1String(names[i])),
                          QColor::fromHsv(i * 40, 255, 255));
        }
        colors.insert(QStringLiteral("terminal-bright-red"), QColor(255, 40, 40));
        colors.insert(QStringLiteral("terminal-red"), QColor(160, 0, 0));
        colors.insert(QStringLiteral("link"), QColor(0, 0, 238));
        setGuiHost(this);
    }
    ~SchemeHost() override { setGuiHost(nullptr); }

    void openLink(const QString &text) override { openedLinks.append(text); }
    QColor schemeColor(const QString &entry) const override { return colors.value(entry); }

    QHash<QString, QColor> colors;
    QStringList openedLinks;
};

// A log whose own clear() a subclass would extend (consoles restart their
// input there); the count shows whether program output reached it.
class CountingLog : public TextLogWidget
{
public:
    using TextLogWidget::TextLogWidget;
    void clear() override
    {
        ++clears;
        TextLogWidget::clear();
    }
    QStringList lines() const;
    using TextLogWidget::endUpdate;
    int clears = 0;
};

// The stored texts of a log's lines, escape sequences included.
inline QStringList lineTexts(const TextLogWidget &log)
{
    QStringList texts;
    for (int i = 0; i < log.lineCount(); ++i)
        texts.append(log.lineText(i));
    return texts;
}

inline QStringList CountingLog::lines() const
{
    return lineTexts(*this);
}

} // namespace textlogtest
