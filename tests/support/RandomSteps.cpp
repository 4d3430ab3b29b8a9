/*
 * Turns a seed into scenario lines, one weighted draw after another. randomSteps makes one
 * SeededNumbers and hands it by reference to addStep for each step; addStep lets pickKind choose
 * the kind, then fills in points, words and times from the same generator and the tables.
 * randomScenario joins those lines under a header. The generator's state is the one thing carried
 * from step to step, so one more draw anywhere, or a longer table, changes the steps that come
 * after it for a given seed.
 */
#include "tests/support/RandomSteps.h"

#include <iterator>

namespace zestrel::testing {

namespace {

// splitmix64: small, and the same numbers on every machine and library.
class SeededNumbers {
public:
    // The seed is taken as it is, 0 included: next() adds its odd constant before mixing, so a
    // zero state does not stick at zero.
    explicit SeededNumbers(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must be above zero: 0 would divide by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // Both ends count: between(80, 300) is 80 + below(221), so 80 to 300. hi must not be below lo.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // A number of tenths from lo to hi, written with one decimal ("0.3").
    std::string tenths(int lo, int hi) {
        // Built from whole numbers, so no float rounding or locale gets into the text: 3 gives
        // "0.3", 12 gives "1.2". Meant for lo of 0 or more, as t % 10 carries its own minus sign.
        const int t = between(lo, hi);
        return std::to_string(t / 10) + "." + std::to_string(t % 10);
    }
    // N comes from the array's type, so an entry added to a table joins the draw with no count to
    // update. Entries are equally likely, and one listed twice would be twice as likely.
    template <class T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(static_cast<int>(N))];
    }

private:
    std::uint64_t state_;
};

// The bounds for random points: x runs from 0 to 374 and y from 0 to 666.
constexpr int kScreenWidth = 375, kScreenHeight = 667;

// Words the demo world's screens show on their buttons, tabs, cells and popups.
const char* const kWords[] = {
    "GO",       "运动打卡",     "健身",     "打卡",       "跑步",       "更多",       "设置",     "个人主页",
    "常见问题", "地图",         "关闭地图", "皮肤",       "换肤",       "默认",       "暖阳",     "相册",
    "拍照",     "拍摄",         "相机胶卷", "滤镜",       "贴纸",       "相框",       "旋转",     "保存",
    "分享",     "完成",         "取消",     "确定",       "我知道了",   "下一步",     "继续",     "暂停",
    "结束",     "关闭",         "返回",     "换周历",     "杭州",       "添加目标",   "统计",     "目标",
    "详情",     "删除",         "邀请好友", "添加好友",   "意见反馈",   "个人资料",   "跑步记录", "户外跑步",
    "室内跑步", "体重统计",     "计步统计", "自定义打卡", "搜索卡片",   "查找更多卡片", "常用卡片", "设为常用卡片",
    "今天",     "退出登录",     "从手机相册选择", "分享到微信", "分享到QQ", "前往设置", "4",        "5",
    "0",        "登录",         "注册",     "找回密码",   "手机号注册", "获取验证码", "不保存",   "点错了",
    "确认退出", "去目标管理",   "确认",     "太棒了!",
};

// Points the screens' own buttons without words sit at (the scenarios tap them): the home's map
// button and energy pool, the map HUD's back and companions, the "more" menu's round buttons, the
// way back, popups' buttons and dim areas.
const char* const kSpots[] = {
    "333 624", "324 617", "125 617", "33 33",   "28 634",  "133 40",  "77 237",  "297 237", "21 37",
    "47 111",  "75 401",  "187 511", "187 418", "187 400", "187 340", "187 290", "187 120", "143 556",
    "187 40",
};

const char* const kAlertButtons[] = {"确定", "取消", "我知道了", "打开", "前往设置", "关闭"};

// The empty text is a case of its own: a push with nothing to show.
const char* const kPushTexts[] = {"有人给你点赞", "有人关注了你", "", "今天还没打卡哦~ 🏃"};

// Besides two well-formed payloads, these leave out the alert, make it a number, make "aps" a text
// instead of an object, and leave out everything.
const char* const kPushPayloads[] = {
    R"({"aps": {"alert": "点赞"}, "type": "like"})",
    R"({"aps": {"alert": "关注"}, "type": "follow"})",
    R"({"aps": {}})",
    R"({"aps": {"alert": 12}})",
    R"({"aps": "alert"})",
    R"({})",
};

// Each row is a text and the JSON that goes with it; the third has an empty text and a number for
// its type.
const char* const kMessages[][2] = {
    {"like", R"({"type": "like"})"},
    {"follow", R"({"type": "follow", "accId": "u42"})"},
    {"", R"({"type": 3})"},
    {"hello", R"({})"},
};

// Around the plain invitation these vary one thing at a time: another parameter before accId, an
// escaped value, an empty one, no query, another host, a scheme one letter longer, a web address,
// and a scheme alone.
const char* const kLinks[] = {
    "zestrelapp://invitation?accId=u42",
    "zestrelapp://invitation?from=web&accId=u42",
    "zestrelapp://invitation?accId=%E4%BD%A0%22",
    "zestrelapp://invitation?accId=",
    "zestrelapp://invitation",
    "zestrelapp://somewhere?x=1",
    "zestrelappx://invitation?accId=7",
    "http://example.invalid/",
    "zestrelapp:",
};

// Some 3,000 characters without a break, Chinese, Latin, digits and emoji mixed.
std::string longText() {
    // The count of pieces is repeated as the 7 in the loop below; the two must change together.
    const char* const pieces[] = {"跑步", "打卡", "Zestrel", "12345", "😀", "体重目标", "🏃‍♀️"};
    std::string out;
    int characters = 0, i = 0;
    while (characters < 3000) {
        const std::string piece = pieces[i++ % 7];
        out += piece;
        // Counts code points, not bytes: the two Chinese characters of a piece take six bytes but
        // add 2. An emoji joined from several code points adds each of them.
        for (unsigned char c : piece)
            if ((c & 0xC0) != 0x80) ++characters;  // a UTF-8 lead byte starts a character
    }
    return out;
}

// Nine equally likely texts; the default is the ninth, two spaces. The number in case 6 takes a
// second draw.
std::string typedText(SeededNumbers& n) {
    switch (n.below(9)) {
        case 0: return "";
        case 1: return "新跑者";
        case 2: return "今天跑了5公里，好累啊！";
        case 3: return "🏃‍♀️💪😀🇨🇳";
        case 4: return longText();
        case 5: return "13800000000";
        case 6: return std::to_string(n.between(0, 9999));
        case 7: return "a\"b\\c 'd' <e>";
        default: return "  ";
    }
}

// A quoted text of the scenario syntax.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Going byte by byte is fine for Chinese and emoji, since no byte of a longer UTF-8
        // character equals a quote or a backslash. The text a"b becomes "a\"b". Line breaks are
        // not escaped, so a text must not hold one: a step is one line.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string point(SeededNumbers& n) {
    return std::to_string(n.below(kScreenWidth)) + " " + std::to_string(n.below(kScreenHeight));
}

