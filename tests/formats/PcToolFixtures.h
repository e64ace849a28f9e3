#pragma once

#include "PcTestSupport.h"
#include "TestSupport.h"

#include <string>
#include <vector>

namespace velkar::test {

// Writes the source picture as PPM into a fresh folder, runs the shell command with {in} and {out}
// replaced by the PPM's and the result's paths, and gives the result's bytes (empty after a
// failed assertion).
inline std::vector<std::uint8_t> ConvertWithCommand(const TBitmap32& source, std::string command)
{
    TTempDir dir;
    const std::string in = (dir / "source.ppm").string();
    const std::string out = (dir / "result").string();
    WriteFileAtomically(in, EncodeTestPpm(source));
    for (std::size_t at; (at = command.find("{in}")) != std::string::npos;) command.replace(at, 4, in);
    for (std::size_t at; (at = command.find("{out}")) != std::string::npos;) command.replace(at, 5, out);
    if (std::system(("(" + command + ") >/dev/null 2>&1").c_str()) != 0) {
        ADD_FAILURE() << "failed: " << command;
        return {};
    }
    return ReadBytes(out);
}

}  // namespace velkar::test
