#include "career/MenuScript.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "career/Menu_RaceTypeSelection.h"
#include "career/PlayerData.h"
#include "career/StandingsMenu.h"
#include "hud/SoundManager.h"
#include "platform/Application.h"
#include "platform/ContentFile.h"
#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvents.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(MenuScript)
PADDOCK_UI_HANDLER(MenuScript, ToCarSelection)
PADDOCK_UI_HANDLER(MenuScript, ToTrackSelection)
PADDOCK_UI_HANDLER(MenuScript, toTiresPanel)
PADDOCK_UI_HANDLER(MenuScript, ToSettings)
PADDOCK_UI_HANDLER(MenuScript, ToProfilePanel)
PADDOCK_UI_HANDLER(MenuScript, toEnginePanel)
PADDOCK_UI_HANDLER(MenuScript, ToStaffpanel)
PADDOCK_UI_HANDLER(MenuScript, ToWingspanel)
PADDOCK_UI_HANDLER(MenuScript, ToPartnersPanel)
PADDOCK_UI_HANDLER(MenuScript, ToPlayerStandingsPanel)
PADDOCK_UI_HANDLER(MenuScript, ToTeamStandingsPanel)
PADDOCK_UI_HANDLER(MenuScript, Back)
PADDOCK_UI_HANDLER(MenuScript, Savebutton)
PADDOCK_UI_HANDLER(MenuScript, Profilenextbutton)
PADDOCK_UI_HANDLER(MenuScript, ResetGame)
PADDOCK_UI_HANDLER(MenuScript, DialogYesButton)
PADDOCK_UI_HANDLER(MenuScript, DialogNoButton)
PADDOCK_UI_HANDLER(MenuScript, NotEnoughMoneyDialogOkButton)
PADDOCK_UI_HANDLER(MenuScript, ToFacebook)
PADDOCK_UI_HANDLER(MenuScript, ToTwitter)
PADDOCK_UI_HANDLER(MenuScript, ToMoregames)
PADDOCK_UI_HANDLER(MenuScript, Sponsor_Next_Button)
PADDOCK_UI_HANDLER(MenuScript, Prev)
PADDOCK_UI_HANDLER(MenuScript, Next)
PADDOCK_UI_HANDLER(MenuScript, SelectVehicle)
PADDOCK_UI_HANDLER(MenuScript, BuyVehicle)
PADDOCK_UI_HANDLER(MenuScript, BuyTireSet1)
PADDOCK_UI_HANDLER(MenuScript, BuyTireSet2)
PADDOCK_UI_HANDLER(MenuScript, BuyTireSet3)
PADDOCK_UI_HANDLER(MenuScript, BuyEngineSet1)
PADDOCK_UI_HANDLER(MenuScript, BuyEngineSet2)
PADDOCK_UI_HANDLER(MenuScript, BuyWingSet1)
PADDOCK_UI_HANDLER(MenuScript, BuyWingSet2)
PADDOCK_UI_HANDLER(MenuScript, BuyWingSet3)
PADDOCK_UI_HANDLER(MenuScript, LoadTrack)
PADDOCK_UI_HANDLER(MenuScript, Quickrace)

