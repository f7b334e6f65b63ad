// Reading the two configuration documents: the fields each gives, the quirks their authors rely
// on, and documents that are wrong in part (the local copy's values stand for what is missing).
#include <gtest/gtest.h>

#include "services/ads_fixture.hpp"

namespace tf::test {
namespace {

// Leaves out urlTW, which the test of kept values relies on.
const char* kShare = R"(<share urlFB="https://fb.example/g" urlICON="https://x.example/i.png" />)";
const char* kDetails = R"(<gdetails st="4_134" lcaddelay="2.5" lfaddelay="1" adtoaddelay="30" />)";

// Tests put a document into the static ReadXML::xmlDoc and have the same manager read it. The
// manager is not renewed between reads, so values of an earlier document are still in its fields
// when the next one is read.
class ConfigReading : public AdsTest {
protected:
    void read(const std::string& body) {
        ReadXML::xmlDoc = document(body);
        ads->ReadGameRelatedVariables();
    }
    void SetUp() override { make_ads(); }
};

TEST_F(ConfigReading, GameDocumentFillsItsFields) {
    read(std::string(kDetails) + kShare +
         R"(<ratepopup levelNums="3_7" ratemsg="Rate!" ratecoins="200" />
            <sharepopup levelNums="5" sharemsg="Share!" sharecoins="-40" />
            <promocode code="Summer" promocoins="1000" /><adpref topVideo="1" />)");
    // "4_134": screen 4 goes to both networks, 1 and 3 to the first one only.
    EXPECT_EQ(ads->otherAdsPlacementsInfo, "4");
    EXPECT_EQ(ads->kestrelPlacementsInfo, "134");
    EXPECT_FLOAT_EQ(ads->levelCompleteAdDelay, 2.5f);
    EXPECT_FLOAT_EQ(ads->levelFailAdDelay, 1.0f);
    EXPECT_EQ(ads->adtoAdDelay, 30);
    EXPECT_EQ(ads->shareFBUrl, "https://fb.example/g");
    EXPECT_EQ(ads->rateLevels, (std::vector<int>{3, 7}));
    EXPECT_EQ(ads->rateBonus, 200);
    EXPECT_EQ(ads->shareLevels, (std::vector<int>{5}));
    EXPECT_EQ(ads->shareBonus, 0) << "a negative bonus pays nothing";
    EXPECT_EQ(ads->promoSuccessCode, "Summer");
    EXPECT_TRUE(ads->isPloverVideoOnTop);
}

TEST_F(ConfigReading, OnlyTheTextOnePutsTheSecondNetworkFirst) {
    // The attribute is compared as text, not parsed: "01" would be 1 as a number and "true" would
    // be true as a flag, yet both leave the first network on top.
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"true", false}, {"01", false}, {"", false}};
    for (auto [value, on_top] : cases) {
        read(std::string(kDetails) + kShare + "<adpref topVideo=\"" + value + "\" />");
        EXPECT_EQ(ads->isPloverVideoOnTop, on_top) << value;
    }
}

TEST_F(ConfigReading, PromptLevelsStartAfreshWhileOtherOptionalValuesStay) {
    read(std::string(kDetails) + R"(<share urlFB="a" urlICON="b" urlTW="https://tw.example/one" />
         <ratepopup levelNums="2" ratemsg="m" ratecoins="1" /><sharepopup levelNums="4" sharemsg="s"
         sharecoins="2" /><promocode code="ONE" promocoins="5" /><adpref topVideo="0" />)");
    // The second document has neither prompts nor a promo code. Both level lists must be emptied,
    // or prompts the document no longer asks for would still appear, while messages, code and link
    // keep the values of the first read.
    read(std::string(kDetails) + kShare + R"(<adpref topVideo="0" />)");
    EXPECT_TRUE(ads->rateLevels.empty());
    EXPECT_TRUE(ads->shareLevels.empty());
    EXPECT_EQ(ads->shareTwitterUrl, "https://tw.example/one") << "an absent urlTW keeps the link";
    EXPECT_EQ(ads->rateMessage, "m");
    EXPECT_EQ(ads->promoSuccessCode, "ONE");
}

