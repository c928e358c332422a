/*
 * Gives the same bytes to two readers of colour schemes, once as a scheme file and once as the
 * lines of a stored setting. The file's result is compared with a separate parse of the same file,
 * the setting's with its own encoding decoded again. Both start from one registry of built-in
 * schemes, made at first use and never changed.
 */
#include "fuzz/colorschemesfuzz.h"
#include "fuzz/scratchfile.h"

#include "editor/companions/colorschemes.h"
#include "support/domreader.h"
#include "support/hexception.h"

#include <QDomDocument>

#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "colour schemes: %s\n", what);
        std::abort();
    }
}

const ColorSchemes &builtins()
{
    static const ColorSchemes registry = [] {
        ColorSchemes schemes;
        schemes.addBuiltinSchemes();
        return schemes;
    }();
    return registry;
}

// The number of "scheme" elements of a file that reads, -1 otherwise.
qsizetype schemeCount(const QString &path)
{
    QDomDocument document;
    try {
        readXmlDocument(document, path, QStringLiteral("Studio_Color_Scheme_File"));
    } catch (const HException &) {
        // Not 0, which stands for a file that reads but holds no scheme.
        return -1;
    }
    return document.elementsByTagName(QStringLiteral("scheme")).size();
}

void readAsFile(const QByteArray &bytes)
{
    const QString path = scratchFileWith(bytes);
    if (path.isEmpty())
        return;
    // A copy, because reading adds to the registry and the built-ins are compared below.
    ColorSchemes registry = builtins();
    const bool read = registry.readSchemeFile(path);
    const qsizetype count = schemeCount(path);
    check(read == (count >= 0), "read result differs from the document's");
    // With 5 built-in schemes, a file of 2 must give 7 and an unreadable one 5.
    check(registry.schemes().size() == builtins().schemes().size() + (read ? count : 0), "wrong growth");
    for (qsizetype i = 0; i < builtins().schemes().size(); ++i)
        check(registry.schemes().at(i) == builtins().schemes().at(i), "a built-in scheme changed");
}

void decodeAsSetting(const QByteArray &bytes)
{
    const QStringList stored = QString::fromUtf8(bytes).split(u'\n');
    bool upgraded = false;
    const ColorScheme scheme = builtins().decodeColorScheme(stored, upgraded);
    for (const ColorSchemeEntry &entry : scheme.entries)
        check(entry.effects <= 7, "effects out of range");
    // What is encoded decodes to itself, complete.
    const ColorScheme again = builtins().decodeColorScheme(ColorSchemes::encodeColorScheme(scheme), upgraded);
    // The flag still holds the first decoding's answer when passed in, so the second call has to
    // clear it itself.
    check(!upgraded, "an encoded scheme was incomplete");
    check(again.entries.size() == scheme.entries.size(), "entry count");
}

} // namespace

int fuzzColorSchemes(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    readAsFile(bytes);
    decodeAsSetting(bytes);
    return 0;
}