void MenuScript::Reflect(TypeBuilder<MenuScript>& t) {
    t.Field("menuState", &MenuScript::menuState)
        .Field("mainPanel", &MenuScript::mainPanel)
        .Field("carSelection", &MenuScript::carSelection)
        .Field("trackSelection", &MenuScript::trackSelection)
        .Field("settingsPanel", &MenuScript::settingsPanel)
        .Field("profilePanel", &MenuScript::profilePanel)
        .Field("sponsorPanel", &MenuScript::sponsorPanel)
        .Field("tiresPanel", &MenuScript::tiresPanel)
        .Field("enginePanel", &MenuScript::enginePanel)
        .Field("staffPanel", &MenuScript::staffPanel)
        .Field("partnersPanel", &MenuScript::partnersPanel)
        .Field("wingsPanel", &MenuScript::wingsPanel)
        .Field("playerStandingsPanel", &MenuScript::playerStandingsPanel)
        .Field("teamStandingPanel", &MenuScript::teamStandingPanel)
        .Field("notEnoughMoneyDialogPanel", &MenuScript::notEnoughMoneyDialogPanel)
        .Field("DialogPanel", &MenuScript::DialogPanel)
        .Field("playerNameField", &MenuScript::playerNameField)
        .Field("teamNameField", &MenuScript::teamNameField)
        .Field("Gender", &MenuScript::Gender)
        .Field("Age", &MenuScript::Age)
        .Field("Nation", &MenuScript::Nation)
        .Field("Gender_Dropdown", &MenuScript::Gender_Dropdown)
        .Field("cardDriverName", &MenuScript::cardDriverName)
        .Field("cardTeamName", &MenuScript::cardTeamName)
        .Field("cardGender", &MenuScript::cardGender)
        .Field("cardAge", &MenuScript::cardAge)
        .Field("cardNation", &MenuScript::cardNation)
        .Field("Gender_Image", &MenuScript::Gender_Image)
        .Field("cardNationImages", &MenuScript::cardNationImages)
        .Field("GenderImages", &MenuScript::GenderImages)
        .Field("ProfileNextButton", &MenuScript::ProfileNextButton)
        .Field("soundVolumeSlider", &MenuScript::soundVolumeSlider)
        .Field("ProgressPanel", &MenuScript::ProgressPanel)
        .Field("ProgressBar", &MenuScript::ProgressBar)
        .Field("loadProgress", &MenuScript::loadProgress)
        .Field("linksResource", &MenuScript::linksResource)
        .Field("MainSponsorFirstPayment", &MenuScript::MainSponsorFirstPayment)
        .Field("MainSponsorPaymentPerRace", &MenuScript::MainSponsorPaymentPerRace)
        .Field("TechnicalDirectorCost", &MenuScript::TechnicalDirectorCost)
        .Field("CommercialManagerCost", &MenuScript::CommercialManagerCost)
        .Field("ChiefDesignerCost", &MenuScript::ChiefDesignerCost)
        .Field("DoctorCost", &MenuScript::DoctorCost)
        .Field("EngineCoverCost", &MenuScript::EngineCoverCost)
        .Field("SidePodsCost", &MenuScript::SidePodsCost)
        .Field("FrontWingCost", &MenuScript::FrontWingCost)
        .Field("RearWingCost", &MenuScript::RearWingCost)
        .Field("Sponsor1FirstPaymentText", &MenuScript::Sponsor1FirstPaymentText)
        .Field("Sponsor2FirstPaymentText", &MenuScript::Sponsor2FirstPaymentText)
        .Field("Sponsor3FirstPaymentText", &MenuScript::Sponsor3FirstPaymentText)
        .Field("Sponsor4FirstPaymentText", &MenuScript::Sponsor4FirstPaymentText)
        .Field("Sponsor1PaymentPerRaceText", &MenuScript::Sponsor1PaymentPerRaceText)
        .Field("Sponsor2PaymentPerRaceText", &MenuScript::Sponsor2PaymentPerRaceText)
        .Field("Sponsor3PaymentPerRaceText", &MenuScript::Sponsor3PaymentPerRaceText)
        .Field("Sponsor4PaymentPerRaceText", &MenuScript::Sponsor4PaymentPerRaceText)
        .Field("TechnicalDirector_Text", &MenuScript::TechnicalDirector_Text)
        .Field("CommercialManager_Text", &MenuScript::CommercialManager_Text)
        .Field("ChiefDesigner_Text", &MenuScript::ChiefDesigner_Text)
        .Field("Doctor_Text", &MenuScript::Doctor_Text)
        .Field("EngineCover_Text", &MenuScript::EngineCover_Text)
        .Field("SidePods_Text", &MenuScript::SidePods_Text)
        .Field("FrontWing_Text", &MenuScript::FrontWing_Text)
        .Field("RearWing_Text", &MenuScript::RearWing_Text)
        .Field("Sponsor1", &MenuScript::Sponsor1)
        .Field("Sponsor2", &MenuScript::Sponsor2)
        .Field("Sponsor3", &MenuScript::Sponsor3)
        .Field("Sponsor4", &MenuScript::Sponsor4)
        .Field("CarSelect_Sponsor_Image", &MenuScript::CarSelect_Sponsor_Image)
        .Field("explain", &MenuScript::explain)
        .Field("S1", &MenuScript::S1)
        .Field("S2", &MenuScript::S2)
        .Field("S3", &MenuScript::S3)
        .Field("S4", &MenuScript::S4)
        .Field("Sponsor1AcceptButton", &MenuScript::Sponsor1AcceptButton)
        .Field("Sponsor2AcceptButton", &MenuScript::Sponsor2AcceptButton)
        .Field("Sponsor3AcceptButton", &MenuScript::Sponsor3AcceptButton)
        .Field("Sponsor4AcceptButton", &MenuScript::Sponsor4AcceptButton)
        .Field("Sponsor1Choosed", &MenuScript::Sponsor1Choosed)
        .Field("Sponsor2Choosed", &MenuScript::Sponsor2Choosed)
        .Field("Sponsor3Choosed", &MenuScript::Sponsor3Choosed)
        .Field("Sponsor4Choosed", &MenuScript::Sponsor4Choosed)
        .Field("Sponsorteamtalk1", &MenuScript::Sponsorteamtalk1)
        .Field("SponsorNextButton", &MenuScript::SponsorNextButton)
        .Field("MenuPilot1", &MenuScript::MenuPilot1)
        .Field("MenuPilot2", &MenuScript::MenuPilot2)
        .Field("MenuPilot3", &MenuScript::MenuPilot3)
        .Field("MenuPilot3Helmet", &MenuScript::MenuPilot3Helmet)
        .Field("MenuPilotCar", &MenuScript::MenuPilotCar)
        .Field("Crew", &MenuScript::Crew)
        .Field("Crew1", &MenuScript::Crew1)
        .Field("Crew2", &MenuScript::Crew2)
        .Field("Crew3", &MenuScript::Crew3)
        .Field("Crew4", &MenuScript::Crew4)
        .Field("Garage", &MenuScript::Garage)
        .Field("stockCar1", &MenuScript::stockCar1)
        .Field("stockCar2", &MenuScript::stockCar2)
        .Field("stockCar3", &MenuScript::stockCar3)
        .Field("stockCar4", &MenuScript::stockCar4)
        .Field("stockCar5", &MenuScript::stockCar5)
        .Field("stockCar6", &MenuScript::stockCar6)
        .Field("stockCar7", &MenuScript::stockCar7)
        .Field("stockCar8", &MenuScript::stockCar8)
        .Field("stockCar9", &MenuScript::stockCar9)
        .Field("stockCar10", &MenuScript::stockCar10)
        .Field("StockCar1player", &MenuScript::StockCar1player)
        .Field("StockCar2player", &MenuScript::StockCar2player)
        .Field("StockCar3player", &MenuScript::StockCar3player)
        .Field("StockCar4player", &MenuScript::StockCar4player)
        .Field("StockCar5player", &MenuScript::StockCar5player)
        .Field("StockCar6player", &MenuScript::StockCar6player)
        .Field("StockCar7player", &MenuScript::StockCar7player)
        .Field("StockCar8player", &MenuScript::StockCar8player)
        .Field("StockCar9player", &MenuScript::StockCar9player)
        .Field("StockCar10player", &MenuScript::StockCar10player)
        .Field("Pilot_Textures", &MenuScript::Pilot_Textures)
        .Field("Crew_Textures", &MenuScript::Crew_Textures)
        .Field("Garage_Textures", &MenuScript::Garage_Textures)
        .Field("Helmet_Textures", &MenuScript::Helmet_Textures)
        .Field("Stockcar1Textures", &MenuScript::Stockcar1Textures)
        .Field("menuCars", &MenuScript::menuCars)
        .Field("shouldRotateCar", &MenuScript::shouldRotateCar)
        .Field("carName", &MenuScript::carName)
        .Field("topSpeed_StatBar", &MenuScript::topSpeed_StatBar)
        .Field("acceleration_StatBar", &MenuScript::acceleration_StatBar)
        .Field("handling_StatBar", &MenuScript::handling_StatBar)
        .Field("braking_StatBar", &MenuScript::braking_StatBar)
        .Field("topSpeedStart", &MenuScript::topSpeedStart)
        .Field("accelerationStart", &MenuScript::accelerationStart)
        .Field("handlingStart", &MenuScript::handlingStart)
        .Field("breakingStart", &MenuScript::breakingStart)
        .Field("currencyCarSelectionPanel", &MenuScript::currencyCarSelectionPanel)
        .Field("currencyEnginesPanel", &MenuScript::currencyEnginesPanel)
        .Field("currencyTiresPanel", &MenuScript::currencyTiresPanel)
        .Field("currencyWingsPanel", &MenuScript::currencyWingsPanel)
        .Field("carPrice", &MenuScript::carPrice)
        .Field("carLockedImage", &MenuScript::carLockedImage)
        .Field("selectButton", &MenuScript::selectButton)
        .Field("buyButton", &MenuScript::buyButton)
        .Field("TireSet1Cost", &MenuScript::TireSet1Cost)
        .Field("TireSet2Cost", &MenuScript::TireSet2Cost)
        .Field("TireSet3Cost", &MenuScript::TireSet3Cost)
        .Field("EngineSet1Cost", &MenuScript::EngineSet1Cost)
        .Field("EngineSet2Cost", &MenuScript::EngineSet2Cost)
        .Field("EngineSet3Cost", &MenuScript::EngineSet3Cost)
        .Field("WingSet1Cost", &MenuScript::WingSet1Cost)
        .Field("WingSet2Cost", &MenuScript::WingSet2Cost)
        .Field("WingSet3Cost", &MenuScript::WingSet3Cost)
        .Field("TireSet1Cost_Text", &MenuScript::TireSet1Cost_Text)
        .Field("TireSet2Cost_Text", &MenuScript::TireSet2Cost_Text)
        .Field("TireSet3Cost_Text", &MenuScript::TireSet3Cost_Text)
        .Field("EngineSet1Cost_Text", &MenuScript::EngineSet1Cost_Text)
        .Field("EngineSet2Cost_Text", &MenuScript::EngineSet2Cost_Text)
        .Field("EngineSet3Cost_Text", &MenuScript::EngineSet3Cost_Text)
        .Field("WingSet1Cost_Text", &MenuScript::WingSet1Cost_Text)
        .Field("WingSet2Cost_Text", &MenuScript::WingSet2Cost_Text)
        .Field("WingSet3Cost_Text", &MenuScript::WingSet3Cost_Text)
        .Field("TireSet1BuyButton", &MenuScript::TireSet1BuyButton)
        .Field("TireSet2BuyButton", &MenuScript::TireSet2BuyButton)
        .Field("TireSet3BuyButton", &MenuScript::TireSet3BuyButton)
        .Field("EngineSet1BuyButton", &MenuScript::EngineSet1BuyButton)
        .Field("EngineSet2BuyButton", &MenuScript::EngineSet2BuyButton)
        .Field("EngineSet3BuyButton", &MenuScript::EngineSet3BuyButton)
        .Field("WingSet1BuyButton", &MenuScript::WingSet1BuyButton)
        .Field("WingSet2BuyButton", &MenuScript::WingSet2BuyButton)
        .Field("WingSet3BuyButton", &MenuScript::WingSet3BuyButton)
        .Field("TireSet1Buyed", &MenuScript::TireSet1Buyed)
        .Field("TireSet2Buyed", &MenuScript::TireSet2Buyed)
        .Field("TireSet3Buyed", &MenuScript::TireSet3Buyed)
        .Field("EngineSet1Buyed", &MenuScript::EngineSet1Buyed)
        .Field("EngineSet2Buyed", &MenuScript::EngineSet2Buyed)
        .Field("EngineSet3Buyed", &MenuScript::EngineSet3Buyed)
        .Field("WingSet1Buyed", &MenuScript::WingSet1Buyed)
        .Field("WingSet2Buyed", &MenuScript::WingSet2Buyed)
        .Field("WingSet3Buyed", &MenuScript::WingSet3Buyed)
        .Field("TireSet2Locked", &MenuScript::TireSet2Locked)
        .Field("TireSet3Locked", &MenuScript::TireSet3Locked)
        .Field("EngineSet2Locked", &MenuScript::EngineSet2Locked)
        .Field("EngineSet3Locked", &MenuScript::EngineSet3Locked)
        .Field("WingSet2Locked", &MenuScript::WingSet2Locked)
        .Field("WingSet3Locked", &MenuScript::WingSet3Locked)
        .Field("raceTracks", &MenuScript::raceTracks)
        .Field("trackImage", &MenuScript::trackImage)
        .Field("trackMap", &MenuScript::trackMap)
        .Field("weatherImage", &MenuScript::weatherImage)
        .Field("trackLockedImage", &MenuScript::trackLockedImage)
        .Field("trackPlayedImage", &MenuScript::trackPlayedImage)
        .Field("trackNameText", &MenuScript::trackNameText)
        .Field("trackWeatherText", &MenuScript::trackWeatherText)
        .Field("trackBestTime", &MenuScript::trackBestTime)
        .Field("firstGranprixText", &MenuScript::firstGranprixText)
        .Field("numberofLapsText", &MenuScript::numberofLapsText)
        .Field("circuitLenghtText", &MenuScript::circuitLenghtText)
        .Field("lapRecordText", &MenuScript::lapRecordText)
        .Field("raceButton", &MenuScript::raceButton);
}
namespace {

// Whole dollars with thousands separators: 250000 reads "250,000", -1250 reads "-1,250".
std::string Grouped(int amount) {
    const long long value = amount;
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.get()) go->SetActive(shown);
}

