// Gallery states of the social screens: the user card, the friends screen, the follow, fans and
// likes lists, the search, the add-friend screen and the ranking. No server answers here: each
// screen's request fails offline first, then the state's page is handed to the screen as a reply.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Shell/ZRGallery.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/social/ZRAddFriendVC.h"
#include "app/social/ZRAttentionViewController.h"
#include "app/social/ZRFansViewController.h"
#include "app/social/ZRFriendsVC.h"
#include "app/social/ZRGainPraiseVC.h"
#include "app/social/ZRRankingListVC.h"
#include "app/social/ZRSNSService.h"
#include "app/social/ZRSearchFriendVC.h"
#include "app/social/ZRUserPopupView.h"
#include "phone/foundation/Reachability.h"
#include "phone/foundation/RunLoop.h"
#include "phone/ui/Window.h"

namespace {

// Replaces the shared user with a fixed demo account. The states that call it do so before they
// build their screen, so the account is in place when the screen loads.
void socialGalleryLogIn() {
    auto user = std::make_shared<ZRUser>();
    user->accountId = "gallery01";
    user->token = "gallery-token";
    user->nickName = "演示用户";
    ZRDataService::sharedService().setUser(user);
}

// Gives the same user for the same index each time, as a new object the caller may change. The
// index must not be negative, since i % 10 picks from two tables of ten entries; index 12 takes
// entry 2 again but keeps its own id, g112.
std::shared_ptr<ZRSNSUser> socialGalleryUser(int i) {
    static const char* const names[] = {"晨跑的小鹿", "", "打卡达人阿杰", "Lily 每天一万步", "山间行者", "深夜健身房",
                                        "跳绳少女", "骑行去拉萨", "慢慢来", "周末爬山队"};
    static const char* const cities[] = {"出发点", "上海", "苏州", "杭州", "南京", "合肥", "武汉", "", "长沙", "广州"};
    auto u = std::make_shared<ZRSNSUser>();
    u->accountId = "g" + std::to_string(100 + i);
    u->nickName = names[i % 10];
    u->sex = i % 3 == 0 ? 2 : 1;
    u->cityName = cities[i % 10];
    u->cityId = i % 10;
    u->cardCount = 12 + i * 37;
    // Runs through 0 to 3, so a list of four or more users shows each of these values. The card
    // states overwrite it with the one they need.
    u->followStatus = i % 4;
    u->fansCount = 3 + i;
    u->likedCount = 5 + 2 * i;
    u->birthday = i % 2 ? "1992-04-01" : "1987-10-12";
    // Falls while ranking rises, which keeps a page in ranking order: index 0 has 120 at rank 1,
    // index 7 has 71 at rank 8. From index 18 on it is negative.
    u->listValue = 120 - i * 7;
    u->ranking = i + 1;
    // Counts back from the gallery's own time, not the clock: 5 minutes for index 0, 52 for index
    // 1. The 60.0 turns minutes into seconds, the 1000 seconds into milliseconds.
    u->likeTime = (ZRGallery::kTime - 60.0 * (5 + i * 47)) * 1000;
    return u;
}

// Stands for a complete one-page reply: the total equals the users in it, and page 1 is the last.
// The two header counts stay 28 and 35 whatever count is.
ZRSNSSearchResult socialGalleryPage(int count, int first = 0) {
    ZRSNSSearchResult r;
    for (int i = 0; i < count; ++i) r.users.push_back(socialGalleryUser(first + i));
    r.allUserCount = count;
    r.pageNumber = 1;
    r.allPageNumber = 1;
    r.userInfo = {{"followCount", 28}, {"fansCount", 35}};
    return r;
}

// Puts the screen on a navigation stack and lets its first request fail (the states build
// offline); the state then hands the screen its page.
template <class T>
std::shared_ptr<T> socialGalleryScreen(phone::Window& w) {
    auto screen = std::make_shared<T>();
    w.setRootViewController(std::make_shared<ZRNavigationController>(screen));
    w.layoutIfNeeded();
    // The failure has to arrive before the caller hands over its page; coming later, it could
    // replace the page with the offline look.
    phone::RunLoop::main().advance(1);
    return screen;
}

// A state built offline, so every request fails at once instead of reaching for a server.
void socialGalleryAdd(ZRGallery& g, const char* screen, const char* state, std::function<void(phone::Window&)> build) {
    // The closure outlives this call, so it owns build instead of referring to the parameter.
    g.add(screen, state, [build = std::move(build)](phone::Window& w) {
        phone::Reachability::shared().setStatus(phone::Reachability::Status::NotReachable);
        build(w);
        // Lifts the forced status once build returns. It therefore covers what runs inside build,
        // the run loop turn of socialGalleryScreen included, and no request made later.
        phone::Reachability::shared().setStatus(std::nullopt);
    });
}

// The offline first page turned the poster into the no-network one; an empty state shows the
// screen's own poster instead.
void socialGalleryPoster(ZRPosterView* poster, unsigned long type, bool withButton = false) {
    // Call this after the page is applied, so that this type is the last one set. The pointer is
    // used unchecked.
    poster->setPosterViewType(type);
    if (withButton) poster->showAddFriendBtn();
}

// Builds the friends screen first and adds the card to the window afterwards, so the card lies
// over a filled list of four users.
void socialGalleryCard(phone::Window& w, const std::shared_ptr<ZRSNSUser>& u) {
    socialGalleryScreen<ZRFriendsVC>(w)->applyFirstPage(socialGalleryPage(4));
    auto card = std::make_shared<ZRUserPopupView>();
    card->setSnUser(u);
    w.addSubview(card);
}

}  // namespace

