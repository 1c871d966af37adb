#pragma once
// The menu scene. It keeps the panel state machine, the start-up and per-frame order and the
// navigation, and holds every authored field of the scene; each screen's behaviour lives in a
// class of its own that works on those fields: the profile form, the settings, the links, the
// loading screen, the reset dialog, the team's contracts, the sponsor screen and livery, the
// garage's cars and parts, and the track selection that launches a race.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "career/CarSelectionScreen.h"
#include "career/ControlsScreen.h"
#include "career/LoadingScreen.h"
#include "career/MenuCar.h"
#include "career/MenuLinks.h"
#include "career/MenuWidgets.h"
#include "career/PartsShop.h"
#include "career/ProfileForm.h"
#include "career/RaceTracks.h"
#include "career/ResetDialog.h"
#include "career/SettingsPanel.h"
#include "career/SponsorScreen.h"
#include "career/TeamContracts.h"
#include "career/TeamLivery.h"
#include "career/TrackSelectionScreen.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace paddock {

class MenuScript : public Component {
  public:
    using Picture = std::shared_ptr<Texture2D>;

    enum class MenuState {
        Main = 0,
        CarSelection = 1,
        TrackSelection = 2,
        Settings = 3,
        ProfilePanel = 4,
        SponsorPanel = 5,
        TiresPanel = 6,
        EnginePanel = 7,
        StaffPanel = 8,
        PartnersPanel = 9,
        WingsPanel = 10,
        PlayerStandingsPanel = 11,
        TeamStandingsPanel = 12,
        Display = 13,  ///< the display settings, reached from Settings
        Drivers = 14,  ///< the drivers and their exports, reached from the profile
    };

    using MenuCar = paddock::MenuCar;
    using RaceTracks = paddock::RaceTracks;

    static void Reflect(TypeBuilder<MenuScript>& t);

    MenuScript();

    // The authored fields, as the scene sets them; the screen classes hold references to the
    // ones they use.

    // --- State machine, profile and settings ---------------------------------------------------
    MenuState menuState = MenuState::ProfilePanel;  ///< the scene value is a first start's state
    Ref<GameObject> mainPanel, carSelection, trackSelection, settingsPanel, profilePanel,
        sponsorPanel, tiresPanel, enginePanel, staffPanel, partnersPanel, wingsPanel,
        playerStandingsPanel, teamStandingPanel;
    Ref<GameObject> displayPanel;  ///< optional; its controls are the DisplayScreen's
    Ref<GameObject> driversPanel;  ///< optional; its controls are the DriversScreen's
    Ref<GameObject> notEnoughMoneyDialogPanel;
    Ref<GameObject> DialogPanel;      ///< reset-game confirmation
    Ref<InputField> playerNameField;  ///< optional
    Ref<InputField> teamNameField;
    Ref<Text> Gender, Age;
    Ref<Dropdown> Nation, Gender_Dropdown;
    Ref<Text> cardDriverName, cardTeamName, cardGender, cardAge;
    Ref<Image> cardNation, Gender_Image;
    std::vector<Picture> cardNationImages;  ///< one per nation option
    std::vector<Picture> GenderImages;      ///< one per gender option
    Ref<GameObject> ProfileNextButton;
    Ref<Slider> soundVolumeSlider;  ///< optional, 0..1
    Ref<GameObject> controlsPanel;  ///< optional: the key bindings, opened from the settings
    Ref<GameObject> ProgressPanel;
    Ref<Slider> ProgressBar;  ///< 0..100
    int loadProgress = 0;     ///< (%)
    /// Resource holding the addresses of the three outbound links.
    std::string linksResource = "Settings/Links";
    /// The links' buttons, shown only for a link with an address (optional).
    Ref<GameObject> FacebookButton, TwitterButton, MoregamesButton;
    /// The control-type buttons and their caption, offered only on a touch screen (optional).
    Ref<GameObject> TouchButton, TiltButton, MobileControlsCaption;

