/*
 * Drives the shared ShareKit instance through registration, sharing, the share menu and platform
 * login, and checks what reaches the callbacks, the outbox folder and the log. The fixture gives a
 * test its own data root and resets the kit before and after, because the kit's state would
 * otherwise carry over into the next test. A test scripts an outcome with one of the queue calls,
 * makes the request, and then drains the main run loop, where share and login answers arrive. The
 * share helper bundles those last two steps and returns what the callback saw.
 */
#include "phone/services/ShareKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/services/ServiceError.h"
#include "phone/ui/AlertView.h"
#include "phone/ui/ScenarioRunner.h"
#include "tests/phone/ui/UIFixture.h"
#include "tests/support/FullDisk.h"

using namespace phone;
namespace fs = std::filesystem;

namespace {

// Kept as named constants so the last test can search the log and the files for exactly the
// strings that registerApp hands to the kit.
const char* const kWechatSecret = "5d6e09e935398b4d128e670aa647eca2";
const char* const kQQKey = "Qm7vLp2XwR9kZt3N";
const char* const kWeiboSecret = "e0ab91f53ff77cf15f5edef1dd555bc7";

// What one share reported, in callback order. A code is stored only when the callback carried an
// error, so errorCodes can be shorter than states: a share without content gives two states, Begin
// and Fail, but a single code.
struct Outcome {
    std::vector<ShareState> states;
    std::vector<int64_t> errorCodes;
    SharePlatform platform = SharePlatform::Unknown;
};

class ShareKitTest : public phone::testing::UiScreensTest {
protected:
    void SetUp() override {
        UiScreensTest::SetUp();
        // The process id and the test name keep simultaneous runs and different tests out of each
        // other's folders.
        root = fs::temp_directory_path() /
               ("zestrel-share-kit-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that died before its TearDown may have left a folder of
        // this name.
        fs::remove_all(root);
        AppFolders::setDataRoot(root.string());
        ShareKit::shared().reset();
        // The sink captures this, so TearDown has to remove it before the fixture is destroyed; a
        // later log line would otherwise write into a dead vector.
        Logger::shared().addCallbackSink([this](Logger::Level, const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        Logger::shared().removeAllSinks();
        ShareKit::shared().reset();
        fs::remove_all(root);
        UiScreensTest::TearDown();
    }

    // The app's registration: Weibo, QQ friends, WeChat chats and moments.
    std::vector<SharePlatform> registerApp(const std::string& appKey = "f2b4c6d8e1a3c") {
        // Filled by the setup callback through a reference and returned straight afterwards, so
        // the result is complete only because registration runs the callback before it returns.
        std::vector<SharePlatform> setUpOrder;
        ShareKit::shared().registerActivePlatforms(
            appKey,
            {SharePlatform::SinaWeibo, SharePlatform::QQFriend, SharePlatform::WechatSession, SharePlatform::WechatTimeline},
            [&](SharePlatform p, SharePlatformSetup& setup) {
                setUpOrder.push_back(p);
                if (p == SharePlatform::SinaWeibo) {
                    setup.connectClientLibrary("Weibo");
                    setup.setKeys({"5139046628", kWeiboSecret, "https://api.weibo.com/oauth2/default.html"});
                } else if (p == SharePlatform::WechatFamily) {
                    // The callback is given the family value, not WechatSession or WechatTimeline,
                    // so one set of keys serves both entries of the list above.
                    setup.connectClientLibrary("WeChat");
                    setup.setKeys({"wx725035e5e053012b", kWechatSecret, ""});
                } else if (p == SharePlatform::QQFamily) {
                    setup.connectClientLibrary("QQ");
                    setup.setKeys({"4471630925", kQQKey, ""});
                }
            });
        return setUpOrder;
    }

    Outcome share(SharePlatform platform, const ShareParameters& params) {
        Outcome out;
        // The callback holds a reference to the local out. It has to fire by the time runPending
        // returns, since a later call would write to an object that is gone.
        ShareKit::shared().share(platform, params, [&out](ShareState s, const Json&, const Error* e) {
            out.states.push_back(s);
            if (e) out.errorCodes.push_back(e->code);
        });
        RunLoop::main().runPending();
        return out;
    }

    fs::path root;
    std::vector<std::string> logLines;
};

TEST_F(ShareKitTest, RegistrationSetsUpEachFamilyOnceInTheOrderOfThePlatforms) {
    // Four platforms lead to three setups: QQFriend is reported as QQFamily, and the two WeChat
    // entries collapse into one WechatFamily at the place of the first.
    EXPECT_EQ(registerApp(), (std::vector<SharePlatform>{SharePlatform::SinaWeibo, SharePlatform::QQFamily,
                                                          SharePlatform::WechatFamily}));
    ShareKit& kit = ShareKit::shared();
    EXPECT_TRUE(kit.isRegistered());
    // Readiness can be asked of a member or of its family; the keys set once for WechatFamily make
    // WechatSession and WechatTimeline ready too.
    for (SharePlatform p : {SharePlatform::SinaWeibo, SharePlatform::QQFriend, SharePlatform::WechatSession,
                            SharePlatform::WechatTimeline, SharePlatform::WechatFamily, SharePlatform::QQFamily})
        EXPECT_TRUE(kit.isPlatformReady(p)) << static_cast<int>(p);
    EXPECT_EQ(kit.setupOf(SharePlatform::QQFamily)->keys()->appSecret, kQQKey);
    EXPECT_FALSE(kit.isPlatformReady(SharePlatform::Unknown));
}

TEST_F(ShareKitTest, ShareReportsBeginThenTheChosenOutcomeAndKeepsItInTheOutbox) {
    registerApp();
    ImagePtr picture = Image::withColor(Color(1, 0, 0, 1), Size(30, 20));
    struct Case {
        ShareState chosen;
        std::vector<int64_t> errors;
    };
    // Only Fail comes with an error. A cancelled share ends without one, so a caller has to look
    // at the state and not just at the error pointer.
    std::vector<Case> cases = {{ShareState::Success, {}}, {ShareState::Fail, {ServiceError::Refused}}, {ShareState::Cancel, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.chosen));
        // The outcome is queued before the share that uses it, one per round, so none is left over
        // for the Auto shares further down.
        ShareKit::shared().queueShareOutcome(c.chosen);
        ShareParameters p;
        p.images = {picture};
        p.url = "https://zestrel.example/";
        p.title = "Zestrel";
        p.type = ShareContentType::Image;
        Outcome o = share(SharePlatform::QQFriend, p);
        EXPECT_EQ(o.states, (std::vector<ShareState>{ShareState::Begin, c.chosen}));
        EXPECT_EQ(o.errorCodes, c.errors);

        const ShareRecord& r = ShareKit::shared().shares().back();
        EXPECT_EQ(r.state, c.chosen);
        Json written = Json::parse(AppFolders::readFile(r.file));
        // The record stores the platform as a number, 24 for QQFriend, and the same number appears
        // in the outbox picture names that the next test checks.
        EXPECT_EQ(written["platform"], 24);
        EXPECT_EQ(written["type"], "image");
        EXPECT_EQ(written["title"], "Zestrel");
        EXPECT_EQ(written["url"], "https://zestrel.example/");
        ASSERT_EQ(written["images"].size(), 1u);
        // The JSON names pictures relative to the outbox folder, so the name is joined to it
        // before the file is read back.
        ImagePtr back = Image::fromFile(AppFolders::join(ShareKit::shared().outboxFolder(), written["images"][0]), 1);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->size(), Size(30, 20));
    }
    // Failed and cancelled shares are recorded as well: three rounds, three records.
    EXPECT_EQ(ShareKit::shared().shares().size(), 3u);
    // The records keep the pictures only while someone else does: the outbox has them.
    EXPECT_EQ(ShareKit::shared().shares().back().pictures.at(0).lock(), picture);
    // The parameters of the three rounds died with their loop bodies, so picture is the last
    // strong reference. If a record owned its image, the weak pointer would not expire after the
    // reset.
    const std::weak_ptr<Image> given = picture;
    picture.reset();
    EXPECT_TRUE(given.expired());

    // Auto picks the content type from what is given.
    ShareParameters page;
    page.text = "看看";
    page.url = "https://zestrel.example/invite";
    share(SharePlatform::WechatSession, page);
    // Text together with a URL resolves to WebPage, while the text-only share below resolves to
    // Text.
    EXPECT_EQ(ShareKit::shared().shares().back().resolvedType, ShareContentType::WebPage);
    ShareParameters text;
    text.text = "#Zestrel#";
    text.useClientShare = true;
    share(SharePlatform::SinaWeibo, text);
    EXPECT_EQ(ShareKit::shared().shares().back().resolvedType, ShareContentType::Text);
    EXPECT_EQ(Json::parse(AppFolders::readFile(ShareKit::shared().shares().back().file))["useClientShare"], true);
}

// On a full disk a share's pictures are written whole or not at all (never an empty PNG under
// the name); what a kill left at the rename is gone at the next registration (the app's start).
TEST_F(ShareKitTest, OutboxPicturesAreWholeOrAbsentAndLeftoversGoAtTheNextStart) {
    registerApp();
    ShareParameters p;
    p.images = {Image::withColor(Color(1, 0, 0, 1), Size(30, 20))};
    p.type = ShareContentType::Image;
    {
        // The block limits the full disk to this one share; the second share of the same
        // parameters has to be able to write again.
        zestrel::testing::FullDisk full;
        share(SharePlatform::QQFriend, p);
    }
    const fs::path outbox = ShareKit::shared().outboxFolder();
    ASSERT_TRUE(fs::is_directory(outbox));
    // Any entry is a failure, which covers a partly written picture and a temporary file as well
    // as a finished one.
    for (const auto& e : fs::directory_iterator(outbox)) ADD_FAILURE() << "left in the outbox: " << e.path();
    // The share is still recorded when its picture could not be written; the record just lists no
    // image files.
    EXPECT_TRUE(ShareKit::shared().shares().back().imageFiles.empty());
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.find("cannot write the outbox") != std::string::npos; }));

    share(SharePlatform::QQFriend, p);
    ASSERT_EQ(ShareKit::shared().shares().back().imageFiles.size(), 1u);
    // A made-up leftover of a third share: share number, platform number and picture number, then
    // a temporary suffix. The picture that was really written is 0002-24-1.png, so the share that
    // met the full disk used up number 0001.
    const fs::path left = outbox / "0003-24-1.png.tmp-999999-0";
    std::ofstream(left) << "half";
    // Reset followed by registration stands in for an app restart. The clean-up has to tell the
    // suffixed leftover from finished pictures in the same folder.
    ShareKit::shared().reset();
    registerApp();
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(outbox / "0002-24-1.png")) << "finished pictures stay";
}

