# Writes the bytes of an assembled program (INPUT) as a C++ array velkar::prg::k<SYMBOL> (OUTPUT).
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT}
"// Made at build time from ${NAME}.asm; do not edit.
#include <cstdint>
#include <span>

namespace velkar::prg {
namespace {
const std::uint8_t kBytes[] = {
    ${bytes}
};
}  // namespace
extern const std::span<const std::uint8_t> k${SYMBOL};
const std::span<const std::uint8_t> k${SYMBOL}{kBytes};
}  // namespace velkar::prg
")
