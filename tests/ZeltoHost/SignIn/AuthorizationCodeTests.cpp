#include <ZeltoHost/SignIn/AuthorizationCode.h>

#include <gtest/gtest.h>

#include <set>

namespace zelto {

namespace {

using enum ServiceType;

// The verifier and the challenge of RFC 7636, appendix B.
const SignInSecrets secrets{"the-state", "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"};
constexpr auto challenge =
    "&code_challenge=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM&code_challenge_method=S256";

SignInService serviceOf(ServiceType type) {
    auto service = signInServiceFor(type).value();
    service.clientID = "client id";
    service.clientSecret = "client+secret";
    return service;
}

URL redirectOf(const SignInService& service) {
    return URL::parse("http://127.0.0.1:8217" + service.redirectPath()).value();
}

std::string pageOf(ServiceType type) {
    const auto service = serviceOf(type);
    return authorizationPage(service, redirectOf(service), secrets).value().absoluteString();
}

// "POST URL", the header fields and the body, a line each.
std::string textOf(const URLRequest& request) {
    auto text = request.method + " " + request.url.absoluteString() + "\n";
    for (const auto& field : request.headers.fields()) {
        if (field.name != "Content-Length") {
            text += field.name + ": " + field.value + "\n";
        }
    }
    return text + std::string(viewOf(request.body->bytes().value()));
}

std::string tokenRequestOf(ServiceType type) {
    const auto service = serviceOf(type);
    return textOf(tokenRequest(service, "the/code", redirectOf(service), secrets));
}

std::string redirectItem(std::string_view name) {
    return "&redirect_uri=http://127.0.0.1:8217/sign-in/" + std::string(name);
}

std::string encodedRedirect(std::string_view name) {
    return "http%3A%2F%2F127%2E0%2E0%2E1%3A8217%2Fsign%2Din%2F" + std::string(name);
}

// With the client in the form; `verifier` where PKCE is taken.
std::string formRequest(const std::string& url, std::string_view name, bool takesPKCE) {
    return "POST " + url +
           "\nContent-Type: application/x-www-form-urlencoded\nAccept: application/json\n"
           "client%5Fid=client%20id&client%5Fsecret=client%2Bsecret&code=the%2Fcode" +
           (takesPKCE ? "&code%5Fverifier=dBjftJeZ4CVP%2DmB92K27uhbUJU1p1r%5FwW1gFWFOEjXk" : "") +
           "&grant%5Ftype=authorization%5Fcode&redirect%5Furi=" + encodedRedirect(name);
}

std::string basicRequest(const std::string& url, std::string_view name, bool takesPKCE) {
    return "POST " + url +
           "\nContent-Type: application/x-www-form-urlencoded\nAccept: application/json\n"
           "Authorization: Basic Y2xpZW50IGlkOmNsaWVudCtzZWNyZXQ=\n"
           "code=the%2Fcode" +
           (takesPKCE ? "&code%5Fverifier=dBjftJeZ4CVP%2DmB92K27uhbUJU1p1r%5FwW1gFWFOEjXk" : "") +
           "&grant%5Ftype=authorization%5Fcode&redirect%5Furi=" + encodedRedirect(name);
}

} // namespace

TEST(AuthorizationCode, EachServicesPageIsAskedForAsItTakesIt) {
    const std::string start = "?response_type=code&client_id=client%20id";
    const std::string state = "&state=the-state";
    EXPECT_EQ(pageOf(Asana), "https://app.asana.com/-/oauth_authorize" + start + redirectItem("asana") +
                                 "&scope=projects:read%20users:read%20workspaces:read%20attachments:write%"
                                 "20tasks:write" +
                                 state + challenge);
    EXPECT_EQ(pageOf(TodoIst), "https://todoist.com/oauth/authorize" + start + redirectItem("todoist") +
                                   "&scope=data:read_write" + state);
    EXPECT_EQ(pageOf(TickTick), "https://ticktick.com/oauth/authorize" + start + redirectItem("ticktick") +
                                    "&scope=tasks:write" + state);
    EXPECT_EQ(pageOf(OneNote), "https://login.microsoftonline.com/common/oauth2/v2.0/authorize" + start +
                                   redirectItem("onenote") +
                                   "&scope=offline_access%20https://graph.microsoft.com/User.Read%20https://"
                                   "graph.microsoft.com/Notes.Create" +
                                   state + challenge);
    EXPECT_EQ(pageOf(MicrosoftTeams),
              "https://login.microsoftonline.com/organizations/oauth2/v2.0/authorize" + start +
                  redirectItem("microsoftteams") +
                  "&scope=offline_access%20https://graph.microsoft.com/User.Read%20https://"
                  "graph.microsoft.com/OnlineMeetings.ReadWrite" +
                  state + challenge);
    EXPECT_EQ(pageOf(Hubspot),
              "https://app-eu1.hubspot.com/oauth/authorize" + start + redirectItem("hubspot") +
                  "&scope=oauth%20crm.objects.contacts.read%20crm.objects.contacts.write" + state);
    EXPECT_EQ(pageOf(Slack), "https://slack.com/oauth/v2/authorize" + start + redirectItem("slack") +
                                 "&user_scope=chat:write,channels:read,groups:read,im:read,mpim:read,mpim:"
                                 "write,users:read" +
                                 state + challenge);
    EXPECT_EQ(pageOf(G2Meeting), "https://authentication.logmeininc.com/oauth/authorize" + start +
                                     redirectItem("g2meeting") + state + challenge);
    EXPECT_EQ(pageOf(ZoomMeeting),
              "https://zoom.us/oauth/authorize" + start + redirectItem("zoommeeting") + state + challenge);
    EXPECT_EQ(pageOf(Notion), "https://api.notion.com/v1/oauth/authorize?owner=user&" + start.substr(1) +
                                  redirectItem("notion") + state);
    EXPECT_EQ(pageOf(GoogleDrive),
              "https://accounts.google.com/o/oauth2/v2/auth?access_type=offline&prompt=consent&" +
                  start.substr(1) + redirectItem("googledrive") +
                  "&scope=https://www.googleapis.com/auth/drive.file%20https://www.googleapis.com/auth/"
                  "drive.readonly%20https://www.googleapis.com/auth/userinfo.profile%20https://"
                  "www.googleapis.com/auth/userinfo.email" +
                  state + challenge);
    EXPECT_EQ(pageOf(MeisterTask),
              "https://www.mindmeister.com/oauth2/authorize?response_type=token&client_id=client%20id" +
                  redirectItem("meistertask") + "&scope=userinfo.email%20userinfo.profile%20meistertask" +
                  state);
}

TEST(AuthorizationCode, TheStateThatDropboxsParametersHoldGivesWayToAFreshOne) {
    EXPECT_EQ(pageOf(Dropbox),
              "https://www.dropbox.com/oauth2/"
              "authorize?prompt=login&state=the-state&token_access_type=offline&response_type=code&client_id="
              "client%20id" +
                  redirectItem("dropbox") + challenge);
}

TEST(AuthorizationCode, TheTokenIsAskedForWithTheClientWhereTheServiceWantsIt) {
    const auto expectForm = [](ServiceType type, const std::string& url, std::string_view name, bool pkce) {
        EXPECT_EQ(tokenRequestOf(type), formRequest(url, name, pkce));
    };
    const auto expectBasic = [](ServiceType type, const std::string& url, std::string_view name, bool pkce) {
        EXPECT_EQ(tokenRequestOf(type), basicRequest(url, name, pkce));
    };
    expectForm(Asana, "https://app.asana.com/-/oauth_token", "asana", true);
    expectForm(TodoIst, "https://todoist.com/oauth/access_token", "todoist", false);
    expectForm(OneNote, "https://login.microsoftonline.com/common/oauth2/v2.0/token", "onenote", true);
    expectForm(MicrosoftTeams, "https://login.microsoftonline.com/organizations/oauth2/v2.0/token",
               "microsoftteams", true);
    expectForm(Hubspot, "https://api.hubapi.com/oauth/v1/token", "hubspot", false);
    expectForm(Slack, "https://slack.com/api/oauth.v2.access", "slack", true);
    expectForm(GoogleDrive, "https://www.googleapis.com/oauth2/v4/token", "googledrive", true);
    expectForm(Dropbox, "https://api.dropboxapi.com/oauth2/token", "dropbox", true);
    expectBasic(TickTick, "https://ticktick.com/oauth/token", "ticktick", false);
    expectBasic(Notion, "https://api.notion.com/v1/oauth/token", "notion", false);
    expectBasic(G2Meeting, "https://authentication.logmeininc.com/oauth/token", "g2meeting", true);
    expectBasic(ZoomMeeting, "https://zoom.us/oauth/token", "zoommeeting", true);
}

TEST(AuthorizationCode, EachSignInHasSecretsOfItsOwn) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const auto fresh = SignInSecrets::fresh();
        // 256 bits as base64url.
        EXPECT_EQ(fresh.state.size(), 43U);
        EXPECT_EQ(fresh.verifier.size(), 43U);
        seen.insert({fresh.state, fresh.verifier});
    }
    EXPECT_EQ(seen.size(), 200U);
}

TEST(SignInService, EveryOneHasARedirectOfItsOwnAndTheOthersHaveNone) {
    std::set<std::string> paths;
    std::vector<ServiceType> known;
    for (const auto& each : casesOf<ServiceType>()) {
        if (const auto service = signInServiceFor(each.value)) {
            EXPECT_EQ(service->type, each.value);
            EXPECT_FALSE(service->name.empty());
            paths.insert(service->redirectPath());
            known.push_back(each.value);
        }
    }
    EXPECT_EQ(paths.size(), known.size());
    EXPECT_EQ(known, (std::vector<ServiceType>{TodoIst, Asana, OneNote, Evernote, Trello, MeisterTask,
                                               TickTick, Slack, Hubspot, Notion, GoogleDrive, Dropbox,
                                               G2Meeting, ZoomMeeting, MicrosoftTeams}));
}

} // namespace zelto
