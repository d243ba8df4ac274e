// The main of the test programs of cores: no widgets, a private home, and a clean slate before
// each test.
#include "support/CleanSlate.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    morva::test::PrepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new morva::test::CleanSlate);
    return RUN_ALL_TESTS();
}