    // --- Sponsors, staff and partners ($) ------------------------------------------------------
    int MainSponsorFirstPayment = 0;
    int MainSponsorPaymentPerRace = 0;
    int TechnicalDirectorCost = 0, CommercialManagerCost = 0, ChiefDesignerCost = 0, DoctorCost = 0;
    int EngineCoverCost = 0, SidePodsCost = 0, FrontWingCost = 0, RearWingCost = 0;
    Ref<Text> Sponsor1FirstPaymentText, Sponsor2FirstPaymentText, Sponsor3FirstPaymentText,
        Sponsor4FirstPaymentText;
    Ref<Text> Sponsor1PaymentPerRaceText, Sponsor2PaymentPerRaceText, Sponsor3PaymentPerRaceText,
        Sponsor4PaymentPerRaceText;
    Ref<Text> TechnicalDirector_Text, CommercialManager_Text, ChiefDesigner_Text, Doctor_Text;
    Ref<Text> EngineCover_Text, SidePods_Text, FrontWing_Text, RearWing_Text;
    Picture Sponsor1, Sponsor2, Sponsor3, Sponsor4;  ///< logos
    Ref<Image> CarSelect_Sponsor_Image;
    Ref<Text> explain;
    Ref<Transform> S1, S2, S3, S4;  ///< the sponsor cards
    Ref<GameObject> Sponsor1AcceptButton, Sponsor2AcceptButton, Sponsor3AcceptButton,
        Sponsor4AcceptButton;
    Ref<GameObject> Sponsor1Choosed, Sponsor2Choosed, Sponsor3Choosed, Sponsor4Choosed;
    Ref<GameObject> Sponsorteamtalk1;
    Ref<GameObject> SponsorNextButton;
    // Livery carriers; any of them may be left out of a scene.
    Ref<MeshRenderer> MenuPilot1, MenuPilot2, MenuPilot3, MenuPilot3Helmet, MenuPilotCar;
    Ref<MeshRenderer> Crew, Crew1, Crew2, Crew3, Crew4;
    Ref<MeshRenderer> Garage;
    Ref<MeshRenderer> stockCar1, stockCar2, stockCar3, stockCar4, stockCar5, stockCar6, stockCar7,
        stockCar8, stockCar9, stockCar10;
    Ref<MeshRenderer> StockCar1player, StockCar2player, StockCar3player, StockCar4player,
        StockCar5player, StockCar6player, StockCar7player, StockCar8player, StockCar9player,
        StockCar10player;
    std::vector<Picture> Pilot_Textures, Crew_Textures, Garage_Textures, Helmet_Textures,
        Stockcar1Textures;                     ///< four each, by sponsor
    std::vector<Picture> DisplayCar_Textures;  ///< the display cars' liveries, by sponsor
    std::vector<std::string> TeamCar_Models;   ///< a car model of each team, for its livery

    // --- Garage --------------------------------------------------------------------------------
    std::vector<MenuCar> menuCars;
    bool shouldRotateCar = true;
    Ref<Text> carName;
    Ref<Text> carFigures;  ///< the shown car's 0-100 mph, top speed and braking
    Ref<Image> topSpeed_StatBar, acceleration_StatBar, handling_StatBar, braking_StatBar;
    int topSpeedStart = 0, accelerationStart = 0, handlingStart = 0, breakingStart = 0;
    Ref<Text> currencyCarSelectionPanel, currencyEnginesPanel, currencyTiresPanel,
        currencyWingsPanel;
    Ref<Text> carPrice;
    Ref<Image> carLockedImage;
    Ref<GameObject> selectButton, buyButton;
    int TireSet1Cost = 0, TireSet2Cost = 0, TireSet3Cost = 0;
    int EngineSet1Cost = 0, EngineSet2Cost = 0, EngineSet3Cost = 0;
    int WingSet1Cost = 0, WingSet2Cost = 0, WingSet3Cost = 0;
    Ref<Text> TireSet1Cost_Text, TireSet2Cost_Text, TireSet3Cost_Text;
    Ref<Text> EngineSet1Cost_Text, EngineSet2Cost_Text, EngineSet3Cost_Text;
    Ref<Text> WingSet1Cost_Text, WingSet2Cost_Text, WingSet3Cost_Text;
    Ref<GameObject> TireSet1BuyButton, TireSet2BuyButton, TireSet3BuyButton;
    Ref<GameObject> EngineSet1BuyButton, EngineSet2BuyButton, EngineSet3BuyButton;
    Ref<GameObject> WingSet1BuyButton, WingSet2BuyButton, WingSet3BuyButton;
    Ref<GameObject> TireSet1Buyed, TireSet2Buyed, TireSet3Buyed;
    Ref<GameObject> EngineSet1Buyed, EngineSet2Buyed, EngineSet3Buyed;
    Ref<GameObject> WingSet1Buyed, WingSet2Buyed, WingSet3Buyed;
    Ref<GameObject> TireSet2Locked, TireSet3Locked, EngineSet2Locked, EngineSet3Locked,
        WingSet2Locked, WingSet3Locked;

    // --- Track selection -----------------------------------------------------------------------
    std::vector<RaceTracks> raceTracks;
    Ref<Image> trackImage, trackMap, weatherImage, trackLockedImage, trackPlayedImage;
    Ref<Text> trackNameText, trackWeatherText, trackBestTime, firstGranprixText, numberofLapsText,
        circuitLenghtText, lapRecordText;
    Ref<GameObject> raceButton;
    Ref<Text> trackCornersText;  ///< the built track's corner count
    Ref<Text> trackLapRecords;   ///< the player's ten best laps of the track

    void Start() override;
    void Update() override;

