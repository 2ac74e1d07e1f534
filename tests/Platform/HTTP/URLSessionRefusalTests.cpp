#include <Platform/HTTP/URLSession.h>

#include <Platform/HTTP/Traffic.h>

#include "Support/ScriptedServer.h"
#include "Support/SessionTasks.h"
#include "Support/TestHTTPServer.h"

#include <gtest/gtest.h>

// Requests that a session does not send.

namespace zelto {
namespace {

// The code and the message of a request that is not sent.
std::string refusalOf(URLRequest request,
                      URLSessionConfiguration configuration = URLSessionConfiguration::ephemeral()) {
    URLSession session(std::move(configuration));
    const auto end = TaskEnd::of(session, std::move(request));
    EXPECT_EQ(end.data, std::nullopt);
    EXPECT_EQ(end.response, nullptr);
    return end.error ? std::string(nameOf(end.error->code)) + ": " + end.error->message : "(none)";
}

std::string refusalOf(const std::string& url) {
    return refusalOf(URLRequest(*URL::parse(url)));
}

class Refusal : public testing::Test {
  protected:
    TestHTTPServer server{std::vector<PlayedResponse>{}};

    void TearDown() override { EXPECT_EQ(server.connectionCount(), 0); }
};

TEST_F(Refusal, OfASchemeThatIsNotHTTP) {
    for (const auto* url : {"ftp://example.com/", "file:///etc/passwd", "gopher://127.0.0.1/", "ws://a/",
                            "mailto:a@b.c", "httpss://a/"}) {
        EXPECT_TRUE(refusalOf(url).starts_with("invalidRequest: A request goes to an https address")) << url;
    }
}

TEST_F(Refusal, OfPlainHTTPToAnotherMachine) {
    for (const auto* host : {"example.com", "10.0.0.1", "128.0.0.1", "127.1", "2130706433", "0x7f.0.0.1",
                             "127.0.0.01", "127.0.0.256", "127.0.0.1.example.com", "localhost.example.com",
                             "0.0.0.0", "[::]", "[::2]", "[::ffff:127.0.0.1]", "127.0.0.1.", "localhost."}) {
        EXPECT_TRUE(refusalOf("http://" + std::string(host) + "/")
                        .starts_with("invalidRequest: Plain http goes to this machine alone"))
            << host;
    }
}

TEST_F(Refusal, OfAUserNameInTheAddressWithoutSayingIt) {
    const auto port = std::to_string(server.port());
    const auto text = refusalOf("http://user:secret@127.0.0.1:" + port + "/?key=secret");
    EXPECT_TRUE(text.starts_with("invalidRequest: The address holds a user name")) << text;
    EXPECT_FALSE(text.contains("secret"));
}

TEST_F(Refusal, OfHeaderFieldsThatWouldBeginOthersWithoutSayingTheirValue) {
    using namespace std::string_literals;
    for (const auto& value : {"a\r\nX: y"s, "a\nb"s, "secret\r"s, "a\0b"s}) {
        URLRequest request(server.url());
        request.headers.set("Authorization", value);
        EXPECT_EQ(refusalOf(request),
                  "invalidRequest: The value of the header field Authorization holds a line end or a NUL.");
    }
    for (const auto& name : {""s, "A B"s, "A:"s, "A\r\nB"s, "\xC3\xA4"s}) {
        URLRequest request(server.url());
        request.headers.set(name, "value");
        EXPECT_EQ(refusalOf(request),
                  "invalidRequest: A header field has a name with characters that no name can hold.");
    }
}

TEST_F(Refusal, OfHeaderFieldsThatFrameTheMessage) {
    for (const auto* name : {"host", "Transfer-Encoding", "CONNECTION", "Expect", "Upgrade", "TE"}) {
        URLRequest request(server.url(), "POST");
        request.headers.set(name, "chunked");
        EXPECT_TRUE(refusalOf(request).ends_with(" is not for a request to set.")) << name;
    }
}

TEST_F(Refusal, OfMethodsThatAreNone) {
    for (const auto* method : {"", "GET /", "P\r\nX", "CONNECT", "connect", "G T"}) {
        EXPECT_EQ(refusalOf(URLRequest(server.url(), method)),
                  "invalidRequest: The method of the request is none that can be sent.")
            << method;
    }
}

TEST_F(Refusal, OfABodyForHEAD) {
    URLRequest request(server.url(), "HEAD");
    request.body = HTTPBody("text");
    EXPECT_EQ(refusalOf(request), "invalidRequest: A HEAD request cannot have a body.");
}

TEST_F(Refusal, OfARouteToAnythingButAPortOfThisMachine) {
    for (const auto* route : {"https://127.0.0.1:8080", "http://example.com:8080", "http://127.0.0.1",
                              "http://127.0.0.1:80/x", "http://127.0.0.1:80/?x", "http://a@127.0.0.1:80",
                              "http://0.0.0.0:80", "ftp://127.0.0.1:21", "http://127.0.0.1:0"}) {
        URLSessionConfiguration configuration;
        configuration.route = URL::parse(route);
        EXPECT_EQ(refusalOf(URLRequest(*URL::parse("https://example.com/")), configuration),
                  "invalidRequest: The route of the session is no http address of this machine with a port.")
            << route;
    }
}

TEST(URLSession, ARouteTakesARequestToThisMachineWithItsHost) {
    TestHTTPServer server([](const ReceivedRequest&) { return PlayedResponse{.body = "routed"}; });
    auto configuration = URLSessionConfiguration::ephemeral();
    configuration.route = server.url();
    URLSession session(configuration);
    const std::vector<std::pair<std::string, std::string>> hosts = {
        {"https://api.example.com/1/cards?x=y#z", "api.example.com"},
        {"https://api.example.com:443/1/cards?x=y", "api.example.com"},
        {"https://api.example.com:8443/1/cards?x=y", "api.example.com:8443"},
        {"https://[2001:db8::1]:8443/1/cards?x=y", "[2001:db8::1]:8443"},
        {server.url("/1/cards?x=y").absoluteString(), "127.0.0.1:" + std::to_string(server.port())}};
    for (const auto& [url, host] : hosts) {
        const auto routedBefore = routedRequestCount();
        const auto end = TaskEnd::of(session, URLRequest(*URL::parse(url)));
        EXPECT_EQ(routedRequestCount() - routedBefore, host.starts_with("127.0.0.1") ? 0U : 1U) << url;
        EXPECT_EQ(end.text(), "routed") << url;
        EXPECT_EQ(end.response->url().absoluteString(), url);
        EXPECT_EQ(server.requests().back().target, "/1/cards?x=y");
        EXPECT_EQ(server.requests().back().headers.value("Host"), host);
    }
    EXPECT_EQ(TaskEnd::of(session, URLRequest(*URL::parse("http://api.example.com/"))).code(),
              URLErrorCode::invalidRequest);
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST(URLSession, PlainHTTPGoesToEveryNameOfThisMachine) {
    TestHTTPServer server([](const ReceivedRequest&) { return PlayedResponse{.body = "here"}; });
    URLSession session(URLSessionConfiguration::ephemeral());
    const auto port = std::to_string(server.port());
    for (const auto* host : {"localhost", "LOCALHOST", "127.0.0.1", "127.1.2.3"}) {
        const auto url = URL::parse("http://" + std::string(host) + ":" + port + "/");
        const auto end = TaskEnd::of(session, URLRequest(*url));
        if (std::string_view(host) == "127.1.2.3") {
            EXPECT_NE(end.code(), URLErrorCode::invalidRequest);
        } else {
            EXPECT_EQ(end.text(), "here") << host;
        }
    }
}

TEST(URLSession, ARequestGoesOutAsItIsToTheLastByte) {
    std::string head;
    ScriptedServer server([&](Conversation& conversation) {
        head = conversation.readHead();
        conversation.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    });
    URLSession session(URLSessionConfiguration::ephemeral());
    URLRequest request(server.url("/../a/./b//c;d=%7e"));
    request.headers.set("X-Empty", "");
    request.headers.set("x-ODD", "a;b: \"c\"");
    request.headers.set("Accept", "application/json");
    request.headers.set("Accept-Encoding", "identity");
    EXPECT_EQ(TaskEnd::of(session, request).text(), "ok");
    EXPECT_EQ(head, "GET /../a/./b//c;d=%7e HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                        "\r\nAccept-Encoding: identity\r\nX-Empty:\r\nx-ODD: a;b: \"c\"\r\n"
                        "Accept: application/json\r\nUser-Agent: ZeltoIntegrations\r\n\r\n");
}

// The head of a request with this "Accept-Encoding", or without one.
std::string sentHead(const std::optional<std::string>& acceptedEncodings) {
    std::string head;
    ScriptedServer server([&](Conversation& conversation) {
        head = conversation.readHead();
        conversation.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    });
    URLSession session(URLSessionConfiguration::ephemeral());
    URLRequest request(server.url("/"));
    request.headers.set("X-Own", "1");
    if (acceptedEncodings) {
        request.headers.set("accept-encoding", *acceptedEncodings);
    }
    EXPECT_EQ(TaskEnd::of(session, request).text(), "ok");
    const auto host = "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n";
    EXPECT_TRUE(head.contains(host));
    return head.substr(head.find(host) + host.size());
}

TEST(URLSession, SendsTheAcceptedEncodingsOnceRightAfterTheHost) {
    const std::string rest = "X-Own: 1\r\nUser-Agent: ZeltoIntegrations\r\n\r\n";
    const auto standard = sentHead(std::nullopt);
    EXPECT_TRUE(standard.starts_with("Accept-Encoding: deflate, gzip")) << standard;
    EXPECT_EQ(standard.substr(standard.find("\r\n") + 2), rest);
    EXPECT_EQ(sentHead(""), standard);
    EXPECT_EQ(sentHead("br;q=0.5"), "Accept-Encoding: br;q=0.5\r\n" + rest);
    EXPECT_EQ(sentHead(" "), "Accept-Encoding:\r\n" + rest);
}

TEST(URLSession, ShowsWhatTheTransportAddsToARequest) {
    TestHTTPServer server({{.body = "ok"}, {.body = "ok"}});
    URLSession session(URLSessionConfiguration::ephemeral());
    URLRequest request(server.url());
    EXPECT_EQ(TaskEnd::of(session, request).text(), "ok");
    EXPECT_EQ(server.requests().at(0).headers.value("User-Agent"), "ZeltoIntegrations");
    EXPECT_TRUE(server.requests().at(0).headers.value("Accept-Encoding")->starts_with("deflate, gzip"));
    request.headers.set("User-Agent", "Mail/1");
    request.headers.set("Accept-Encoding", "identity");
    EXPECT_EQ(TaskEnd::of(session, request).text(), "ok");
    EXPECT_EQ(server.requests().at(1).headers.value("User-Agent"), "Mail/1");
    EXPECT_EQ(server.requests().at(1).headers.value("Accept-Encoding"), "identity");
}

} // namespace
} // namespace zelto
