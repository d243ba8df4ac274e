// The main of a window test program: the widget application on the offscreen platform.
#include "support/TestEnvironment.h"
#include "support/TestSession.h"

#include <QApplication>

int main(int argc, char** argv)
{
    morva::test::PrepareProcessEnvironment();
    QApplication app(argc, argv);
    return morva::test::RunTests(argc, argv);
}
