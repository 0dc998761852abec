/*
 * Set-up hides the picture and blocks the button, then starts a sequence that fetches the icon,
 * then the identifier, and decodes the icon before turning both on. The identifier waits in s1
 * until a press builds the store link from it. A failure on the way ends the sequence and leaves
 * the button as set-up left it.
 */
#include "game/services/UrlButton.h"

#include "game/services/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/net/Http.h"
#include "platform/net/Url.h"
#include "platform/render/Picture.h"
#include "platform/services/SystemOpener.h"

namespace ragride {

namespace {
// An icon is a few kilobytes and an identifier a line; the caps keep a wrong file from costing more.
constexpr std::size_t kLongestIcon = 512 * 1024;
// The byte cap alone does not bound the decoded size, since a small PNG can unpack to a very large
// picture.
constexpr int kWidestIcon = 1024;
constexpr std::size_t kLongestIdentifier = 1024;
} // namespace

UrlButton::UrlButton() : url(build::promoIconUrl), url2(build::promoIdUrl) {}

void UrlButton::describe(platform::Describe<UrlButton>& d) {
    d.field("_img", &UrlButton::_img)
        .field("_btn", &UrlButton::_btn)
        .field("s1", &UrlButton::s1)
        .field("url", &UrlButton::url)
        .field("url2", &UrlButton::url2)
        .operation("OpenUrl", &UrlButton::OpenUrl);
}

void UrlButton::onSetUp() {
    _img = get<platform::Image>();
    _btn = get<platform::Button>();
    // Blocked before the download starts, so that a press cannot open a link without an
    // identifier.
    if (_btn) _btn->interactable = false;
    if (_img) _img->setEnabled(false);
    startSequence(Download());
}

platform::Sequence UrlButton::Download() {
    auto* http = engine().find<platform::Http>();
    if (!http) co_return;
    // One after the other, icon first.
    platform::HttpRequest icon = http->get(url, {.maxBytes = kLongestIcon});
    while (!icon.done())
        co_await nextFrame();
    // Checked before the second request, which would be wasted without an icon.
    if (!icon.answer().ok) {
        log().info("promotion: no icon: " + icon.answer().error);
        co_return;
    }
    platform::HttpRequest identifier = http->get(url2, {.maxBytes = kLongestIdentifier});
    while (!identifier.done())
        co_await nextFrame();
    if (!identifier.answer().ok) {
        log().info("promotion: no identifier: " + identifier.answer().error);
        co_return;
    }
    // Kept even if decoding fails below; the button then stays blocked, so it goes unused.
    s1 = identifier.answer().body;

    platform::DecodedPicture picture = platform::decodePng(icon.answer().body, kWidestIcon);
    if (!picture.picture) {
        log().info("promotion: the icon is not usable: " + picture.error);
        co_return;
    }
    if (_img) {
        _img->sprite = picture.picture;
        _img->setEnabled(true);
    }
    if (_btn) _btn->interactable = true;
}

// An identifier "a&b" gives "id=a%26b"; left plain, the & would begin a second query parameter.
std::string UrlButton::storeLink(std::string_view identifier) {
    return "market://details?id=" + platform::percentEncode(identifier);
}

void UrlButton::OpenUrl() {
    platform::openWithSystem(engine(), storeLink(s1));
}

} // namespace ragride