enum class Kind {
    TapPoint, TapSpot, TapWord, DoubleTap, Swipe, Drag, Hold, Pinch, Rotate, Type, Wait, AlertTap, Back, Push,
    PushJson, PushMessage, Link, Shortcut, Background, PhotoAccess, CameraAccess, Camera, ShareResult,
    LoginResult,
};

struct Weighted {
    Kind kind;
    int weight;
};

// The weights add up to 104, so a TapPoint comes up in 22 of 104 draws, about one in five, and a
// kind of weight 1 in about one of a hundred. They need no fixed sum, as pickKind adds them up. A
// new kind must be listed here to be drawn at all.
const Weighted kKinds[] = {
    {Kind::TapPoint, 22}, {Kind::TapSpot, 6},     {Kind::TapWord, 12},    {Kind::DoubleTap, 3},   {Kind::Swipe, 9},        {Kind::Drag, 5},
    {Kind::Hold, 4},      {Kind::Pinch, 4},       {Kind::Rotate, 3},      {Kind::Type, 7},         {Kind::Wait, 8},
    {Kind::AlertTap, 3},  {Kind::Back, 4},        {Kind::Push, 2},        {Kind::PushJson, 1},     {Kind::PushMessage, 1},
    {Kind::Link, 2},      {Kind::Shortcut, 1},    {Kind::Background, 2},  {Kind::PhotoAccess, 1},  {Kind::CameraAccess, 1},
    {Kind::Camera, 1},    {Kind::ShareResult, 1}, {Kind::LoginResult, 1},
};

Kind pickKind(SeededNumbers& n) {
    int total = 0;
    for (const auto& k : kKinds) total += k.weight;
    // Walks the table, taking off each weight passed. r = 30 is not below 22, leaves 8, is not
    // below 6, leaves 2, which is below 12: TapWord.
    int r = n.below(total);
    for (const auto& k : kKinds) {
        if (r < k.weight) return k.kind;
        r -= k.weight;
    }
    // Not reached while the weights are positive, as r starts below their sum.
    return Kind::TapPoint;
}

