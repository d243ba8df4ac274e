// The main of a core's test program: Qt Core only, so a core that needs widgets fails to build.
#include "support/TestEnvironment.h"
#include "support/TestSession.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    morva::test::PrepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    return morva::test::RunTests(argc, argv);
}
