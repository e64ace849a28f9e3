#pragma once

#include "TestSupport.h"

#include <cstdlib>

namespace velkar::test {

// For the whole test program: $XDG_CONFIG_HOME is a fresh folder of its own, removed at the end,
// so that no test reads or writes the settings of the user running the tests.
class TTestConfigHome {
public:
    TTestConfigHome() { ::setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1); }

private:
    TTempDir m_folder;
};

}  // namespace velkar::test