TEST_F(ShareKitTest, ShareFailsWithoutRegistrationPlatformKeysOrContent) {
    ShareParameters text;
    text.text = "hello";
    // SetUp has just reset the kit, so this share meets one without any registration.
    EXPECT_EQ(share(SharePlatform::WechatSession, text).errorCodes, (std::vector<int64_t>{ServiceError::NotRegistered}));

    ShareKit::shared().registerActivePlatforms("f2b4c6d8e1a3c", {SharePlatform::SinaWeibo, SharePlatform::QQFriend},
                                               [](SharePlatform p, SharePlatformSetup& setup) {
                                                   // Returning early leaves QQ active but without keys.
                                                   // That separates two errors below: WechatTimeline
                                                   // was not listed at all and gives PlatformNotActive,
                                                   // QQFriend was listed and gives NotConfigured.
                                                   if (p != SharePlatform::SinaWeibo) return;  // QQ left without keys
                                                   setup.connectClientLibrary("Weibo");
                                                   setup.setKeys({"5139046628", kWeiboSecret, ""});
                                               });
    EXPECT_EQ(share(SharePlatform::WechatTimeline, text).errorCodes, (std::vector<int64_t>{ServiceError::PlatformNotActive}));
    EXPECT_EQ(share(SharePlatform::QQFriend, text).errorCodes, (std::vector<int64_t>{ServiceError::NotConfigured}));
    ShareParameters noPicture;
    // With the type fixed to Image, the missing picture is an error.
    noPicture.type = ShareContentType::Image;
    Outcome o = share(SharePlatform::SinaWeibo, noPicture);
    // Begin is reported even when the content is then refused, so a caller that shows a busy state
    // on Begin also gets the Fail that ends it.
    EXPECT_EQ(o.states, (std::vector<ShareState>{ShareState::Begin, ShareState::Fail}));
    EXPECT_EQ(o.errorCodes, (std::vector<int64_t>{ServiceError::MissingContent}));
    // None of the four refused shares leaves a record or creates the outbox folder, unlike the
    // full disk case, where the share got as far as writing.
    EXPECT_TRUE(ShareKit::shared().shares().empty());
    EXPECT_FALSE(fs::exists(ShareKit::shared().outboxFolder()));
}