TEST_F(ConfigReading, LocalCopyValuesStandForWhatADocumentCannotGive) {
    // Loading and reading the local copy first supplies the values the broken documents below are
    // expected to fall back to.
    ads->LoadLocalXML();
    ads->ReadGameRelatedVariables();
    ASSERT_EQ(ads->adtoAdDelay, 30) << "content/config/game_config.xml";
    struct Case {
        const char* name;
        std::string body;
    };
    // Each row breaks the details in another way: a placement text without its separator, a delay
    // that is no number, an infinite one, a fraction where a whole number is needed, one too large
    // for a float, or no element at all.
    const Case cases[] = {
        {"st without _", R"(<gdetails st="4134" lcaddelay="x" lfaddelay="inf" adtoaddelay="3.5" />)"},
        {"no gdetails", ""},
        {"nan delay", R"(<gdetails st="_" lcaddelay="nan" lfaddelay="1e99" />)"},
    };
    for (const Case& c : cases) {
        ExpectBadData bad;
        // Fallback works per attribute, not per element. "3__5" has an empty part, so the whole
        // list is refused and 3, 7, 12 stand rather than 3 and 5, while the valid ratecoins beside
        // it is still taken as 7.
        read(c.body + R"(<share urlICON="b" /><ratepopup levelNums="3__5" ratemsg="r" ratecoins="7" />)");
        EXPECT_FALSE(bad.reports().empty()) << c.name;
        // The last row's st is a bare separator, which is not the missing-separator case, so the
        // local placements are not expected there.
        if (std::string(c.name) != "nan delay") {
            EXPECT_EQ(ads->kestrelPlacementsInfo, "134") << c.name;
            EXPECT_EQ(ads->otherAdsPlacementsInfo, "4") << c.name;
        }
        EXPECT_FLOAT_EQ(ads->levelCompleteAdDelay, 1.5f) << c.name;
        EXPECT_FLOAT_EQ(ads->levelFailAdDelay, 1.0f) << c.name;
        EXPECT_EQ(ads->adtoAdDelay, 30) << c.name;
        EXPECT_EQ(ads->shareFBUrl, "https://www.facebook.com/tuskfallow") << c.name;
        EXPECT_EQ(ads->rateLevels, (std::vector<int>{3, 7, 12})) << c.name << ": an empty level part";
        EXPECT_EQ(ads->rateBonus, 7) << c.name;
        EXPECT_FALSE(ads->isPloverVideoOnTop) << c.name;
    }
}

TEST_F(ConfigReading, LocalCopiesAreCompleteAndNamedWithOrWithoutTheirExtension) {
    // Every field of both local copies reads without a single report.
    ads->localXmlFileName = "config/game_config.xml";
    ads->LoadLocalXML();
    // The loader removes the extension and writes the shortened name back into the field, so both
    // spellings end up the same.
    EXPECT_EQ(ads->localXmlFileName, "config/game_config");
    ads->ReadGameRelatedVariables();
    EXPECT_EQ(ads->promoSuccessCode, "TUSKHUNT");
    EXPECT_EQ(ads->shareLevels, (std::vector<int>{5, 10, 15}));
    ads->LoadLocalBaseXML();
    installed.insert("com.tuskfallow.raptorrun"); // no menu ad: the start-up simply goes on
    ads->ReadDataToVariables();
    EXPECT_EQ(ads->moreGamesPackage, "Tuskfallow Studio");
    // The address comes from the landscape attribute; the test below shows the same, where a
    // filled exitport with an empty exitland gives an empty address.
    EXPECT_EQ(ads->exitPageUrl, "https://tuskfallow.example/exit/landscape.html");
    EXPECT_EQ(ads->moreGamesPopupBundleIdsValues.size(), 3u);
}

TEST_F(ConfigReading, MissingLocalCopyLeavesTheDocumentEmpty) {
    ads->localXmlFileName = "config/nowhere";
    ExpectBadData bad;
    // A copy that cannot be found is reported and not thrown, and the caller is left with a
    // document in which lookups find nothing.
    ads->LoadLocalXML();
    EXPECT_TRUE(bad.any_contains("Exception : "));
    EXPECT_FALSE(ReadXML::xmlDoc.select_single_node("gameconfigs"));
}

TEST_F(ConfigReading, RepeatedPromotedGameKeepsItsFirstBonus) {
    ReadXML::xmlBaseDoc = document(R"(<MainMoreGames linkto="com.a.b" /><moregamepngs FolderLocation="x/" />
        <moregame packageID="com.a.one" downloadcoins="100" /><moregame packageID="com.a.two" downloadcoins="-5" />
        <moregame packageID="com.a.one" downloadcoins="900" /><mg exitport="p" exitland="" />)");
    ads->ReadDataToVariables();
    // The list keeps document order. The later entry for com.a.one is dropped, so its 900 neither
    // replaces nor adds to the 100, and the bonus of -5 becomes 0.
    const std::vector<std::pair<std::string, int>> expected = {{"com.a.one", 100}, {"com.a.two", 0}};
    EXPECT_EQ(ads->moreGamesPopupBundleIdsValues, expected);
    EXPECT_EQ(ads->exitPageUrl, "");
    EXPECT_TRUE(calls.events.empty() || calls.events.front() != "webview") << "no exit page to preload";
}

} // namespace
} // namespace tf::test