void SetText(const Ref<Text>& label, const std::string& value) {
    if (Text* t = label.get()) t->text = value;
}

bool Flag(const std::string& key) {
    return PlayerPrefs::GetInt(key) == 1;
}

void AddInt(const std::string& key, int amount) {
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) + amount);
}

template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

void PaintMain(const Ref<MeshRenderer>& renderer, const MenuScript::Picture& texture) {
    MeshRenderer* r = renderer.get();
    if (!r || !texture) return;
    if (std::shared_ptr<Material> m = r->material()) m->mainTexture = texture;
}

// The three families of part sets share one availability rule; a family is its flags and
// widgets in set order.
struct PartFamily {
    const char* flags[3];
    const Ref<GameObject>* buy[3];
    const Ref<GameObject>* bought[3];
    const Ref<GameObject>* locked[3];  // none for the first set
};

void CheckFamily(const PartFamily& f) {
    for (int i = 0; i < 3; ++i) {
        if (!Flag(f.flags[i])) continue;
        Show(*f.buy[i], false);
        Show(*f.bought[i], true);
        if (i < 2) {
            Show(*f.locked[i + 1], false);
            Show(*f.buy[i + 1], true);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start-up and the frame

void MenuScript::Start() {
    ReadLinks();
    // A scene can not author an image's own "type" (the key names the component), so the stat
    // bars are made filled bars here.
    for (const Ref<Image>* bar :
         {&topSpeed_StatBar, &acceleration_StatBar, &handling_StatBar, &braking_StatBar}) {
        if (Image* i = bar->get(); i && i->type == Image::Type::Simple) {
            i->type = Image::Type::Filled;
            i->fillMethod = Image::FillMethod::Horizontal;
        }
    }
    if (Flag("PROFILECREATED")) {
        menuState = MenuState::Main;
        UpdateUIPanels();
        Show(ProfileNextButton, true);
    }
    // Back from a championship race: the track list wins over the main menu.
    if (Flag("CONTINUECHAMPIONSHIP")) {
        menuState = MenuState::TrackSelection;
        PlayerPrefs::SetInt("CONTINUECHAMPIONSHIP", 0);
    }
    Time::SetTimeScale(1);  // a race may have been left paused
    PlayerData::LoadCurrency();
    CheckSponsorPayments();
    UpdateUIPanels();
    CheckUnlockState();
    InitializeVehicles();
    LoadPreferenceValues();
    PublishPaymentsPerRace();
}

void MenuScript::Update() {
    RefreshGarage();
    CheckTires();
    CheckEngines();
    CheckWings();
    SetText(TireSet1Cost_Text, "$" + Grouped(TireSet1Cost));
    SetText(TireSet2Cost_Text, "$" + Grouped(TireSet2Cost));
    SetText(TireSet3Cost_Text, "$" + Grouped(TireSet3Cost));
    SetText(EngineSet1Cost_Text, "$" + Grouped(EngineSet1Cost));
    SetText(EngineSet2Cost_Text, "$" + Grouped(EngineSet2Cost));
    SetText(EngineSet3Cost_Text, "$" + Grouped(EngineSet3Cost));
    SetText(WingSet1Cost_Text, "$" + Grouped(WingSet1Cost));
    SetText(WingSet2Cost_Text, "$" + Grouped(WingSet2Cost));
    SetText(WingSet3Cost_Text, "$" + Grouped(WingSet3Cost));
    if (Flag("PROFILECREATED")) Show(ProfileNextButton, true);
    PresentSponsor();

    const int cars = static_cast<int>(menuCars.size());
    playerVehicleIndex_ = std::clamp(playerVehicleIndex_, 0, std::max(0, cars - 1));
    const int tracks = static_cast<int>(raceTracks.size());
    trackIndex_ = std::clamp(trackIndex_, 0, std::max(0, tracks - 1));

    UpdateUIElements();
    RefreshMoneyLabels();

    if (Input::GetKeyDown(KeyCode::LeftArrow)) Prev();
    if (Input::GetKeyDown(KeyCode::RightArrow)) Next();
    if (Input::backKeyDown()) Back();

    UpdateDisplayCars();
}

void MenuScript::UpdateUIElements() {
    switch (menuState) {
        case MenuState::Settings:
            if (Slider* s = soundVolumeSlider.get()) AudioListener::SetVolume(s->value());
            break;
        case MenuState::TrackSelection: {
            Show(mainPanel, false);
            Show(carSelection, false);
            Show(trackSelection, true);
            const RaceTracks* track = At(raceTracks, trackIndex_);
            if (!track) break;
            if (Image* i = trackImage.get()) i->sprite = track->trackImage;
            if (Image* i = trackMap.get()) i->sprite = track->trackMap;
            if (Image* i = weatherImage.get()) i->sprite = track->weatherImage;
            SetText(trackNameText, track->trackName);
            SetText(trackWeatherText, track->weatherText);
            SetText(trackBestTime,
                    "Best time : " + PlayerPrefs::GetString("BestTime" + track->sceneName));
            SetText(firstGranprixText, "FIRST GRANPRIX " + track->firstGranprix);
            SetText(numberofLapsText, "NUMBER OF LAPS\n" + track->numberofLaps);
            SetText(circuitLenghtText, "CIRCUIT LENGHT " + track->circuitLenght);
            SetText(lapRecordText, "LAP RECORD " + track->lapRecord);
            auto mark = [](const Ref<Image>& image, bool on) {
                if (Image* i = image.get()) i->gameObject()->SetActive(on);
            };
            // In this order, so that a locked track shows its lock even when it was played.
            if (!track->played) {
                mark(trackLockedImage, false);
                mark(trackPlayedImage, false);
                Show(raceButton, true);
            }
            if (track->played) {
                mark(trackLockedImage, false);
                mark(trackPlayedImage, true);
                Show(raceButton, false);
            }
            if (track->locked) {
                mark(trackLockedImage, true);
                mark(trackPlayedImage, false);
                Show(raceButton, false);
            }
            break;
        }
        case MenuState::CarSelection:
            if (const MenuCar* car = At(menuCars, playerVehicleIndex_)) SetText(carName, car->name);
            break;
        default:
            break;
    }
}

void MenuScript::LoadPreferenceValues() {
    if (Slider* s = soundVolumeSlider.get()) {
        s->SetValue(PlayerPrefs::HasKey("Sound") ? PlayerPrefs::GetFloat("Sound") : 1.0f);
    }
    if (InputField* f = playerNameField.get(); f && PlayerPrefs::HasKey("PlayerName")) {
        f->SetText(PlayerPrefs::GetString("PlayerName"));
    }
}

// ---------------------------------------------------------------------------------------------
// Panels and navigation

void MenuScript::UpdateUIPanels() {
    const Ref<GameObject>* panels[] = {
        &mainPanel,    &carSelection,         &trackSelection,   &settingsPanel, &profilePanel,
        &sponsorPanel, &tiresPanel,           &enginePanel,      &staffPanel,    &partnersPanel,
        &wingsPanel,   &playerStandingsPanel, &teamStandingPanel};
    std::vector<const Ref<GameObject>*> shown;
    switch (menuState) {
        case MenuState::Main:
            shown = {&mainPanel};
            break;
        case MenuState::CarSelection:
            shown = {&carSelection, &playerStandingsPanel};
            break;
        case MenuState::TrackSelection:
            shown = {&trackSelection};
            break;
        case MenuState::Settings:
            shown = {&settingsPanel};
            break;
        case MenuState::ProfilePanel:
            shown = {&profilePanel};
            break;
        case MenuState::SponsorPanel:
            shown = {&sponsorPanel};
            break;
        case MenuState::TiresPanel:
            shown = {&tiresPanel};
            break;
        case MenuState::EnginePanel:
            shown = {&enginePanel};
            break;
        case MenuState::StaffPanel:
            shown = {&staffPanel};
            break;
        case MenuState::PartnersPanel:
            shown = {&partnersPanel};
            break;
        case MenuState::WingsPanel:
            shown = {&wingsPanel};
            break;
        case MenuState::PlayerStandingsPanel:
            shown = {&carSelection, &playerStandingsPanel};
            break;
        case MenuState::TeamStandingsPanel:
            shown = {&carSelection, &teamStandingPanel};
            break;
        default:
            return;
    }
    const int state = static_cast<int>(menuState);
    const bool keepsProfile = state == 5 || state >= 7;
    for (const Ref<GameObject>* panel : panels) {
        if (panel == &profilePanel && keepsProfile) continue;
        Show(*panel, std::find(shown.begin(), shown.end(), panel) != shown.end());
    }
}

void MenuScript::SetState(MenuState state) {
    menuState = state;
    UpdateUIPanels();
}

void MenuScript::PlayButtonSFX() {
    if (SoundManager::instance) SoundManager::instance->PlaySound("Button", true);
}

void MenuScript::ToCarSelection() {
    const int signed_ = PlayerPrefs::GetInt("ISSPONSORCHOOSEN");
    if (signed_ != 0 && signed_ != 1) return;
    PlayButtonSFX();
    SetState(signed_ == 0 ? MenuState::SponsorPanel : MenuState::CarSelection);
}

void MenuScript::ToTrackSelection() {
    PlayButtonSFX();
    SetState(MenuState::TrackSelection);
}

void MenuScript::toTiresPanel() {
    PlayButtonSFX();
    SetState(MenuState::TiresPanel);
}

void MenuScript::ToSettings() {
    PlayButtonSFX();
    SetState(MenuState::Settings);
}

void MenuScript::ToProfilePanel() {
    PlayButtonSFX();
    SetState(MenuState::ProfilePanel);
}

void MenuScript::toEnginePanel() {
    PlayButtonSFX();
    SetState(MenuState::EnginePanel);
}

void MenuScript::ToStaffpanel() {
    PlayButtonSFX();
    SetState(MenuState::StaffPanel);
}

void MenuScript::ToWingspanel() {
    PlayButtonSFX();
    SetState(MenuState::WingsPanel);
}

void MenuScript::ToPartnersPanel() {
    PlayButtonSFX();
    SetState(MenuState::PartnersPanel);
}

void MenuScript::ToPlayerStandingsPanel() {
    PlayButtonSFX();
    SetState(MenuState::PlayerStandingsPanel);
}

void MenuScript::ToTeamStandingsPanel() {
    PlayButtonSFX();
    SetState(MenuState::TeamStandingsPanel);
}

void MenuScript::Back() {
    PlayButtonSFX();
    switch (menuState) {
        case MenuState::Main:
            Application::Quit();
            break;
        case MenuState::CarSelection:
            playerVehicleIndex_ = GetVehicleIndex();  // drop a browse that was not confirmed
            menuState = MenuState::Main;
            break;
        case MenuState::TrackSelection:
        case MenuState::PlayerStandingsPanel:
        case MenuState::TeamStandingsPanel:
            menuState = MenuState::CarSelection;
            break;
        case MenuState::Settings:
            if (Slider* s = soundVolumeSlider.get()) PlayerPrefs::SetFloat("Sound", s->value());
            menuState = MenuState::Main;
            break;
        case MenuState::ProfilePanel:
        case MenuState::SponsorPanel:
            menuState = MenuState::Main;
            break;
        default:  // the part, staff and partner screens are left through their own buttons
            break;
    }
    UpdateUIPanels();
}

// ---------------------------------------------------------------------------------------------
// Profile

void MenuScript::Savebutton() {
    PlayButtonSFX();
    PlayerPrefs::SetString("PlayerName", playerNameField ? playerNameField->text() : "");
    PlayerPrefs::SetString("TeamName", teamNameField ? teamNameField->text() : "");
    PlayerPrefs::SetString("Gender", Gender ? Gender->text : "");
    PlayerPrefs::SetString("Age", Age ? Age->text : "");
    PlayerPrefs::SetInt("Nation", Nation ? Nation->value() : 0);
    PlayerPrefs::SetInt("GenderValue", Gender_Dropdown ? Gender_Dropdown->value() : 0);

    SetText(cardDriverName, PlayerPrefs::GetString("PlayerName"));
    SetText(cardTeamName, PlayerPrefs::GetString("TeamName"));
    SetText(cardGender, PlayerPrefs::GetString("Gender"));
    SetText(cardAge, PlayerPrefs::GetString("Age"));
    if (Image* flag = cardNation.get()) {
        if (const Picture* p = At(cardNationImages, PlayerPrefs::GetInt("Nation")))
            flag->sprite = *p;
    }
    if (Image* picture = Gender_Image.get()) {
        if (const Picture* p = At(GenderImages, PlayerPrefs::GetInt("GenderValue"))) {
            picture->sprite = *p;
        }
    }
    PlayerPrefs::SetInt("PROFILECREATED", 1);
}

void MenuScript::Profilenextbutton() {
    Savebutton();
    SetState(MenuState::Main);
}

// ---------------------------------------------------------------------------------------------
// Dialogs, reset and links

void MenuScript::ResetGame() {
    PlayButtonSFX();
    Show(DialogPanel, true);
}

void MenuScript::DialogYesButton() {
    PlayButtonSFX();
    Show(DialogPanel, false);
    PlayerPrefs::DeleteAll();
    PlayerData::ClearData();
    CheckUnlockState();
    SceneManager::LoadScene("Menu");
    if (StandingsMenu::instance) StandingsMenu::instance->DeleteAllOpponentPoints();
}

void MenuScript::DialogNoButton() {
    PlayButtonSFX();
    Show(DialogPanel, false);
}

void MenuScript::NotEnoughMoneyDialogOkButton() {
    PlayButtonSFX();
    Show(notEnoughMoneyDialogPanel, false);
}

void MenuScript::ToFacebook() {
    OpenLink("facebook");
}
void MenuScript::ToTwitter() {
    OpenLink("twitter");
}
void MenuScript::ToMoregames() {
    OpenLink("moregames");
}

void MenuScript::ReadLinks() {
    links_.clear();
    const std::string file = Resources::FileFor(linksResource, ".json");
    std::string error;
    nlohmann::json doc;
    if (!ContentFile::ReadJson(file, doc, error)) {
        const bool absent = file.empty() || error == file + ": cannot be read";
        Debug::LogWarning(
            "Menu links: " +
            (absent ? "no settings at " + (file.empty() ? linksResource : file) : error) +
            "; the link buttons do nothing.");
        return;
    }
    if (!doc.is_object()) {
        Debug::LogWarning("Menu links: " + file +
                          " is not a JSON object; the link buttons do nothing.");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.value().is_string()) links_.emplace_back(it.key(), it.value().get<std::string>());
    }
}

std::string MenuScript::LinkAddress(const std::string& key) const {
    for (const auto& [k, address] : links_) {
        if (k == key) return address;
    }
    return {};
}

void MenuScript::OpenLink(const std::string& key) {
    const std::string address = LinkAddress(key);
    if (address.empty()) {
        Debug::LogWarning("Menu links: no address for '" + key + "'.");
        return;
    }
    // OpenURL refuses anything but http(s), so a bad setting can not start a program.
    if (!Application::OpenURL(address)) Debug::LogWarning("Menu links: could not open " + address);
}

// ---------------------------------------------------------------------------------------------
// Loading screen

Routine MenuScript::DisplayLoadingScreen(std::string level) {
    Show(ProgressPanel, true);
    AsyncOperation load = SceneManager::LoadSceneAsync(level);
    while (!load.isDone()) {
        loadProgress = static_cast<int>(load.progress() * 100);
        if (Slider* bar = ProgressBar.get()) bar->SetValue(static_cast<float>(loadProgress));
        co_await NextFrame{};
    }
}

// ---------------------------------------------------------------------------------------------
// Sponsors, staff and partners

void MenuScript::ChooseSponsor(int sponsor_number) {
    PlayButtonSFX();
    PlayerPrefs::SetInt("ISSPONSORCHOOSEN", 1);
    PlayerPrefs::SetInt("SPONSOR" + std::to_string(sponsor_number) + "CHOOSEN", 1);
    PlayerData::AddCurrency(MainSponsorFirstPayment);
}

void MenuScript::Sponsor_Next_Button() {
    PlayButtonSFX();
    SetState(MenuState::CarSelection);
}

void MenuScript::CheckSponsorPayments() {
    const std::string fee = "$ " + Grouped(MainSponsorFirstPayment) + " SINGIN FEE";
    const std::string perRace = "$ " + Grouped(MainSponsorPaymentPerRace) + " PER RACE";
    for (const Ref<Text>* t : {&Sponsor1FirstPaymentText, &Sponsor2FirstPaymentText,
                               &Sponsor3FirstPaymentText, &Sponsor4FirstPaymentText}) {
        SetText(*t, fee);
    }
    for (const Ref<Text>* t : {&Sponsor1PaymentPerRaceText, &Sponsor2PaymentPerRaceText,
                               &Sponsor3PaymentPerRaceText, &Sponsor4PaymentPerRaceText}) {
        SetText(*t, perRace);
    }
}

void MenuScript::PublishPaymentsPerRace() {
    PlayerPrefs::SetInt("MAINSPONSOR", MainSponsorPaymentPerRace);
    PlayerPrefs::SetInt("TECHNICALDIRECTIR", TechnicalDirectorCost);
    PlayerPrefs::SetInt("COMMERCIALMANAGER", CommercialManagerCost);
    PlayerPrefs::SetInt("CHIEFDESIGNER", ChiefDesignerCost);
    PlayerPrefs::SetInt("DOCTOR", DoctorCost);
    SetText(TechnicalDirector_Text, "$" + Grouped(TechnicalDirectorCost) + " PER RACE");
    SetText(CommercialManager_Text, "$" + Grouped(CommercialManagerCost) + " PER RACE");
    SetText(ChiefDesigner_Text, "$" + Grouped(ChiefDesignerCost) + " PER RACE");
    SetText(Doctor_Text, "$" + Grouped(DoctorCost) + " PER RACE");
    PlayerPrefs::SetInt("ENGIENECOVER", EngineCoverCost);
    PlayerPrefs::SetInt("SIDEPODS", SidePodsCost);
    PlayerPrefs::SetInt("FRONRWING", FrontWingCost);
    PlayerPrefs::SetInt("REARWING", RearWingCost);
    SetText(EngineCover_Text, "$" + Grouped(EngineCoverCost) + " PER RACE");
    SetText(SidePods_Text, "$" + Grouped(SidePodsCost) + " PER RACE");
    SetText(FrontWing_Text, "$" + Grouped(FrontWingCost) + " PER RACE");
    SetText(RearWing_Text, "$" + Grouped(RearWingCost) + " PER RACE");
}

void MenuScript::PresentSponsor() {
    static const char* kMessages[] = {
        "FORCE ZUROR \n IS YOUR NEW SPONSOR!", "VIZA VODU \n IS YOUR NEW SPONSOR!",
        "ROVUR TEAM \n IS YOUR NEW SPONSOR!", "VORUVU SUPERSONIC \n IS YOUR NEW SPONSOR!"};
    const Picture* logos[] = {&Sponsor1, &Sponsor2, &Sponsor3, &Sponsor4};
    const Ref<Transform>* cards[] = {&S1, &S2, &S3, &S4};
    const Ref<GameObject>* accept[] = {&Sponsor1AcceptButton, &Sponsor2AcceptButton,
                                       &Sponsor3AcceptButton, &Sponsor4AcceptButton};
    const Ref<GameObject>* choosed[] = {&Sponsor1Choosed, &Sponsor2Choosed, &Sponsor3Choosed,
                                        &Sponsor4Choosed};
    const Ref<MeshRenderer>* pilots[] = {&MenuPilot1, &MenuPilot2, &MenuPilot3, &MenuPilotCar};
    const Ref<MeshRenderer>* crew[] = {&Crew, &Crew1, &Crew2, &Crew3, &Crew4};
    const Ref<MeshRenderer>* stockCars[] = {
        &stockCar1,       &stockCar2,       &stockCar3,       &stockCar4,       &stockCar5,
        &stockCar6,       &stockCar7,       &stockCar8,       &stockCar9,       &stockCar10,
        &StockCar1player, &StockCar2player, &StockCar3player, &StockCar4player, &StockCar5player,
        &StockCar6player, &StockCar7player, &StockCar8player, &StockCar9player, &StockCar10player};

    for (int n = 1; n <= 4; ++n) {
        if (!Flag("SPONSOR" + std::to_string(n) + "CHOOSEN")) continue;
        const int k = n - 1;
        if (Image* i = CarSelect_Sponsor_Image.get()) i->sprite = *logos[k];
        const Picture* pilot = At(Pilot_Textures, k);
        for (const Ref<MeshRenderer>* r : pilots) PaintMain(*r, pilot ? *pilot : nullptr);
        const Picture* crewTexture = At(Crew_Textures, k);
        for (const Ref<MeshRenderer>* r : crew) PaintMain(*r, crewTexture ? *crewTexture : nullptr);
        if (const Picture* g = At(Garage_Textures, k)) PaintMain(Garage, *g);
        if (const Picture* h = At(Helmet_Textures, k)) PaintMain(MenuPilot3Helmet, *h);

        for (int m = 1; m <= 4; ++m) {
            Transform* card = cards[m - 1]->get();
            if (!card) continue;
            // The signed card takes the featured place; the others drop below the screen.
            const float x = -300.0f + 200.0f * static_cast<float>(m - 1);
            const Vector3 at = m == n ? Vector3{-300, 20, 0} : Vector3{x, -700, 0};
            card->SetLocalPosition(at);
            // A card on a canvas is placed by its rectangle; its centre anchor makes the two agree.
            if (RectTransform* rect = card->gameObject()->GetComponent<RectTransform>()) {
                rect->anchoredPosition = {at.x, at.y};
            }
        }
        SetText(explain, kMessages[k]);
        Show(*accept[k], false);
        Show(*choosed[k], true);
        Show(Sponsorteamtalk1, true);

        const Picture* livery = At(Stockcar1Textures, k);
        for (const Ref<MeshRenderer>* r : stockCars) PaintMain(*r, livery ? *livery : nullptr);
    }
    Show(SponsorNextButton, Flag("ISSPONSORCHOOSEN"));
}

// ---------------------------------------------------------------------------------------------
// Garage

void MenuScript::InitializeVehicles() {
    playerVehicleIndex_ = GetVehicleIndex();
    for (int i = 0; i < static_cast<int>(menuCars.size()); ++i) {
        GameObject* car = menuCars[i].car.get();
        if (!car) continue;
        initialRotation = car->transform()->eulerAngles();
        if (i != playerVehicleIndex_) car->SetActive(false);
    }
}

void MenuScript::Prev() {
    PlayButtonSFX();
    if (menuState == MenuState::CarSelection) --playerVehicleIndex_;
    if (menuState == MenuState::TrackSelection) --trackIndex_;
}

void MenuScript::Next() {
    PlayButtonSFX();
    if (menuState == MenuState::CarSelection) ++playerVehicleIndex_;
    if (menuState == MenuState::TrackSelection) ++trackIndex_;
}

void MenuScript::SelectVehicle() {
    SaveVehicleIndex(playerVehicleIndex_);
    PlayButtonSFX();
    SetState(MenuState::TrackSelection);
}

void MenuScript::SaveVehicleIndex(int index) {
    PlayerPrefs::SetInt("PlayerVehicleIndex", index);
}

int MenuScript::GetVehicleIndex() const {
    return PlayerPrefs::GetInt("PlayerVehicleIndex");
}

void MenuScript::BuyVehicle() {
    const MenuCar* car = At(menuCars, playerVehicleIndex_);
    if (!car) return;
    if (PlayerData::currency < car->price) {
        Debug::Log("You don't have enough currency to buy this vehicle!");
        return;
    }
    PlayerData::DeductCurrency(car->price);
    PlayerPrefs::SetInt(car->name, 1);
    CheckUnlockState();
}

bool MenuScript::Afford(int price) {
    PlayButtonSFX();
    if (PlayerData::currency < price) {
        Show(notEnoughMoneyDialogPanel, true);
        return false;
    }
    PlayerData::DeductCurrency(price);
    return true;
}

void MenuScript::BuyTireSet1() {
    if (!Afford(TireSet1Cost)) return;
    PlayerPrefs::SetInt("TIRESET1BUYED", 1);
    AddBreakingMenu(5);
    AddHandlingMenu(5);
}

void MenuScript::BuyTireSet2() {
    if (!Afford(TireSet2Cost)) return;
    PlayerPrefs::SetInt("TIRESET2BUYED", 1);
    AddBreakingMenu(10);
    AddHandlingMenu(10);
}

void MenuScript::BuyTireSet3() {
    if (!Afford(TireSet3Cost)) return;
    PlayerPrefs::SetInt("TIRESET3BUYED", 1);
    AddBreakingMenu(15);
    AddHandlingMenu(15);
}

void MenuScript::BuyEngineSet1() {
    if (!Afford(EngineSet1Cost)) return;
    PlayerPrefs::SetInt("ENGINESET1BUYED", 1);
    AddTopSpeed(50.0f);
    AddTopSpeedMenu(5);
    AddAccelerationMenu(5);
}

void MenuScript::BuyEngineSet2() {
    if (!Afford(EngineSet2Cost)) return;
    PlayerPrefs::SetInt("ENGINESET2BUYED", 1);
    AddTopSpeed(50.0f);
    AddTopSpeedMenu(10);
    AddAccelerationMenu(10);
}

void MenuScript::BuyWingSet1() {
    if (Afford(WingSet1Cost)) PlayerPrefs::SetInt("WINGSET1BUYED", 1);
}

void MenuScript::BuyWingSet2() {
    if (Afford(WingSet2Cost)) PlayerPrefs::SetInt("WINGSET2BUYED", 1);
}

void MenuScript::BuyWingSet3() {
    if (Afford(WingSet3Cost)) PlayerPrefs::SetInt("WINGSET3BUYED", 1);
}

void MenuScript::CheckTires() {
    CheckFamily({{"TIRESET1BUYED", "TIRESET2BUYED", "TIRESET3BUYED"},
                 {&TireSet1BuyButton, &TireSet2BuyButton, &TireSet3BuyButton},
                 {&TireSet1Buyed, &TireSet2Buyed, &TireSet3Buyed},
                 {nullptr, &TireSet2Locked, &TireSet3Locked}});
}

void MenuScript::CheckEngines() {
    CheckFamily({{"ENGINESET1BUYED", "ENGINESET2BUYED", "ENGINESET3BUYED"},
                 {&EngineSet1BuyButton, &EngineSet2BuyButton, &EngineSet3BuyButton},
                 {&EngineSet1Buyed, &EngineSet2Buyed, &EngineSet3Buyed},
                 {nullptr, &EngineSet2Locked, &EngineSet3Locked}});
}

void MenuScript::CheckWings() {
    CheckFamily({{"WINGSET1BUYED", "WINGSET2BUYED", "WINGSET3BUYED"},
                 {&WingSet1BuyButton, &WingSet2BuyButton, &WingSet3BuyButton},
                 {&WingSet1Buyed, &WingSet2Buyed, &WingSet3Buyed},
                 {nullptr, &WingSet2Locked, &WingSet3Locked}});
}

void MenuScript::AddTopSpeedMenu(int amount) {
    AddInt("TOPSPEEDMENU", amount);
}
void MenuScript::AddAccelerationMenu(int amount) {
    AddInt("ACCELERATIONMENU", amount);
}
void MenuScript::AddHandlingMenu(int amount) {
    AddInt("HANDLINGMENU", amount);
}
void MenuScript::AddBreakingMenu(int amount) {
    AddInt("BREAKINGMENU", amount);
}

void MenuScript::AddTopSpeed(float amount) {
    PlayerPrefs::SetFloat("TOPSPEED", PlayerPrefs::GetFloat("TOPSPEED") + amount);
}

void MenuScript::RefreshGarage() {
    if (playerVehicleIndex_ < 0 || playerVehicleIndex_ >= static_cast<int>(menuCars.size())) {
        return;
    }
    MenuCar& car = menuCars[playerVehicleIndex_];
    car.topSpeed = static_cast<float>(PlayerPrefs::GetInt("TOPSPEEDMENU") + topSpeedStart);
    car.acceleration =
        static_cast<float>(PlayerPrefs::GetInt("ACCELERATIONMENU") + accelerationStart);
    car.handling = static_cast<float>(PlayerPrefs::GetInt("HANDLINGMENU") + handlingStart);
    car.braking = static_cast<float>(PlayerPrefs::GetInt("BREAKINGMENU") + breakingStart);
    auto fill = [](const Ref<Image>& bar, float value) {
        if (Image* i = bar.get()) i->SetFillAmount(value / 100.0f);
    };
    fill(topSpeed_StatBar, car.topSpeed);
    fill(acceleration_StatBar, car.acceleration);
    fill(handling_StatBar, car.handling);
    fill(braking_StatBar, car.braking);
}

void MenuScript::RefreshMoneyLabels() {
    const std::string money = "$ " + Grouped(PlayerData::currency);
    SetText(currencyCarSelectionPanel, money);
    SetText(currencyEnginesPanel, money);
    SetText(currencyTiresPanel, money);
    SetText(currencyWingsPanel, money);
}

void MenuScript::UpdateDisplayCars() {
    for (int i = 0; i < static_cast<int>(menuCars.size()); ++i) {
        GameObject* car = menuCars[i].car.get();
        if (!car) continue;
        if (i == playerVehicleIndex_) {
            car->SetActive(true);
            if (shouldRotateCar) car->transform()->Rotate({0, 2.0f * Time::deltaTime(), 0}, true);
        } else {
            car->SetActive(false);
            car->transform()->SetEulerAngles(initialRotation);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Track selection

void MenuScript::CheckUnlockState() {
    const int count = static_cast<int>(raceTracks.size());
    for (int j = 1; j <= count - 1; ++j) {
        if (Flag("TRACK" + std::to_string(j) + "PLAYED")) raceTracks[j - 1].played = true;
    }
    for (int j = 1; j <= count - 1; ++j) {
        if (Flag("TRACK" + std::to_string(j) + "PLAYED")) raceTracks[j].locked = false;
    }
}

void MenuScript::LoadTrack() {
    if (const MenuCar* car = At(menuCars, playerVehicleIndex_)) {
        PlayerPrefs::SetString("PlayerCar", car->resourceName);
    }
    if (Menu_RaceTypeSelection* race = GetComponent<Menu_RaceTypeSelection>()) {
        PlayerPrefs::SetInt("Laps", race->laps);
        PlayerPrefs::SetInt("Opponents", race->opponents);
        PlayerPrefs::SetInt("RaceType", race->raceType);
    }
    const RaceTracks* track = At(raceTracks, trackIndex_);
    if (!track) {
        Debug::LogWarning("The menu has no track to load.");
        return;
    }
    StartCoroutine(DisplayLoadingScreen(track->sceneName));
}

void MenuScript::Quickrace() {
    SceneManager::LoadScene("speedway");
}

void MenuScript::SetMobileControlType(std::string type) {
    PlayButtonSFX();
    Debug::Log("Mobile control set to : " + type);
    PlayerPrefs::SetString("MobileControlType", type);
}

}  // namespace paddock
