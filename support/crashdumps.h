#pragma once

#include <QFileInfoList>
#include <QString>
#include <QStringList>

// The crash dumps of this version: the files "*.dmp" of the per-version dump
// folder, which the crash handler writes and the support report lists.

// userDataDirectory() + "/dumps".
QString crashDumpDirectory();

// The dump files of the folder, oldest first by modification time.
QFileInfoList crashDumpFiles(const QString &directory);

// One line per "*.dmp" file, oldest first: "yyyy-MM-dd HH:mm:ss  <bytes>
// <absolute path>" (two blanks between the fields).
QStringList crashDumpList();
QStringList crashDumpList(const QString &directory);
