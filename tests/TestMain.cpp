// The test program of the tests without windows.
#include "TestConfigHome.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const velkar::test::TTestConfigHome configHome;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
