// The lock that tells whether another copy runs: held for as long as its holder lives, refused to a
// second holder meanwhile, and not kept by a lock file that a crashed copy left behind.
#include "shell/core/startup/SingleInstance.h"

#include <QFile>
#include <memory>
#include <gtest/gtest.h>

using namespace morva;

TEST(SingleInstance, ASecondCopyIsRefusedWhileTheFirstHoldsTheLock)
{
    auto first = std::make_unique<SingleInstanceLock>();
    ASSERT_TRUE(first->TryAcquire());
    EXPECT_TRUE(first->Held());
    EXPECT_TRUE(first->TryAcquire()); // its own lock again

    SingleInstanceLock second;
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_FALSE(second.Held());

    first.reset();
    EXPECT_TRUE(second.TryAcquire());
}

TEST(SingleInstance, ALockFileLeftByACrashedCopyDoesNotCount)
{
    QFile left(InstanceLockPath());
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("4242\nmorva32\n");
    left.close();
    SingleInstanceLock lock;
    EXPECT_TRUE(lock.TryAcquire());
}
