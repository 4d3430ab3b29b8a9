// The sharing kit's front end: registration with the keys of the settings, what each share
// hands the kit, and how the kit's outcome reaches the caller.
#include "app/Foundation/ZRThirdOperateService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Foundation/ZRAppConfig.h"
#include "phone/foundation/RunLoop.h"
#include "phone/services/ShareKit.h"
#include "tests/app/Foundation/ShellFixture.h"

using phone::ShareContentType;
using phone::SharePlatform;
using phone::ShareState;
using zestrel::testing::ShellTest;

class ZRThirdOperateServiceTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The sink is added before registerShareApps so that lines logged during registration are
        // collected too; the key search below depends on that.
        phone::Logger::shared().addCallbackSink(
            [this](phone::Logger::Level, const std::string& m) { allLines += m + "\n"; });
        ZRThirdOperateService::registerShareApps();
    }
    // Runs the pending main-loop work first, because a share is recorded only once that work is
    // done. An empty list throws, which fails the test with a clear message, where back() on an
    // empty vector would be undefined behaviour.
    const phone::ShareRecord& lastShare() {
        phone::RunLoop::main().runPending();
        const auto& shares = phone::ShareKit::shared().shares();
        if (shares.empty()) throw std::runtime_error("nothing was shared");
        return shares.back();
    }
    // Joins the contents of the files under the kit's outbox, subfolders included, into one string
    // that can be searched for a key.
    std::string outboxText() {
        std::string all;
        // With an error code, a folder that cannot be opened gives an empty iteration and so an
        // empty text, not an exception.
        std::error_code ec;
        for (auto& e : std::filesystem::recursive_directory_iterator(phone::ShareKit::shared().outboxFolder(), ec)) {
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            all += ss.str();
        }
        return all;
    }
    std::string allLines;
};

TEST_F(ZRThirdOperateServiceTest, RegistersFourPlatformsWithTheKeysOfTheSettingsAndLogsNoKey) {
    const ZRAppSettings s = ZRAppConfig::settings();
    auto& kit = phone::ShareKit::shared();
    EXPECT_TRUE(kit.isRegistered());
    // Vector equality compares the order as well, so the platforms must come back in exactly this
    // sequence.
    EXPECT_EQ(kit.activePlatforms(), (std::vector<SharePlatform>{SharePlatform::SinaWeibo, SharePlatform::QQFriend,
                                                                 SharePlatform::WechatSession,
                                                                 SharePlatform::WechatTimeline}));
    for (SharePlatform p : kit.activePlatforms()) EXPECT_TRUE(kit.isPlatformReady(p)) << static_cast<int>(p);
    const auto* weibo = kit.setupOf(SharePlatform::SinaWeibo);
    // WeChat's two targets, session and timeline, are active separately but are configured once
    // under the family value; QQ is looked up by its family in the same way.
    const auto* wechat = kit.setupOf(SharePlatform::WechatFamily);
    const auto* qq = kit.setupOf(SharePlatform::QQFamily);
    // The pointers are dereferenced from here on, so a missing setup must end the test now.
    ASSERT_TRUE(weibo && wechat && qq);
    EXPECT_EQ(weibo->keys()->appId, s.weiboAppKey);
    EXPECT_EQ(weibo->keys()->appSecret, s.weiboAppSecret);
    EXPECT_EQ(weibo->keys()->redirectURL, s.weiboRedirectURL);
    EXPECT_EQ(wechat->keys()->appId, s.wechatAppId);
    EXPECT_EQ(wechat->keys()->appSecret, s.wechatAppSecret);
    EXPECT_EQ(qq->keys()->appId, s.qqAppId);
    // For QQ the settings call the secret a key: qqAppKey lands in the kit's appSecret field,
    // while qqAppId is the id.
    EXPECT_EQ(qq->keys()->appSecret, s.qqAppKey);
    EXPECT_EQ(qq->keys()->authType, phone::ShareAuthType::Both);

    ZRThirdOperateService::shareTextPlatformType("打卡啦", 22, nullptr, nullptr);
    // Called for its side effect: it completes the share, and throws if none was made, so the
    // search below also covers what a real share logs and writes.
    lastShare();
    const std::string written = allLines + outboxText();
    // Only the secrets are searched for; the public app ids are left out. The text holds both the
    // log lines since setup and the outbox files.
    for (const std::string* secret : {&s.shareAppKey, &s.weiboAppSecret, &s.wechatAppSecret, &s.qqAppKey})
        EXPECT_EQ(written.find(*secret), std::string::npos) << *secret;
}