TEST_F(ShareKitTest, ShareMenuListsTheItemsInOrderAndSharesToTheTappedOne) {
    registerApp();
    ShareParameters p;
    p.images = {Image::withColor(Color(0, 1, 0, 1), Size(4, 4))};
    std::vector<std::pair<ShareState, SharePlatform>> seen;
    auto record = [&seen](ShareState s, SharePlatform platform, const Json&, const Error*) { seen.push_back({s, platform}); };
    ShareKit::shared().showShareMenu({SharePlatform::WechatSession, SharePlatform::WechatTimeline, SharePlatform::SinaWeibo,
                                      SharePlatform::QQFriend},
                                     p, record);
    // The alert is there as soon as showShareMenu returns; no run loop turn is needed before it
    // can be inspected.
    AlertView* menu = AlertView::frontAlert();
    ASSERT_TRUE(menu);
    std::vector<std::string> titles;
    for (int i = 0; i < menu->numberOfButtons(); ++i) titles.push_back(menu->buttonTitleAtIndex(i));
    // Cancel takes index 0 and the platforms follow in the order given, so platform i of the list
    // is button i + 1.
    EXPECT_EQ(titles, (std::vector<std::string>{"取消", "微信好友", "微信朋友圈", "新浪微博", "QQ好友"}));
    ScenarioRunner(window).alertTap("新浪微博");
    RunLoop::main().runPending();
    // No outcome was queued, so the share ends in Success. The callback names the platform that
    // was tapped, in both states.
    EXPECT_EQ(seen, (std::vector<std::pair<ShareState, SharePlatform>>{{ShareState::Begin, SharePlatform::SinaWeibo},
                                                                       {ShareState::Success, SharePlatform::SinaWeibo}}));

    seen.clear();
    // An empty choice answers the next menu as dismissed, without a tap. The callback then gets a
    // single Cancel with platform Unknown and no Begin, because no share was started.
    ShareKit::shared().queueMenuChoice(std::nullopt);
    ShareKit::shared().showShareMenu({SharePlatform::QQFriend}, p, record);
    RunLoop::main().runPending();
    EXPECT_EQ(seen, (std::vector<std::pair<ShareState, SharePlatform>>{{ShareState::Cancel, SharePlatform::Unknown}}));
    // The one record comes from the first menu; dismissing the second added nothing.
    EXPECT_EQ(ShareKit::shared().shares().size(), 1u);
}

