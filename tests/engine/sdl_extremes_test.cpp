// Positions, sizes and letter sizes far past anything a scene means (2^31 and more,
// infinite, not a number) reach drawing without overflowing a pixel coordinate or asking
// for a huge texture: the frame shows what it shows without them.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "engine/sdl/sdl_backend.h"
#include "offscreen_window.h"

namespace kiru {
namespace {

DrawCommand picture(Vec2 centre, Vec2 size, float rotation = 0) {
    DrawCommand d;
    d.kind = DrawCommand::Image;
    d.sprite = "key";
    d.center = centre;
    d.size = size;
    d.rotation = rotation;
    return d;
}

TEST(SdlExtremesTest, HugeAndNonFiniteGeometryDrawsNothingAndNeverOverflows) {
    test::OffscreenResources res;
    SdlVideo video(res);
    ASSERT_TRUE(test::opened(video));
    const float big = 3e9f, inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    const std::vector<DrawCommand> plain = {picture({0, 0}, {76, 60})};
    std::vector<DrawCommand> extreme = plain;
    for (DrawCommand d : {picture({big, big}, {76, 60}), picture({-big, 0}, {76, 60}, 30), picture({0, 0}, {big, big}),
                          picture({0, 0}, {76, big}, 45), picture({inf, nan}, {76, 60}), picture({0, 0}, {inf, inf}),
                          picture({nan, 0}, {nan, 60}, 10)})
        extreme.push_back(d);
    DrawCommand t;
    t.kind = DrawCommand::Text;
    t.text = "Besar";
    t.font = "ui";
    t.fontSize = 100000;  // a text under a scale of thousands
    t.center = {big, 0};
    t.size = {big, 40};
    t.wrapWidth = big;
    t.color = {0, 0, 0, 1};
    extreme.push_back(t);
    std::vector<uint32_t> a, b;
    int w = 0, h = 0;
    video.redrawWhole(true);
    video.draw(plain, {0.2f, 0.3f, 0.4f, 1});
    ASSERT_TRUE(video.readPixels(a, w, h));
    video.draw(extreme, {0.2f, 0.3f, 0.4f, 1});
    video.draw(extreme, {0.2f, 0.3f, 0.4f, 1});
    ASSERT_TRUE(video.readPixels(b, w, h));
    EXPECT_TRUE(a == b) << "the frame changed";
}

}  // namespace
}  // namespace kiru
