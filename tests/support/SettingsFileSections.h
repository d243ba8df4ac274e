#pragma once
// The settings file as the tests of windows made when first shown write and read it: whole
// sections, each ended by its empty line, after the version line.
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

namespace morva::test {

inline void WriteSettingsSections(const QList<QStringList>& sections)
{
    QDir().mkpath(IniFileFolder());
    QFile file(IniFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("V7.016\r\n");
    for (const QStringList& section : sections) {
        for (const QString& line : section + QStringList{QString()})
            file.write(line.toLatin1() + "\r\n");
    }
}

// The lines of a section in the settings file, its header first; empty when it is not there.
inline QStringList SectionInFile(const QString& header)
{
    const QStringList lines = ReadTextLines(IniFilePath());
    const qsizetype start = lines.indexOf(header);
    if (start < 0)
        return {};
    QStringList section;
    for (qsizetype i = start; i < lines.size() && !lines.at(i).isEmpty(); ++i)
        section.append(lines.at(i));
    return section;
}

} // namespace morva::test