TEST_F(ShareKitTest, PlatformLoginSyncsTheUserBeforeItEndsAndKeepsTheAccountLink) {
    registerApp();
    SocialUser chosen;
    // The user's uid differs from the one in the credential on purpose: the checks below show that
    // the association stores this one.
    chosen.uid = "o_qq_42";
    chosen.nickname = "跑步的猴子";
    chosen.gender = 1;
    chosen.credential = {"qq-openid-42", "qq-access-token"};
    ShareKit::shared().queueLoginOutcome(ShareState::Success, chosen);

    std::vector<std::string> order;
    SocialUser synced;
    ShareKit::shared().getUserInfo(
        SharePlatform::QQFamily,
        [&](const SocialUser& u, const ShareKit::Associate& associate) {
            order.push_back("sync");
            synced = u;
            // The sync handler links the app's account to the platform user through the function
            // it is handed, and the link is then listed in associations().
            associate("acc-7", u, Json{{"status", 1}});
        },
        [&](ShareState s, const SocialUser* u, const Error* e) {
            order.push_back("end " + std::to_string(static_cast<int>(s)));
            EXPECT_TRUE(u);
            EXPECT_FALSE(e);
        });
    EXPECT_TRUE(order.empty()) << "answers come on the run loop";
    RunLoop::main().runPending();
    // This also proves that both callbacks ran; the expectations inside the end handler would pass
    // unnoticed if it were never called.
    EXPECT_EQ(order, (std::vector<std::string>{"sync", "end 1"}));
    // The queued user carried no platform; the kit filled in the one that was asked for.
    EXPECT_EQ(synced.platform, SharePlatform::QQFamily);
    EXPECT_EQ(synced.credential.uid, "qq-openid-42");
    ASSERT_EQ(ShareKit::shared().associations().size(), 1u);
    EXPECT_EQ(ShareKit::shared().associations()[0].accountId, "acc-7");
    EXPECT_EQ(ShareKit::shared().associations()[0].uid, "o_qq_42");

    // Cancelled, refused, or a platform without an account login: only the end, without a user.
    struct Case {
        SharePlatform platform;
        std::optional<ShareState> queued;
        ShareState end;
    };
    for (const Case& c : {Case{SharePlatform::WechatFamily, ShareState::Cancel, ShareState::Cancel},
                          Case{SharePlatform::SinaWeibo, ShareState::Fail, ShareState::Fail},
                          Case{SharePlatform::WechatTimeline, std::nullopt, ShareState::Fail}}) {
        // The timeline case queues nothing, as it has to fail by itself and an unused outcome
        // could be taken by a later login.
        if (c.queued) ShareKit::shared().queueLoginOutcome(*c.queued);
        order.clear();
        ShareKit::shared().getUserInfo(
            c.platform, [&](const SocialUser&, const ShareKit::Associate&) { order.push_back("sync"); },
            [&](ShareState s, const SocialUser* u, const Error*) {
                order.push_back("end " + std::to_string(static_cast<int>(s)));
                EXPECT_FALSE(u);
            });
        RunLoop::main().runPending();
        // Comparing the whole list rules out a sync call as well as a second end.
        EXPECT_EQ(order, (std::vector<std::string>{"end " + std::to_string(static_cast<int>(c.end))}));
    }

    // Nobody chose: the platform's local user, with a fresh token each time.
    std::vector<std::string> tokens;
    // Both logins are started before the loop runs, so two answers are pending at once and still
    // need different tokens.
    for (int i = 0; i < 2; ++i)
        ShareKit::shared().getUserInfo(
            SharePlatform::WechatFamily,
            [&](const SocialUser& u, const ShareKit::Associate&) { tokens.push_back(u.credential.token); }, nullptr);
    RunLoop::main().runPending();
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].size(), 32u);
    EXPECT_NE(tokens[0], tokens[1]);
}

