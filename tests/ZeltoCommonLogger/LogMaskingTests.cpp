#include <Support/LogCapture.h>
#include <ZeltoCommonLogger/LogMasking.h>
#include <ZeltoCommonLogger/SecretRegistry.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace zelto {
namespace {

struct Line {
    std::string logged;
    std::string masked;
};

class MaskedLines : public testing::TestWithParam<Line> {};

TEST_P(MaskedLines, HideTheValueAndKeepTheRest) {
    EXPECT_EQ(maskSecrets(GetParam().logged), GetParam().masked);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, MaskedLines,
    testing::Values(Line{"https://api.example/1/boards?key=abc&token=def&fields=name",
                         "https://api.example/1/boards?key=***&token=***&fields=name"},
                    Line{"failed: https://api.example/cb?code=4/0AX&state=x, retry",
                         "failed: https://api.example/cb?code=***&state=x, retry"},
                    Line{"https://host/cb#access_token=abc.def-1&expires_in=3600",
                         "https://host/cb#access_token=***&expires_in=3600"},
                    Line{"https://host/?X-Amz-Signature=aa&X-Amz-Date=1",
                         "https://host/?X-Amz-Signature=***&X-Amz-Date=1"},
                    Line{"https://host/?sig=ab%2Bc%3D&se=2", "https://host/?sig=***&se=2"},
                    Line{"see https://host/?redirect=https%3A%2F%2Fa%2F%3Faccess_token%3Dabc%26x%3D1 now",
                         "see https://host/?redirect=https%3A%2F%2Fa%2F%3Faccess_token%3D***%26x%3D1 now"},
                    Line{"https://user:pass@host/path", "https://user:***@host/path"},
                    Line{"(https://h/?token=abc).", "(https://h/?token=***)."}));

INSTANTIATE_TEST_SUITE_P(
    Forms, MaskedLines,
    testing::Values(Line{"grant_type=refresh_token&refresh_token=r1&client_id=me&client_secret=s1",
                         "grant_type=refresh_token&refresh_token=***&client_id=me&client_secret=***"},
                    Line{"grant%5Ftype=password&x%5Fauth%5Fpassword=p%21w&x%5Fauth%5Fmode=client%5Fauth",
                         "grant%5Ftype=password&x%5Fauth%5Fpassword=***&x%5Fauth%5Fmode=client%5Fauth"},
                    Line{"code=abc&code_verifier=v&redirect_uri=u",
                         "code=***&code_verifier=***&redirect_uri=u"},
                    Line{"oauth_token=a&oauth_token_secret=b&user_id=1",
                         "oauth_token=***&oauth_token_secret=***&user_id=1"},
                    Line{"PASSWORD=x1", "PASSWORD=***"}));

INSTANTIATE_TEST_SUITE_P(
    JSON, MaskedLines,
    testing::Values(
        Line{R"({"access_token":"abc","expires_in":3600})", R"({"access_token":"***","expires_in":3600})"},
        Line{R"({ "refreshToken" : "a\"b\\" , "x" : 1 })", R"({ "refreshToken" : "***" , "x" : 1 })"},
        Line{R"({"password":12345,"n":2})", R"({"password":***,"n":2})"},
        Line{"{\"password\" \t\r\n      :      \"abc\"}", "{\"password\" \t\r\n      :      \"***\"}"},
        Line{R"(access_token":"abc","n":1})", R"(access_token":"***","n":1})"},
        Line{R"({"token":null,"secret":true})", R"({"token":null,"secret":true})"},
        Line{R"({"body":"{\"access_token\":\"abc\",\"n\":1}"})",
             R"({"body":"{\"access_token\":\"***\",\"n\":1}"})"},
        Line{R"({"Set-Cookie":["sid=1","b=2"],"n":1})", R"({"Set-Cookie":[***],"n":1})"},
        Line{R"({"client_secret":"cut off he)", R"({"client_secret":"***)"},
        Line{R"({"code":"SplxlOBeZQQYbYS6WxSbIA"})", R"({"code":"***"})"},
        Line{R"({"code":"validation_error","status":400})", R"({"code":"validation_error","status":400})"},
        Line{R"({"code":404})", R"({"code":404})"},
        Line{R"({'access_token': 'abc'})", R"({'access_token': '***'})"}));

