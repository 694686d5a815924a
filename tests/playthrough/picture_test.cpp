// The measures the playthrough judges its pictures by, on small pictures
// made by hand: a picture kept as PNG reads back the same, one colour's share
// is counted with its shades, and a change is found where it is.
#include <gtest/gtest.h>

#include "tests/support/Picture.h"
#include "tests/support/TempFolder.h"

namespace
{
Picture Filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    Picture p;
    p.width = width;
    p.height = height;
    for (int i = 0; i < width * height; ++i)
        p.rgb.insert(p.rgb.end(), {r, g, b});
    return p;
}

void Paint(Picture& p, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + x) * 3;
    p.rgb[at] = r;
    p.rgb[at + 1] = g;
    p.rgb[at + 2] = b;
}
} // namespace

TEST(PlaythroughPictures, APngReadsBackPixelForPixelWithItsRowsInOrder)
{
    TempFolder folder("pictures");
    Picture p = Filled(7, 3, 10, 20, 30);
    Paint(p, 0, 0, 255, 0, 0);  // top left
    Paint(p, 6, 2, 0, 0, 255);  // bottom right
    ASSERT_TRUE(p.WritePng(folder / "p.png"));
    const Picture back = Picture::ReadPng(folder / "p.png");
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgb, p.rgb);

    EXPECT_FALSE(Picture{}.WritePng(folder / "empty.png"));
    EXPECT_TRUE(Picture::ReadPng(folder / "missing.png").Empty());
}

TEST(PlaythroughPictures, TheFlatShareCountsAColourWithItsShadesAndNoFartherColours)
{
    struct Case
    {
        const char* what;
        int painted;       // pixels of a 10 x 10 picture of grey 128 painted...
        std::uint8_t grey; // ...this grey
        double share;
    };
    const Case cases[] = {
        {"one colour", 0, 128, 1.0},
        {"a quarter in a far colour", 25, 20, 0.75},
        {"the painted colour the most common", 60, 20, 0.6},
        {"a shade 8 levels apart counts with it", 30, 136, 1.0},
        {"a shade 24 levels apart does not", 30, 152, 0.7},
    };
    for (const Case& c : cases)
    {
        Picture p = Filled(10, 10, 128, 128, 128);
        for (int i = 0; i < c.painted; ++i)
            Paint(p, i % 10, i / 10, c.grey, c.grey, c.grey);
        EXPECT_DOUBLE_EQ(p.FlatShare(), c.share) << c.what;
    }
    EXPECT_EQ(Picture{}.FlatShare(), 0.0);
}

TEST(PlaythroughPictures, TheChangedShareCountsPixelsBeyondTheTolerance)
{
    const Picture before = Filled(10, 10, 100, 100, 100);
    Picture after = before;
    for (int x = 0; x < 10; ++x)
        Paint(after, x, 0, 100, 100, 105); // within the tolerance
    for (int x = 0; x < 10; ++x)
        Paint(after, x, 9, 100, 160, 100); // one row changed
    EXPECT_DOUBLE_EQ(after.ChangedShare(before), 0.1);
    EXPECT_DOUBLE_EQ(before.ChangedShare(before), 0.0);
    EXPECT_DOUBLE_EQ(Filled(5, 5, 0, 0, 0).ChangedShare(before), 1.0) << "another size";
}
