/*
 * Decodes an MP3 file, its first half and bytes that hold no sound, and checks how much comes out
 * and that nothing is printed to stderr meanwhile.
 */
#include "Platform/Mp3.h"

#include "Platform/Assets.h"

#include <gtest/gtest.h>

namespace briscola {
namespace {

TEST(Mp3, DecodesWhatItCanOfAFileWithoutAWordAboutTheRest) {
    const std::string_view file = artFile("sound/backsound.mp3");
    testing::internal::CaptureStderr();
    const Samples whole = decodeMp3(file);
    const Samples cut = decodeMp3(file.substr(0, file.size() / 2));
    for (const std::string_view junk :
         {std::string_view(), std::string_view("<html>Not found</html>"), file.substr(0, 60), artFile("exit.png")})
        EXPECT_TRUE(decodeMp3(junk).empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    EXPECT_NEAR(whole.size() / double{kSampleRate * kSoundChannels}, 2, 0.1);
    // Half the file should give half the samples, within a tenth of that.
    EXPECT_NEAR(cut.size(), whole.size() / 2.0, whole.size() / 20.0);
}

} // namespace
} // namespace briscola