void addStep(SeededNumbers& n, std::vector<std::string>& out) {
    const char* const outcomes[] = {"success", "fail", "cancel"};
    const char* const answers[] = {"granted", "denied"};
    switch (pickKind(n)) {
        case Kind::TapPoint: out.push_back("tap " + point(n)); break;
        case Kind::TapSpot: out.push_back(std::string("tap ") + n.pick(kSpots)); break;
        case Kind::TapWord: out.push_back("tap " + quoted(n.pick(kWords))); break;
        case Kind::DoubleTap: {
            // The point is drawn once and used twice, so both taps land on the same spot.
            const std::string at = "tap " + point(n);
            out.push_back(at);
            out.push_back(at);
            break;
        }
        case Kind::Swipe: {
            // Fast, along one axis, either way.
            const int x = n.below(kScreenWidth), y = n.below(kScreenHeight), length = n.between(80, 300) * (n.below(2) ? 1 : -1);
            const bool across = n.below(2) == 0;
            // The end is not held to the screen: x = 300 with length 250 ends at 550, and x = 10
            // with length -80 at -70.
            const int tx = across ? x + length : x, ty = across ? y : y + length;
            out.push_back("drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(tx) + " " +
                          std::to_string(ty) + " " + n.tenths(1, 2));
            break;
        }
        case Kind::Drag: out.push_back("drag " + point(n) + " " + point(n) + " " + n.tenths(3, 12)); break;
        case Kind::Hold: {
            // A hold is a drag whose start and end are the same point.
            const std::string at = point(n);
            out.push_back("drag " + at + " " + at + " " + n.tenths(6, 15));
            break;
        }
        case Kind::Pinch:
            out.push_back("pinch " + point(n) + " " + std::to_string(n.between(40, 250)) + " " +
                          std::to_string(n.between(20, 300)) + " " + n.tenths(2, 8));
            break;
        case Kind::Rotate:
            out.push_back("rotate " + point(n) + " " + std::to_string(n.between(20, 120)) + " " +
                          std::to_string(n.between(-180, 180)) + " " + std::to_string(n.between(-180, 180)) + " " +
                          n.tenths(2, 8));
            break;
        case Kind::Type: out.push_back("type " + quoted(typedText(n))); break;
        // Seven waits in ten are short, 0.2 to 1.5; the others last 2.0 to 6.0.
        case Kind::Wait: out.push_back("wait " + (n.below(10) < 7 ? n.tenths(2, 15) : n.tenths(20, 60))); break;
        case Kind::AlertTap: out.push_back("alert-tap " + quoted(n.pick(kAlertButtons))); break;
        case Kind::Back: out.push_back(n.below(2) ? "tap 21 37" : "tap \"返回\""); break;
        case Kind::Push: out.push_back("push " + quoted(n.pick(kPushTexts))); break;
        case Kind::PushJson: out.push_back("push-json " + quoted(n.pick(kPushPayloads))); break;
        case Kind::PushMessage: {
            // One index for the row keeps a text with its own JSON; two separate picks would mix
            // the rows.
            const auto& m = kMessages[n.below(static_cast<int>(std::size(kMessages)))];
            out.push_back("push-message " + quoted(m[0]) + " " + quoted(m[1]));
            break;
        }
        case Kind::Link: out.push_back("open-url " + quoted(n.pick(kLinks))); break;
        // below(4) is zero one time in four, so three in four name "Run".
        case Kind::Shortcut: out.push_back(n.below(4) ? "shortcut \"Run\"" : "shortcut \"Unknown\""); break;
        case Kind::Background:
            out.push_back("background");
            out.push_back("wait " + n.tenths(1, 40));
            out.push_back("foreground");
            break;
        case Kind::PhotoAccess: out.push_back(std::string("photo-access ") + n.pick(answers)); break;
        case Kind::CameraAccess: out.push_back(std::string("camera-access ") + n.pick(answers)); break;
        case Kind::Camera: out.push_back("camera pattern"); break;
        case Kind::ShareResult: out.push_back(std::string("share-result ") + n.pick(outcomes)); break;
        case Kind::LoginResult: out.push_back(std::string("login-result ") + n.pick(outcomes)); break;
    }
}

}  // namespace

std::vector<std::string> randomSteps(std::uint64_t seed, int count) {
    SeededNumbers n(seed);
    std::vector<std::string> out;
    // Counts steps, not lines, so the result can be longer than count. A count of 0 or less gives
    // no lines.
    for (int i = 0; i < count; ++i) addStep(n, out);
    return out;
}

std::string randomScenario(std::uint64_t seed, int count) {
    // The header repeats the seed and count as the command's arguments, so a saved file tells how
    // to make it again.
    std::string out = "# random steps: seed " + std::to_string(seed) + ", " + std::to_string(count) +
                      " steps (random-steps " + std::to_string(seed) + " " + std::to_string(count) + ")\n";
    for (const auto& line : randomSteps(seed, count)) out += line + "\n";
    return out;
}

}  // namespace zestrel::testing
