// The HTTP client against a server on loopback that the test starts: what a caller is handed for
// every kind of answer, that answers arrive only when delivered, that timeouts and the size cap
// hold, that dropped requests stop, and that certificates are checked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/net/Http.h"
#include "platform/net/Reachability.h"
#include "platform/net/Url.h"
#include "tests/support/LoopbackServer.h"

using namespace platform;
using testing_support::LoopbackServer;
using Clock = std::chrono::steady_clock;

namespace {

// Delivers, as the frame loop would, until the request is done or the time is up.
bool awaitAnswer(Http& http, const HttpRequest& r, double seconds = 5) {
    // The deadline is on the steady clock, so a change of the wall clock can neither cut the wait
    // short nor stretch it. Answers are delivered on this thread, inside the loop; a request that
    // is done already skips the loop.
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!r.done() && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        http.deliver();
    }
    // Asked again instead of returning a constant, because the loop also ends when the time is up,
    // and the last delivery may have finished the request just then.
    return r.done();
}

// Limits small enough for the failing cases to end quickly: a silent server costs 700 ms at most,
// and 64 * 1024 = 65536 is the number the size errors below must quote.
HttpSettings quick() {
    HttpSettings s;
    s.connectTimeoutMs = 500;
    s.totalTimeoutMs = 700;
    s.maxBytes = 64 * 1024;
    return s;
}

} // namespace

TEST(Http, EveryKindOfAnswerReachesTheCallerWithWhatWentWrong) {
    LoopbackServer server;
    // 204800 bytes, about three times the cap of 65536. The same body is served in two ways, and
    // both must end in the same size error.
    const std::string big(200 * 1024, 'x');
    server.serve("/ok", {200, "{\"country\": \"DE\"}"});
    server.serve("/empty", {200, ""});
    server.serve("/missing", {404, "no"});
    // The body is the one /ok sends, so only the status can make this request fail; a caller must
    // not be handed it as a success.
    server.serve("/error", {500, "{\"country\": \"DE\"}"});
    server.serve("/huge", {200, big});
    server.serve("/huge-unsized", {200, big, LoopbackServer::Behaviour::Unsized});
    server.serve("/cut", {200, "\x89PNG\r\n", LoopbackServer::Behaviour::CutOff});
    server.serve("/silent", {200, "", LoopbackServer::Behaviour::Silent});
    server.serve("/unsized", {200, "line\n", LoopbackServer::Behaviour::Unsized});

    struct Case {
        std::string url;
        bool ok;
        std::string body;  // when ok
        std::string error; // a part of the error, when not
    };
    // "onnect" lacks its first letter so that the match holds with a capital or a small one. A 200
    // with an empty body counts as a success, and addresses refused for their scheme come back as
    // ordinary failed answers.
    const std::vector<Case> cases = {
        {server.url("/ok"), true, "{\"country\": \"DE\"}", ""},
        {server.url("/empty"), true, "", ""},
        {server.url("/unsized"), true, "line\n", ""},
        {server.url("/missing"), false, "", "status 404"},
        {server.url("/error"), false, "", "status 500"},
        {server.url("/huge"), false, "", "larger than 65536 bytes"},
        {server.url("/huge-unsized"), false, "", "larger than 65536 bytes"},
        {server.url("/cut"), false, "", "cut off"},
        {server.url("/silent"), false, "", "timed out"},
        {LoopbackServer::refusedUrl("/x"), false, "", "onnect"},
        {"https://lookup.invalid/json", false, "", "no such host: lookup.invalid"},
        {"http://user@Promo.INVALID.:8080/ico.png", false, "", "no such host"},
        {"file:///etc/passwd", false, "", "not an http or https address"},
        {"", false, "", "not an http or https address"},
    };
    Http http(quick());
    // The handles stay in this vector until the end: a request that is dropped has its transfer
    // stopped. requests[i] belongs to cases[i], so the order of the two must stay the same.
    std::vector<HttpRequest> requests;
    for (auto& c : cases)
        requests.push_back(http.get(c.url));
    // Nothing is handed over before a delivery, however quick the answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // This also holds for addresses refused without any network traffic: their error waits for
    // deliver() like an answer from a server.
    for (auto& r : requests)
        EXPECT_FALSE(r.done()) << r.url();

    // Started after the pause of 100 ms, so the limit of 2.7 s below covers just the waiting. The
    // requests run side by side, which is why one total timeout is enough for all of them
    // together.
    auto started = Clock::now();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        // Stops the test when the request is not done, since answer() is read right after it.
        // While one request is awaited, deliver() serves the others too, so later ones may be done
        // before their turn.
        ASSERT_TRUE(awaitAnswer(http, requests[i]));
        const HttpAnswer& a = requests[i].answer();
        EXPECT_EQ(a.ok, cases[i].ok) << a.error;
        if (cases[i].ok) {
            EXPECT_EQ(a.body, cases[i].body);
        } else {
            EXPECT_NE(a.error.find(cases[i].error), std::string::npos) << a.error;
        }
    }
    // The silent server held its request no longer than the total timeout (with room for a slow
    // machine), and everything handed over is off the books.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - started).count(), 0.7 + 2.0);
    EXPECT_EQ(http.pending(), 0u);
}

