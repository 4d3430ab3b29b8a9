// Search paths, resolution directories, the lookup dictionary and the full-path cache.
#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "quillon/platform/QLFileUtils.h"

using namespace quillon;
using namespace platform_test;

using Lookup = PlatformTest;
using Strings = std::vector<std::string>;

// Both lists start with a single empty entry, which stands for the plain resource folder and for
// "no resolution directory".
TEST_F(Lookup, SearchListsAreNormalised) {
    EXPECT_EQ(fu->getSearchPaths(), Strings{""});
    EXPECT_EQ(fu->getSearchResolutionsOrder(), Strings{""});

    // Each addition goes behind the entries already there and gains a trailing slash when it has
    // none. Duplicates are kept, so adding C twice lists "C/" twice.
    fu->addSearchPath("A");
    fu->addSearchPath("B/");
    fu->addSearchPath("C");
    fu->addSearchPath("C");
    EXPECT_EQ(fu->getSearchPaths(), (Strings{"", "A/", "B/", "C/", "C/"}));

    // Setting the list replaces it instead of extending it. An empty entry is appended only when
    // the input holds none: {"A", "/abs/dir"} gains one at the end, while {"x", "", "y/"} keeps
    // its own in the middle, so a caller can choose the rank of the plain folder.
    struct Case {
        Strings in, paths;
    } pathCases[] = {
        {{"A", "/abs/dir"}, {"A/", "/abs/dir/", ""}},
        {{""}, {""}},
        {{"x", "", "y/"}, {"x/", "", "y/"}},
    };
    for (const auto& c : pathCases) {
        fu->setSearchPaths(c.in);
        EXPECT_EQ(fu->getSearchPaths(), c.paths);
    }
    // Resolution directories follow the same rule: a slash is added to non-empty entries, and one
    // empty entry is appended unless the caller placed it.
    struct ResCase {
        Strings in, out;
    } resCases[] = {{{"hd"}, {"hd/", ""}}, {{"", "hd"}, {"", "hd/"}}};
    for (const auto& c : resCases) {
        fu->setSearchResolutionsOrder(c.in);
        EXPECT_EQ(fu->getSearchResolutionsOrder(), c.out);
    }
    // The flag inserts at the front. This builds on the list left by the last case above, {"",
    // "hd/"}, so reordering the cases changes the expected result.
    fu->addSearchResolutionsOrder("sd", true);
    EXPECT_EQ(fu->getSearchResolutionsOrder(), (Strings{"sd/", "", "hd/"}));
}

TEST_F(Lookup, CandidatesJoinSearchPathDirectoryAndResolution) {
    // The resolution directory goes between the folder part of the name and the file name: S/ +
    // a/b/ + R/ + c.png. A layout of S/R/a/b/c.png would not be found here.
    writeFile(bundle + "/S/a/b/R/c.png", "x");
    writeFile(root + "/abs/a/b/c.png", "y");
    fu->setSearchPaths({"S/"});
    fu->setSearchResolutionsOrder({"R/"});
    EXPECT_EQ(fu->fullPathForFilename("a/b/c.png"), bundle + "/S/a/b/R/c.png");

    // Every resolution directory of the first search path comes before the second path.
    writeFile(bundle + "/S/plain.png", "1");
    // The second path matches in its preferred directory R/, the first only through the empty
    // resolution entry that was appended to the list. The first still wins, because search paths
    // are the outer loop and resolutions the inner one.
    writeFile(root + "/abs/R/plain.png", "2");
    fu->setSearchPaths({"S", root + "/abs"});
    EXPECT_EQ(fu->fullPathForFilename("plain.png"), bundle + "/S/plain.png");
    // No folder T exists, so the lookup falls through to the second path. The name a/b/c.png was
    // resolved to the S folder earlier, so the new answer also shows that setSearchPaths discards
    // cached paths.
    fu->setSearchPaths({"T", root + "/abs"});
    EXPECT_EQ(fu->fullPathForFilename("a/b/c.png"), root + "/abs/a/b/c.png");
}

