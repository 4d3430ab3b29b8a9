/*
 * Shows a companion's marker with the default picture until the real photo is at hand. A new
 * record leads to updatePhoto, which looks for a file named after the photo's URL and otherwise
 * starts a download; the reply is saved under such a name and shown. Picture changes pass through
 * setPhoto to showRoundAvatar, which builds the clip once and then reuses its image view. When the
 * role scene or its top widget is missing, roleTop_ stays null and the picture steps do nothing.
 */
#include "app/game/FriendsNode.h"

#include <algorithm>

#include "app/game/GameConstants.h"
#include "app/game/GameImageDownload.h"
#include "app/game/MapLayer.h"
#include "app/game/ZRGameMapBridge.h"
#include "quillon/2d/QLClippingNode.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/renderer/QLTextureCache.h"
#include "quillon/ui/UIImageView.h"
#include "quillon/ui/UIWidget.h"

namespace {

quillon::Texture2D* loadTexture(const std::string& name) {
    auto* cache = quillon::Director::getInstance()->getTextureCache();
    return cache && !name.empty() ? cache->addImage(name) : nullptr;
}

// Takes the larger ratio so the shorter side fills 88 and the clip hides the rest: 176 x 352 gives
// max(0.5, 0.25) = 0.5, drawn as 88 x 176. An empty size gives 1 instead of a division by zero.
float coverScale(quillon::Texture2D* texture) {
    const quillon::Size size = texture->getContentSize();
    if (size.width <= 0 || size.height <= 0) return 1;
    return std::max(88 / size.width, 88 / size.height);
}

}  // namespace

// Pass null the first time to build the clip, then pass the returned view back to change only its
// picture. A null result means that the clip or the view could not be made.
quillon::ui::ImageView* showRoundAvatar(quillon::ui::Widget* roleTop, quillon::ui::ImageView* avatar,
                                        const std::string& name) {
    quillon::Texture2D* texture = loadTexture(name);
    std::string shown = name;
    if (!texture) {
        shown = kDefaultLogo;
        texture = loadTexture(shown);
    }
    if (avatar) {
        // Recomputed for each picture, since the scale left by the previous one fits only that
        // one's size.
        if (texture) avatar->setScale(coverScale(texture));
        avatar->loadTexture(shown);
        return avatar;
    }
    auto* stencil = quillon::Sprite::create("circle_temp.png");
    auto* clip = quillon::ClippingNode::create(stencil);
    if (!clip) return nullptr;
    clip->setInverted(false);
    clip->setAlphaThreshold(0);
    // Order -1 draws the photo before the children of roleTop with order 0 and up, so they lie
    // over it.
    roleTop->addChild(clip, -1);
    // A white disc under the photo: a picture with clear parts, or none that loads, leaves the
    // marker's window white instead of showing the map through it.
    if (auto* backdrop = quillon::Sprite::create("circle_temp.png")) clip->addChild(backdrop, 0);
    avatar = quillon::ui::ImageView::create(shown);
    if (!avatar) return nullptr;
    if (texture) avatar->setScale(coverScale(texture));
    clip->addChild(avatar, 1, "imageView");
    clip->setPosition(quillon::Vec2(85, 85));
    return avatar;
}

FriendsNode* FriendsNode::create() { return quillon::createAutoreleased<FriendsNode>(); }

bool FriendsNode::init() {
    if (!Node::init()) return false;
    role_ = quillon::QWLoader::createNode("map_role.qwb");
    if (!role_) {
        quillon::log("map_role.qwb missing: a companion without a marker");
        return true;
    }
    if (auto* tip = role_->getChildByName("map_role_tip")) tip->setVisible(false);
    // Null when the child is absent or is not a widget; the methods below test roleTop_ for that
    // reason.
    roleTop_ = dynamic_cast<quillon::ui::Widget*>(role_->getChildByName("map_role_top"));
    if (roleTop_) roleTop_->addClickEventListener([this](quillon::Ref* sender) { onClick(sender); });
    addChild(role_);
    return true;
}

void FriendsNode::setFriendInfo(std::unique_ptr<MapFriendInfo> info) {
    info_ = std::move(info);
    // A null record clears the stored one but leaves the picture as it was.
    if (!info_) return;
    updatePhoto();
    updateRoleImage(info_->sex);
}