TEST(Http, ARequestDroppedBeforeItsAnswerStopsItsTransfer) {
    LoopbackServer server;
    server.serve("/silent", {200, "", LoopbackServer::Behaviour::Silent});
    HttpSettings s;
    s.totalTimeoutMs = 60'000; // only the drop can end it
    Http http(s);
    {
        // The handle lives only to the end of this block; its destructor is the drop being tested.
        // pending() counts the request as soon as get() returns.
        HttpRequest r = http.get(server.url("/silent"));
        EXPECT_EQ(http.pending(), 1u);
    }
    auto until = Clock::now() + std::chrono::seconds(3);
    // The drop need not take effect at once, so deliveries go on for up to 3 s. That is far below
    // the timeout of 60 s, so a count of 0 cannot come from the timeout.
    while (http.pending() > 0 && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        http.deliver();
    }
    EXPECT_EQ(http.pending(), 0u);
}

TEST(Http, PerRequestCapAndTimeoutOverrideTheClients) {
    LoopbackServer server;
    server.serve("/text", {200, std::string(2000, 'a')});
    server.serve("/silent", {200, "", LoopbackServer::Behaviour::Silent});
    HttpSettings s;
    s.totalTimeoutMs = 60'000;
    Http http(s);
    // 2000 bytes against a cap of 1024 for this request alone; the client's own cap is left at its
    // default. The error must quote the request's number.
    HttpRequest capped = http.get(server.url("/text"), {.maxBytes = 1024});
    HttpRequest hurried = http.get(server.url("/silent"), {.totalTimeoutMs = 300});
    ASSERT_TRUE(awaitAnswer(http, capped));
    // Waits 3 s, ten times the request's own 300 ms but a twentieth of the client's 60 s: if the
    // client's timeout were used, this wait would run out first.
    ASSERT_TRUE(awaitAnswer(http, hurried, 3));
    EXPECT_NE(capped.answer().error.find("larger than 1024 bytes"), std::string::npos);
    EXPECT_FALSE(hurried.answer().ok);
}

