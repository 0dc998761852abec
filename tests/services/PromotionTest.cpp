// The promotion button and the link button in a menu built here, against a promotion host on
// loopback: hidden until both files are in, showing the served icon, opening exactly the encoded
// store link through the opener; a bad icon keeps it hidden with one line.
#include <gtest/gtest.h>

#include "game/services/LinkButton.h"
#include "game/services/UrlButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
#include "tests/support/PngFile.h"
#include "tests/support/PresentedGame.h"
#include "tests/support/ServicesGame.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;
using Serve = LoopbackServer::Behaviour;

namespace {

// The drawing test compares the screen with this same colour written without its top byte,
// 0x5E6B3A, so the two values have to change together.
const std::uint32_t kIconColour = 0xFF5E6B3A;

struct Menu : ServicesGame {
    UrlButton* promo = nullptr;

    // The button's object as a scene file would have it: a picture, a button bound to OpenUrl.
    void start(const std::string& iconPath = "/ico.png", const std::string& idPath = "/url.txt") {
        // The builder is kept in the game and runs after this line, so the two paths are captured
        // by value. Through this it also fills in promo, which ties it to the Menu it was made in.
        game.build = [=, this](Scene& scene, int) {
            auto& canvas = scene.createObject("Canvas");
            canvas.add<UiCanvas>();
            auto& o = scene.createObject("Promo", &canvas);
            o.add<UiRect>().size = {200, 200};
            o.add<Image>();
            auto& button = o.add<Button>();
            // The press is bound by target and operation name, as a scene's own button is, so the
            // tests' clicks take that whole way and never call UrlButton directly.
            OperationCall call;
            call.target = &o;
            call.operation = "UrlButton.OpenUrl";
            button.onClick.push_back(call);
            promo = &o.add<UrlButton>();
            promo->url = server.url(iconPath);
            promo->url2 = server.url(idPath);
        };
        game.engine.loadSceneNow(1);
        game.frames(1); // set up, the first download on its way
    }
    // The button pointer is still null before the object's set-up, which counts as not shown, so
    // this can be polled from the first frame.
    bool shown() { return promo->_btn && promo->_btn->interactable; }
    // False as long as the image has not been found, so a test expecting true also proves that
    // set-up ran. Both halves matter: a picture that is off but still pressable would not count as
    // hidden.
    bool hidden() { return promo->_img && !promo->_img->enabled() && !promo->_btn->interactable; }
};

} // namespace

TEST(UrlButton, ShowsTheServedIconAndOpensExactlyTheEncodedStoreLink) {
    struct Case {
        std::string text;
        std::string link;
    };
    for (const Case& c : std::vector<Case>{
             {"com.example.crash", "market://details?id=com.example.crash"},
             // The whole text, unchanged: a trailing line break stays, encoded.
             {"com.example.crash\n", "market://details?id=com.example.crash%0A"},
             {"", "market://details?id="},
             // Downloaded text can add nothing to the link but its own bytes.
             {"x&id=evil\r\n--help $(rm -rf ~)",
              "market://details?id=x%26id%3Devil%0D%0A--help%20%24%28rm%20-rf%20~%29"},
         }) {
        SCOPED_TRACE(c.text);
        Menu menu;
        menu.server.serve("/ico.png", {200, pngBytes(16, 8, kIconColour)});
        menu.server.serve("/url.txt", {200, c.text});
        menu.start();
        // Before the downloads are in, it can be neither seen nor pressed.
        menu.promo->_btn->click();
        EXPECT_TRUE(menu.hidden());
        ASSERT_TRUE(menu.until([&] { return menu.shown(); }));
        EXPECT_EQ(menu.promo->s1, c.text);
        ASSERT_TRUE(menu.promo->_img->sprite);
        EXPECT_EQ(menu.promo->_img->sprite->width, 16);
        EXPECT_EQ(menu.promo->_img->sprite->height, 8);
        // One request for the icon and one for the identifier; a third would mean that something
        // was fetched twice.
        EXPECT_EQ(menu.server.requests(), 2);

        // The click made before the downloads were in has opened nothing, even now that they have
        // arrived, so the single entry checked below belongs to the second click.
        EXPECT_TRUE(menu.opened.empty());
        menu.promo->_btn->click();
        ASSERT_EQ(menu.opened.size(), 1u);
        // The link travels as one argument of its own. In the last case the quoted command arrives
        // as %24%28rm%20-rf%20~%29, with only letters, the hyphen and the tilde left as they were.
        EXPECT_EQ(menu.opened[0], (std::vector<std::string>{"xdg-open", c.link}));
    }
}