TEST_F(ShareKitTest, KeysAndTokensNeverReachTheLogOrTheOutbox) {
    registerApp("");  // no application key: logged as an error, sharing off
    registerApp();
    ShareParameters p;
    p.text = "分享";
    p.images = {Image::withColor(Color(0, 0, 1, 1), Size(2, 2))};
    share(SharePlatform::WechatTimeline, p);
    // Success and failure take different paths through the logging, so one share of each kind is
    // made before the search.
    ShareKit::shared().queueShareOutcome(ShareState::Fail);
    share(SharePlatform::SinaWeibo, p);
    SocialUser u;
    u.uid = "w1";
    u.credential = {"w1", "secret-access-token"};
    ShareKit::shared().queueLoginOutcome(ShareState::Success, u);
    // Both handlers may be null; the login still runs, and its token must not turn up in what is
    // collected below.
    ShareKit::shared().getUserInfo(SharePlatform::WechatFamily, nullptr, nullptr);
    RunLoop::main().runPending();

    std::string everything;
    for (const auto& l : logLines) everything += l + "\n";
    // The data root is walked recursively, so files outside the outbox are searched too.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) everything += AppFolders::readFile(entry.path().string());
    // With an empty log the searches below would pass without testing anything.
    EXPECT_FALSE(logLines.empty());
    for (const char* secret : {kWechatSecret, kQQKey, kWeiboSecret, "f2b4c6d8e1a3c", "secret-access-token"})
        EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
}

}  // namespace
