#pragma once

// Installing a package archive into the package system and removing an
// installed package by the files its kept description lists.
//
// An installation checks every entry name before anything is written (the
// first unsafe name refuses the whole archive), asks before overwriting a
// file that is newer than the archive's copy, writes each file through a
// temporary file renamed over the target without following a symbolic link
// on the way, and records the CRC-32 of the bytes it wrote (or found, for a
// file it left alone) in the kept description. Questions go to the package
// system's PackageUi, or in console mode to the streams of the options
// (the end of the input answers No or Cancel). Files written before a
// cancel or a failure stay; no description is kept and the table is not
// changed for that installation.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

class MacroTable;

struct PackageInstallOptions {
    QString fileName;
    // In: the name when the description has none; out: the package's name.
    QString packageName;
    // "Installed package '%1'" as a note afterwards (not in console mode).
    bool showNote = false;
    // Removes an installed package of the same name first.
    bool removeInstalled = false;
    bool console = false;
    // Console mode: continue and overwrite without asking.
    bool assumeYes = false;
    // Required packages the table does not hold are added (none: not asked).
    QStringList *missingDependencies = nullptr;
    // Size budgets, checked against the archive's table before anything is
    // written: no entry above entryBudget bytes, all of them together at
    // most packageBudget. Entries stream to their files in bounded chunks;
    // only a legacy text that gets rewritten is held whole, up to
    // textBudget bytes.
    quint64 entryBudget = quint64(1) << 30;
    quint64 packageBudget = quint64(4) << 30;
    quint64 textBudget = quint64(64) << 20;
    FILE *input = stdin;
    FILE *output = stdout;
    FILE *error = stderr;
};

// The old "$(StudioDir)/..." references of a legacy package's text file
// that name no existing file, pointed at "$(PackagesDir)" instead; the whole
// buffer as Latin-1 (NUL bytes kept). False when nothing was replaced.
bool rewriteLegacyReferences(QByteArray &bytes, const MacroTable &macros);
// Whether an entry of that name gets the legacy rewrite.
bool isLegacyRewriteEntry(const QString &name);
