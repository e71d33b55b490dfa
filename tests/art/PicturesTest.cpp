/*
 * Decodes the embedded PNG pictures with libpng and checks properties that the app's layout relies
 * on, such as size, opacity and clean edges. Each picture passes through decode, which turns the
 * file into plain RGBA bytes that the tests then sample pixel by pixel. The last test looks at the
 * raw bytes of an embedded GIF and at names that must yield nothing.
 */
#include "ArtFiles.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace briscola {
namespace {

// The two flags describe the file as stored, while rgba holds four bytes per pixel whatever the
// file's own format was.
struct Picture {
    int width = 0;
    int height = 0;
    bool hasPalette = false;
    bool hasAlpha = false;
    std::vector<std::uint8_t> rgba;

    // In a picture 10 wide, the green of (3, 2) is at 4 * 23 + 1 = 93. Using at() makes a point
    // beyond the buffer throw instead of reading stray memory.
    int green(int x, int y) const { return rgba.at(4 * (y * width + x) + 1); }
    int alpha(int x, int y) const { return rgba.at(4 * (y * width + x) + 3); }
};

Picture decode(const std::string& name) {
    const std::string_view file = artFile(name);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&png, file.data(), file.size())) << name;
    // The format must be read here, because the assignment below replaces it with the one wanted
    // for the output.
    Picture picture{int(png.width), int(png.height), (png.format & PNG_FORMAT_FLAG_COLORMAP) != 0,
                    (png.format & PNG_FORMAT_FLAG_ALPHA) != 0};
    png.format = PNG_FORMAT_RGBA;
    // Starting with size_t keeps the whole product in that type. The zero row stride passed below
    // means rows without padding, which is the layout that green() and alpha() count on.
    picture.rgba.resize(std::size_t(4) * png.width * png.height);
    EXPECT_TRUE(png_image_finish_read(&png, nullptr, picture.rgba.data(), 0, nullptr)) << name;
    return picture;
}

TEST(Pictures, ThoseShownUnscaledFitTheirPlaceOnTheSmallestStage) {
    const struct {
        const char* name;
        int width;
        int height;
    } places[] = {{"bubble.png", 83, 83},
                  {"sfida_amici.png", 300, 170},
                  {"boxe_glove.png", 300, 170},
                  {"close_cross.png", 28, 28}};
    for (const auto& place : places) {
        const Picture picture = decode(place.name);
        EXPECT_LE(picture.width, place.width) << place.name;
        EXPECT_LE(picture.height, place.height) << place.name;
    }
}

// The renderer silently drops an element whose filter or reference it does not know.
TEST(Pictures, EmblemsAreDrawnAndNotCutOffAtTheirEdges) {
    for (const std::string name : {"_1v1_new",
                                   "_2v2_new",
                                   "alloro",
                                   "banner",
                                   "boxe_glove",
                                   "bubble",
                                   "classifica",
                                   "close",
                                   "coppa_bronze",
                                   "coppa_gold",
                                   "coppa_silver",
                                   "exit",
                                   "fb_login",
                                   "ghost_login",
                                   "home",
                                   "info",
                                   "podium",
                                   "presa",
                                   "reload",
                                   "sample_napoletane",
                                   "sample_piacentine",
                                   "secondo",
                                   "sfida_amici",
                                   "soundoff",
                                   "soundon"}) {
        const Picture picture = decode(name + ".png");
        int solid = 0;
        int solidOnEdge = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // Only pixels more than about half opaque count, so a faint smoothed fringe or
                // glow may reach the edge.
                const bool isSolid = picture.alpha(x, y) > 128;
                solid += isSolid;
                solidOnEdge += isSolid && (x == 0 || y == 0 || x == picture.width - 1 || y == picture.height - 1);
            }
        }
        // An emblem that was dropped altogether would pass the edge check, so more than a fifth of
        // the area must be solid: over 2000 pixels in a picture of 100 by 100.
        EXPECT_GT(solid, picture.width * picture.height / 5) << name;
        EXPECT_EQ(solidOnEdge, 0) << name;
    }
}

TEST(Pictures, TheStartBackgroundCoversTheLargestStageBothWaysAndIsCheapToDecode) {
    const Picture background = decode("sfondoBig.png");
    // Testing the shorter side covers a stage of 2560 in both portrait and landscape.
    EXPECT_GE(std::min(background.width, background.height), 2560);
    EXPECT_FALSE(background.hasAlpha);
    EXPECT_TRUE(background.hasPalette);
}

TEST(Pictures, TheFeltTilesWithoutASeam) {
    const Picture felt = decode("pool_table.png");
    // The lambda below uses one side length for rows and columns alike, so the test stops here if
    // they differ.
    ASSERT_EQ(felt.width, felt.height);
    EXPECT_FALSE(felt.hasAlpha);

    const int side = felt.width;
    for (const bool across : {true, false}) {
        // Adds up the differences in green between two neighbouring lines, which are columns when
        // across is true and rows otherwise.
        const auto step = [&](int line, int nextLine) {
            int sum = 0;
            for (int i = 0; i < side; ++i)
                sum += std::abs(across ? felt.green(line, i) - felt.green(nextLine, i)
                                       : felt.green(i, line) - felt.green(i, nextLine));
            return sum;
        };
        int largestInside = 0;
        for (int line = 1; line < side; ++line)
            largestInside = std::max(largestInside, step(line - 1, line));
        // When tiled, the last line lies next to the first. That step may be as rough as the
        // roughest one inside the picture, but no rougher, or the joint would stand out.
        EXPECT_LE(step(side - 1, 0), largestInside) << (across ? "left to right" : "top to bottom");
    }
}

TEST(Pictures, AvatarsAreSquareOpaqueAndAllDifferent) {
    std::set<std::vector<std::uint8_t>> seen;
    for (int number = 1; number <= 8; ++number) {
        const Picture avatar = decode("avatars/avatar" + std::to_string(number) + ".png");
        EXPECT_EQ(avatar.width, avatar.height) << number;
        // A round or cut-out portrait would give itself away at the corner.
        EXPECT_EQ(avatar.alpha(0, 0), 255) << number;
        // The set compares whole pixel buffers, so a failure names the later of two equal avatars.
        EXPECT_TRUE(seen.insert(avatar.rgba).second) << number;
    }
}

TEST(EmbeddedFiles, HoldExactlyTheFileAndNothingForOtherNames) {
    const std::string_view gif = artFile("misterx.gif");
    // The first four bytes are common to both GIF versions. Together with the last byte they show
    // that the data is neither cut short nor followed by an extra terminating zero.
    EXPECT_TRUE(gif.starts_with("GIF8"));
    EXPECT_TRUE(gif.ends_with(';')) << "a GIF's last byte";
    EXPECT_TRUE(artFile("misterx").empty());
    EXPECT_TRUE(artFile("").empty());
}

} // namespace
} // namespace briscola