INSTANTIATE_TEST_SUITE_P(
    Headers, MaskedLines,
    testing::Values(
        Line{"Authorization: Bearer abc.def\r\nAccept: */*", "Authorization: Bearer ***\r\nAccept: */*"},
        Line{"authorization: Basic dXNlcjpwYXNz", "authorization: Basic ***"},
        Line{R"(Authorization: OAuth oauth_consumer_key="k", oauth_token="t", oauth_signature="s%3D")",
             "Authorization: OAuth ***"},
        Line{R"(OAuth oauth_nonce="n", oauth_token="t", oauth_signature="s%3D")",
             R"(OAuth oauth_nonce="n", oauth_token="***", oauth_signature="***")"},
        Line{"Set-Cookie: sid=31d4; Path=/\nNext: 1", "Set-Cookie: ***\nNext: 1"},
        Line{"Cookie: a=b; c=d", "Cookie: ***"}, Line{"Mcp-Session-Id: 1868a90c", "Mcp-Session-Id: ***"},
        Line{R"("Authorization":"Bearer abc")", R"("Authorization":"Bearer ***")"},
        Line{"sent Bearer ya29.a0AfH6SMB to host", "sent Bearer *** to host"},
        Line{"sent basic dXNlcjpwYXNzd29yZA==.", "sent basic ***"},
        Line{"access_token: abc", "access_token: ***"},
        Line{"access_token: 'a b', refresh_token: \"c d\"", "access_token: '***', refresh_token: \"***\""}));

class UnchangedLines : public testing::TestWithParam<std::string> {};