TEST_F(Lookup, AbsoluteAndEmptyNames) {
    // One capture spans all the calls below, so the final check covers the empty name and the
    // missing absolute path together.
    LogLines log;
    EXPECT_EQ(fu->fullPathForFilename(""), "");
    // An absolute name comes back unchanged without a check that the file exists. Callers that
    // need to know must ask isFileExist, as the next line does.
    EXPECT_EQ(fu->fullPathForFilename("/no/such/file.png"), "/no/such/file.png");
    EXPECT_FALSE(fu->isFileExist("/no/such/file.png"));
    EXPECT_TRUE(fu->isAbsolutePath("/x"));
    EXPECT_FALSE(fu->isAbsolutePath(""));
    EXPECT_FALSE(fu->isAbsolutePath("x/y"));
    EXPECT_EQ(log.text().find("No file found"), std::string::npos);
}

TEST_F(Lookup, HitsAreCachedAndMissesAreNot) {
    writeFile(bundle + "/hero.png", "x");
    EXPECT_EQ(fu->fullPathForFilename("hero.png"), bundle + "/hero.png");

    // A directory added in front does not win over the cached path.
    writeFile(root + "/front/hero.png", "y");
    // Unlike setSearchPaths, addSearchPath leaves cached entries in place, even when the new
    // folder goes to the front and holds a file of the same name.
    fu->addSearchPath(root + "/front", true);
    EXPECT_EQ(fu->fullPathForFilename("hero.png"), bundle + "/hero.png");

    // A deleted file keeps resolving until the cache is emptied.
    ::unlink((bundle + "/hero.png").c_str());
    // A cached path is returned without looking at the disk again, so a non-empty result does not
    // prove that the file is still there.
    EXPECT_EQ(fu->fullPathForFilename("hero.png"), bundle + "/hero.png");
    fu->purgeCachedEntries();
    // With the cache empty the search runs again, and now the folder added in front supplies the
    // file.
    EXPECT_EQ(fu->fullPathForFilename("hero.png"), root + "/front/hero.png");

    // A miss is searched again next time.
    {
        LogLines log;
        EXPECT_EQ(fu->fullPathForFilename("later.png"), "");
        EXPECT_NE(log.text().find("quillon: fullPathForFilename: No file found at later.png. Possible missing file."),
                  std::string::npos);
    }
    writeFile(bundle + "/later.png", "z");
    // This would fail if the empty result of the miss had been stored under the name.
    EXPECT_EQ(fu->fullPathForFilename("later.png"), bundle + "/later.png");
}

TEST_F(Lookup, PopupNotifyIsProcessWideAndOnlySilencesTheLookupLine) {
    fu->setPopupNotify(false);
    {
        LogLines log;
        EXPECT_FALSE(fu->isFileExist("missing.png"));
        EXPECT_EQ(log.text(), "");
    }
    // The notify flag outlives the instance, while the search list begins again at its default.
    // The checks from here on go through the pointer fetched after the destroy.
    FileUtils::destroyInstance();
    FileUtils* fresh = FileUtils::getInstance();
    EXPECT_FALSE(fresh->isPopupNotify());
    EXPECT_EQ(fresh->getSearchPaths(), Strings{""});
    {
        // With the flag off, the line about the failed lookup disappears, but the reader's own
        // failure line is still written.
        LogLines log;
        EXPECT_TRUE(fresh->getDataFromFile("missing.png").isNull());
        EXPECT_EQ(log.text(), "Get data from file missing.png failed\n");
    }
    // Because the flag is shared by the whole process, this also puts it back on after the silent
    // part above.
    fresh->setPopupNotify(true);
    {
        LogLines log;
        EXPECT_TRUE(fresh->getDataFromFile("missing.png").isNull());
        // Both lines appear in call order: the lookup reports first, then the reader that asked
        // for the path.
        EXPECT_EQ(log.text(),
                  "quillon: fullPathForFilename: No file found at missing.png. Possible missing file.\n"
                  "Get data from file missing.png failed\n");
    }
}

