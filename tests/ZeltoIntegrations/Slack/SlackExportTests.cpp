#include <Support/LogCapture.h>
#include <Support/SlackExport.h>
#include <Support/Suites/ExportTextSuite.h>
#include <Support/WithoutLengths.h>

#include <Platform/JSON/JSONValue.h>

#include <gtest/gtest.h>

namespace zelto {

namespace {

using Texts = std::vector<std::string>;
using Type = IntegrationExportContentType;
using Error = IntegrationExportError;
using Made = ExportReport::Made;
using Refused = ExportReport::Refused;

// The request of a message as it goes out, without its length.
std::string messageText(const std::string& text, const std::string& channel = "C1") {
    return "POST /api/chat.postMessage\nAuthorization: Bearer token\nContent-Type: application/json\n\n"
           R"({"channel":")" +
           channel + R"(","text":")" + text + R"("})";
}

struct SlackText {
    using Export = SlackExport;
    using Server = SlackServer;
    static constexpr auto name = "Message";
    static constexpr auto linkFormat = IntegrationLinkFormat::mrkdwn;
    static constexpr int unitCount = 2;

    static IntegrationLinkType linkOfText() { return IntegrationLinkType::altBacklink(linkFormat); }

    static std::string request(const std::optional<std::string>& text) {
        return messageText(text.value_or("<mid:1@example.org|Title>"));
    }

    static ExportReport report() { return {{Made{"message", "Title", "1503435956.000247"}}, {}}; }

    static SlackSaveToInfo storedTarget() { return SlackSaveToInfo::user("gone"); }

    static void withoutTargets(SlackExporter& exporter) {
        exporter.channels.set(std::vector<SlackChannel>());
        exporter.users.set(std::vector<SlackUser>());
    }

    // A message must not appear where nobody has chosen to post it.
    static std::optional<SlackSaveToInfo> offeredTarget() { return std::nullopt; }
};

class SlackExportTest : public testing::Test {
  protected:
    Texts texts() const { return withoutLengths(service.texts()); }

    std::string lastText() const {
        const auto body = JSONValue::parse(service.server.requests().back().body);
        return *body.value().find("text")->asString();
    }

    ExportReport report() { return one.exporter()->exportReport(); }

    SlackExport one;
    SlackServer service;
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Slack, ExportText, SlackText, NamedByFacts);

TEST_F(SlackExportTest, TheNoteStandsAboveTheTextAndALineBetweenThem) {
    one.configuration.userNote = "My note";
    ASSERT_TRUE(one.run());
    one.configuration.saveAs = Type::webLink;
    ASSERT_TRUE(one.run());
    const std::string before = R"(My note\n\n\n------------------\n\n)";
    EXPECT_EQ(texts(),
              (Texts{messageText(before + "Body"), messageText(before + "<mid:1@example.org|Title>")}));
}

TEST_F(SlackExportTest, ANoteOfNothingButBlanksIsNone) {
    for (const auto* note : {"", " ", "\n\t"}) {
        one.configuration.userNote = note;
        ASSERT_TRUE(one.run());
        EXPECT_EQ(texts().back(), messageText("Body"));
    }
}

TEST_F(SlackExportTest, AnEmptyTextNeedsNoLineBehindTheNote) {
    one.data->plainText = "";
    ASSERT_TRUE(one.run());
    EXPECT_EQ(texts().back(), messageText(""));
    one.configuration.userNote = "My note";
    ASSERT_TRUE(one.run());
    EXPECT_EQ(texts().back(), messageText(R"(My note\n\n)"));
}

TEST_F(SlackExportTest, TheNoteAndTheHostsTextGoOutAsTheyAre) {
    one.configuration.userNote = " *bold* <@U1> <!here> & <https://x.example|x> \n";
    one.data->plainText = "1 &lt; 2 &amp; 3 &gt; 2\n\n<mid:1@x|a &amp; b>";
    ASSERT_TRUE(one.run());
    EXPECT_EQ(lastText(), " *bold* <@U1> <!here> & <https://x.example|x> \n\n\n\n------------------\n\n"
                          "1 &lt; 2 &amp; 3 &gt; 2\n\n<mid:1@x|a &amp; b>");
}

TEST_F(SlackExportTest, APersonIsWrittenToByTheUsersIdentifierAlone) {
    one.configuration.saveTo = SlackSaveToInfo::user("U2");
    ASSERT_TRUE(one.run());
    EXPECT_EQ(texts(), Texts{messageText("Body", "U2")});
    EXPECT_EQ(one.exporter()->lastExportInfo(), SlackSaveToInfo::user("U2"));
}

TEST_F(SlackExportTest, TheTitleNamesTheMessageInTheReportAndIsNotSent) {
    one.configuration.userTitle = "Other";
    ASSERT_TRUE(one.run());
    EXPECT_EQ(texts(), Texts{messageText("Body")});
    EXPECT_EQ(report().made, std::vector{(Made{"message", "Other", "1503435956.000247"})});
}

