#pragma once
// The marker of one companion on the game map: the role's editor scene without its tip, the
// companion's photo cut round and a picture by sex. A tap hands that companion's id and those of
// the companions drawn over it to the app. Owns its record. Engine thread only.
#include <memory>
#include <string>

#include "app/game/MapFriendInfo.h"
#include "quillon/2d/QLNode.h"

namespace quillon {
namespace ui {
class Widget;
class ImageView;
}  // namespace ui
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace quillon

class MapLayer;

class FriendsNode : public quillon::Node {
public:
    static FriendsNode* create();
    bool init() override;

    void setFriendInfo(std::unique_ptr<MapFriendInfo> info);
    void setMapLayer(MapLayer* layer) { layer_ = layer; }
    MapFriendInfo* getFriendInfo() const { return info_.get(); }
    void updatePhoto();
    void setPhoto(const std::string& name);
    void onPhotoDownloaded(quillon::network::HttpClient* client, quillon::network::HttpResponse* response);
    void updateRoleImage(int sex);
    void onClick(quillon::Ref* sender);
    quillon::Rect getMarkerRect() const;

    const std::string& getAvatarPath() const { return avatarPath_; }
    quillon::ui::ImageView* getAvatar() const { return avatar_; }
    quillon::ui::Widget* getRoleTop() const { return roleTop_; }

protected:
    FriendsNode() = default;
    ~FriendsNode() override = default;
    friend struct quillon::CreateAccess;

private:
    std::unique_ptr<MapFriendInfo> info_;
    quillon::Node* role_ = nullptr;
    quillon::ui::Widget* roleTop_ = nullptr;
    quillon::ui::ImageView* avatar_ = nullptr;
    std::string avatarPath_;
    MapLayer* layer_ = nullptr;
    // A reply to this marker's download is dropped once the marker is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The round avatar of a role marker: a clip of "circle_temp.png" at (85, 85) in `roleTop`,
// holding the picture `name` (or the default avatar when it does not load) scaled to cover
// 88 x 88. Shared by the player's marker and the companions'.
quillon::ui::ImageView* showRoundAvatar(quillon::ui::Widget* roleTop, quillon::ui::ImageView* avatar,
                                        const std::string& name);
