#pragma once
// The team's contracts: the main sponsor (a signing fee once, a payment per race), four staff
// costs and four partner payments per race. Every menu start publishes the per-race amounts
// for the race finance, whether or not a sponsor is signed.
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace paddock {

class TeamContracts {
  public:
    /// The menu's authored amounts ($) and labels; the menu owns them.
    struct Terms {
        const int& MainSponsorFirstPayment;
        const int& MainSponsorPaymentPerRace;
        const int& TechnicalDirectorCost;
        const int& CommercialManagerCost;
        const int& ChiefDesignerCost;
        const int& DoctorCost;
        const int& EngineCoverCost;
        const int& SidePodsCost;
        const int& FrontWingCost;
        const int& RearWingCost;
        const Ref<Text>& Sponsor1FirstPaymentText;
        const Ref<Text>& Sponsor2FirstPaymentText;
        const Ref<Text>& Sponsor3FirstPaymentText;
        const Ref<Text>& Sponsor4FirstPaymentText;
        const Ref<Text>& Sponsor1PaymentPerRaceText;
        const Ref<Text>& Sponsor2PaymentPerRaceText;
        const Ref<Text>& Sponsor3PaymentPerRaceText;
        const Ref<Text>& Sponsor4PaymentPerRaceText;
        const Ref<Text>& TechnicalDirector_Text;
        const Ref<Text>& CommercialManager_Text;
        const Ref<Text>& ChiefDesigner_Text;
        const Ref<Text>& Doctor_Text;
        const Ref<Text>& EngineCover_Text;
        const Ref<Text>& SidePods_Text;
        const Ref<Text>& FrontWing_Text;
        const Ref<Text>& RearWing_Text;
    };

    explicit TeamContracts(const Terms& terms) : t_(terms) {}

    /// Click, store sponsor `sponsor_number` as signed and pay its fee. A number outside 1..4
    /// stores a flag nothing reads and still signs and pays.
    void ChooseSponsor(int sponsor_number);
    /// The fee and per-race payment on the four sponsor cards.
    void CheckSponsorPayments();
    /// Stores the nine per-race amounts for the race finance and writes the staff and partner
    /// labels.
    void PublishPaymentsPerRace();

  private:
    Terms t_;
};

}  // namespace paddock
