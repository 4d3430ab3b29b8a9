/*
 * Drives the two profile-completion screens against the API double, from typing a nickname to the
 * account being announced as a new user. Step one collects sex, birth year, nickname and head
 * image, sends the image and has the nickname checked, then hands its values to step two, which
 * adds height and weight and submits the profile. The tests share a half-finished account whose
 * token the double, the stored user and the HTTP manager must agree on. The last two tests cover
 * which face addresses may be loaded and how a very large face is decoded and cut.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRHUD.h"
#include "app/account/ZRAvatarImage.h"
#include "app/account/ZRCompleteInfoViewController1.h"
#include "app/account/ZRCompleteInfoViewController2.h"
#include "phone/foundation/Base64.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/ui/ImageNamed.h"
#include "tests/app/account/LoginFixture.h"
#include "tests/support/HostileImageFiles.h"

using zestrel::testing::ApiDouble;
using Json = phone::Json;

namespace {
class CompleteInfoTest : public zestrel::testing::LoginTest {
protected:
    // The account comes first because its id is needed to register the token and to fill the
    // stored user. The nickname of a single space is the state the nickname test expects to open
    // as an empty field.
    void SetUp() override {
        LoginTest::SetUp();
        accountId = zestrel::testing::addPhoneAccount(api, "13600000000", "pw", false);
        const std::string token = "tok-complete";
        api.addToken(token, accountId);
        auto user = std::make_shared<ZRUser>();
        user->accountId = accountId;
        user->token = token;
        user->nickName = " ";
        ASSERT_TRUE(ZRDataService::sharedService().setUser(user));
        ZRHTTPManager::sharedManager().setToken(token);
    }
    std::shared_ptr<ZRCompleteInfoViewController1> openStep1(int64_t sex = 0) {
        auto step1 = std::make_shared<ZRCompleteInfoViewController1>();
        step1->sex = sex;
        nav->pushViewController(step1, false);
        window->layoutIfNeeded();
        advance(0);
        return step1;
    }
    // Fills in by hand what step one would hand over, so step two can be tested alone. No face is
    // given, which is why the submitted userFace is an empty string.
    std::shared_ptr<ZRCompleteInfoViewController2> openStep2(int64_t sex) {
        auto step2 = std::make_shared<ZRCompleteInfoViewController2>();
        step2->sex = sex;
        step2->birthStr = "1988";
        step2->nickName = "跑者";
        nav->pushViewController(step2, false);
        window->layoutIfNeeded();
        advance(0);
        return step2;
    }
    static phone::ImagePtr picture(double w, double h) {
        auto ctx = phone::GraphicsContext::create(phone::Size(w, h), 1, true);
        ctx->setFillColor(phone::Color(0.2, 0.6, 0.9, 1));
        ctx->fillRect(phone::Rect(0, 0, w, h));
        return ctx->makeImage();
    }
    std::string accountId;
    const std::string face = ApiDouble::userAPI("updateUserFace.shtml");
    const std::string nick = ApiDouble::userAPI("checkNick.shtml");
    const std::string info = ApiDouble::userAPI("updateinfo.shtml");
};
}  // namespace

TEST_F(CompleteInfoTest, NicknameRulesRefuseSpecialCharactersAndCutTheLength) {
    auto step1 = openStep1();
    phone::TextField& field = *step1->nickNameTF();
    EXPECT_EQ(field.text(), "");  // a nickname of one space opens empty
    for (const char* refused : {"#", "，", "!", "😀"}) {
        type(field, refused);
        EXPECT_EQ(field.text(), "") << refused;
    }
    // The emoji was refused last in the loop, so its message is the one showing. The # is typed
    // once more to see the message for special characters.
    EXPECT_EQ(hudText(), "请勿输入表情~");
    type(field, "#");
    EXPECT_EQ(hudText(), "请勿输特殊字符~");
    type(field, " ");
    EXPECT_EQ(field.text(), "");
    // Eleven Chinese characters, counted as two letters each, make 22 against a limit of 20, so
    // the eleventh is dropped and ten stay.
    type(field, "一二三四五六七八九十十");
    EXPECT_EQ(field.text(), "一二三四五六七八九十");
    EXPECT_EQ(hudText(), "最多只能输入10个汉字或20个字母~");
    // During a Chinese composition nothing is cut until it ends.
    field.setText("一二三四五六七八九十十");
    // Setting the text from code leaves all eleven characters in place. The marked text then holds
    // the cut back, and clearing it ends the composition, which brings the text down to ten.
    phone::Keyboard::shared().setPrimaryLanguage("zh-Hans");
    field.setMarkedText("pao");
    EXPECT_EQ(field.text(), "一二三四五六七八九十十");
    field.setMarkedText("");
    EXPECT_EQ(field.text(), "一二三四五六七八九十");
}

TEST_F(CompleteInfoTest, NextStepUploadsTheAvatarChecksTheNicknameAndHandsOverToStepTwo) {
    auto step1 = openStep1(1);
    EXPECT_EQ(step1->yearLabel()->text(), "1990");
    tapView(*step1->nextStepBtn());
    EXPECT_EQ(tip(), "请输入昵称");
    settle();
    type(*step1->nickNameTF(), "跑者");
    // The name must belong to another account before the tap, so that the check refuses it and
    // step one stays on top.
    zestrel::testing::addPhoneAccount(api, "13600000009", "pw", true, "跑者");  // someone has it
    tapView(*step1->nextStepBtn());
    ASSERT_TRUE(waitForReply(nick));
    EXPECT_EQ(tip(), "昵称已使用");
    EXPECT_EQ(top(), step1.get());
    // The default avatar went up as JPEG text.
    auto bytes = phone::Base64::decode(api.lastRequest(face).params["userFace"].get<std::string>());
    ASSERT_TRUE(bytes);
    EXPECT_LE(bytes->size(), ZRCompleteInfoViewController1::kMaxAvatarBytes);
    // The cast matters: where char is signed, the byte 0xFF reads as -1 and would never equal 255.
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[0]), 0xFF);
    settle();

    step1->nickNameTF()->setText("跑步的猴子");
    step1->dialView()->setCurrentValue(1985);
    tapView(*step1->nextStepBtn());
    // Step two appears only after replies from the double, so the test waits for its type on top
    // of the stack. The static_cast below relies on this assertion having held.
    ASSERT_TRUE(waitFor([&] { return dynamic_cast<ZRCompleteInfoViewController2*>(top()); }));
    auto* step2 = static_cast<ZRCompleteInfoViewController2*>(top());
    EXPECT_EQ(step2->birthStr, "1985");
    EXPECT_EQ(step2->nickName, "跑步的猴子");
    EXPECT_EQ(step2->sex, 1);
    // The face handed over is the one the double now stores for the account, not a local picture.
    EXPECT_EQ(step2->localUseFace, zestrel::testing::accountUserInfo(api, accountId)["userFace"].get<std::string>());
    EXPECT_EQ(api.lastRequest(nick).params["nickName"], "跑步的猴子");
}

TEST_F(CompleteInfoTest, APickedAlbumPictureBecomesTheSquareHeadImage) {
    auto step1 = openStep1();
    const std::string album = phone::PhotoLibrary::shared().savedPhotosFolder();
    std::filesystem::create_directories(album);
    // The picture has to be in the album folder before the picker is asked for index 0.
    picture(300, 200)->writeToFile(album + "/IMG_0001.PNG");
    tapView(*step1->headBtn());
    advance(0.5);
    phone::Button* albumRow = buttonTitled("从手机相册选择");
    ASSERT_TRUE(albumRow);
    tapView(*albumRow);
    advance(1);
    ASSERT_TRUE(step1->imagePicker());
    ASSERT_TRUE(step1->imagePicker()->pickPictureAtIndex(0));
    advance(1);
    ASSERT_TRUE(step1->headImage());
    EXPECT_EQ(step1->headImage()->pixelWidth(), step1->headImage()->pixelHeight());
    // A 300 x 200 picture gives a square of 200, its shorter side.
    EXPECT_EQ(step1->headImage()->pixelWidth(), 200);
    EXPECT_FALSE(step1->imagePicker());
    EXPECT_EQ(step1->headBtn()->imageForState(phone::ControlStateNormal), step1->headImage());
}

TEST_F(CompleteInfoTest, StepTwoSubmitsTheProfileAndFinishesTheLoginAsANewUser) {
    auto step2 = openStep2(0);
    EXPECT_FALSE(step2->sexBtn()->isSelected());
    EXPECT_EQ(step2->heightLabel()->text(), "170");
    EXPECT_EQ(step2->weightLabel()->text(), "60.0");
    // The screen's sex values differ from the submitted ones: 0 goes out as 2, while 1 goes out as
    // 1, as the second submission shows after the button is selected.
    EXPECT_EQ(step2->userinfo(), (Json{{"birthday", "1988"}, {"nickName", "跑者"}, {"sex", 2}, {"height", "170"},
                                      {"weight", "60.0"}, {"userFace", ""}}));
    tapView(*step2->sexBtn());
    EXPECT_TRUE(step2->sexBtn()->isSelected());
    // Only the first submission fails. It must leave step two on top with a tip, and the user can
    // submit again from there.
    api.failWithServerError(info, 1);
    tapView(*step2->completeBtn());
    ASSERT_TRUE(waitForReply(info));
    EXPECT_FALSE(tip().empty());
    EXPECT_EQ(top(), step2.get());
    settle();

    tapView(*step2->completeBtn());
    ASSERT_TRUE(waitForReply(info, 2));
    EXPECT_EQ(api.lastRequest(info).params["userinfo"]["sex"], 1);
    EXPECT_EQ(top(), home.get());
    // Two submissions but one announcement: the failed one announced nothing.
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements[0], (Json{{"isNewUser", 1}}));
    auto user = ZRDataService::sharedService().user();
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->iscompleteinfo);
    EXPECT_TRUE(user->newUser);
    EXPECT_EQ(user->nickName, "跑者");
    EXPECT_EQ(user->height, 170);
    errors.clear();  // the HTTP layer logs the failed submission
}

TEST_F(CompleteInfoTest, FallbacksOnlyForValuesNeverHandedOver) {
    // Built here rather than through openStep2, which would set the birth year. Left unset, it
    // falls back to 1990.
    auto step2 = std::make_shared<ZRCompleteInfoViewController2>();
    step2->sex = 1;
    step2->nickName = "";
    nav->pushViewController(step2, false);
    window->layoutIfNeeded();
    EXPECT_EQ(step2->userinfo(), (Json{{"birthday", "1990"}, {"nickName", ""}, {"sex", 1}, {"height", "170"},
                                      {"weight", "60.0"}, {"userFace", ""}}));
    // An empty nickname counts as handed over and is sent as it is. Only after the reset, with no
    // value at all, does the fallback name appear.
    step2->nickName.reset();
    EXPECT_EQ(step2->userinfo()["nickName"], "Zestrel人");
}

TEST_F(CompleteInfoTest, HeadImagesLoadOnlyFromWebAddresses) {
    // The scheme is matched without regard to case, and a web scheme with no host after it is
    // refused.
    struct Case { const char* url; bool ok; };
    for (const Case& c : {Case{"https://img.example/a.jpg", true}, Case{"HTTP://img.example/a.jpg", true},
                          Case{"file:///etc/passwd", false}, Case{"ftp://img.example/a.jpg", false},
                          Case{"https://", false}, Case{"", false}, Case{"javascript:alert(1)", false}})
        EXPECT_EQ(ZRAvatarImage::isAllowedURL(c.url), c.ok) << c.url;
    bool answered = false;
    // Starts as a real image so that the final check proves the callback delivered null, not
    // merely that nothing was assigned.
    phone::ImagePtr got = phone::imageNamed("defaultHeadImage");
    ZRAvatarImage::load("file:///etc/passwd", phone::Size(50, 50), [&](const phone::ImagePtr& image) {
        answered = true;
        got = image;
    });
    EXPECT_FALSE(answered);  // never inside the call
    advance(0);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(got);
}

// The face the account already has, 8000 x 6000 on the server, decoded whole held 192 MB for a
// button of 100 points. It is decoded to what the cut square shows, and the square is the one
// the whole picture gave: its rectangle in points taken as pixels, from the picture's left part
// (the light quarter fills half of it).
TEST_F(CompleteInfoTest, TheAccountsFaceIsDecodedForTheButtonAndCutAsTheWholePictureWas) {
    const std::string path = "/face/" + accountId + ".jpg";
    api.allowWithoutToken(path);
    api.acceptWithoutEnvelope(path);
    api.on(path, [](const zestrel::testing::ApiRequest&) {
        // Static, so the large JPEG is built once however often the path is requested.
        static const std::string bytes = zestrel::testing::plainGreyJpeg(8000, 6000);
        return zestrel::testing::ApiReply::rawReply(200, "image/jpeg", bytes);
    });
    auto user = ZRDataService::sharedService().user();
    // The address is stored before step one opens, since the screen takes the account's face from
    // the user.
    ZRDataService::sharedService().updateObject(user, [&] { user->userFace = api.baseURL() + path; });
    auto step1 = openStep1();
    // The load finishes later, so the image shown at first is kept and the wait ends when a
    // different one replaces it.
    const phone::ImagePtr placeholder = step1->headImage();
    ASSERT_TRUE(waitFor([&] { return step1->headImage() != placeholder; }));
    const phone::ImagePtr square = step1->headImage();
    EXPECT_NEAR(square->pixelWidth(), square->pixelHeight(), 1) << "square to the pixel the cut rounds to";
    EXPECT_GE(square->pixelWidth(), 200) << "the button's 100 points at 2x";
    EXPECT_LT(square->pixelWidth(), 800);
    const int w = square->pixelWidth();
    // The samples lie at a quarter and three quarters of the width, well clear of the light edge
    // at the middle: for a width of 200, x is 50 and 150 at height 100. A cut from another part of
    // the picture would move that edge.
    EXPECT_GT(square->pixelColor(w / 4, w / 2).red, 0.8);
    EXPECT_LT(square->pixelColor(w * 3 / 4, w / 2).red, 0.45);
}

