#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The kinds of file that file dialogs and file browsers offer as filters.
// A row is "name|extensions", the extensions separated by ';' and written
// without dot or star ("C Files|c;h"); the single extension "*" stands for
// every file. Beside the rows, in the order they were added (duplicates
// kept), the table maps each extension to the name of the first row that
// listed it. Rows are only ever added.
struct FileDialogFilterTable
{
    QStringList rows;
    QMap<QString, QString> namesByExtension;
};

// The process-wide table, made with the built-in rows on first use.
FileDialogFilterTable &fileDialogFilters();

// Appends the built-in rows; the C++ rows only while C++ is offered, and the
// product's extra assembler suffix after the assembly row's own ones.
void addBuiltInFileDialogFilters(FileDialogFilterTable &table);

// Appends the row and maps those of its extensions not mapped yet.
void addFileDialogFilter(FileDialogFilterTable &table, const QString &row);
QStringList filterEntries(const FileDialogFilterTable &table);
// Every mapped extension in text order, without empty ones.
QStringList allFilterExtensions(const FileDialogFilterTable &table);
// The name of the row that first listed the extension; null when none did.
QString filterNameForExtension(const FileDialogFilterTable &table, const QString &extension);

// The text before the first '|' (the whole row when there is none).
QString filterName(const QString &row);
// The text between the first and the second '|' (the rest when there is no
// second one); empty when the row has no '|'.
QString filterExtensionsText(const QString &row);
// The extensions text split at ';', empty parts dropped.
QStringList filterExtensions(const QString &row);
// "*." and the extensions text with every ';' replaced by the separator and
// "*.": "C Files|c;h" with ";" gives "*.c;*.h".
QString filterPatterns(const QString &row, const QString &separator);