TEST_F(Lookup, LookupDictionaryAliasesAndKeepsTheAskedNameAsKey) {
    writeFile(bundle + "/b.png", "b");
    ValueMap dict;
    dict["a.png"] = Value("b.png");
    fu->setFilenameLookupDictionary(dict);
    EXPECT_EQ(fu->fullPathForFilename("a.png"), bundle + "/b.png");
    // The alias applies here too. The folder of the second argument, up to its last slash, is put
    // before the aliased name, and the result is not checked against the disk.
    EXPECT_EQ(fu->fullPathFromRelativeFile("a.png", "/x/y/scene.plist"), "/x/y/b.png");
    // A relative file without a slash contributes no folder, and c.png has no alias, so the name
    // comes back alone.
    EXPECT_EQ(fu->fullPathFromRelativeFile("c.png", "scene.plist"), "c.png");

    // A lookup file holds a version under "metadata" and the alias map under "filenames". This one
    // would map a.png to c.png, so a wrongly accepted load shows up as a changed lookup.
    const std::string v2 =
        "<plist><dict><key>metadata</key><dict><key>version</key><integer>2</integer></dict>"
        "<key>filenames</key><dict><key>a.png</key><string>c.png</string></dict></dict></plist>";
    writeFile(bundle + "/lookup2.plist", v2);
    {
        LogLines log;
        fu->loadFilenameLookupDictionaryFromFile("lookup2.plist");
        EXPECT_NE(log.text().find("quillon: ERROR: Invalid filenameLookup dictionary version: 2. Filename: lookup2.plist"),
                  std::string::npos);
    }
    // A refused file leaves the dictionary that was set before untouched.
    EXPECT_EQ(fu->fullPathForFilename("a.png"), bundle + "/b.png");

    // A file without "metadata" (or with one that is not a dictionary) is version 0.
    for (const char* meta : {"", "<key>metadata</key><string>1</string>"}) {
        writeFile(bundle + "/nometa.plist", std::string("<plist><dict>") + meta +
                                                "<key>filenames</key><dict><key>a.png</key><string>c.png</string></dict>"
                                                "</dict></plist>");
        LogLines log;
        fu->loadFilenameLookupDictionaryFromFile("nometa.plist");
        EXPECT_NE(log.text().find("quillon: ERROR: Invalid filenameLookup dictionary version: 0. Filename: nometa.plist"),
                  std::string::npos)
            << meta;
        EXPECT_EQ(fu->fullPathForFilename("a.png"), bundle + "/b.png");
    }

    // A version stored as the text 1 is accepted.
    writeFile(bundle + "/c.png", "c");
    std::string v1 = v2;
    // The 20 is the length of the replaced text: 9 for the opening tag, 1 for the digit and 10 for
    // the closing tag.
    v1.replace(v1.find("<integer>2</integer>"), 20, "<string>1</string>");
    writeFile(bundle + "/lookup1.plist", v1);
    fu->loadFilenameLookupDictionaryFromFile("lookup1.plist");
    // The name a.png had already been resolved to b.png, so loading a dictionary must also drop
    // the cached path.
    EXPECT_EQ(fu->fullPathForFilename("a.png"), bundle + "/c.png");

    // A version-1 file without "filenames" sets an empty dictionary: the aliases go.
    writeFile(bundle + "/a.png", "a");
    writeFile(bundle + "/nonames.plist", "<plist><dict><key>metadata</key><dict><key>version</key><integer>1</integer></dict></dict></plist>");
    {
        LogLines log;
        fu->loadFilenameLookupDictionaryFromFile("nonames.plist");
        EXPECT_EQ(log.text(), "");
    }
    // With no alias left, a.png is looked up under its own name and finds the file just written.
    EXPECT_EQ(fu->fullPathForFilename("a.png"), bundle + "/a.png");
}

TEST_F(Lookup, DirectoriesShareTheCacheAndJoinWithoutSeparator) {
    ::mkdir((root + "/S").c_str(), 0755);
    ::mkdir((root + "/S/res").c_str(), 0755);
    ::mkdir((root + "/S/xR").c_str(), 0755);
    fu->setSearchPaths({root + "/S"});
    EXPECT_TRUE(fu->isDirectoryExist("res"));
    EXPECT_EQ(fu->fullPathForFilename("res"), root + "/S/res");
    // Setting the order adds the slash, so the entry becomes "R/". The name x is put straight
    // before it, giving S/xR/ and not S/x/R/.
    fu->setSearchResolutionsOrder({"R"});
    EXPECT_TRUE(fu->isDirectoryExist("x"));   // S/ + x + R/
    EXPECT_FALSE(fu->isDirectoryExist("nothing"));
    EXPECT_TRUE(fu->isDirectoryExist(root));
    LogLines log;
    // An empty path is a caller error: it logs an assertion line and returns false, and the
    // program goes on.
    EXPECT_FALSE(fu->isDirectoryExist(""));
    EXPECT_NE(log.text().find("Assert failed: Invalid path"), std::string::npos);
}

