#include "fuzz/historylistfuzz.h"

#include "help/historymanager.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The lists keep their settings in the versioned store of one environment
// in a temporary directory, for the whole process.
void ensureEnvironment()
{
    static int argc = 1;
    static char name[] = "fuzz_historylist";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv); // lives for the process, as libFuzzer runs
    }
    static QTemporaryDir directory;
    static std::unique_ptr<EnvironmentSettings> settings = std::make_unique<EnvironmentSettings>(
        false, directory.filePath(QStringLiteral("shared")), directory.filePath(QStringLiteral("version")),
        QStringList{QStringLiteral("UTF-8")});
}

// The records as sorted stored forms: a comparison that ignores the random
// keys and the map order they give.
QStringList storedForms(const HistoryManager &list)
{
    QStringList forms;
    for (const Bookmark &record : list.items({}, 0))
        forms.append(HistoryManager::encode({record}));
    std::sort(forms.begin(), forms.end());
    return forms;
}

} // namespace

int fuzzHistoryList(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    ensureEnvironment();
    const int mode = data[0] & 1;
    const QString key = data[0] & 2 ? QStringLiteral("Environment/Browser/Favorites")
                                    : QStringLiteral("Environment/Fuzz History");
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc());
    QStringList first;
    {
        HistoryManager list(key, mode, now);
        list.settingValue()->setPropertyValue(QString::fromLatin1(bytes.toBase64()));
    }
    HistoryManager list(key, mode, now);
    first = storedForms(list);
    for (int field = 0; field <= 27; ++field)
        list.items(HistorySortKeys{field, 1, 24}, 50);
    list.save();
    HistoryManager again(key, mode, now);
    if (storedForms(again) != first)
        std::abort();
    return 0;
}