TEST_P(UnchangedLines, PassAsTheyAre) {
    EXPECT_EQ(maskSecrets(GetParam()), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UnchangedLines,
    testing::Values("", "Failed to save ServiceCredentials - Asana+alice to keychain with error",
                    "Failed to load ServiceCredentials - Asana+alice from keychain with error",
                    "Failed to decode service credentials",
                    "API call error for request: https://api.example/1/cards?fields=name\nwith status code: "
                    "404\nwith error response: {\"error\":\"not_found\",\"key\":\"due\"}",
                    "Unexpected token: < at line 3", "wrong password: try again",
                    "Bearer authentication failed",
                    R"(WWW-Authenticate: Bearer realm="example", error="invalid_token")",
                    "grant_type=refresh_token", "nextPageToken=abc&sync_token=*", "key: value",
                    "status code=404 here", "100% \\ \\u00 %zz \\ud800", "https://host:8080/a@b",
                    "a=b&c=d;e:f", "🙂 Ärger \xff\xfe", R"({"token_type":"bearer","scope":"read"})",
                    "token=", "token= ", "access_token:", "access_token: ", "the access_token : expired",
                    R"({"key":["a","b"]})", R"(a "quoted access_token": abc)", "ends with \\",
                    std::string(41, 'k') + "=abc", std::string(100, 'k') + "=abc"));

TEST(LogMasking, MaskingTwiceChangesNothingMore) {
    const auto once = maskSecrets(R"(https://h/?token=abc {"password":"x","n":1} Authorization: Bearer abc)");
    EXPECT_EQ(maskSecrets(once), once);
}

// A canary in every form in which it could reach a log.
class Canary : public testing::Test {
  protected:
    static constexpr std::string_view secret = "Zq7+/ö\"k&=% 42~canary";

    void expectHidden(const std::string& form) {
        const auto line = maskSecrets("before " + form + " after");
        EXPECT_TRUE(line.starts_with("before ***")) << line;
        EXPECT_TRUE(line.ends_with("*** after")) << line;
        EXPECT_LT(line.size(), 25u) << line;
    }

    SecretRegistry::Registration registration_ = SecretRegistry::shared().add(secret);
};

TEST_F(Canary, Plain) {
    expectHidden(std::string(secret));
    EXPECT_EQ(maskSecrets("x" + std::string(secret) + "y" + std::string(secret)), "x***y***");
}

TEST_F(Canary, PercentEncodedInAnyCaseAndToAnyExtent) {
    expectHidden("Zq7%2B%2F%C3%B6%22k%26%3D%25%2042~canary");
    expectHidden("Zq7%2b%2f%c3%b6%22k%26%3d%25%2042%7ecanary");
    expectHidden("Zq7+/%C3%B6%22k&=%25%2042~canary");
    expectHidden("%5A%71%37%2B%2F%C3%B6%22%6B%26%3D%25%20%34%32%7E%63%61%6E%61%72%79");
}

TEST_F(Canary, AsAFormBodyWritesBlanks) {
    const auto registration = SecretRegistry::shared().add("two words");
    expectHidden("two+words");
}

TEST_F(Canary, PercentEncodedTwice) {
    expectHidden("Zq7%252B%252F%25C3%25B6%2522k%2526%253D%2525%252042~canary");
}

TEST_F(Canary, EscapedInJSON) {
    expectHidden(R"(Zq7+/ö\"k&=% 42~canary)");
    expectHidden(R"(Zq7+\/\u00f6\"k\u0026=% 42~canary)");
    expectHidden(R"(Zq7+/ö\\\"k&=% 42~canary)");
}

TEST_F(Canary, EscapedInJSONWithCharactersOfAnyLength) {
    const auto registration = SecretRegistry::shared().add("Zq7-🙂-Ä€￥-canary");
    expectHidden(R"(Zq7-\ud83d\ude42-\u00c4\u20ac\uffe5-canary)");
    expectHidden(R"(Zq7-\uD83D\uDE42-\u00C4\u20AC\uFFE5-canary)");
}

TEST_F(Canary, BehindAnEscapeThatIsNone) {
    for (const std::string broken :
         {R"(\ud83d)", R"(\ud83dx)", R"(\ud83d\u)", R"(\ud83d\u0041)", R"(\ud83d\ue000)", R"(\ud83d\uzzzz)",
          R"(\ud83d\ud83d)", R"(\ude42)", R"(\u12)", R"(\x)", "%", "%4", "%zz"}) {
        EXPECT_EQ(maskSecrets(broken + R"( Zq7+\/\u00f6\"k\u0026=% 42~canary \)"), broken + R"( *** \)");
    }
}

TEST_F(Canary, Base64AtAllThreeAlignmentsAndInBothAlphabets) {
    // python3: base64.b64encode(b"x"*n + secret + b"y"*n)
    const std::string standard[] = {"WnE3Ky/DtiJrJj0lIDQyfmNhbmFyeQ==", "eFpxNysvw7YiayY9JSA0Mn5jYW5hcnl5",
                                    "eHhacTcrL8O2ImsmPSUgNDJ+Y2FuYXJ5eXk="};
    for (std::size_t shift = 0; shift < 3; ++shift) {
        std::string urlSafe = standard[shift];
        std::ranges::replace(urlSafe, '+', '-');
        std::ranges::replace(urlSafe, '/', '_');
        for (const auto& text : {standard[shift], urlSafe}) {
            const auto line = maskSecrets(text);
            EXPECT_NE(line.find("***"), std::string::npos) << text;
            EXPECT_LT(line.size(), 3 + 2 + shift * 2u) << line;
        }
    }
}

TEST_F(Canary, Base64WithinATextKeepsWhatStandsAroundIt) {
    EXPECT_EQ(maskSecrets(R"({"data":"eHhacTcrL8O2ImsmPSUgNDJ+Y2FuYXJ5","n":1})"),
              R"({"data":"eH***","n":1})");
    // Between bytes that only the second alphabet's "-" and "_" stand for.
    EXPECT_EQ(maskSecrets("----WnE3Ky_DtiJrJj0lIDQyfmNhbmFyef___w=="), "---***_w==");
    EXPECT_EQ(maskSecrets("___-WnE3Ky_DtiJrJj0lIDQyfmNhbmFyefvvvg=="), "___***vg==");
}

TEST_F(Canary, Base64InAURL) {
    expectHidden("WnE3Ky%2FDtiJrJj0lIDQyfmNhbmFyeQ%3D%3D");
}

TEST_F(Canary, CutOffByAnotherLayer) {
    const std::string token(200, 'k');
    const auto registration = SecretRegistry::shared().add("start" + token);
    EXPECT_EQ(maskSecrets("got start" + token.substr(0, 100)), "got ***");
}

TEST_F(Canary, IsMaskedInWhatASinkGets) {
    const LogCapture log;
    Logger::shared().error("body: " + std::string(secret), "f()");
    EXPECT_EQ(log.messages(), std::vector<std::string>{"body: ***"});
}

TEST(SecretRegistry, AnEndedRegistrationMasksNoMore) {
    {
        const auto registration = SecretRegistry::shared().add("swordfish-1");
        EXPECT_EQ(maskSecrets("a swordfish-1"), "a ***");
    }
    EXPECT_EQ(maskSecrets("a swordfish-1"), "a swordfish-1");
}

TEST(SecretRegistry, ASecretAddedTwiceStaysUntilBothEnded) {
    auto first = SecretRegistry::shared().add("swordfish-2");
    {
        const auto second = SecretRegistry::shared().add("swordfish-2");
        first = {};
        EXPECT_EQ(maskSecrets("swordfish-2"), "***");
    }
    EXPECT_EQ(maskSecrets("swordfish-2"), "swordfish-2");
}

TEST(SecretRegistry, AShortSecretIsNotMaskedByValue) {
    const auto tooShort = SecretRegistry::shared().add("abcde");
    const auto longEnough = SecretRegistry::shared().add("fghijk");
    EXPECT_EQ(maskSecrets("abcde fghijk"), "abcde ***");
}

TEST(SecretRegistry, OverlappingSecretsAreAllCovered) {
    const auto one = SecretRegistry::shared().add("abcdefgh");
    const auto two = SecretRegistry::shared().add("fghijklm");
    const auto three = SecretRegistry::shared().add("abcdefghij-long");
    EXPECT_EQ(maskSecrets("-abcdefghijklm-"), "-***-");
    EXPECT_EQ(maskSecrets("-abcdefghij-long-"), "-***-");
}

TEST(SecretRegistry, FindsEachOfSomeHundredSecrets) {
    std::vector<SecretRegistry::Registration> registrations;
    for (int index = 0; index < 400; ++index) {
        registrations.push_back(SecretRegistry::shared().add("eyJhbGciOi-" + std::to_string(index) + "-end"));
    }
    for (int index = 0; index < 400; ++index) {
        EXPECT_EQ(maskSecrets("t " + ("eyJhbGciOi-" + std::to_string(index) + "-end") + " t"), "t *** t");
    }
}

TEST(SecretRegistry, RegistrationsChangeWhileOthersMask) {
    const auto constant = SecretRegistry::shared().add("constant-secret");
    std::jthread changer([](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            const auto registration = SecretRegistry::shared().add("passing-secret");
        }
    });
    for (int round = 0; round < 3000; ++round) {
        ASSERT_EQ(maskSecrets("a constant-secret"), "a ***");
    }
}

TEST(LogMasking, HostileTextsEndSoon) {
    const std::string longSecret(60'000, 'a');
    const auto registration = SecretRegistry::shared().add(longSecret + "b");
    const auto repeated = [](std::string_view piece) {
        std::string text;
        while (text.size() < 300'000) {
            text += piece;
        }
        return text;
    };
    for (const std::string_view piece :
         {"a", "code=", "\"code\":", "\"code\":a", "token=,", "\"token\":[", "\"token\":\"\\\"", "'",
          "://@:", "Bearer ", "Authorization:", "%25", "\\\\", "\\u0061", "password=\"", "key=&", "=:=:= "}) {
        const auto text = repeated(piece);
        // Quadratic work would take an hour.
        EXPECT_FALSE(maskSecrets(text).empty()) << piece;
    }
}

} // namespace
} // namespace zelto
