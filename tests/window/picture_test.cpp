// The picture in the window: its place, its scaling and the part redrawn when it changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host_output/compositor.h"
#include "realtime/picture_layout.h"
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
    const PictureRect changed = changedArea(before.data(), after.data());
    EXPECT_EQ(changed.x, 200);
    EXPECT_EQ(changed.y, 100);
    EXPECT_EQ(changed.width, 11);
    EXPECT_EQ(changed.height, 21);
    EXPECT_TRUE(changedArea(before.data(), before.data()).empty());

    const PictureScaler scaler(2 * kFrameWidth, 2 * kFrameHeight);
    const PictureRect reach = scaler.reach(changed);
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
    const PictureRect wider = smooth.reach({200, 100, 1, 1});
    EXPECT_LE(wider.x, 200 * 1000 / 640);
    EXPECT_GE(wider.x + wider.width, 201 * 1000 / 640);
    EXPECT_LE(wider.width, 4);
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

TEST(PictureLayout, TheFirstWindowFitsTheDesktop) {
    struct Case {
        int scale;
        bool aspect, whole;
        int usableWidth, usableHeight;
        WindowSize expected;
    };
    const Case cases[] = {
        // Fits: as asked.
        {2, false, false, 1920, 1050, {1280, 800}},
        // A 1366x768 laptop: the largest window at the picture's shape, or the whole scale 1.
        {2, false, false, 1366, 740, {1107, 692}},
        {2, false, true, 1366, 740, {640, 400}},
        // --scale 3 on 1600x1000.
        {3, false, false, 1600, 1000, {1523, 952}},
        {3, false, true, 1600, 1000, {1280, 800}},
        {2, true, false, 1366, 740, {922, 692}},
        // Smaller than the picture: half its size at least.
        {1, false, false, 300, 200, {320, 200}},
    };
    for (const Case& c : cases) {
        const WindowSize got =
            fittingWindow(c.scale, c.aspect, c.whole, c.usableWidth, c.usableHeight, 16, 48);
        EXPECT_EQ(got.width, c.expected.width) << c.usableWidth << "x" << c.usableHeight;
        EXPECT_EQ(got.height, c.expected.height) << c.usableWidth << "x" << c.usableHeight;
    }
}

TEST(PictureLayout, IntegerScalingTakesTheLargestWholeFactor) {
    struct Case {
        int width, height;
        bool aspect;
        PictureRect expected;
    };
    const Case cases[] = {
        {1920, 1080, false, {320, 140, 1280, 800}},
        {1600, 1200, false, {160, 200, 1280, 800}},
        {1920, 1440, true, {0, 0, 1920, 1440}},
        {600, 300, false, {-20, -50, 640, 400}},
    };
    for (const Case& c : cases) {
        const PictureRect got = fitPicture(c.width, c.height, c.aspect, true);
        EXPECT_EQ(got.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(got.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(got.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(got.height, c.expected.height) << c.width << "x" << c.height;
    }
}

// At 2.5 times, sharp scaling copies each pixel twice and then blends only where the picture's
// pixels meet: a scaled column that is not a pixel's own colour lies within one column of a
// seam, and the blending is less than a plain linear step's.
TEST(PictureScaler, InBetweenSizesBlendOnlyAtTheSeams) {
    std::vector<std::uint32_t> picture(kFramePixels);
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) picture[y * kFrameWidth + x] = x % 2 ? 0xFFFFFF : 0;
    const PictureScaler scaler(1600, 1000);
    std::vector<std::uint32_t> out(1600u * 1000u);
    scaler.draw(picture.data(), {0, 0, 1600, 1000}, out.data(), 1600);
    double blur = 0;
    for (int x = 0; x < 1600; ++x) {
        const int grey = static_cast<int>(out[x] & 0xFF);
        blur += std::min(grey, 255 - grey) / 255.0;
        if (grey == 0 || grey == 255) continue;
        const double seam = std::round((x + 0.5) / 2.5) * 2.5;
        EXPECT_LT(std::abs(x + 0.5 - seam), 1.0) << x;
    }
    // A linear step from the picture itself blurs about 0.6 of a column at each of the 639
    // seams; sharp scaling about 0.35.
    EXPECT_LT(blur, 0.4 * 639);
    for (int y = 1; y < 1000; ++y) ASSERT_EQ(out[y * 1600 + 7], out[7]) << y;
}

}  // namespace
}  // namespace velmo
