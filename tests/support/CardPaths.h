#pragma once
// The server's side of the card paths, kept per user in the double's database:
//   check-ins, their results and deletion (table card_results); energy comes back as a
//   "game_result" of 10 per check-in, added to the user's one energy account (the game map's,
//   tests/support/GamePaths.h), whose new total it gives; the walking card ("1") has one check-in a user and day,
//   which "card/add" and each upload of the day's steps update and answer with its id; a run ("card/result/run") is kept whole and comes back in
//   the history with its upload's keys, "track_data" included; its "game_result" carries the
//   lines of a run ("messages": "完成了N公里", and "跑步距离超过5公里" marked by whether it did);
//   custom cards "defiontioncard/add" / "defiontioncard/delete" (custom_cards, ids from 10001,
//   "card_id" answered as a number);
//   the common list "systemCommon" / "setCommon" (common_cards, in "sort" order; "setCommon"
//   wants integer arrays "add_cards" and "cancel_cards");
//   weekly targets "setPlanCard" / "updPlanCard" / "delPlanCard" (card_plans, ids "plan-N") and
//   to-dos "setUpcomingCard" / "updUpcomingCard" / "delUpcomingCard" (upcomings, ids as text);
//   unknown plan or upcoming ids answer status 0;
//   the history "card" by window, with the open plans and every open to-do.
#include "tests/support/ApiDouble.h"

namespace zestrel::testing {

void installCardPaths(ApiDouble& api);

// Check-in results the double holds for `userId` that are not deleted.
int64_t liveCardResultCount(ApiDouble& api, const std::string& userId);

// Seeds `days` days of history ending on `lastDay` ("yyyy-MM-dd", UTC day arithmetic) for
// `userId`: each day a walk and card "101", every other day a weight and cards "100" or "102",
// every third day a custom card ("10001" 读书, also in custom_cards) and card "103", and one
// weekly target ("plan-1" on card "100") met every seventh day. About 4.2 check-ins a day. The "card" path serves them by
// window.
void seedCardHistory(ApiDouble& api, const std::string& userId, const std::string& lastDay, int days);

}  // namespace zestrel::testing
