/*
 * Offers display-free helpers for file suffixes, tab expansion, digit grouping and the tool chain.
 * They work independently of one another; the one piece of shared state is the installed provider,
 * which is asked afresh at each query, so a changed answer shows at once.
 */
#include "settings/macros/studioutilities.h"

QStringList cppSourceFileExtensions()
{
    return {QStringLiteral("cpp"), QStringLiteral("cxx"), QStringLiteral("cc"), QStringLiteral("cppm"),
            QStringLiteral("cxxm"), QStringLiteral("ccm"), QStringLiteral("ixx")};
}

QStringList cppHeaderFileExtensions()
{
    return {QStringLiteral("hpp"), QStringLiteral("hxx"), QStringLiteral("hh"), QString(), QStringLiteral("ipp")};
}

QString expandTabs(const QString &text, int tabWidth, int startColumn)
{
    if (!text.contains(u'\t'))
        return text;
    // A width of 0 would have no next stop; the callers never mean it.
    const qint64 width = qMax(tabWidth, 1);
    QString result;
    result.reserve(text.size() + 8);
    qint64 column = startColumn;
    for (const QChar c : text) {
        if (c != u'\t') {
            result += c;
            ++column;
            continue;
        }
        // Floor division, because C++ division truncates towards zero and columns may start
        // negative. With width 4, column 5 gives below 1 and stop 8; column -3 gives below -1 and
        // stop 0.
        const qint64 below = column >= 0 ? column / width : -((-column + width - 1) / width);
        const qint64 stop = (below + 1) * width;
        result += u' ';
        ++column;
        while (column < stop) {
            result += u' ';
            ++column;
        }
    }
    return result;
}

QString formatWithThousandsSeparators(quint64 n)
{
    QString text;
    while (n >= 1000) {
        // Padding to three digits keeps inner zeros: 1005 gives the group 005 and then 1,005.
        // Groups are taken from the right, so each new one goes in front.
        const QString group = QStringLiteral("%1").arg(n % 1000, 3, 10, QLatin1Char('0'));
        text = text.isEmpty() ? group : group + u',' + text;
        n /= 1000;
    }
    const QString rest = QString::number(n);
    return text.isEmpty() ? rest : rest + u',' + text;
}

bool clangSupportedOnHost()
{
    return true;
}

QString clangHostRequirementMessage()
{
    return QStringLiteral("Clang requires Mac OS X 10.9 Mavericks or later");
}

namespace {

std::function<QString()> &toolchainDirectoryProvider()
{
    static std::function<QString()> provider;
    return provider;
}

} // namespace

QString toolchainDirectory()
{
    const std::function<QString()> &provider = toolchainDirectoryProvider();
    return provider ? provider() : QString();
}

void setToolchainDirectoryProvider(std::function<QString()> provider)
{
    toolchainDirectoryProvider() = std::move(provider);
}
