/*
 * Keeps the table of file dialog filters and translates between its rows, row names and
 * extensions. fileDialogFilters builds the shared table once through addBuiltInFileDialogFilters,
 * and built-in or later rows go in through addFileDialogFilter, which takes each row apart with
 * filterName and filterExtensions. The lookups by extension read the map filled there, so the
 * order in which rows are added decides their answers.
 */
#include "support/filedialogfilters.h"

#include "support/productidentity.h"

FileDialogFilterTable &fileDialogFilters()
{
    // The lambda fills the table before the static is initialised, so no caller sees it half
    // built. Callers get a reference, and rows they add stay for the rest of the process.
    static FileDialogFilterTable table = [] {
        FileDialogFilterTable built;
        addBuiltInFileDialogFilters(built);
        return built;
    }();
    return table;
}

void addBuiltInFileDialogFilters(FileDialogFilterTable &table)
{
    addFileDialogFilter(table, QStringLiteral("C Source Files|c"));
    addFileDialogFilter(table, QStringLiteral("C Header Files|h"));
    addFileDialogFilter(table, QStringLiteral("C Files|c;h"));
    if (cppSupported()) {
        addFileDialogFilter(table, QStringLiteral("C++ Source Files|cpp;cxx;cc"));
        addFileDialogFilter(table, QStringLiteral("C++ Header Files|hpp;hxx"));
        addFileDialogFilter(table, QStringLiteral("C++ Files|cpp;cxx;cc;h;hpp;hxx"));
        addFileDialogFilter(table, QStringLiteral("C and C++ Files|c;cpp;cxx;cc;h;hpp;hxx"));
    }
    addFileDialogFilter(table, QStringLiteral("Text Files|txt;log"));
    QString assembly = QStringLiteral("Assembly Source Files|asm;s;inc");
    if (const char *extra = extraAssemblerSuffix())
        assembly += QLatin1Char(';') + QString::fromUtf8(extra);
    addFileDialogFilter(table, assembly);
    for (const char *row : {"Java Source Files|java", "JavaScript Files|js;jse;scr", "JSON Files|json",
                            "Markdown Files|md", "Python Files|py", "Web Files|htm;html;css",
                            "XML Files|xml;xsd;xsl;xslt", "VHDL Files|vhd;vhdl;bsd;bsdl", "YAML Files|yaml",
                            "STAPL Files|stapl;jam", "Project Files|kwp", "All Files|*"})
        addFileDialogFilter(table, QString::fromLatin1(row));
}

void addFileDialogFilter(FileDialogFilterTable &table, const QString &row)
{
    table.rows.append(row);
    const QString name = filterName(row);
    for (const QString &extension : filterExtensions(row)) {
        // The first row keeps an extension: "c" stays with "C Source Files" although "C Files|c;h"
        // lists it again later. Inserting without this test would let the last row win.
        if (!table.namesByExtension.contains(extension))
            table.namesByExtension.insert(extension, name);
    }
}

QStringList filterEntries(const FileDialogFilterTable &table)
{
    return table.rows;
}

QStringList allFilterExtensions(const FileDialogFilterTable &table)
{
    QStringList extensions;
    // QMap iterates in key order, which gives the sorted result without a sort here.
    for (auto it = table.namesByExtension.cbegin(); it != table.namesByExtension.cend(); ++it) {
        if (!it.key().isEmpty())
            extensions.append(it.key());
    }
    return extensions;
}

QString filterNameForExtension(const FileDialogFilterTable &table, const QString &extension)
{
    const auto it = table.namesByExtension.constFind(extension);
    return it == table.namesByExtension.cend() ? QString() : it.value();
}

QString filterName(const QString &row)
{
    const qsizetype bar = row.indexOf(QLatin1Char('|'));
    return bar < 0 ? row : row.left(bar);
}

QString filterExtensionsText(const QString &row)
{
    const qsizetype first = row.indexOf(QLatin1Char('|'));
    if (first < 0)
        return QString();
    const qsizetype second = row.indexOf(QLatin1Char('|'), first + 1);
    // "C Files|c;h|x" has bars at 7 and 11, so mid(8, 3) gives "c;h".
    return second < 0 ? row.mid(first + 1) : row.mid(first + 1, second - first - 1);
}

QStringList filterExtensions(const QString &row)
{
    return filterExtensionsText(row).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QString filterPatterns(const QString &row, const QString &separator)
{
    QString text = filterExtensionsText(row);
    // Only the separators are replaced here; the first extension gets its "*." from the return
    // below.
    text.replace(QLatin1Char(';'), separator + QStringLiteral("*."));
    return QStringLiteral("*.") + text;
}
