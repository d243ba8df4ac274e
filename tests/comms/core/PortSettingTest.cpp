/*
 * Checks how a stored port setting becomes a device path.
 */
#include "comms/core/PortSetting.h"

#include <gtest/gtest.h>

namespace morva {
namespace {

// Numbers count from 1, so "2" picks the second port; 0 and 3 lie outside the two present and give
// an empty path.
TEST(PortSetting, PathsStayAndOldNumbersPickFromTheList)
{
    const QStringList present{"/dev/ttyUSB0", "/dev/ttyS1"};
    struct Row {
        QString value;
        QString port;
    } rows[] = {
        {"/dev/pts/7", "/dev/pts/7"}, {"2", "/dev/ttyS1"}, {" 1 ", "/dev/ttyUSB0"},
        {"3", ""},                    {"0", ""},           {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PortFromSetting(row.value, present), row.port) << row.value.toStdString();
}

} // namespace
} // namespace morva
