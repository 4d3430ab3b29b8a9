/*
 * Tests the profile editor from opening to saving: the rows and their fallback values, the picker
 * sheet, the avatar upload and the conditions that stop a save. SetUp logs in an account whose
 * height and birthday are blank, and openEditor reaches the screen through the home router as the
 * app does. Edits gather in the editor until its save button is tapped; the tests then compare the
 * request at the API double, the locally stored user and the notifications counted. The avatar has
 * its own endpoint, so a save with a new picture can succeed in part.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/DataCenter/ZRDataService.h"
#include "app/Records/ZRRunningResult.h"
#include "app/Services/ZRCardService.h"
#include "app/Services/ZRWeightService.h"
#include "app/account/ZRModifyInfoCell.h"
#include "app/account/ZRModifyInfoViewController.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/foundation/UserDefaults.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/media/PhotoLibrary.h"
#include "phone/ui/Application.h"
#include "tests/app/account/LoginFixture.h"
#include "tests/support/HostileImageFiles.h"

using zestrel::testing::ApiDouble;
using Json = phone::Json;

namespace {
class ModifyInfoTest : public zestrel::testing::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The weight row reads the latest weigh-in from the user's database.
        ZRCardService::installInDataService();
        // The record types and services are put in place before setUser below, so they are known
        // by the time a user is set.
        ZRDataService::sharedService().registerRecordTypes(ZRRunningResult::recordSchemas());
        ZRWeightService::installInDataService();
        accountId = zestrel::testing::addPhoneAccount(api, "13500000000", "pw", true, "老跑者");
        // The same token goes to four places: the double's list of valid tokens, the account's
        // row, the local user and the HTTP manager. If one differed, the double and the app would
        // disagree about who is logged in.
        api.addToken("tok-edit", accountId);
        api.db().exec("UPDATE account_users SET token = ? WHERE accountId = ?", {"tok-edit", accountId});
        auto user = ZRUser::fromJson(zestrel::testing::accountUserInfo(api, accountId));
        // A fatal failure in SetUp keeps googletest from running the test body, so the lines below
        // can use the pointer.
        ASSERT_TRUE(user);
        user->token = "tok-edit";
        // Height 0 and an empty birthday make the editor fall back to its own values, "170" and
        // "1990", which the first test expects.
        user->height = 0;
        user->birthday = "";
        ASSERT_TRUE(ZRDataService::sharedService().setUser(user));
        ZRHTTPManager::sharedManager().setToken("tok-edit");
        auto& nc = phone::NotificationCenter::defaultCenter();
        // Both observers are registered under this, so the removeObserver(this) in
        // LoginTest::TearDown takes them away and no TearDown is needed here.
        nc.addObserver(ZRModifyInfoViewController::kUpdateUserInfoSucceedNotification,
                       [this](const phone::Notification&) { ++infoUpdates; }, nullptr, this);
        nc.addObserver(ZRModifyInfoViewController::kUpdateHeadImageSucceedNotification,
                       [this](const phone::Notification&) { ++faceUpdates; }, nullptr, this);
    }
    std::shared_ptr<ZRModifyInfoViewController> openEditor() {
        ZRHomeRouter::shared().reset();
        // An ASSERT cannot stand in a function that returns a value, so a failed open is only
        // recorded here. The result is null when another kind of screen is on top.
        EXPECT_TRUE(ZRHomeRouter::shared().open(ZRRoute::Account{}));
        advance(1);
        auto editor = std::dynamic_pointer_cast<ZRModifyInfoViewController>(nav->viewControllers().back());
        // Lays the table out, so that the cells exist when tapRow and the tests ask for them.
        if (editor) editor->tableView()->layoutIfNeeded();
        return editor;
    }
    void tapRow(ZRModifyInfoViewController& e, int row) {
        tapView(*e.tableView()->cellForRowAtIndexPath(phone::IndexPath(row, 0)));
        advance(0.5);
    }
    // Puts a picture in the album, opens the sheet from the face row and picks it. The file is
    // written before the picker opens, so index 0 has something to give. A failed ASSERT leaves
    // only this helper, not the test, so the caller checks modifyImage itself.
    void pickAlbumPicture(ZRModifyInfoViewController& e) {
        const std::string album = phone::PhotoLibrary::shared().savedPhotosFolder();
        std::filesystem::create_directories(album);
        // 120 by 80 is deliberately not square: the equal sides checked after the pick then prove
        // a crop.
        auto ctx = phone::GraphicsContext::create(phone::Size(120, 80), 1, true);
        ctx->setFillColor(phone::Color(0.9, 0.3, 0.2, 1));
        ctx->fillRect(phone::Rect(0, 0, 120, 80));
        ctx->makeImage()->writeToFile(album + "/IMG_0001.PNG");
        tapRow(e, 0);
        tapView(*buttonTitled("从手机相册选择"));
        advance(1);
        ASSERT_TRUE(e.imagePicker());
        ASSERT_TRUE(e.imagePicker()->pickPictureAtIndex(0));
        advance(1);
    }
    std::string accountId;
    int infoUpdates = 0, faceUpdates = 0;
    const std::string info = ApiDouble::userAPI("updateinfo.shtml");
    const std::string face = ApiDouble::userAPI("updateUserFace.shtml");
};
}  // namespace

TEST_F(ModifyInfoTest, RowsShowTheProfileWithItsFallbacksAndNothingChangedSendsNothing) {
    auto e = openEditor();
    ASSERT_TRUE(e);
    // The index is the row: face, nickname, birth year, sex, height, weight. The values carry no
    // unit; the cells add "cm" and "kg".
    EXPECT_EQ(e->defaultDataArr(), (std::vector<std::string>{"", "老跑者", "1990", "男", "170", "65.0"}));
    auto row = [&](int r) -> ZRModifyInfoCell& {
        return static_cast<ZRModifyInfoCell&>(*e->tableView()->cellForRowAtIndexPath(phone::IndexPath(r, 0)));
    };
    EXPECT_EQ(row(4).infoLabel()->text(), "170cm");
    EXPECT_EQ(row(5).infoLabel()->text(), "65.0kg");
    EXPECT_EQ(row(1).nickTF()->text(), "老跑者");
    EXPECT_FALSE(row(0).headImageView()->isHidden());
    EXPECT_TRUE(row(5).lineView()->isHidden());
    EXPECT_DOUBLE_EQ(*e->heightForRowAtIndexPath(*e->tableView(), phone::IndexPath(0, 0)), 90);

    tapRow(*e, 5);  // the weight is changed by a weight check-in
    EXPECT_EQ(hudText(), "想要修改体重，就去打张体重卡吧！");
    EXPECT_TRUE(e->coverView()->isHidden());
    // The tap on the weight row must not count as a change, or this save would send a request.
    tapView(*e->saveBtn());
    EXPECT_EQ(tip(), "您没有修改任何信息哦");
    EXPECT_TRUE(api.requestsTo(info).empty());
}

TEST_F(ModifyInfoTest, TheSheetPicksAValueAndTheSaveSendsTheWholeProfile) {
    auto e = openEditor();
    tapRow(*e, 4);
    EXPECT_FALSE(e->coverView()->isHidden());
    EXPECT_FALSE(e->tableView()->isUserInteractionEnabled());
    EXPECT_EQ(e->modifyInfoView()->infoType(), 3);
    // 667 is the screen height. An open sheet ends at that line, and a closed one begins there,
    // just out of sight.
    EXPECT_DOUBLE_EQ(e->modifyInfoView()->frame().maxY(), 667);
    EXPECT_EQ(e->modifyInfoView()->currentArr().size(), 120u);
    // Row 81 stands for 181, the row plus 100. The wheel is moved in code, so the test makes the
    // delegate call that hands over the choice itself.
    e->modifyInfoView()->infoPickerView()->selectRow(81, 0, false);  // 181 cm
    e->modifyInfoView()->didSelectRow(*e->modifyInfoView()->infoPickerView(), 81, 0);
    tapView(*e->modifyInfoView()->finishBtn());
    advance(0.5);
    EXPECT_TRUE(e->coverView()->isHidden());
    EXPECT_DOUBLE_EQ(e->modifyInfoView()->frame().minY(), 667);
    EXPECT_EQ(e->defaultDataArr()[4], "181");
    // A tap on the cover closes the sheet without a change.
    tapRow(*e, 3);
    EXPECT_EQ(e->modifyInfoView()->selectedStr(), "男");
    // The point lies above the sheet, in the part of the screen that the cover fills.
    tap(phone::Point(187, 100));
    advance(0.5);
    EXPECT_TRUE(e->coverView()->isHidden());
    EXPECT_EQ(e->defaultDataArr()[3], "男");

    tapView(*e->saveBtn());
    ASSERT_TRUE(waitForReply(info));
    // The whole profile is sent, not just the changed height. The fallback "1990" goes along
    // though the user had no birthday, and 男 becomes the number 1. Height travels as text, while
    // the stored user holds the number 181.
    EXPECT_EQ(api.lastRequest(info).params["userinfo"],
              (Json{{"birthday", "1990"}, {"nickName", "老跑者"}, {"sex", 1}, {"height", "181"}, {"weight", "65.0"},
                    {"userFace", ""}}));
    EXPECT_EQ(top(), home.get());
    EXPECT_EQ(infoUpdates, 1);
    EXPECT_TRUE(phone::UserDefaults::standard().boolForKey(ZRModifyInfoViewController::kUserInfoBeModifyKey));
    EXPECT_EQ(ZRDataService::sharedService().user()->height, 181);
}

TEST_F(ModifyInfoTest, AFailedAvatarUploadStillKeepsTheSavedProfileAndOnlyReportsTheAvatar) {
    auto e = openEditor();
    pickAlbumPicture(*e);
    ASSERT_TRUE(e->modifyImage());
    EXPECT_EQ(e->modifyImage()->pixelWidth(), e->modifyImage()->pixelHeight());
    EXPECT_TRUE(e->uploadUserFace());
    // The first upload is refused, the next one taken.
    int uploads = 0;
    // The handler tells the attempts apart by the counter it captures by reference: call 0 is
    // refused with status 0, later calls return an address.
    api.on(face, [&uploads](const zestrel::testing::ApiRequest&) {
        if (uploads++ == 0) return zestrel::testing::ApiReply::status(0, "头像上传失败");
        zestrel::testing::ApiReply ok = zestrel::testing::ApiReply::ok(nullptr);
        ok.body["userFace"] = "https://img.zestrel.example/face/new.jpg";
        return ok;
    });
    e->textField()->setText("新名字");
    tapView(*e->saveBtn());
    ASSERT_TRUE(waitForReply(info));
    EXPECT_EQ(tip(), "头像上传失败");
    EXPECT_EQ(top(), e.get());  // stays for another try
    EXPECT_EQ(ZRDataService::sharedService().user()->nickName, "新名字");  // the server's profile is kept
    EXPECT_EQ(infoUpdates, 1);
    EXPECT_EQ(faceUpdates, 0);
    // The flag stays set after the refusal, so the next save sends the picture again without a new
    // pick.
    EXPECT_TRUE(e->uploadUserFace());
    settle();

    tapView(*e->saveBtn());
    // waitForReply counts requests from the start of the test, so the second save needs 2.
    ASSERT_TRUE(waitForReply(info, 2));
    EXPECT_EQ(api.requestsTo(face).size(), 2u);
    EXPECT_EQ(faceUpdates, 1);
    EXPECT_EQ(top(), home.get());
    // The double's account, the last request and the local user must all hold the same address
    // after the second save.
    const std::string url = zestrel::testing::accountUserInfo(api, accountId)["userFace"].get<std::string>();
    EXPECT_EQ(api.lastRequest(info).params["userinfo"]["userFace"], url);
    EXPECT_EQ(ZRDataService::sharedService().user()->userFace, url);
    errors.clear();  // the HTTP layer logs the refused upload
}

TEST_F(ModifyInfoTest, NoNetworkAndABadNicknameStopTheSave) {
    auto e = openEditor();
    tapRow(*e, 2);
    tapView(*e->modifyInfoView()->finishBtn());  // the same year still counts as a change
    advance(0.5);
    // Without a recorded change the save would stop at the "nothing modified" tip and never reach
    // the nickname or network check.
    EXPECT_TRUE(e->isChangedInfo());
    e->textField()->setText("");
    tapView(*e->saveBtn());
    EXPECT_EQ(tip(), "请输入昵称");
    settle();
    e->textField()->setText("跑者");
    phone::Reachability::shared().setStatus(phone::Reachability::Status::NotReachable);
    tapView(*e->saveBtn());
    EXPECT_EQ(tip(), "无网络连接哦~");
    EXPECT_TRUE(api.requestsTo(info).empty());
}

TEST_F(ModifyInfoTest, ADeniedCameraPointsToTheSettings) {
    auto e = openEditor();
    // The status is set before the row is tapped, so the camera choice meets the refusal and shows
    // the way to the settings in place of a picker.
    phone::ImagePickerController::setCameraAuthorizationStatus(phone::CameraAuthorizationStatus::Denied);
    tapRow(*e, 0);
    tapView(*buttonTitled("拍照"));
    advance(0.5);
    phone::Button* go = buttonTitled("前往设置");
    ASSERT_TRUE(go);
    tapView(*go);
    advance(0.5);
    EXPECT_EQ(phone::Application::shared().openedURLs().back(), phone::Application::kOpenSettingsURLString);
    EXPECT_FALSE(e->imagePicker());
}

// An 8000 x 8000 face from the server, decoded whole, held 256 MB for a head of 60 points.
TEST_F(ModifyInfoTest, TheFaceIsDecodedAtTheSizeOfItsHead) {
    const std::string path = "/face/" + accountId + ".jpg";
    // The double serves the face as plain JPEG bytes, so this path is freed from the token and
    // from the usual reply envelope.
    api.allowWithoutToken(path);
    api.acceptWithoutEnvelope(path);
    api.on(path, [](const zestrel::testing::ApiRequest&) {
        // Static, so the large picture is built once however often the handler runs.
        static const std::string bytes = zestrel::testing::plainGreyJpeg(8000, 8000);
        return zestrel::testing::ApiReply::rawReply(200, "image/jpeg", bytes);
    });
    auto user = ZRDataService::sharedService().user();
    // The address is stored before the editor opens, so the head loads this picture from the
    // start.
    ZRDataService::sharedService().updateObject(user, [&] { user->userFace = api.baseURL() + path; });
    auto e = openEditor();
    ASSERT_TRUE(e);
    auto& head = static_cast<ZRModifyInfoCell&>(*e->tableView()->cellForRowAtIndexPath(phone::IndexPath(0, 0)));
    const phone::ImagePtr placeholder = head.headImageView()->image();
    // The images are compared by pointer: a different one means the loaded face has replaced the
    // placeholder.
    ASSERT_TRUE(waitFor([&] { return head.headImageView()->image() != placeholder; }));
    const phone::ImagePtr shown = head.headImageView()->image();
    // Widths from 120 to 239 pass. The head needs 60 x 2 = 120 pixels, and the upper bound leaves
    // the decoder some room while ruling out a decode at 8000.
    EXPECT_GE(shown->pixelWidth(), 120) << "60 points at 2x";
    EXPECT_LT(shown->pixelWidth(), 240);
}

