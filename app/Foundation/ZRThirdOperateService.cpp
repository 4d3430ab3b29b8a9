/*
 * Fills a ShareParameters for each kind of content and passes it to the kit, either for a given
 * platform or through the kit's own menu. Both ways end in report, which turns the kit's state
 * into one of two messages. Settings are read afresh at each call that needs them.
 * registerShareApps gives the kit its keys and has to run before the first share.
 */
#include "app/Foundation/ZRThirdOperateService.h"

#include "app/Foundation/ZRAppConfig.h"
#include "phone/services/ShareKit.h"
#include "phone/ui/ImageNamed.h"

namespace zr_third_operate {

using phone::SharePlatform;

// The kit's states 1 and 2 become the caller's messages; begin and cancel say nothing.
void report(phone::ShareState state, const ZRThirdOperateService::Message& success,
            const ZRThirdOperateService::Message& failure) {
    // Either block may be empty; its outcome then goes unreported.
    if (state == phone::ShareState::Success && success) success(ZRThirdOperateService::kSuccessMessage);
    if (state == phone::ShareState::Fail && failure) failure(ZRThirdOperateService::kFailureMessage);
}

void share(int platformType, const phone::ShareParameters& parameters, ZRThirdOperateService::Message success,
           ZRThirdOperateService::Message failure) {
    // The number is cast without a range check, so callers must pass a value that the kit knows,
    // such as the result of ZRShareActionSheet::platformOfTag.
    phone::ShareKit::shared().share(static_cast<SharePlatform>(platformType), parameters,
                                    [success, failure](phone::ShareState s, const phone::Json&, const phone::Error*) {
                                        report(s, success, failure);
                                    });
}

}  // namespace zr_third_operate

std::string ZRThirdOperateService::weiboTopic() {
    return std::string("#") + kShareTitle + "#" + ZRAppConfig::settings().productSlogan;
}

void ZRThirdOperateService::registerShareApps() {
    using phone::SharePlatform;
    const ZRAppSettings s = ZRAppConfig::settings();
    // The set-up block holds its own copy of the settings, so it does not depend on this
    // function's locals whenever the kit calls it.
    phone::ShareKit::shared().registerActivePlatforms(
        s.shareAppKey,
        {SharePlatform::SinaWeibo, SharePlatform::QQFriend, SharePlatform::WechatSession,
         SharePlatform::WechatTimeline},
        [s](SharePlatform platform, phone::SharePlatformSetup& setup) {
            switch (platform) {
                case SharePlatform::SinaWeibo:
                    setup.connectClientLibrary("WeiboSDK");
                    setup.setKeys({s.weiboAppKey, s.weiboAppSecret, s.weiboRedirectURL, phone::ShareAuthType::Both});
                    break;
                // WeChat and QQ get their keys under the family values, one set for WeChat chats
                // and moments together. A platform value without a case here sets nothing.
                case SharePlatform::WechatFamily:
                    setup.connectClientLibrary("WXApi");
                    setup.setKeys({s.wechatAppId, s.wechatAppSecret, std::string(), phone::ShareAuthType::Both});
                    break;
                case SharePlatform::QQFamily:
                    setup.connectClientLibrary("QQApiInterface");
                    setup.setKeys({s.qqAppId, s.qqAppKey, std::string(), phone::ShareAuthType::Both});
                    break;
                default:
                    break;
            }
        });
}

void ZRThirdOperateService::shareTextPlatformType(const std::string& text, int platformType, Message shareSuccess,
                                                  Message shareFailure) {
    phone::ShareParameters p;
    p.text = text;
    p.title = kShareTitle;
    p.type = phone::ShareContentType::Auto;
    p.useClientShare = platformType == static_cast<int>(phone::SharePlatform::SinaWeibo);
    zr_third_operate::share(platformType, p, std::move(shareSuccess), std::move(shareFailure));
}

void ZRThirdOperateService::shareTextUrlStr(const std::string& text, const std::string& urlStr, int platformType,
                                            const std::string& title, Message shareSuccess, Message shareFailure) {
    const bool weibo = platformType == static_cast<int>(phone::SharePlatform::SinaWeibo);
    phone::ShareParameters p;
    // With the slogan "Run on" and the text "Hi", Weibo gets "#Zestrel#Run on!Hi"; the other
    // platforms get "Hi".
    p.text = weibo ? weiboTopic() + "!" + text : text;
    // A logo that cannot be loaded is left out, and the page is still shared without a picture.
    if (auto logo = phone::imageNamed("logo_share")) p.images.push_back(logo);
    p.url = urlStr;
    p.title = title;
    p.type = phone::ShareContentType::WebPage;
    p.useClientShare = weibo;
    zr_third_operate::share(platformType, p, std::move(shareSuccess), std::move(shareFailure));
}

void ZRThirdOperateService::shareNeedImageDescriptionPlatformType(const std::vector<phone::ImagePtr>& images,
                                                                  const std::string&, int platformType,
                                                                  Message shareSuccess, Message shareFailure) {
    phone::ShareParameters p;
    for (const auto& image : images)
        if (image) p.images.push_back(image);
    // Null entries were dropped above, so a list of nulls counts as empty. Neither block is called
    // in that case, so a caller must not wait for one.
    if (p.images.empty()) return;
    const bool weibo = platformType == static_cast<int>(phone::SharePlatform::SinaWeibo);
    // For the other platforms the text keeps its default.
    if (weibo) p.text = weiboTopic();
    p.url = ZRAppConfig::settings().makerWebURL;
    p.title = kShareTitle;
    p.type = phone::ShareContentType::Image;
    p.useClientShare = weibo;
    zr_third_operate::share(platformType, p, std::move(shareSuccess), std::move(shareFailure));
}

void ZRThirdOperateService::shareNeedImageDescription(const phone::ImagePtr& image, const std::string& description,
                                                      Message shareSuccess, Message shareFailure) {
    using phone::SharePlatform;
    // As with the list of pictures, a null picture ends the call without running either block.
    if (!image) return;
    phone::ShareParameters p;
    p.text = description;
    p.images.push_back(image);
    p.url = ZRAppConfig::settings().makerWebURL;
    p.title = kShareTitle;
    p.type = phone::ShareContentType::Image;
    // The platform is not known until the user picks one, so no Weibo topic is added and
    // useClientShare keeps its default. The block ignores which platform was picked and reports
    // just the outcome.
    phone::ShareKit::shared().showShareMenu(
        {SharePlatform::WechatSession, SharePlatform::WechatTimeline, SharePlatform::SinaWeibo,
         SharePlatform::QQFriend},
        p,
        [shareSuccess, shareFailure](phone::ShareState s, SharePlatform, const phone::Json&, const phone::Error*) {
            zr_third_operate::report(s, shareSuccess, shareFailure);
        });
}