TEST_F(ZRThirdOperateServiceTest, EachShareHandsTheKitItsTextPictureLinkAndType) {
    const ZRAppSettings s = ZRAppConfig::settings();
    // Weibo link and picture shares carry this topic: the link text becomes topic + "!" + text,
    // and a picture sent straight to Weibo has the topic alone. Plain Weibo text is sent
    // unchanged.
    const std::string topic = "#Zestrel#" + s.productSlogan;
    auto picture = phone::Image::withColor(phone::Color(1, 0, 0, 1), {20, 20});
    // Each row stores its share as a function, so nothing is shared until the loop calls it, and
    // every record can be checked before the next share starts. The platform numbers used are 1
    // for Weibo, 23 for the WeChat timeline and 24 for QQ.
    const struct {
        std::function<void()> share;
        SharePlatform platform;
        std::string text;
        ShareContentType type;
        std::string url;
        std::string title;
        size_t images;
        // In these rows the client flag is true for the Weibo shares and false for QQ and WeChat.
        bool client;
    } cases[] = {
        {[] { ZRThirdOperateService::shareTextPlatformType("今天跑了5公里", 1, nullptr, nullptr); },
         SharePlatform::SinaWeibo, "今天跑了5公里", ShareContentType::Text, "", "Zestrel", 0, true},
        {[] { ZRThirdOperateService::shareTextPlatformType("今天跑了5公里", 24, nullptr, nullptr); },
         SharePlatform::QQFriend, "今天跑了5公里", ShareContentType::Text, "", "Zestrel", 0, false},
        {[] { ZRThirdOperateService::shareTextUrlStr("加我好友", "https://www.zestrel.example/i?id=7", 1, "邀请",
                                                     nullptr, nullptr); },
         SharePlatform::SinaWeibo, topic + "!加我好友", ShareContentType::WebPage,
         "https://www.zestrel.example/i?id=7", "邀请", 1, true},
        {[] { ZRThirdOperateService::shareTextUrlStr("加我好友", "https://www.zestrel.example/i?id=7", 23, "邀请",
                                                     nullptr, nullptr); },
         SharePlatform::WechatTimeline, "加我好友", ShareContentType::WebPage, "https://www.zestrel.example/i?id=7",
         "邀请", 1, false},
        {[picture] { ZRThirdOperateService::shareNeedImageDescriptionPlatformType({picture}, "不会发出", 24, nullptr,
                                                                                  nullptr); },
         SharePlatform::QQFriend, "", ShareContentType::Image, s.makerWebURL, "Zestrel", 1, false},
        {[picture] { ZRThirdOperateService::shareNeedImageDescriptionPlatformType({picture, picture}, "不会发出", 1,
                                                                                  nullptr, nullptr); },
         SharePlatform::SinaWeibo, topic, ShareContentType::Image, s.makerWebURL, "Zestrel", 2, true},
        {[picture] {
             // The call below takes no platform and asks through the kit's menu, so the answer has
             // to be queued before it.
             phone::ShareKit::shared().queueMenuChoice(SharePlatform::WechatTimeline);
             // Through the menu the description is kept as the text, unlike the two rows above,
             // where a description passed along with a platform number is dropped.
             ZRThirdOperateService::shareNeedImageDescription(picture, "我的打卡", nullptr, nullptr);
         },
         SharePlatform::WechatTimeline, "我的打卡", ShareContentType::Image, s.makerWebURL, "Zestrel", 1, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        c.share();
        const phone::ShareRecord& r = lastShare();
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_EQ(r.platform, c.platform);
        EXPECT_EQ(r.parameters.text, c.text);
        EXPECT_EQ(r.resolvedType, c.type);
        EXPECT_EQ(r.parameters.url, c.url);
        EXPECT_EQ(r.parameters.title, c.title);
        EXPECT_EQ(r.pictures.size(), c.images);
        EXPECT_EQ(r.parameters.useClientShare, c.client);
        EXPECT_EQ(r.state, ShareState::Success);
    }
    // One record per row in total, so no call shared twice.
    EXPECT_EQ(phone::ShareKit::shared().shares().size(), std::size(cases));
}

TEST_F(ZRThirdOperateServiceTest, OutcomeReachesTheCallerAsAShortMessageAndACancelSaysNothing) {
    std::vector<std::string> said;
    auto success = [&](const std::string& m) { said.push_back("ok " + m); };
    auto failure = [&](const std::string& m) { said.push_back("fail " + m); };
    auto& kit = phone::ShareKit::shared();
    kit.queueShareOutcome(ShareState::Success);
    kit.queueShareOutcome(ShareState::Fail);
    kit.queueShareOutcome(ShareState::Cancel);
    // The queued outcomes are used up in order, one per share: the first succeeds, the second
    // fails, the third is cancelled.
    for (int i = 0; i < 3; ++i) ZRThirdOperateService::shareTextPlatformType("t", 22, success, failure);
    phone::RunLoop::main().runPending();
    // Three shares give two messages, because a cancel runs neither block.
    EXPECT_EQ(said, (std::vector<std::string>{"ok 分享成功", "fail 分享失败"}));

    // No picture: nothing is shared and no block runs; a cancelled menu says nothing either.
    said.clear();
    // The list is not empty here but holds one null picture, which must count as no picture.
    ZRThirdOperateService::shareNeedImageDescriptionPlatformType({nullptr}, "", 22, success, failure);
    ZRThirdOperateService::shareNeedImageDescription(nullptr, "", success, failure);
    // An empty optional stands for a menu closed without a choice.
    kit.queueMenuChoice(std::nullopt);
    ZRThirdOperateService::shareNeedImageDescription(phone::Image::withColor(phone::Color::black(), {4, 4}), "",
                                                     success, failure);
    phone::RunLoop::main().runPending();
    EXPECT_TRUE(said.empty());
    // The count stays at the three earlier shares: a share cancelled in the kit is still recorded,
    // while a missing picture or a cancelled menu never becomes a share.
    EXPECT_EQ(kit.shares().size(), 3u);

    // An unregistered kit fails the share.
    kit.reset();
    ZRThirdOperateService::shareTextPlatformType("t", 22, success, failure);
    phone::RunLoop::main().runPending();
    EXPECT_EQ(said, (std::vector<std::string>{"fail 分享失败"}));
    errors.clear();  // the kit logs its refusal
}