    // Navigation handlers (bound to buttons).
    void ToCarSelection();
    void ToTrackSelection();
    void toTiresPanel();
    void ToSettings();
    /// From the settings: the key bindings, over the settings panel.
    void ToControls();
    void ToDisplay();
    /// From the profile: the drivers of this installation.
    void ToDrivers();
    void ToProfilePanel();
    void toEnginePanel();
    void ToStaffpanel();
    void ToWingspanel();
    void ToPartnersPanel();
    void ToPlayerStandingsPanel();
    void ToTeamStandingsPanel();
    void Back();
    void Savebutton() { profile_.Save(); }
    void Profilenextbutton();
    void ResetGame();
    void DialogYesButton() { reset_.Confirm(tracks_); }
    void DialogNoButton();
    void NotEnoughMoneyDialogOkButton() { parts_.CloseNotEnoughMoneyDialog(); }
    void ToFacebook() { links_.OpenLink("facebook"); }
    void ToTwitter() { links_.OpenLink("twitter"); }
    void ToMoregames() { links_.OpenLink("moregames"); }

    void UpdateUIPanels();
    void UpdateUIElements();
    void LoadPreferenceValues();
    Routine DisplayLoadingScreen(std::string level) { return loading_.Show(std::move(level)); }
    void PlayButtonSFX() { MenuWidgets::Click(); }

    // Sponsors, staff and partners.
    void ChooseSponsor(int sponsor_number) { contracts_.ChooseSponsor(sponsor_number); }
    void Sponsor_Next_Button();
    void CheckSponsorPayments() { contracts_.CheckSponsorPayments(); }
    /// Stores the nine per-race amounts for the race finance and writes the staff and partner
    /// labels.
    void PublishPaymentsPerRace() { contracts_.PublishPaymentsPerRace(); }

    // Garage.
    void InitializeVehicles() { cars_.InitializeVehicles(); }
    void Prev();
    void Next();
    /// Refused, with a message, for a car the player does not own.
    void SelectVehicle();
    void SaveVehicleIndex(int index) { cars_.SaveVehicleIndex(index); }
    int GetVehicleIndex() const { return cars_.GetVehicleIndex(); }
    /// Once per car: an owned car is not paid for again.
    void BuyVehicle();
    void BuyTireSet1() { parts_.BuyTireSet1(); }
    void BuyTireSet2() { parts_.BuyTireSet2(); }
    void BuyTireSet3() { parts_.BuyTireSet3(); }
    void BuyEngineSet1() { parts_.BuyEngineSet1(); }
    void BuyEngineSet2() { parts_.BuyEngineSet2(); }
    void BuyWingSet1() { parts_.BuyWingSet1(); }
    void BuyWingSet2() { parts_.BuyWingSet2(); }
    void BuyWingSet3() { parts_.BuyWingSet3(); }
    void CheckTires() { parts_.CheckTires(); }
    void CheckEngines() { parts_.CheckEngines(); }
    void CheckWings() { parts_.CheckWings(); }
    void AddTopSpeedMenu(int amount) { PartsShop::AddTopSpeedMenu(amount); }
    void AddAccelerationMenu(int amount) { PartsShop::AddAccelerationMenu(amount); }
    void AddHandlingMenu(int amount) { PartsShop::AddHandlingMenu(amount); }
    void AddBreakingMenu(int amount) { PartsShop::AddBreakingMenu(amount); }
    void AddTopSpeed(float amount) { PartsShop::AddTopSpeed(amount); }

    // Track selection.
    void CheckUnlockState() { tracks_.CheckUnlockState(); }
    /// Races the chosen car when it is owned, else the first owned car; none owned, no race.
    void LoadTrack();
    void Quickrace();
    void SetMobileControlType(std::string type) { settings_.SetMobileControlType(type); }

    int playerVehicleIndex() const { return cars_.playerVehicleIndex(); }
    ControlsScreen& controls() { return controls_; }
    int trackIndex() const { return tracks_.trackIndex(); }
    /// The address a link button opens ("facebook", "twitter", "moregames"), from the links
    /// resource; empty when it is not set.
    std::string LinkAddress(const std::string& key) const { return links_.LinkAddress(key); }
    /// The garage's display cars in team `team`'s livery (0-based, standings order) from now
    /// on, over the sponsor's; false when the scene has no livery for it.
    bool ShowTeamLivery(int team) { return livery_.PaintTeam(team); }

  private:
    void SetState(MenuState state);
    /// Keyboard and gamepad: the focus goes to the shown screen's main action, and the left
    /// and right arrows stay with the screens that browse with them.
    void FocusScreen();
    /// Escape: closes an open dialog, leaves a part, staff or partner screen through its own
    /// button, and is `Back` everywhere else.
    void EscapePressed();

    // The screens; each holds references to the authored fields above, which live as long as
    // the menu does.
    ProfileForm profile_;
    SettingsPanel settings_;
    ControlsScreen controls_;
    MenuLinks links_;
    LoadingScreen loading_;
    ResetDialog reset_;
    TeamContracts contracts_;
    TeamLivery livery_;
    SponsorScreen sponsor_;
    CarSelectionScreen cars_;
    PartsShop parts_;
    TrackSelectionScreen tracks_;
};

}  // namespace paddock