// A TLS server on loopback with a certificate nobody signed: the client must refuse it. Needs the
// openssl program (it comes with the CA certificates the game needs for HTTPS anyway).
TEST(Http, HttpsRefusesACertificateItCannotVerify) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl program";
    // The process id in the name keeps test runs going on at the same time from sharing a
    // directory.
    auto dir = std::filesystem::temp_directory_path() / ("ragride-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
    // The certificate is valid for a day and names the very address the client connects to, so
    // host name and dates give no reason to refuse it. What remains is that it is signed by its
    // own key.
    std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
                       "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
                       key + " -out " + cert + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // Borrows the port of an address that refuses connections, since nothing listens there. The
    // last colon comes before the port, as the scheme's colon is further left.
    std::string refused = LoopbackServer::refusedUrl();
    std::string port = refused.substr(refused.rfind(':') + 1);
    port.pop_back(); // the path's "/"
    // The shell puts the server in the background and writes its process id, $!, to a file, so
    // that system() returns at once and the test can stop the server later.
    std::string serve = "openssl s_server -quiet -www -accept 127.0.0.1:" + port + " -cert " + cert +
                        " -key " + key + " >/dev/null 2>&1 & echo $! > " + (dir / "pid").string();
    // The status is that of the echo, not of the server: 0 does not say that the server is
    // listening, hence the retries below.
    ASSERT_EQ(std::system(serve.c_str()), 0);

    Http http;
    std::string url = "https://127.0.0.1:" + port + "/";
    HttpAnswer answer;
    // The server takes a moment to listen; until then the connection is refused.
    for (int attempt = 0; attempt < 50; ++attempt) {
        // A new request for each attempt, as a finished one keeps its answer. The first error that
        // is not about connecting ends the loop; otherwise the pauses alone add up to 2.5 s.
        HttpRequest r = http.get(url);
        ASSERT_TRUE(awaitAnswer(http, r));
        answer = r.answer();
        if (answer.error.find("onnect") == std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream pidFile(dir / "pid");
    long pid = 0;
    pidFile >> pid;
    // pid stays 0 when the file cannot be read, and kill() with 0 would signal the test's own
    // process group.
    if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGTERM);
    std::filesystem::remove_all(dir);

    EXPECT_FALSE(answer.ok);
    // A refused connection also gives ok == false, so the reason has to be checked as well.
    EXPECT_NE(answer.error.find("certificate"), std::string::npos) << answer.error;
}

TEST(Http, ReachabilityIsADefaultRouteOutsideLoopback) {
    const std::string v4Head =
        "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n";
    // In the kernel's route table a default route has destination and mask zero. Bit 1 of the
    // flags means up and bit 2 a gateway: 3 here, but 2 in v4Down, which therefore must not count.
    const std::string v4Default = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    const std::string v4Local = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
    const std::string v4Down = "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n";
    const std::string zero(32, '0');
    const std::string v6Default = zero + " 00 " + zero +
                                  " 00 fd000000000000000000000000000001 00000400 00000002 "
                                  "00000000 00000003     eth0\n";
    // Its destination is all zeros like that of v6Default, but it belongs to the loopback
    // interface, so it must not pass for a way out.
    const std::string v6Reject =
        zero + " 00 " + zero + " 00 " + zero + " ffffffff 00000001 00000000 00200200       lo\n";
    struct Case {
        std::string v4, v6;
        bool reachable;
    };
    // One usable default route in either table is enough: the fourth case has it only in the IPv6
    // text. Empty texts mean not reachable.
    for (const Case& c : std::vector<Case>{
             {v4Head + v4Local + v4Default, "", true},
             {v4Head + v4Local, v6Reject, false},
             {v4Head + v4Down, "", false},
             {v4Head, v6Default + v6Reject, true},
             {"", "", false},
         }) {
        EXPECT_EQ(hasDefaultRoute(c.v4, c.v6), c.reachable) << c.v4 << c.v6;
    }
    Http http;
    // The given function takes the place of the look at the system's routes, so the result does
    // not depend on the machine running the test.
    http.setReachability([] { return false; });
    EXPECT_FALSE(http.internetReachable());
}

TEST(Url, HostsAndPercentEncoding) {
    // User, password and port are cut off and the host is put in lower case; an IPv6 host loses
    // its brackets, and text without a scheme gives an empty host.
    EXPECT_EQ(urlHost("https://User:pw@Example.COM:8443/a?b#c"), "example.com");
    EXPECT_EQ(urlHost("http://[::1]:80/x"), "::1");
    EXPECT_EQ(urlHost("no scheme"), "");
    EXPECT_EQ(percentEncode("com.example.Game_2-x~"), "com.example.Game_2-x~");
    EXPECT_EQ(percentEncode("com.example\n"), "com.example%0A");
    // Bytes other than letters, digits and - _ . ~ become % and two capital hex digits. The last
    // byte checks that a char that is negative where char is signed still gives %FF.
    EXPECT_EQ(percentEncode("a&b=c/d e;$(rm)\xff"), "a%26b%3Dc%2Fd%20e%3B%24%28rm%29%FF");
}
