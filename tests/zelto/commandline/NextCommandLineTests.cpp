#include <zelto/ZeltoProgram.h>

#include <commandline/NextCommandLine.h>

#include <gtest/gtest.h>

namespace zelto::cli {

namespace {

using Words = std::vector<std::string>;

// The line for what was typed.
std::string lineAfter(const Words& typed, const NextCommand& next) {
    const auto invocation = parseCommandLine(typed);
    EXPECT_TRUE(invocation) << (invocation ? "" : invocation.error().message);
    return invocation ? lineOf(next, *invocation) : "";
}

} // namespace

TEST(NextCommandLine, RepeatsWhatWasTypedWithTheChange) {
    const Words typed{"--json",      "export",   "a.eml", "--as",     "pdf",
                      "--to=trello", "--attach", "b",     "--attach", "c"};
    EXPECT_EQ(lineAfter(typed, NextCommand::again()),
              "zelto export a.eml --to trello --as pdf --attach b --attach c --json");
    EXPECT_EQ(lineAfter(typed, NextCommand::again("--as", "backLink")),
              "zelto export a.eml --to trello --as backLink --attach b --attach c --json");
    EXPECT_EQ(lineAfter(typed, NextCommand::again("--attach", "none")),
              "zelto export a.eml --to trello --as pdf --attach none --json");
    EXPECT_EQ(lineAfter(typed, NextCommand::again({{"--attach", {}}, {"--json", {}}})),
              "zelto export a.eml --to trello --as pdf");
    EXPECT_EQ(lineAfter(typed, NextCommand::againWith("--verbose")),
              "zelto export a.eml --to trello --as pdf --attach b --attach c --json --verbose");
}

TEST(NextCommandLine, IsReadByAShellAndByTheProgramAsItWasTyped) {
    const ZeltoProgram zelto;
    const Words values{"it's",      "two words", "$HOME `id` !! \\ \"x\"",
                       "-rf",       "--json",    "",
                       "*",         "~",         "tab\there",
                       "line\nend", "\x1b[31m",  "\xff",
                       "b\u00fcro", "\u202e"};
    for (const auto& value : values) {
        const Words typed{"export", "my mail.eml", "--to", "bear", "--title=" + value, "--note", value};
        const auto invocation = parseCommandLine(typed);
        ASSERT_TRUE(invocation) << value;
        const auto line = lineOf(NextCommand::again("--tags", value), *invocation);
        auto words = zelto.wordsOf(line);
        ASSERT_FALSE(words.empty()) << line;
        words.erase(words.begin());
        const auto again = parseCommandLine(words);
        ASSERT_TRUE(again) << line;
        auto expected = invocation->given;
        expected["--tags"] = {value};
        EXPECT_EQ(again->given, expected) << line;
        EXPECT_EQ(again->command, invocation->command);
        EXPECT_EQ(line.find_first_of("\n\t\x1b"), std::string::npos) << line;
    }
}

TEST(NextCommandLine, TakesAnArgumentThatBeginsWithADash) {
    const Words typed{"export", "--to", "bear", "--", "-x.eml"};
    EXPECT_EQ(lineAfter(typed, NextCommand::again("--opener", "-")),
              "zelto export --to bear --opener - -- -x.eml");
    EXPECT_EQ(lineAfter({"export", "-", "--to", "bear"}, NextCommand::again()), "zelto export - --to bear");
}

TEST(NextCommandLine, RepeatsNoSecret) {
    EXPECT_EQ(lineAfter({"connect", "zoom", "--token", "canary-1", "--refresh-token", "canary-2"},
                        NextCommand::againWith("--verbose")),
              "zelto connect zoom --token - --refresh-token - --verbose");
    const Words call{"mcp", "ping", "http://127.0.0.1:1/mcp", "--header", "X-Key: canary-3"};
    EXPECT_EQ(lineAfter(call, NextCommand::again("--timeout", "2")),
              "zelto mcp ping http://127.0.0.1:1/mcp --header-stdin --timeout 2");
    EXPECT_EQ(lineAfter(call, NextCommand::againWith("--header-stdin")),
              "zelto mcp ping http://127.0.0.1:1/mcp --header-stdin");
    for (const auto* address :
         {"https://me:canary-4@mcp.example/", "https://mcp.example/?api_key=canary-5"}) {
        EXPECT_EQ(lineAfter({"mcp", "ping", address}, NextCommand::again()), "zelto mcp ping --help");
    }
}

TEST(NextCommandLine, OfAnotherCommandReachesTheSameAccounts) {
    const Words typed{"export",     "a.eml", "--to",   "bear",      "--data-dir",           "my data",
                      "--keychain", "file",  "--json", "--sandbox", "http://127.0.0.1:8377"};
    EXPECT_EQ(lineAfter(typed, "zelto accounts"),
              "zelto accounts --data-dir 'my data' --keychain file --sandbox http://127.0.0.1:8377");
    EXPECT_EQ(lineAfter(typed, "zelto config --help"), "zelto config --help");
    EXPECT_EQ(lineAfter(typed, NextCommand()), "zelto export --help");
    EXPECT_EQ(lineOf(NextCommand(), Invocation()), "zelto --help");
    EXPECT_EQ(lineOf(NextCommand::again(), Invocation()), "zelto --help");
}

} // namespace zelto::cli