TEST(UrlButton, AFailedDownloadOrAnUnusableIconKeepsItHiddenWithOneLine) {
    const std::string icon = pngBytes(16, 8, kIconColour);
    std::string huge = icon;
    // A PNG keeps its width in bytes 16 to 19 and its height in bytes 20 to 23, highest byte
    // first. 0x00004E20 is 20000, so the header claims 20000 x 20000 while the image data is still
    // that of the 16 x 8 icon.
    huge[16] = huge[20] = 0, huge[17] = huge[21] = 0, huge[18] = huge[22] = 0x4E, huge[19] = huge[23] = 0x20;
    struct Case {
        const char* what;
        LoopbackServer::Route icon;
        LoopbackServer::Route id;
        std::string line;
        // One where the icon's own download fails, since the identifier is then never asked for;
        // two where the icon arrives whole and the fault lies in its bytes or in the identifier's
        // answer.
        int requests;
    };
    for (const Case& c : std::vector<Case>{
             {"not a PNG", {200, "<html>moved</html>"}, {200, "com.example"}, "not a PNG", 2},
             {"20000 x 20000 pixels", {200, huge}, {200, "com.example"}, "20000x20000", 2},
             {"a cut-off icon", {200, icon.substr(0, icon.size() / 2)}, {200, "com.example"}, "cut off", 2},
             {"the host cut the icon off", {200, icon, Serve::CutOff}, {200, "com.example"}, "cut off", 1},
             {"an icon past the cap",
              {200, std::string(600 * 1024, 'x')},
              {200, "com.example"},
              "larger than",
              1},
             {"no icon", {404, ""}, {200, "com.example"}, "status 404", 1},
             {"no identifier", {200, icon}, {404, ""}, "status 404", 2},
             {"a silent host", {200, "", Serve::Silent}, {200, "com.example"}, "timed out", 1},
         }) {
        SCOPED_TRACE(c.what);
        Menu menu;
        menu.server.serve("/ico.png", c.icon);
        menu.server.serve("/url.txt", c.id);
        menu.start();
        ASSERT_TRUE(menu.until([&] { return !menu.log.empty(); }));
        // Ten more frames after the first line give a second line or a repeated request time to
        // turn up, so the exact counts below mean something.
        menu.game.frames(10);
        EXPECT_TRUE(menu.hidden());
        EXPECT_FALSE(menu.promo->_img->sprite);
        ASSERT_EQ(menu.log.size(), 1u);
        EXPECT_NE(menu.log[0].find(c.line), std::string::npos) << menu.log[0];
        EXPECT_EQ(menu.server.requests(), c.requests);
        menu.promo->_btn->click();
        EXPECT_TRUE(menu.opened.empty());
    }
}

TEST(UrlButton, TheServedIconIsWhatTheButtonDraws) {
    LoopbackServer server;
    server.serve("/ico.png", {200, pngBytes(4, 4, kIconColour)});
    server.serve("/url.txt", {200, "com.example"});
    // Declared before the game and after the server, so on the way out the game is destroyed first
    // and the server last.
    OutsideServices services(ServicesGame::quickHttp());
    PresentedGame game;
    services.attach(game.engine, game.loop);
    // Answers that the network is there, so the result does not hang on the machine running the
    // test.
    services.http.setReachability([] { return true; });
    auto& canvas = game.scene().createObject("Canvas");
    canvas.add<UiCanvas>();
    auto& o = game.scene().createObject("Promo", &canvas);
    o.add<UiRect>().size = {200, 200}; // the middle of the screen
    o.add<Image>().color = {1, 1, 1, 1};
    o.add<Button>();
    auto& promo = o.add<UrlButton>();
    promo.url = server.url("/ico.png");
    promo.url2 = server.url("/url.txt");

    game.frames(1);
    Pixels before = game.draw();
    // The sampled point must start far from the icon's colour, or the match at the end could come
    // from the background.
    EXPECT_GT(before.distance(320, 180, Color::rgb(0x5E6B3A)), 0.3f);
    // The download takes real time, not game time, so the wait is bounded by the clock and sleeps
    // briefly between frames.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!promo._btn->interactable && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        game.frames(1);
    }
    ASSERT_TRUE(promo._btn->interactable);
    EXPECT_LT(game.draw().distance(320, 180, Color::rgb(0x5E6B3A)), 0.02f);
    game.engine.shutdown();
}

TEST(LinkButton, OpensItsAddressWithTheSystem) {
    ServicesGame menu;
    auto& link = menu.scene().createObject("More").add<LinkButton>();
    // The space is there on purpose: unlike the store identifier, this address is handed over
    // unencoded, and still as a single argument.
    link.URL = "https://example.invalid/more games";
    link.OnClick();
    ASSERT_EQ(menu.opened.size(), 1u);
    EXPECT_EQ(menu.opened[0], (std::vector<std::string>{"xdg-open", "https://example.invalid/more games"}));
}
