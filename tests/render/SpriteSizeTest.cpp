#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

// The design size of SVG art comes from the <svg> tag: width and height (plain numbers or px),
// else the viewBox's; art with neither, or too large, gives an empty sprite.
TEST(SpriteSizeTest, SvgSizeFromWidthAndHeightElseTheViewBox) {
    struct Case {
        const char* tag;
        float w, h;  // 0: no usable size, an empty sprite
    };
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80">)", 120, 80},
        {R"(<svg width = ' 64.5 px ' height='32px'>)", 64.5f, 32},
        {"<svg\nwidth=\"10\"\theight=\"20\">", 10, 20},
        {R"(<svg stroke-width="3" width="40" height="30">)", 40, 30},
        {R"(<svg width="100%" height="100%" viewBox="0 0 300 150">)", 300, 150},
        {R"(<svg viewBox="-10,-20, 48 24">)", 48, 24},
        {R"(<svg width="50" viewBox=' 0 0 7.5 9 '>)", 7.5f, 9},
        {R"(<svg width="40" height="30"><rect width="900" height="900"/></svg>)", 40, 30},
        {R"(<?xml version="1.0"?><svg height="12" width="16"/>)", 16, 12},
        {R"(<svg width="5000" height="10">)", 0, 0},
        {R"(<svg width="0" height="10">)", 0, 0},
        {R"(<svg viewBox="0 0 -4 4">)", 0, 0},
        {R"(<svg>)", 0, 0},
        {R"(<rect width="10" height="10"/>)", 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const int errors = Log::Count(LogLevel::Error);
        const Sprite sprite = Sprite::FromSvg(Cat("test/svg-size-", n++), c.tag);
        if (c.w == 0) {
            EXPECT_FALSE(sprite);
            EXPECT_EQ(Log::Count(LogLevel::Error), errors + 1);
            continue;
        }
        ASSERT_TRUE(sprite);
        EXPECT_FLOAT_EQ(sprite.size().x, c.w);
        EXPECT_FLOAT_EQ(sprite.size().y, c.h);
    }
}

}  // namespace
