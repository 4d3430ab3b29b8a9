/*
 * Checks the cookie store in two ways: which request URLs a stored record answers, and what the
 * store writes to disk. A helper builds records that differ only in the fields under test, and
 * each match case gets a new store so that no earlier record can answer for it. The file test
 * works in a temporary directory of its own and compares the written text and the file mode.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "quillon/network/QLHttpCookie.h"

using namespace quillon::network;

namespace {

CookieRecord cookie(const std::string& domain, const std::string& path, bool secure, const std::string& expires,
                    bool tailmatch = true) {
    CookieRecord c;
    c.domain = domain;
    c.path = path;
    c.secure = secure;
    c.expires = expires;
    c.tailmatch = tailmatch;
    c.name = "n";
    c.value = "v";
    return c;
}

TEST(HttpCookieTest, MatchesHostsAndPathsAsBrowsersDo) {
    // The fixed clock lies between the two expiry values in the table, so 1600000000 is past and
    // 1800000000 is still to come. The rows with "0" match at this same time, so zero does not
    // count as a date in the past.
    const int64_t now = 1'700'000'000;
    struct Case {
        CookieRecord c;
        std::string url;
        bool match;
    } cases[] = {
        {cookie("example.com", "/", false, "0"), "http://example.com/a", true},
        {cookie("example.com", "/", false, "0"), "http://www.example.com/a", true},
        {cookie("example.com", "/", false, "0", false), "http://www.example.com/a", false},
        {cookie("example.com", "/", false, "0"), "http://badexample.com/", false},
        {cookie("example.com", "/", false, "0"), "http://evil.net/?next=example.com", false},
        {cookie("example.com", "/", false, "0"), "http://evil.net/example.com/", false},
        {cookie("", "/", false, "0"), "http://any.net/", false},
        {cookie("example.com", "/app", false, "0"), "http://example.com/app/x", true},
        {cookie("example.com", "/app", false, "0"), "http://example.com/apple", false},
        {cookie("example.com", "/", true, "0"), "http://example.com/", false},
        {cookie("example.com", "/", true, "0"), "https://example.com/", true},
        {cookie("example.com", "/", false, "1600000000"), "http://example.com/", false},
        {cookie("example.com", "/", false, "1800000000"), "http://example.com/", true},
        {cookie("EXAMPLE.com", "/", false, "0"), "http://Example.COM:8080/", true},
    };
    for (const auto& c : cases) {
        HttpCookie store;
        CookieRecord rec = c.c;
        store.updateOrAddCookie(&rec);
        EXPECT_EQ(store.findCookieForUrl(c.url, now) != nullptr, c.match) << c.c.domain << " " << c.url;
    }
    HttpCookie empty;
    EXPECT_EQ(empty.findCookieForUrl("http://example.com/"), nullptr);
}

TEST(HttpCookieTest, OneCookiePerDomainInFirstAddedOrderAndOwnerOnlyFile) {
    // mkdtemp overwrites the X's in place, so this has to be a writable array; afterwards it holds
    // the directory's real name.
    char tmpl[] = "/tmp/ql-cookie-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string file = std::string(tmpl) + "/cookies.txt";
    {
        std::ofstream pre(file);
        pre << "old";
    }
    // The file already exists and others can read it, so the 0600 check below shows that writing
    // tightens an old file's mode too.
    chmod(file.c_str(), 0644);

    HttpCookie store;
    store.setCookieFileName(file);
    CookieRecord a = cookie("a.com", "/", false, "0");
    CookieRecord b = cookie("b.com", "/p", true, "1800000000");
    // Same domain as the first record but another name: it must take over the first record's
    // place, ahead of b.com, and not become a third entry.
    CookieRecord a2 = cookie("a.com", "/", false, "0");
    a2.name = "other";
    a2.value = "x\ty";
    store.updateOrAddCookie(&a);
    store.updateOrAddCookie(&b);
    store.updateOrAddCookie(&a2);
    ASSERT_EQ(store.getCookies().size(), 2u);
    ASSERT_TRUE(store.writeFile());

    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(text.rfind("# Netscape HTTP Cookie File\n", 0), 0u);
    EXPECT_NE(text.find("\n\na.com\tTRUE\t/\tFALSE\t0\tother\tx\ty\nb.com\tTRUE\t/p\tTRUE\t1800000000\tn\tv\n"),
              std::string::npos)
        << text;
    struct stat st{};
    stat(file.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    HttpCookie nowhere;
    nowhere.setCookieFileName(std::string(tmpl) + "/no/such/dir/c.txt");
    EXPECT_FALSE(nowhere.writeFile());
}

}  // namespace
