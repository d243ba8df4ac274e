#pragma once
// Templates (".tp1"): the template's data, a zero byte, then a program. Unpacking writes
// <base>.dat and <base>.exe into the work folder (base: the template's file name up to its first
// "."). The program runs with the work folder as its current folder, either as "<base>.exe EMIT",
// which must write <base>.mvt there, or as "<base> /P<template folder>" to edit the template.
#include <QString>
#include <functional>

namespace morva {

enum class TemplateSplit {
    Done,
    CannotOpen,  // the template cannot be read
    NoExtension, // its file name has no "." (or nothing before it)
    NoProgram,   // no zero byte: no program follows the data
    CannotWrite, // the unpacked files cannot be written
};

struct SplitResult {
    TemplateSplit Status = TemplateSplit::CannotOpen;
    QString Base;    // set when Done
    QString Refusal; // with CannotOpen: why the file was not read (not an ordinary file, too large)
    QString Failed;  // with CannotWrite: the file that could not be written, and why
    QString Reason;
};

// Unpacks the template into the work folder, each file replacing an earlier one of its name; the
// program file is made executable by its owner only.
SplitResult SplitTemplate(const QString& templatePath, const QString& workFolder);

enum class EmitResult {
    Generated,    // the program ended and <base>.mvt exists
    NotGenerated, // the program ended without writing it
    TimedOut,     // the program was still running when the wait ended; it was stopped
    CannotRun,    // the program could not be started on this system
};

class TemplateRunner {
public:
    TemplateRunner();

    // Runs "<base>.exe EMIT" in the work folder and waits for it to end, at most TimeoutMs by
    // Clock. An earlier <base>.mvt is deleted first.
    EmitResult RunEmit(const QString& base, const QString& workFolder) const;
    // Starts "<base>.exe /P<templateFolder>" in the work folder without waiting; false when it
    // cannot be started.
    bool StartEdit(const QString& base, const QString& workFolder, const QString& templateFolder) const;

    // Milliseconds of a monotonic clock: the clock service unless a test sets its own.
    std::function<qint64()> Clock;
    qint64 TimeoutMs = 10000;
};

QString TemplateProgramPath(const QString& base, const QString& workFolder);
QString TemplateOutputPath(const QString& base, const QString& workFolder);

} // namespace morva