void FriendsNode::updateRoleImage(int sex) {
    if (!roleTop_) return;
    if (auto* bg = dynamic_cast<quillon::Sprite*>(roleTop_->getChildByName("map_role_bg")))
        bg->setTexture(sex == 2 ? "map_role.png" : "map_role_man.png");
}

void FriendsNode::updatePhoto() {
    const std::string url = info_ ? info_->userFace : std::string();
    quillon::log("userPhoto url: %s", url.c_str());
    if (url.empty()) {
        setPhoto(kDefaultLogo);
        return;
    }
    const std::string name = imageFileNameForUrl(url);
    auto* files = quillon::FileUtils::getInstance();
    if (files && files->isFileExist(name)) {
        // Existence is not enough: setPhoto would fall back to the default picture without
        // telling, and the broken file would never be replaced.
        if (loadTexture(name)) {
            quillon::log("update user photo");
            setPhoto(name);
            return;
        }
        // A cached picture that does not load (cut short by a power cut: its write does not wait
        // for the disk) is fetched again.
        quillon::log("cached photo unreadable: %s", name.c_str());
        files->removeFile(files->fullPathForFilename(name));
        // Forgets remembered lookups, so the name does not still resolve to the file just removed.
        files->purgeCachedEntries();
    }
    quillon::log("download photo");
    // Stays on the marker while the download runs, and for good if it fails.
    setPhoto(kDefaultLogo);
    // The lambda uses this, which is valid because downloadImage calls it only while alive_ still
    // exists.
    downloadImage(url, alive_, [this](quillon::network::HttpClient* c, quillon::network::HttpResponse* r) {
        onPhotoDownloaded(c, r);
    });
}

void FriendsNode::onPhotoDownloaded(quillon::network::HttpClient*, quillon::network::HttpResponse* response) {
    auto* files = quillon::FileUtils::getInstance();
    // The record is tested again because it may have been cleared while the request was under way.
    if (!response || !info_ || !files) return;
    const std::string name = imageFileNameForUrl(info_->userFace);
    const std::string dir = files->getWritablePath() + "friendsPhoto/";
    quillon::log("filePath: %s ", dir.c_str());
    if (!files->isDirectoryExist(dir)) {
        files->createDirectory(dir);
        files->addSearchPath(dir, false);
    }
    // The companions' pictures are a cache of the server's: written without waiting for the disk
    // (a wait per picture, before the map's first frames), fetched again if one is cut short.
    if (!saveDownloadedImage(response, dir + name, name, false)) return;
    setPhoto(name);
}

void FriendsNode::setPhoto(const std::string& name) {
    if (!roleTop_) return;
    // Skips a repeat of the same name. avatarPath_ holds the name asked for, even where
    // showRoundAvatar had to draw the default.
    if (avatar_ && name == avatarPath_) return;
    avatar_ = showRoundAvatar(roleTop_, avatar_, name);
    avatarPath_ = name;
}

void FriendsNode::onClick(quillon::Ref*) {
    const std::string id = info_ ? info_->accountId : std::string();
    quillon::log("click friend %s", id.c_str());
    // Without a layer the list holds just this companion's id.
    std::vector<std::string> ids = layer_ ? layer_->getOverlappingFriendIds(getMarkerRect(), id)
                                          : std::vector<std::string>{id};
    postGameMapShowFriendInfoNotification(ids);
}

// The touchable part in the parent's coordinates, used to find overlapping markers. A roleTop of
// 170 x 170 with p + t = (200, 300) gives w = h = 100 and a rectangle from (150, 400), 100 on each
// side. Without a role it is an empty rectangle at the node's position.
quillon::Rect FriendsNode::getMarkerRect() const {
    if (!roleTop_) return quillon::Rect(getPosition().x, getPosition().y, 0, 0);
    const quillon::Vec2 p = getPosition();
    const quillon::Size size = roleTop_->getContentSize();
    const quillon::Vec2 t = roleTop_->getPosition();
    const int w = static_cast<int>(size.width - 70);
    const int h = static_cast<int>(size.height - 70);
    return quillon::Rect(p.x + t.x - static_cast<float>(w / 2), p.y + t.y + static_cast<float>(h),
                         static_cast<float>(w), static_cast<float>(h));
}
