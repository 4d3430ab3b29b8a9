#pragma once
// The app's one front end to the sharing kit: registers the kit and the platforms at launch
// and shares texts, web pages and pictures, reporting the outcome as a short message
// ("分享成功" to the success block, "分享失败" to the failure block; a cancelled share reports
// nothing). Platform numbers are the kit's (1 Weibo, 22 WeChat chats, 23 WeChat moments, 24 QQ
// friends). The keys come from the settings (ZRAppSettings) and are never logged. Main thread.
#include <functional>
#include <string>
#include <vector>

#include "phone/graphics/Image.h"

class ZRThirdOperateService {
public:
    using Message = std::function<void(const std::string& message)>;

    static constexpr const char* kShareTitle = "Zestrel";
    static constexpr const char* kSuccessMessage = "分享成功";
    static constexpr const char* kFailureMessage = "分享失败";

    // Registers the kit for the platforms 1, 24, 22 and 23 with their client libraries and keys.
    static void registerShareApps();

    // The text with the title "Zestrel" (content type automatic).
    static void shareTextPlatformType(const std::string& text, int platformType, Message shareSuccess,
                                      Message shareFailure);
    // A web page: the text, the picture "logo_share", the URL and the title. To Weibo the text
    // begins with "#Zestrel#", the slogan and "!".
    static void shareTextUrlStr(const std::string& text, const std::string& urlStr, int platformType,
                                const std::string& title, Message shareSuccess, Message shareFailure);
    // Pictures with the maker's web address as link and the title "Zestrel"; no text but, to
    // Weibo, "#Zestrel#" and the slogan. The description is not used. Nothing without a picture.
    static void shareNeedImageDescriptionPlatformType(const std::vector<phone::ImagePtr>& images,
                                                      const std::string& description, int platformType,
                                                      Message shareSuccess, Message shareFailure);
    // One picture to the platform the user picks in the kit's menu (22, 23, 1, 24), with the
    // description as text. Nothing without a picture.
    static void shareNeedImageDescription(const phone::ImagePtr& image, const std::string& description,
                                          Message shareSuccess, Message shareFailure);

    // The Weibo prefix of shares: "#Zestrel#" and the slogan.
    static std::string weiboTopic();
};