TEST_F(SlackExportTest, WithoutATextNothingIsSent) {
    one.data->plainText = std::nullopt;
    one.data->summary = std::nullopt;
    one.data->linkText = std::nullopt;
    for (const auto type : {Type::emailWeblink, Type::emailBacklink, Type::mtSummaryWeblink,
                            Type::mtSummaryBacklink, Type::backLink, Type::webLink}) {
        one.configuration.saveAs = type;
        EXPECT_EQ(one.run(), failure(Error::createBodyError));
    }
    EXPECT_EQ(service.lines(), Texts{});
}

TEST_F(SlackExportTest, ARefusalIsReportedByTheServicesWordAndNothingIsSentAgain) {
    for (const auto* word : {"channel_not_found", "not_in_channel", "is_archived", "missing_scope", "no_text",
                             "msg_too_long", "invalid_auth", "token_revoked", "account_inactive"}) {
        service.respondTo("chat.postMessage",
                          PlayedResponse::json(R"({"ok":false,"error":")" + std::string(word) +
                                               R"(","channel":"C1","ts":"1","warning":"w"})"));
        const auto before = service.lines().size();
        const LogCapture log;
        EXPECT_EQ(one.run(), failure(Error::internalError)) << word;
        EXPECT_EQ(service.lines().size(), before + 1);
        EXPECT_EQ(
            report(),
            (ExportReport{{}, {Refused{"message", "Title", ServiceClientError::dataParseError, word}}}));
        EXPECT_EQ(one.exporter()->lastRefusal(), (ServiceRefusal{word, false}));
        EXPECT_EQ(log.messages(LogLevel::warn), Texts{"Slack creation message error: dataParseError"});
        EXPECT_EQ(log.messages(LogLevel::error).back(),
                  "The service refuses the request: " + std::string(word));
    }
}

TEST_F(SlackExportTest, TheServicesWordIsCleanedAndCut) {
    const auto wordsOf = [&](const std::string& error) {
        service.respondTo("chat.postMessage", PlayedResponse::json(R"({"ok":false,"error":)" + error + "}"));
        EXPECT_EQ(one.run(), failure(Error::internalError)) << error;
        const auto refused = report().refused;
        return refused.size() == 1 ? refused.front().words : "another number of refusals";
    };
    EXPECT_EQ(wordsOf('"' + std::string(400, 'e') + '"'), std::string(300, 'e'));
    EXPECT_EQ(wordsOf(R"("a\n\u001b[2Jb\u202ec")"), "a [2Jb c");
    EXPECT_EQ(wordsOf("7"), "");
    EXPECT_EQ(wordsOf("null"), "");
}

TEST_F(SlackExportTest, TheTokenIsNotAmongTheServicesWords) {
    auto secrets = *one.account.credentials;
    secrets.accessToken = "xoxp-canary-token";
    secrets.expirationDate = Date::distantFuture();
    ServiceCredentialsManager::store(secrets);
    service.respondTo("chat.postMessage",
                      PlayedResponse::json(R"({"ok":false,"error":"bad xoxp-canary-token"})"));
    const LogCapture log;
    EXPECT_EQ(one.run(), failure(Error::internalError));
    ASSERT_EQ(report().refused.size(), 1U);
    EXPECT_EQ(report().refused.front().words, "bad ***");
    for (const auto level : {LogLevel::warn, LogLevel::error}) {
        for (const auto& line : log.messages(level)) {
            EXPECT_EQ(line.find("canary"), std::string::npos) << line;
        }
    }
}

TEST_F(SlackExportTest, AVeryLongTextGoesOutWhole) {
    one.data->plainText = std::string(100'000, 'b');
    ASSERT_TRUE(one.run());
    EXPECT_EQ(lastText(), std::string(100'000, 'b'));
}

TEST_F(SlackExportTest, HostileTextsArriveAsTheyAre) {
    for (const std::string text : {"\"}],\"x\":[", "a\r\nHost: evil", "</script>\\u0000", "\xE2\x80\xAE",
                                   "\x01\x1B[2J", "=1+1", "<!channel>"}) {
        one.configuration.saveTo = SlackSaveToInfo::channel(text);
        one.data->plainText = text;
        ASSERT_TRUE(one.run());
        const auto body = JSONValue::parse(service.server.requests().back().body).value();
        EXPECT_EQ(body.asObject()->size(), 2U);
        EXPECT_EQ(*body.find("channel")->asString(), text);
        EXPECT_EQ(*body.find("text")->asString(), text);
    }
}

TEST_F(SlackExportTest, ATextThatIsNotUTF8IsNotSent) {
    one.data->plainText = "\xFF";
    EXPECT_EQ(one.run(), failure(Error::internalError));
    EXPECT_EQ(service.lines(), Texts{});
}

} // namespace zelto
