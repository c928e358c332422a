// The symbol and reference windows for review: the source navigator with a
// grouped workspace result of nine symbols under three kind groups, the
// badge counting them (sourcenavigator.png), and the References window with
// three references in two files narrowed by two words to one row, the
// other group hidden and the badge "1 submatches" (references.png). The
// answers are handed to the windows as a server's would be. Exits 1 when a
// probe fails: the navigator's badge and rows, the window's visible rows.

#include "tests/shots/shotsheet.h"

#include "editor/companions/findresultswidget.h"
#include "languageserver/protocolnames.h"
#include "navigation/references/referenceswindow.h"
#include "navigation/symbols/sourcenavigatorwindow.h"
#include "navigation/symbols/symboltreewidget.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/json.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// A key with no setting behind it is ignored without a message, so a misspelt key shows only in
// the resulting picture or probe. Values are passed as text, including "Yes" and "No".
void setSetting(const char *key, const QString &value)
{
    if (EnvironmentPropertyValue *setting = environmentSetting(QString::fromLatin1(key)))
        setting->setPropertyValue(value);
}

// Builds the JSON array of a workspace/symbol answer, with every symbol in the one file given.
// Texts are inserted without escaping, so the names in the table must not contain quotes or
// backslashes.
QString symbolAnswer(const QString &uri)
{
    // Each row holds name, kind number and container name. Kind 12 occurs four times, 13 twice,
    // and 10, 15 and 23 once each: nine symbols of five kinds, the two numbers main checks.
    const char *const symbols[][3] = {
        {"led_init", "12", ""},     {"led_toggle", "12", ""},   {"LedState", "10", ""},
        {"led_count", "13", ""},    {"led_state", "13", "board"}, {"LED_PIN", "15", ""},
        {"led_delay", "12", ""},    {"LedConfig", "23", ""},    {"led_blink", "12", "board"},
    };
    QStringList parts;
    int line = 3;
    for (const auto &symbol : symbols)
        parts.append(QStringLiteral(R"({"name":"%1","kind":%2,"containerName":"%3","location":{"uri":"%4",)"
                                    R"("range":{"start":{"line":%5,"character":4},"end":{"line":%5,"character":9}}}})")
                         .arg(QLatin1String(symbol[0]), QLatin1String(symbol[1]), QLatin1String(symbol[2]), uri)
                         .arg(line += 4));
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString referenceAnswer(const QString &a, const QString &b)
{
    // Each arg call fills the lowest numbered placeholder left, so the order is URI, line, start,
    // end. The line placeholder appears twice and both are filled at once, keeping a range on one
    // line.
    const QString location = QStringLiteral(
        R"({"uri":"%1","range":{"start":{"line":%2,"character":%3},"end":{"line":%2,"character":%4}}})");
    return QLatin1Char('[') + location.arg(a).arg(0).arg(5).arg(15) + QLatin1Char(',') +
           location.arg(a).arg(4).arg(23).arg(33) + QLatin1Char(',') + location.arg(b).arg(2).arg(13).arg(23) +
           QLatin1Char(']');
}

// False when the file can't be opened or no byte is written, which includes an empty text. The
// file is closed on return, so its contents are on disk before a window reads them.
bool writeFile(const QString &path, const char *text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) > 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    // A fixed style and font keep the pictures from following the desktop's own choice.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    // Declared before the settings so that the folder is removed after they are destroyed.
    QTemporaryDir root;
    EnvironmentSettings settings(false, root.filePath(QStringLiteral("shared")), root.filePath(QStringLiteral("version")),
                                 QStringList{QStringLiteral("UTF-8")});
    // The settings are changed before the windows are created, so both start out with them.
    setSetting("Windows/Source Navigator/Scope", QStringLiteral("Workspace"));
    setSetting("Windows/Source Navigator/Group Symbols", QStringLiteral("Yes"));
    setSetting("Find References/Flat Output", QStringLiteral("No"));
    bool ok = true;

    // No server runs: the query is taken, no request goes out, and the
    // answer is handed over under the id the window waits for.
    SourceNavigatorWindow navigator(QStringLiteral("Source Navigator"), QIcon(), "SourceNavigatorWindow");
    navigator.resize(360, 420);
    navigator.show();
    QTest::keyClicks(navigator.searchBox()->lineEdit(), QStringLiteral("led"));
    const QString uri = LanguageServer::pathToUri(Path(root.filePath(QStringLiteral("led.c"))));
    // The pending id is read after the typing, because it is the typed query that the answer has
    // to belong to.
    navigator.tree()->resultReceived(QStringLiteral("workspace/symbol"), JSON::Value(symbolAnswer(uri)),
                                     navigator.tree()->pendingRequest());
    // The row is reached through its group, so the answer must already be in the tree here.
    navigator.tree()->setCurrentItem(navigator.tree()->topLevelItem(0)->child(1));
    QApplication::processEvents();
    navigator.grab().toImage().save(output + QStringLiteral("/sourcenavigator.png"));
    // Five top-level items are expected because grouping is on and the answer has five kinds; a
    // flat list would have nine.
    if (navigator.searchBox()->lineEdit()->badgeText() != QLatin1String("9 symbols")
        || navigator.tree()->topLevelItemCount() != 5) {
        std::fprintf(stderr, "probe failed: the navigator shows %s in %d groups\n",
                     qPrintable(navigator.searchBox()->lineEdit()->badgeText()), navigator.tree()->topLevelItemCount());
        // The run goes on after a failure, so the second picture is still made.
        ok = false;
    }

    const QString a = root.filePath(QStringLiteral("led.c"));
    const QString b = root.filePath(QStringLiteral("main.c"));
    // The answer carries positions only, so the files must exist before it is handed over for the
    // rows to have text to filter.
    ok = writeFile(a, "void led_toggle(void)\n{\n    state = !state;\n}\nvoid led_blink(void) { led_toggle(); }\n") && ok;
    ok = writeFile(b, "int main(void)\n{\n    for (;;) led_toggle();\n}\n") && ok;
    ReferencesWindow references(QStringLiteral("References"), QIcon(), "ReferencesWindow");
    references.resize(560, 260);
    references.show();
    references.resultReceived(QStringLiteral("textDocument/references"),
                              JSON::Value(referenceAnswer(LanguageServer::pathToUri(Path(a)),
                                                          LanguageServer::pathToUri(Path(b)))),
                              references.pendingRequest());
    // Both words must occur in a row. Only the led_blink line of led.c has "blink" as well as
    // "toggle"; the other two rows have just "toggle".
    QTest::keyClicks(references.searchBox()->lineEdit(), QStringLiteral("blink toggle"));
    QApplication::processEvents();
    references.grab().toImage().save(output + QStringLiteral("/references.png"));
    FindResultsWidget *results = references.results();
    // Filtering hides a group but does not remove it, so the count stays 2 while the second group,
    // main.c, must be hidden.
    if (references.searchBox()->lineEdit()->badgeText() != QLatin1String("1 submatches")
        || results->topLevelItemCount() != 2 || !results->topLevelItem(1)->isHidden()) {
        std::fprintf(stderr, "probe failed: the References window shows %s\n",
                     qPrintable(references.searchBox()->lineEdit()->badgeText()));
        ok = false;
    }
    return ok ? 0 : 1;
}
