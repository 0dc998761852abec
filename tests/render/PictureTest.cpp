// Pictures decoded from memory: a PNG within the cap decodes to its pixels and draws like a picture
// file; anything else (not a PNG, cut off, or claiming more pixels than the cap) is refused before a
// pixel is decoded.
#include <gtest/gtest.h>

#include "platform/render/Picture.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
#include "tests/support/PngFile.h"
#include "tests/support/PresentedGame.h"

using namespace platform;
using namespace testing_support;

namespace {
// Writes a big-endian number into the PNG's header chunk, as a file that lies about its size would.
std::string withSize(std::string png, std::uint32_t w, std::uint32_t h) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>((w >> (24 - 8 * i)) & 0xFF);
        png[20 + i] = static_cast<char>((h >> (24 - 8 * i)) & 0xFF);
    }
    return png;
}
} // namespace

TEST(Picture, DecodesAPngWithinTheCapAndRefusesAnythingElse) {
    std::string png = pngBytes(3, 2, 0xFF2F6FD6);
    DecodedPicture ok = decodePng(png, 3);
    ASSERT_TRUE(ok.picture) << ok.error;
    EXPECT_EQ(ok.picture->width, 3);
    EXPECT_EQ(ok.picture->height, 2);
    EXPECT_EQ(ok.picture->pixels, std::vector<std::uint32_t>(6, 0xFF2F6FD6));
    EXPECT_NE(decodePng(png, 3).picture->id, ok.picture->id);

    struct Case {
        std::string bytes;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {"", "not a PNG"},
             {"<html>not found</html>", "not a PNG"},
             {png.substr(0, 30), "cut off"},
             {png.substr(0, png.size() - 20), "cut off"},
             {png.substr(0, 41) + "x" + png.substr(42), "damaged"},
             {withSize(png, 20000, 20000), "20000x20000 pixels, more than 1024"},
             {withSize(png, 0, 2), "no pixels"},
             {withSize(png, 0xFFFFFFFF, 1), "more than 1024"},
         }) {
        DecodedPicture d = decodePng(c.bytes, 1024);
        EXPECT_FALSE(d.picture);
        EXPECT_NE(d.error.find(c.error), std::string::npos) << d.error;
    }
    EXPECT_FALSE(decodePng(png, 2).picture);
}

TEST(Picture, AnImageShowsADecodedPictureInPlaceOfItsShape) {
    PresentedGame game;
    auto& canvas = game.scene().createObject("Canvas");
    canvas.add<UiCanvas>();
    auto& o = game.scene().createObject("Icon", &canvas);
    auto& rect = o.add<UiRect>();
    rect.size = {200, 200}; // the middle of the screen
    auto& img = o.add<Image>();
    img.color = {1, 1, 1, 1};
    img.sprite = decodePng(pngBytes(8, 8, 0xFFD9412B), 64).picture;
    ASSERT_TRUE(img.sprite);
    Pixels px = game.draw();
    EXPECT_LT(px.distance(320, 180, Color::rgb(0xD9412B)), 0.02f);
    img.sprite.reset();
    px = game.draw();
    EXPECT_LT(px.distance(320, 180, {1, 1, 1, 1}), 0.02f);
}