TEST_F(Lookup, BundleLookupSplitsAtTheLastSlash) {
    writeFile(bundle + "/images/ui/hero.png", "x");
    EXPECT_EQ(fu->fullPathForFilename("images/ui/hero.png"), bundle + "/images/ui/hero.png");
    EXPECT_TRUE(fu->isFileExist("images/ui/hero.png"));
    EXPECT_TRUE(fu->isFileExist(bundle + "/images"));  // a directory counts
    // The search does not descend into subfolders: hero.png exists only under images/ui, so the
    // bare name misses.
    EXPECT_FALSE(fu->isFileExist("hero.png"));
}

TEST_F(Lookup, WritablePath) {
    EXPECT_EQ(fu->getWritablePath(), data + "/Documents/");
    fu->setWritablePath("/some/where");
    // The path is stored as given. No trailing slash is added, unlike with search paths, so code
    // that appends a file name must supply one in the path it sets.
    EXPECT_EQ(fu->getWritablePath(), "/some/where");
}

// Names read from data files: whatever the name says, the file opened lies inside the resource
// folders and is a regular file; a refusal says which file named what.
TEST_F(Lookup, DataNamesStayInsideTheResourceFolders) {
    writeFile(bundle + "/particles/textures/flare.png", "x");
    writeFile(bundle + "/maps/tiles.png", "t");
    writeFile(root + "/secret.png", "s");
    fu->setSearchPaths({"particles/", "maps/"});
    const std::string maps = bundle + "/maps/";
    // An empty base means the search paths are used, and a filled one is the folder that the name
    // is relative to. What counts is the resolved place, not the presence of "..": from maps/,
    // "../particles/textures/flare.png" stays in the bundle, while "../../secret.png" reaches the
    // folder above it. The explicit length 14 keeps the null byte and the text after it, as a
    // plain literal would shrink to the valid name tiles.png.
    struct Case {
        std::string name, base, path, log;
    } cases[] = {
        {"textures/flare.png", "", bundle + "/particles/textures/flare.png", ""},
        {"./textures/../textures/flare.png", "", bundle + "/particles/textures/flare.png", ""},
        {"tiles.png", maps, maps + "tiles.png", ""},
        {"../particles/textures/flare.png", maps, bundle + "/particles/textures/flare.png", ""},
        {bundle + "/maps/tiles.png", "", maps + "tiles.png", ""},
        {"../../secret.png", "", "", "leaves the resource folders"},
        {"../../secret.png", maps, "", "leaves the resource folders"},
        {root + "/secret.png", "", "", "leaves the resource folders"},
        {bundle + "/maps/../../secret.png", "", "", "leaves the resource folders"},
        {std::string("tiles.png\0../x", 14), maps, "", "leaves the resource folders"},
        {"textures/", "", "", "is not a file"},
        {".", maps, "", "is not a file"},
        {"missing.png", "", "", "is not a file"},
    };
    for (const auto& c : cases) {
        LogLines log;
        EXPECT_EQ(fu->fullPathForDataName(c.name, "fx.material", c.base), c.path) << c.name;
        if (c.log.empty()) {
            EXPECT_EQ(log.text(), "") << c.name;
        } else {
            // The refusal starts with the data file that held the name, here fx.material, so a bad
            // reference can be traced to its source.
            EXPECT_TRUE(log.has("fx.material: '")) << c.name;
            EXPECT_TRUE(log.has(c.log)) << c.name << ": " << log.text();
        }
    }
    // An empty name is "none" in the formats: no file and nothing said.
    LogLines quiet;
    EXPECT_EQ(fu->fullPathForDataName("", "fx.material"), "");
    EXPECT_EQ(quiet.text(), "");
}
