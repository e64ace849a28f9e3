#pragma once

// "vic" files have no layout of their own: C64 picture files saved under this extension by several
// programs, told apart by their length and read as the format that length belongs to:
//   9002, 9003, 9009   Interpaint hires (the settings format .iph)
//   10018              Advanced Art Studio (.ocp)
//   10241              Dolphin Ed (.vid)
//   10242              Blazing Paddles (.blp)
//   17218, 17409       FLI Designer (.fli)
//   17474, 17665, 17666 FLI Graph (.bml)
//   18242              Drazlace (.drl)
//   33602, 33603       Gunpaint (.gun)
//   33694              Funpaint II (.fun)
// The picture, its index map and its load status are those of that format's reader, which stays
// with the picture so the window shows it as that format. Other lengths are not recognised: no
// picture. Nothing is written back.

#include "formats/TRawBytesPic.h"

namespace velkar {

class TPictureRegistry;

class TVicPic : public TRawBytesPicOf<TVicPic, 0, 0> {
public:
    static constexpr const char* kClassName = "TVicPic";

protected:
    void DecodeStream(std::span<const std::uint8_t> bytes) override;
};

void RegisterVicPic(TPictureRegistry& registry);

}  // namespace velkar
