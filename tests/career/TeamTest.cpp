// Sponsors, staff and partners: the amounts published at every start, the card labels, and
// signing a sponsor with its presentation.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "career/PlayerData.h"
#include "platform/PlayerPrefs.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIInput.h"

namespace paddock::test {
namespace {

// Opens the menu on prepared preferences and follows the sponsor career from the amounts published
// at the start, through signing, to the way into car selection. The preferences must be set before
// Open, because the menu reads the profile as it starts. Later steps act on the live menu through
// its methods or by pressing buttons, and the results are read from PlayerPrefs, PlayerData and
// the scene's objects.
TEST_F(MenuTest, EveryStartPublishesTheNinePerRaceAmountsAndTheirLabels) {
    PlayerPrefs::SetInt("DOCTOR", 1);  // an older value is replaced
    Open();
    const std::pair<const char*, int> keys[] = {
        {"MAINSPONSOR", 4000},
        {"TECHNICALDIRECTIR", 3000},
        {"COMMERCIALMANAGER", 1500},
        {"CHIEFDESIGNER", 2200},
        {"DOCTOR", 800},
        {"ENGIENECOVER", 1500},
        {"SIDEPODS", 1200},
        {"FRONRWING", 800},
        {"REARWING", 1000},
    };
    for (const auto& [key, amount] : keys) EXPECT_EQ(PlayerPrefs::GetInt(key), amount) << key;
    EXPECT_EQ(TextOf("TechnicalDirector_Text"), "$3,000 PER RACE");
    EXPECT_EQ(TextOf("Doctor_Text"), "$800 PER RACE");
    EXPECT_EQ(TextOf("RearWing_Text"), "$1,000 PER RACE");
    EXPECT_EQ(TextOf("Sponsor1FirstPaymentText"), "$ 25,000 SINGIN FEE");
    EXPECT_EQ(TextOf("Sponsor4PaymentPerRaceText"), "$ 4,000 PER RACE");
    EXPECT_FALSE(PlayerPrefs::HasKey("ISSPONSORCHOOSEN")) << "published without a sponsor";

    // A changed cost in the scene reaches the store at the next start.
    menu().DoctorCost = 950;
    // Called directly, so the new cost replaces the 800 stored at the start without opening the
    // menu again.
    menu().PublishPaymentsPerRace();
    EXPECT_EQ(PlayerPrefs::GetInt("DOCTOR"), 950);
}

TEST_F(MenuTest, SigningSponsorThreePaysOnceAndFeaturesItsCard) {
    PlayerPrefs::SetInt("PROFILECREATED", 1);
    PlayerPrefs::SetInt("Currency", 1000);
    Open();
    // With a profile but no sponsor flag, car selection leads to the sponsor panel instead. The
    // same call at the end of this test goes through.
    menu().ToCarSelection();
    EXPECT_EQ(menu().menuState, MenuScript::MenuState::SponsorPanel) << "no sponsor yet";
    EXPECT_FALSE(Shown("SponsorNextButton"));

    ASSERT_TRUE(UIInput::Press("Sponsor3AcceptButton"));
    // The 1,000 from the profile plus a fee of 25,000 makes 26,000, in memory and in the store
    // alike.
    EXPECT_EQ(PlayerData::currency, 26000);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 26000);
    EXPECT_EQ(PlayerPrefs::GetInt("SPONSOR3CHOOSEN"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("ISSPONSORCHOOSEN"), 1);
    // Further frames with the sponsor flag set would show a fee that is added again on each
    // update.
    Frames(3);
    EXPECT_EQ(PlayerData::currency, 26000) << "the fee is paid once";
    // Sponsor 3's card alone moves up to y = 20, while the other three stand in a row at y = -700.
    const Vector3 expected[] = {{-300, -700, 0}, {-100, -700, 0}, {-300, 20, 0}, {300, -700, 0}};
    for (int n = 1; n <= 4; ++n) {
        const char* cards[] = {"S1", "S2", "S3", "S4"};
        GameObject& card = Object(cards[n - 1]);
        EXPECT_EQ(card.transform()->localPosition(), expected[n - 1]) << n;
        // The anchored position is checked beside the local one, so the two must agree.
        Vector2 anchored = card.GetComponent<RectTransform>()->anchoredPosition;
        EXPECT_FLOAT_EQ(anchored.x, expected[n - 1].x);
        EXPECT_FLOAT_EQ(anchored.y, expected[n - 1].y);
    }
    EXPECT_EQ(TextOf("explain"), "ROVUR TEAM \n IS YOUR NEW SPONSOR!");
    EXPECT_FALSE(Shown("Sponsor3AcceptButton"));
    EXPECT_TRUE(Shown("Sponsor3Choosed"));
    EXPECT_TRUE(Shown("Sponsorteamtalk1"));
    EXPECT_TRUE(Shown("SponsorNextButton"));
    EXPECT_EQ(Object("CarSelect_Sponsor_Image").GetComponent<Image>()->sprite, menu().Sponsor3);

    menu().Sponsor_Next_Button();
    EXPECT_EQ(menu().menuState, MenuScript::MenuState::CarSelection);
    menu().Back();
    menu().ToCarSelection();
    EXPECT_EQ(menu().menuState, MenuScript::MenuState::CarSelection)
        << "signed: straight to the hub";
}

// A missing flag leads to the sponsor panel and 1 to car selection. The value 2 matches neither,
// so the menu stays on its main state.
TEST_F(MenuTest, AnUnknownSponsorFlagValueKeepsTheCareerEntryClosed) {
    PlayerPrefs::SetInt("PROFILECREATED", 1);
    PlayerPrefs::SetInt("ISSPONSORCHOOSEN", 2);
    Open();
    menu().ToCarSelection();
    EXPECT_EQ(menu().menuState, MenuScript::MenuState::Main);
}

}  // namespace
}  // namespace paddock::test
