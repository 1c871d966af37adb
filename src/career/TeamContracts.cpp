/*
 * Turns the menu's authored amounts into currency, stored profile values and label texts. The
 * amounts and labels are references into the menu, so each call uses their current values and the
 * menu has to outlive this object. Signing adds money to the player's account; the other two
 * methods only overwrite the same keys and texts, so they can be repeated.
 */
#include "career/TeamContracts.h"

#include <string>

#include "career/MenuWidgets.h"
#include "career/PlayerData.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"

namespace paddock {

using W = MenuWidgets;

// Stored flags are not consulted here: each call adds the fee again, so call it once per signing.
void TeamContracts::ChooseSponsor(int sponsor_number) {
    W::Click();
    PlayerPrefs::SetInt(ProfileKeys::IsSponsorChosen, 1);
    PlayerPrefs::SetInt(ProfileKeys::SponsorChosen(sponsor_number), 1);
    PlayerData::AddCurrency(t_.MainSponsorFirstPayment);
}

// The four cards get the same two strings, because one pair of amounts serves all sponsors.
void TeamContracts::CheckSponsorPayments() {
    const std::string fee = "$ " + W::Grouped(t_.MainSponsorFirstPayment) + " SINGIN FEE";
    const std::string perRace = "$ " + W::Grouped(t_.MainSponsorPaymentPerRace) + " PER RACE";
    for (const Ref<Text>* t : {&t_.Sponsor1FirstPaymentText, &t_.Sponsor2FirstPaymentText,
                               &t_.Sponsor3FirstPaymentText, &t_.Sponsor4FirstPaymentText}) {
        W::SetText(*t, fee);
    }
    for (const Ref<Text>* t : {&t_.Sponsor1PaymentPerRaceText, &t_.Sponsor2PaymentPerRaceText,
                               &t_.Sponsor3PaymentPerRaceText, &t_.Sponsor4PaymentPerRaceText}) {
        W::SetText(*t, perRace);
    }
}

// Staff and partner amounts are stored and shown together, so label and stored value agree. The
// main sponsor's amount is only stored here; CheckSponsorPayments writes its text.
void TeamContracts::PublishPaymentsPerRace() {
    auto perRace = [](int amount) { return W::Dollars(amount) + " PER RACE"; };
    PlayerPrefs::SetInt(ProfileKeys::MainSponsor, t_.MainSponsorPaymentPerRace);
    PlayerPrefs::SetInt(ProfileKeys::TechnicalDirector, t_.TechnicalDirectorCost);
    PlayerPrefs::SetInt(ProfileKeys::CommercialManager, t_.CommercialManagerCost);
    PlayerPrefs::SetInt(ProfileKeys::ChiefDesigner, t_.ChiefDesignerCost);
    PlayerPrefs::SetInt(ProfileKeys::Doctor, t_.DoctorCost);
    W::SetText(t_.TechnicalDirector_Text, perRace(t_.TechnicalDirectorCost));
    W::SetText(t_.CommercialManager_Text, perRace(t_.CommercialManagerCost));
    W::SetText(t_.ChiefDesigner_Text, perRace(t_.ChiefDesignerCost));
    W::SetText(t_.Doctor_Text, perRace(t_.DoctorCost));
    PlayerPrefs::SetInt(ProfileKeys::EngineCover, t_.EngineCoverCost);
    PlayerPrefs::SetInt(ProfileKeys::SidePods, t_.SidePodsCost);
    PlayerPrefs::SetInt(ProfileKeys::FrontWing, t_.FrontWingCost);
    PlayerPrefs::SetInt(ProfileKeys::RearWing, t_.RearWingCost);
    W::SetText(t_.EngineCover_Text, perRace(t_.EngineCoverCost));
    W::SetText(t_.SidePods_Text, perRace(t_.SidePodsCost));
    W::SetText(t_.FrontWing_Text, perRace(t_.FrontWingCost));
    W::SetText(t_.RearWing_Text, perRace(t_.RearWingCost));
}

}  // namespace paddock
