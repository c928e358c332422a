#pragma once

// The lines of an ARM program's code sections as objdump -d prints them and
// as the built-in ELF view's disassembler makes them, each as address,
// length and mnemonic, and the rows in which the two differ.

#include "mainwindow/product/armsectiondisassembler.h"
#include "objectfile/elffile.h"
#include "objectfile/elfsection.h"
#include "support/addresslineindex.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace armlisting {

// A mnemonic without objdump's width suffixes, which it writes where the
// encoding could be another width and the view (as Capstone) elsewhere.
inline QString withoutWidth(QString mnemonic)
{
    if (mnemonic.endsWith(QLatin1String(".n")) || mnemonic.endsWith(QLatin1String(".w")))
        mnemonic.chop(2);
    return mnemonic;
}

struct Row
{
    quint64 address = 0;
    int length = 0;
    QString mnemonic;

    QString text() const
    {
        return QStringLiteral("%1 %2 %3").arg(address, 0, 16).arg(length).arg(withoutWidth(mnemonic));
    }
};

// The program's standard output; empty when it fails.
inline QByteArray run(const QString &program, const QStringList &arguments, const QString &directory = QString())
{
    QProcess process;
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// objdump -d's instruction lines, section by section ("Disassembly of
// section X:" starts one).
inline QMap<QString, QList<Row>> objdumpRows(const QByteArray &output)
{
    static const QRegularExpression section(QStringLiteral("^Disassembly of section (\\S+):$"));
    static const QRegularExpression line(QStringLiteral("^\\s*([0-9a-f]+):\\t([0-9a-f ]+)\\t(\\S+)"));
    QMap<QString, QList<Row>> rows;
    QString current;
    for (const QString &text : QString::fromUtf8(output).split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch heading = section.match(text); heading.hasMatch()) {
            current = heading.captured(1);
            continue;
        }
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            continue;
        QString mnemonic = match.captured(3);
        rows[current].append({match.captured(1).toULongLong(nullptr, 16),
                              int(match.captured(2).remove(QLatin1Char(' ')).size() / 2), mnemonic});
    }
    return rows;
}

// The instruction and data lines of a listing (four blanks first), by the
// section whose "section <name>" line comes before them, with the index's
// addresses and lengths.
inline QMap<QString, QList<Row>> listingRows(const QStringList &lines, const AddressLineIndex &index,
                                             const QString &firstSection = QString())
{
    QMap<QString, QList<Row>> rows;
    QString section = firstSection;
    for (int line = 1; line <= lines.size(); ++line) {
        const QString &text = lines.at(line - 1);
        if (text.startsWith(QLatin1String("section "))) {
            section = text.mid(8);
            continue;
        }
        if (!text.startsWith(QLatin1String("    ")))
            continue;
        uint64_t address = 0;
        uint32_t length = 0;
        index.addressOfLine(line, &address, &length);
        rows[section].append({quint64(address), int(length), text.mid(21).section(QLatin1Char('\t'), 0, 0)});
    }
    return rows;
}

// The disassembler's lines of each code section of the file.
inline QMap<QString, QList<Row>> viewRows(const QString &path)
{
    ElfFile elf;
    elf.load(path);
    ArmSectionDisassembler disassembler(elf);
    QMap<QString, QList<Row>> rows;
    for (std::uint32_t i = 0; i < elf.getSectionCount(); ++i) {
        const ElfSection &section = *elf.getSection(i);
        if (section.sh_type != elf::SHT_PROGBITS || !(section.sh_flags & elf::SHF_EXECINSTR) || section.sh_size == 0)
            continue;
        QStringList lines;
        AddressLineIndex index;
        disassembler.disassemble(i, lines, index);
        rows.insert(listingRows(lines, index, section.name));
    }
    return rows;
}

// The rows that differ, "objdump | view" side by side.
inline QStringList differences(const QMap<QString, QList<Row>> &expected, const QMap<QString, QList<Row>> &actual)
{
    QStringList found;
    for (auto section = expected.begin(); section != expected.end(); ++section) {
        const QList<Row> mine = actual.value(section.key());
        const QList<Row> &theirs = section.value();
        for (qsizetype i = 0; i < std::max(mine.size(), theirs.size()); ++i) {
            const QString left = i < theirs.size() ? theirs.at(i).text() : QStringLiteral("-");
            const QString right = i < mine.size() ? mine.at(i).text() : QStringLiteral("-");
            if (left != right)
                found << section.key() + QStringLiteral(": ") + left + QStringLiteral(" | ") + right;
            if (found.size() > 10)
                return found;
        }
    }
    return found;
}

} // namespace armlisting
