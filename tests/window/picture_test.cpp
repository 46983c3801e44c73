// The picture in the window: its place, its scaling and the part redrawn when it changes.
#include <gtest/gtest.h>

#include <vector>

#include "host_output/compositor.h"
#include "window/picture_layout.h"
#include "window/picture_scaler.h"

namespace velmo {
namespace {

TEST(PictureLayout, TheWindowStartsAtTheScaleAndShape) {
    EXPECT_EQ(initialWindowSize(2, false).width, 1280);
    EXPECT_EQ(initialWindowSize(2, false).height, 800);
    EXPECT_EQ(initialWindowSize(3, true).width, 1920);
    EXPECT_EQ(initialWindowSize(3, true).height, 1440);
}

TEST(PictureLayout, ThePictureFillsWhatItCanAndIsCentred) {
    struct Case {
        int width, height;
        bool aspect;
        PictureRect expected;
    };
    const Case cases[] = {
        {1280, 800, false, {0, 0, 1280, 800}},    {1920, 1080, false, {96, 0, 1728, 1080}},
        {1000, 2000, false, {0, 687, 1000, 625}}, {1920, 1080, true, {240, 0, 1440, 1080}},
        {1280, 960, true, {0, 0, 1280, 960}},     {0, 600, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PictureRect got = fitPicture(c.width, c.height, c.aspect);
        EXPECT_EQ(got.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(got.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(got.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(got.height, c.expected.height) << c.width << "x" << c.height;
    }
}

// A picture with a distinct colour in every pixel.
std::vector<std::uint32_t> distinctPicture() {
    std::vector<std::uint32_t> picture(kFramePixels);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<std::uint32_t>(i * 7919 % 0xFFFFFF);
    return picture;
}

TEST(PictureScaler, AWholeFactorRepeatsEveryPixel) {
    const auto picture = distinctPicture();
    const PictureScaler scaler(3 * kFrameWidth, 2 * kFrameHeight);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(scaler.width()) * scaler.height());
    scaler.draw(picture.data(), {0, 0, scaler.width(), scaler.height()}, out.data(),
                scaler.width());
    for (int y = 0; y < scaler.height(); y += 37) {
        for (int x = 0; x < scaler.width(); x += 13) {
            ASSERT_EQ(out[static_cast<std::size_t>(y) * scaler.width() + x],
                      picture[static_cast<std::size_t>(y / 2) * kFrameWidth + x / 3])
                << x << "," << y;
        }
    }
}

TEST(PictureScaler, OtherFactorsBlendNeighboursWithoutFringes) {
    std::vector<std::uint32_t> picture(kFramePixels, 0x0000FF);
    const PictureScaler scaler(1000, 700);
    std::vector<std::uint32_t> out(1000 * 700);
    scaler.draw(picture.data(), {0, 0, 1000, 700}, out.data(), 1000);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint32_t p) { return p == 0x0000FF; }));
    // Black and white columns by turns: a pixel halfway between two of them is grey.
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = (i % 2) ? 0xFFFFFF : 0;
    const PictureScaler half(kFrameWidth * 3 / 2, kFrameHeight);
    std::vector<std::uint32_t> blended(static_cast<std::size_t>(half.width()) * half.height());
    half.draw(picture.data(), {0, 0, half.width(), half.height()}, blended.data(), half.width());
    const std::uint32_t middle = blended[1];  // centred between picture columns 0 and 1
    EXPECT_NEAR(static_cast<int>(middle & 0xFF), 0x80, 2);
    EXPECT_EQ(middle & 0xFF, (middle >> 8) & 0xFF);
    EXPECT_EQ(middle & 0xFF, (middle >> 16) & 0xFF);
}

TEST(PictureScaler, OnlyThePartAChangeReachesIsRedrawn) {
    auto before = distinctPicture();
    auto after = before;
    after[static_cast<std::size_t>(100) * kFrameWidth + 200] ^= 0xFFFFFF;
    after[static_cast<std::size_t>(120) * kFrameWidth + 210] ^= 0xFFFFFF;
    const PixelArea changed = changedArea(before.data(), after.data());
    EXPECT_EQ(changed.x, 200);
    EXPECT_EQ(changed.y, 100);
    EXPECT_EQ(changed.width, 11);
    EXPECT_EQ(changed.height, 21);
    EXPECT_TRUE(changedArea(before.data(), before.data()).empty());

    const PictureScaler scaler(2 * kFrameWidth, 2 * kFrameHeight);
    const PixelArea reach = scaler.reach(changed);
    EXPECT_EQ(reach.x, 400);
    EXPECT_EQ(reach.y, 200);
    EXPECT_EQ(reach.width, 22);
    EXPECT_EQ(reach.height, 42);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(scaler.width()) * scaler.height(),
                                   0xABCDEF);
    scaler.draw(after.data(), reach, out.data(), scaler.width());
    EXPECT_EQ(out[0], 0xABCDEFu) << "outside the reach nothing is drawn";
    EXPECT_EQ(out[static_cast<std::size_t>(201) * scaler.width() + 401],
              after[static_cast<std::size_t>(100) * kFrameWidth + 200]);

    // Smoothed scaling reaches one scaled pixel further, into the blend.
    const PictureScaler smooth(1000, 700);
    const PixelArea wider = smooth.reach({200, 100, 1, 1});
    EXPECT_LE(wider.x, 200 * 1000 / 640);
    EXPECT_GE(wider.x + wider.width, 201 * 1000 / 640);
    EXPECT_LE(wider.width, 4);
}

}  // namespace
}  // namespace velmo
