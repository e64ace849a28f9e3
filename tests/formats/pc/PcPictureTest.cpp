#include "core/EVelkarError.h"
#include "formats/pc/PcPicture.h"

#include <gtest/gtest.h>

namespace velkar {
namespace {

// A header's size claim against the file's length: small pictures are always made, larger ones
// only when the file could describe them in its reader's densest coding.
TEST(PcPictureTest, AClaimBeyondWhatTheFileCanDescribeIsRefusedBeforeAllocating)
{
    struct TCase {
        int width;
        int height;
        std::size_t fileBytes;
        TPcCoding coding;
        const char* refusal;  // nullptr: the picture is made
    };
    const TCase cases[] = {
        {1000, 1000, 0, TPcCoding::Raw, nullptr},                // small: a truncated file keeps its black rest
        {2000, 2000, 500'000, TPcCoding::Raw, nullptr},          // exactly describable at one bit a pixel
        {2000, 2000, 499'999, TPcCoding::Raw, "BMP: file too short for 2000 x 2000"},
        {3000, 3000, 600, TPcCoding::Deflate, nullptr},
        {3000, 3000, 500, TPcCoding::Deflate, "BMP: file too short for 3000 x 3000"},
        {5000, 2000, 1000, TPcCoding::Unbounded, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " in " + std::to_string(c.fileBytes));
        TPcImage image;
        if (c.refusal == nullptr) {
            AllocatePcPicture(image, "BMP", c.width, c.height, c.fileBytes, c.coding);
            EXPECT_EQ(image.picture.Width(), c.width);
            EXPECT_EQ(image.picture.Height(), c.height);
            EXPECT_EQ(image.picture.Pixel(c.width - 1, c.height - 1), kOpaqueBlack);
        } else {
            try {
                AllocatePcPicture(image, "BMP", c.width, c.height, c.fileBytes, c.coding);
                ADD_FAILURE() << "no refusal";
            } catch (const EVelkarError& error) {
                EXPECT_STREQ(error.what(), c.refusal);
            }
            EXPECT_EQ(image.picture.Width(), 0);
        }
    }
}

}  // namespace
}  // namespace velkar
