#pragma once
// Runs one piece of work over many files: in byte order of their paths, one at a
// time, asking before each whether to go on. A file whose work fails is remembered
// with its message and the rest still run.
#include <QString>
#include <QStringList>

#include <functional>

struct CFileBatchResult {
    int done = 0;           // files the work ran on
    QStringList failures;   // one message per failed file
    bool cancelled = false;
};

// work returns an empty text on success, else the message for that file. progress
// gets the 0-based index, the count and the path before each file and returns
// false to stop the run there.
CFileBatchResult RunFileBatch(QStringList paths, const std::function<QString(const QString&)>& work,
                              const std::function<bool(int, int, const QString&)>& progress);

// The question asked before a run over count files.
QString BatchConfirmText(int count);