// Only registers builders; a screen is made when its builder runs. The lambdas capture nothing, so
// each build makes its users and pages afresh.
void registerSocialGalleryStates(ZRGallery& g) {
    socialGalleryAdd(g, "user_card", "stranger", [](phone::Window& w) {
        // Index 2 would give followStatus 2 and 苏州 with cityId 2; the lines below replace all
        // three before the card reads them.
        auto u = socialGalleryUser(2);
        u->followStatus = 0;
        u->cityId = 7;
        u->cityName = "杭州";
        socialGalleryCard(w, u);
    });
    socialGalleryAdd(g, "user_card", "mutual_liked", [](phone::Window& w) {
        // Index 4 gives followStatus 4 % 4 = 0 and the birthday 1987-10-12, so both are
        // overwritten.
        auto u = socialGalleryUser(4);
        u->followStatus = 3;
        u->isLike = true;
        u->birthday = "1979-01-01";
        socialGalleryCard(w, u);
    });

    socialGalleryAdd(g, "friends", "list", [](phone::Window& w) {
        socialGalleryLogIn();
        // Delivered before the screen exists, so the service already holds the message when the
        // screen loads.
        ZRSNSService::sharedService().handleJPushMessage({{"extras", {{"type", "follow"}, {"allNew", 3}}}});
        auto s = socialGalleryScreen<ZRFriendsVC>(w);
        auto r = socialGalleryPage(6);
        // With pageNumber still 1, this makes the reply page 1 of 2, a list with more to load.
        r.allPageNumber = 2;
        s->applyFirstPage(r);
    });
    socialGalleryAdd(g, "friends", "empty", [](phone::Window& w) {
        auto s = socialGalleryScreen<ZRFriendsVC>(w);
        ZRSNSSearchResult r;
        // The list is empty but the header counts are not: 4 followed, 0 fans.
        r.userInfo = {{"followCount", 4}, {"fansCount", 0}};
        s->applyFirstPage(r);
        socialGalleryPoster(s->posterView(), 1, true);
    });
    // No page is handed over, so what the failed first request leaves is the state itself.
    socialGalleryAdd(g, "friends", "offline", [](phone::Window& w) { socialGalleryScreen<ZRFriendsVC>(w); });

    socialGalleryAdd(g, "follow_list", "list", [](phone::Window& w) {
        socialGalleryScreen<ZRAttentionViewController>(w)->applyFirstPage(socialGalleryPage(9));
    });
    socialGalleryAdd(g, "follow_list", "empty", [](phone::Window& w) {
        auto s = socialGalleryScreen<ZRAttentionViewController>(w);
        s->applyFirstPage(ZRSNSSearchResult());
        socialGalleryPoster(s->posterView(), 4);
    });
    socialGalleryAdd(g, "fans", "new_and_others", [](phone::Window& w) {
        auto s = socialGalleryScreen<ZRFansViewController>(w);
        s->applyFirstPage(socialGalleryPage(7));
        // Indexes 0 and 1 again, so these two carry the same ids as the first two of the list. The
        // object ends with this lambda, so the pointer passed on is good only until then.
        auto fresh = socialGalleryPage(2);
        s->applyNewFans(&fresh);
        // The offline first page hid the list for good, as a failed first page does.
        s->tableView()->setHidden(false);
        s->posterView()->setHidden(true);
    });
    socialGalleryAdd(g, "fans", "empty", [](phone::Window& w) {
        auto s = socialGalleryScreen<ZRFansViewController>(w);
        s->applyFirstPage(ZRSNSSearchResult());
        socialGalleryPoster(s->posterView(), 5);
    });
    socialGalleryAdd(g, "likes", "list", [](phone::Window& w) {
        socialGalleryScreen<ZRGainPraiseVC>(w)->applyFirstPage(socialGalleryPage(8));
    });
    socialGalleryAdd(g, "likes", "empty", [](phone::Window& w) {
        auto s = socialGalleryScreen<ZRGainPraiseVC>(w);
        s->applyFirstPage(ZRSNSSearchResult());
        socialGalleryPoster(s->posterView(), 2);
    });

    socialGalleryAdd(g, "search", "hint", [](phone::Window& w) {
        // Built without socialGalleryScreen: the screen is the window's root itself, and no run
        // loop turn follows.
        auto s = std::make_shared<ZRSearchFriendVC>();
        w.setRootViewController(s);
        w.layoutIfNeeded();
    });
    socialGalleryAdd(g, "search", "results", [](phone::Window& w) {
        auto s = std::make_shared<ZRSearchFriendVC>();
        w.setRootViewController(s);
        // Laid out before the field is touched, because searchView() and inputView() are used
        // unchecked right after.
        w.layoutIfNeeded();
        s->searchView()->inputView()->insertText("跑");
        s->searchView()->inputView()->resignFirstResponder();
        s->applyFirstPage(socialGalleryPage(5));
    });
    socialGalleryAdd(g, "search", "no_result", [](phone::Window& w) {
        auto s = std::make_shared<ZRSearchFriendVC>();
        w.setRootViewController(s);
        w.layoutIfNeeded();
        s->searchView()->inputView()->insertText("没有这个人");
        s->searchView()->inputView()->resignFirstResponder();
        s->applyFirstPage(ZRSNSSearchResult());
    });

    socialGalleryAdd(g, "add_friend", "channels", [](phone::Window& w) {
        socialGalleryLogIn();
        socialGalleryScreen<ZRAddFriendVC>(w);
    });

    socialGalleryAdd(g, "ranking", "ranked", [](phone::Window& w) {
        socialGalleryLogIn();
        auto s = socialGalleryScreen<ZRRankingListVC>(w);
        ZRSNSRankResult r;
        for (int i = 0; i < 8; ++i) r.users.push_back(socialGalleryUser(i));
        // Built from index 5, so the user's own entry has rank 6 and agrees with the sixth row of
        // the list.
        r.mine = socialGalleryUser(5);
        r.allPageNumber = 3;
        s->applyRankPage(r);
    });
    socialGalleryAdd(g, "ranking", "unranked", [](phone::Window& w) {
        auto s = socialGalleryScreen<ZRRankingListVC>(w);
        ZRSNSRankResult r;
        for (int i = 0; i < 4; ++i) r.users.push_back(socialGalleryUser(i));
        // mine is left as constructed here, and the reply's message stands in for an own rank.
        r.message = "连续打卡15天才能上榜哦";
        s->applyRankPage(r);
    });
    socialGalleryAdd(g, "ranking", "empty", [](phone::Window& w) {
        auto s = socialGalleryScreen<ZRRankingListVC>(w);
        ZRSNSRankResult r;
        r.message = "暂无排名";
        s->applyRankPage(r);
        socialGalleryPoster(s->posterView(), 3);
    });
}
