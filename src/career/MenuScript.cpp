/*
 * Runs the career menu as a state machine over menuState: button handlers change the state,
 * UpdateUIPanels shows the panels that belong to it, and FocusScreen gives the keyboard focus to
 * one of their controls. The work of each screen sits in helper members such as cars_, tracks_ and
 * settings_, which hold references to this component's authored fields and so share them. Start
 * reads the stored profile and picks the first screen. Update then refreshes the helpers, handles
 * the keys and moves the display cars, in that order.
 */
#include "career/MenuScript.h"

#include <algorithm>

#include "career/DisplayScreen.h"
#include "career/DriversScreen.h"
#include "career/MenuWidgets.h"
#include "career/Menu_RaceTypeSelection.h"
#include "career/PlayerData.h"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIEvents.h"
#include "platform/ui/UINavigation.h"

namespace paddock {

// Button clicks carry no value, so the handlers listed here take no argument. The sponsor number
// and the control type reach the menu through MenuButtonArgument instead.
PADDOCK_REGISTER_COMPONENT(MenuScript)
PADDOCK_UI_HANDLER(MenuScript, ToCarSelection)
PADDOCK_UI_HANDLER(MenuScript, ToTrackSelection)
PADDOCK_UI_HANDLER(MenuScript, toTiresPanel)
PADDOCK_UI_HANDLER(MenuScript, ToSettings)
PADDOCK_UI_HANDLER(MenuScript, ToControls)
PADDOCK_UI_HANDLER(MenuScript, ToDisplay)
PADDOCK_UI_HANDLER(MenuScript, ToDrivers)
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
    // The string and the member pointer are independent: renaming a member leaves the exposed name
    // as it was, and changing the string changes the name that authored data has to use. Spellings
    // such as "circuitLenghtText" and "breakingStart" are therefore part of the interface. Most of
    // these fields are also handed by reference to the helpers in the constructor, so a value
    // loaded into a field is seen by its helper without being copied again.
    t.Field("menuState", &MenuScript::menuState)
        .Field("mainPanel", &MenuScript::mainPanel)
        .Field("carSelection", &MenuScript::carSelection)
        .Field("trackSelection", &MenuScript::trackSelection)
        .Field("settingsPanel", &MenuScript::settingsPanel)
        .Field("displayPanel", &MenuScript::displayPanel)
        .Field("driversPanel", &MenuScript::driversPanel)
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
        .Field("controlsPanel", &MenuScript::controlsPanel)
        .Field("ProgressPanel", &MenuScript::ProgressPanel)
        .Field("ProgressBar", &MenuScript::ProgressBar)
        .Field("loadProgress", &MenuScript::loadProgress)
        .Field("linksResource", &MenuScript::linksResource)
        .Field("FacebookButton", &MenuScript::FacebookButton)
        .Field("TwitterButton", &MenuScript::TwitterButton)
        .Field("MoregamesButton", &MenuScript::MoregamesButton)
        .Field("TouchButton", &MenuScript::TouchButton)
        .Field("TiltButton", &MenuScript::TiltButton)
        .Field("MobileControlsCaption", &MenuScript::MobileControlsCaption)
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
        .Field("DisplayCar_Textures", &MenuScript::DisplayCar_Textures)
        .Field("TeamCar_Models", &MenuScript::TeamCar_Models)
        .Field("menuCars", &MenuScript::menuCars)
        .Field("shouldRotateCar", &MenuScript::shouldRotateCar)
        .Field("carName", &MenuScript::carName)
        .Field("carFigures", &MenuScript::carFigures)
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
        .Field("trackLapRecords", &MenuScript::trackLapRecords)
        .Field("firstGranprixText", &MenuScript::firstGranprixText)
        .Field("numberofLapsText", &MenuScript::numberofLapsText)
        .Field("circuitLenghtText", &MenuScript::circuitLenghtText)
        .Field("lapRecordText", &MenuScript::lapRecordText)
        .Field("raceButton", &MenuScript::raceButton)
        .Field("trackCornersText", &MenuScript::trackCornersText);
}

// The screens hold references to the authored fields; a component is never copied or moved, so
// they stay valid for the menu's life.
MenuScript::MenuScript()
    : profile_({.playerNameField = playerNameField,
                .teamNameField = teamNameField,
                .Gender = Gender,
                .Age = Age,
                .Nation = Nation,
                .Gender_Dropdown = Gender_Dropdown,
                .cardDriverName = cardDriverName,
                .cardTeamName = cardTeamName,
                .cardGender = cardGender,
                .cardAge = cardAge,
                .cardNation = cardNation,
                .Gender_Image = Gender_Image,
                .cardNationImages = cardNationImages,
                .GenderImages = GenderImages,
                .ProfileNextButton = ProfileNextButton}),
      settings_(
          soundVolumeSlider,
          {.touchButton = TouchButton, .tiltButton = TiltButton, .caption = MobileControlsCaption}),
      controls_(controlsPanel, settingsPanel),
      links_(linksResource,
             {.facebook = FacebookButton, .twitter = TwitterButton, .moregames = MoregamesButton}),
      loading_({.ProgressPanel = ProgressPanel,
                .ProgressBar = ProgressBar,
                .loadProgress = loadProgress}),
      reset_(DialogPanel),
      contracts_({.MainSponsorFirstPayment = MainSponsorFirstPayment,
                  .MainSponsorPaymentPerRace = MainSponsorPaymentPerRace,
                  .TechnicalDirectorCost = TechnicalDirectorCost,
                  .CommercialManagerCost = CommercialManagerCost,
                  .ChiefDesignerCost = ChiefDesignerCost,
                  .DoctorCost = DoctorCost,
                  .EngineCoverCost = EngineCoverCost,
                  .SidePodsCost = SidePodsCost,
                  .FrontWingCost = FrontWingCost,
                  .RearWingCost = RearWingCost,
                  .Sponsor1FirstPaymentText = Sponsor1FirstPaymentText,
                  .Sponsor2FirstPaymentText = Sponsor2FirstPaymentText,
                  .Sponsor3FirstPaymentText = Sponsor3FirstPaymentText,
                  .Sponsor4FirstPaymentText = Sponsor4FirstPaymentText,
                  .Sponsor1PaymentPerRaceText = Sponsor1PaymentPerRaceText,
                  .Sponsor2PaymentPerRaceText = Sponsor2PaymentPerRaceText,
                  .Sponsor3PaymentPerRaceText = Sponsor3PaymentPerRaceText,
                  .Sponsor4PaymentPerRaceText = Sponsor4PaymentPerRaceText,
                  .TechnicalDirector_Text = TechnicalDirector_Text,
                  .CommercialManager_Text = CommercialManager_Text,
                  .ChiefDesigner_Text = ChiefDesigner_Text,
                  .Doctor_Text = Doctor_Text,
                  .EngineCover_Text = EngineCover_Text,
                  .SidePods_Text = SidePods_Text,
                  .FrontWing_Text = FrontWing_Text,
                  .RearWing_Text = RearWing_Text}),
      livery_(
          {.pilots = {&MenuPilot1, &MenuPilot2, &MenuPilot3, &MenuPilotCar},
           .helmet = &MenuPilot3Helmet,
           .crew = {&Crew, &Crew1, &Crew2, &Crew3, &Crew4},
           .garage = &Garage,
           .stockCars = {&stockCar1,       &stockCar2,       &stockCar3,       &stockCar4,
                         &stockCar5,       &stockCar6,       &stockCar7,       &stockCar8,
                         &stockCar9,       &stockCar10,      &StockCar1player, &StockCar2player,
                         &StockCar3player, &StockCar4player, &StockCar5player, &StockCar6player,
                         &StockCar7player, &StockCar8player, &StockCar9player, &StockCar10player},
           .Pilot_Textures = Pilot_Textures,
           .Crew_Textures = Crew_Textures,
           .Garage_Textures = Garage_Textures,
           .Helmet_Textures = Helmet_Textures,
           .Stockcar1Textures = Stockcar1Textures,
           .displayCars = menuCars,
           .DisplayCar_Textures = DisplayCar_Textures,
           .TeamCar_Models = TeamCar_Models}),
      sponsor_(
          {.logos = {&Sponsor1, &Sponsor2, &Sponsor3, &Sponsor4},
           .cards = {&S1, &S2, &S3, &S4},
           .acceptButtons = {&Sponsor1AcceptButton, &Sponsor2AcceptButton, &Sponsor3AcceptButton,
                             &Sponsor4AcceptButton},
           .signedMarks = {&Sponsor1Choosed, &Sponsor2Choosed, &Sponsor3Choosed, &Sponsor4Choosed},
           .CarSelect_Sponsor_Image = CarSelect_Sponsor_Image,
           .explain = explain,
           .Sponsorteamtalk1 = Sponsorteamtalk1,
           .SponsorNextButton = SponsorNextButton},
          livery_),
      cars_({.menuCars = menuCars,
             .shouldRotateCar = shouldRotateCar,
             .carName = carName,
             .carFigures = carFigures,
             .topSpeed_StatBar = topSpeed_StatBar,
             .acceleration_StatBar = acceleration_StatBar,
             .handling_StatBar = handling_StatBar,
             .braking_StatBar = braking_StatBar,
             .topSpeedStart = topSpeedStart,
             .accelerationStart = accelerationStart,
             .handlingStart = handlingStart,
             .breakingStart = breakingStart}),
      parts_({.tires = {.costs = {&TireSet1Cost, &TireSet2Cost, &TireSet3Cost},
                        .costLabels = {&TireSet1Cost_Text, &TireSet2Cost_Text, &TireSet3Cost_Text},
                        .buyButtons = {&TireSet1BuyButton, &TireSet2BuyButton, &TireSet3BuyButton},
                        .boughtMarks = {&TireSet1Buyed, &TireSet2Buyed, &TireSet3Buyed},
                        .lockMarks = {nullptr, &TireSet2Locked, &TireSet3Locked}},
              .engines = {.costs = {&EngineSet1Cost, &EngineSet2Cost, &EngineSet3Cost},
                          .costLabels = {&EngineSet1Cost_Text, &EngineSet2Cost_Text,
                                         &EngineSet3Cost_Text},
                          .buyButtons = {&EngineSet1BuyButton, &EngineSet2BuyButton,
                                         &EngineSet3BuyButton},
                          .boughtMarks = {&EngineSet1Buyed, &EngineSet2Buyed, &EngineSet3Buyed},
                          .lockMarks = {nullptr, &EngineSet2Locked, &EngineSet3Locked}},
              .wings = {.costs = {&WingSet1Cost, &WingSet2Cost, &WingSet3Cost},
                        .costLabels = {&WingSet1Cost_Text, &WingSet2Cost_Text, &WingSet3Cost_Text},
                        .buyButtons = {&WingSet1BuyButton, &WingSet2BuyButton, &WingSet3BuyButton},
                        .boughtMarks = {&WingSet1Buyed, &WingSet2Buyed, &WingSet3Buyed},
                        .lockMarks = {nullptr, &WingSet2Locked, &WingSet3Locked}},
              .notEnoughMoneyDialogPanel = notEnoughMoneyDialogPanel,
              .moneyLabels = {&currencyCarSelectionPanel, &currencyEnginesPanel,
                              &currencyTiresPanel, &currencyWingsPanel}}),
      tracks_({.raceTracks = raceTracks,
               .mainPanel = mainPanel,
               .carSelection = carSelection,
               .trackSelection = trackSelection,
               .trackImage = trackImage,
               .trackMap = trackMap,
               .weatherImage = weatherImage,
               .trackLockedImage = trackLockedImage,
               .trackPlayedImage = trackPlayedImage,
               .trackNameText = trackNameText,
               .trackWeatherText = trackWeatherText,
               .trackBestTime = trackBestTime,
               .firstGranprixText = firstGranprixText,
               .numberofLapsText = numberofLapsText,
               .circuitLenghtText = circuitLenghtText,
               .lapRecordText = lapRecordText,
               .raceButton = raceButton,
               .trackCornersText = trackCornersText,
               .trackLapRecords = trackLapRecords}) {}

// ---------------------------------------------------------------------------------------------
// Start-up and the frame

void MenuScript::Start() {
    // The widgets are prepared before a screen is chosen: the link buttons are shown or hidden,
    // the controls screen is tied to this component and the stat bars are set up.
    links_.ReadLinks();
    controls_.Wire(this);
    cars_.MakeStatBarsFilled();
    if (ProfileForm::Created()) {
        // A player who already has a profile starts at the main menu. Without one, menuState keeps
        // its authored value, unless the championship flag below changes it.
        menuState = MenuState::Main;
        UpdateUIPanels();
        profile_.ShowNextButton();
    }
    // Back from a championship race: the track list wins over the main menu.
    if (MenuWidgets::Flag(ProfileKeys::ContinueChampionship)) {
        menuState = MenuState::TrackSelection;
        // The flag works once. Left set, it would open the track list at every later start of the
        // menu instead of the main menu.
        PlayerPrefs::SetInt(ProfileKeys::ContinueChampionship, 0);
    }
    Time::SetTimeScale(1);  // a race may have been left paused
    PlayerData::LoadCurrency();
    CheckSponsorPayments();
    // Shows the state that was settled on above. After a championship race the earlier call has
    // put up the main menu, and this one replaces it with the track list; for a player without a
    // profile it is the first call.
    UpdateUIPanels();
    CheckUnlockState();
    tracks_.ReadTrackInfo();
    InitializeVehicles();
    LoadPreferenceValues();
    PublishPaymentsPerRace();
}

void MenuScript::Update() {
    // Figures, part screens, labels and sponsor cards are refreshed every frame rather than by the
    // handlers that change them, so a purchase or a signed contract shows at the next frame,
    // whatever caused it.
    cars_.RefreshStats();
    CheckTires();
    CheckEngines();
    CheckWings();
    parts_.RefreshPriceLabels();
    if (ProfileForm::Created()) profile_.ShowNextButton();
    sponsor_.Present();

    // Both indices are brought into range before UpdateUIElements shows the car or track they
    // point at.
    cars_.ClampIndex();
    tracks_.ClampIndex();

    UpdateUIElements();
    parts_.RefreshMoneyLabels();

    // A key taken by the controls screen does nothing else.
    const bool asking = controls_.waiting();
    // asking was read before this call on purpose. Update may take the awaited key and stop
    // waiting, so a later reading would be false and the arrow key just assigned would also browse
    // the cars or tracks. The result tells whether the controls screen used Back itself, in which
    // case EscapePressed must not run as well.
    const bool controlsTookBack = controls_.Update();
    if (!asking) {
        // Prev and Next look at menuState themselves and browse only in the car and track lists,
        // so the arrows need no check of the screen here.
        if (Input::GetKeyDown(KeyCode::LeftArrow)) Prev();
        if (Input::GetKeyDown(KeyCode::RightArrow)) Next();
    }
    // A drop-down list closed by this Escape keeps the screen where it is.
    if (Input::backKeyDown() && !controlsTookBack && !UINavigation::cancelUsed()) EscapePressed();

    // Runs after the keys, so it works from the car selected in this frame and not from that of
    // the frame before.
    cars_.UpdateDisplayCars();
}

void MenuScript::UpdateUIElements() {
    // Only the open screen's widgets are written. The two standings states keep the car panel
    // visible but fall through to the default, so this switch leaves the car's name and figures as
    // they were.
    switch (menuState) {
        case MenuState::Settings:
            // The volume is applied on every frame while the settings are open, so a moved slider
            // is heard at once. It is stored later, when Back leaves the screen.
            settings_.ApplyVolume();
            settings_.OfferMobileControls();
            break;
        case MenuState::TrackSelection:
            tracks_.ShowDetails();
            break;
        case MenuState::CarSelection:
            cars_.ShowName();
            cars_.ShowFigures();
            break;
        default:
            break;
    }
}

void MenuScript::LoadPreferenceValues() {
    // The slider has to hold the stored volume before the settings are first opened. From then on
    // UpdateUIElements applies the volume on each frame and Back stores it, so a slider left at
    // its authored position would replace the player's value.
    settings_.LoadStoredVolume();
    profile_.LoadStoredName();
}

// ---------------------------------------------------------------------------------------------
// Panels and navigation

void MenuScript::UpdateUIPanels() {
    // Every panel this method switches has to be in this table: the loop below hides the ones the
    // state does not name. A panel put only into a case's list would never be shown, because the
    // loop walks the table and not the list.
    const Ref<GameObject>* panels[] = {
        &mainPanel,    &carSelection,         &trackSelection,    &settingsPanel, &profilePanel,
        &sponsorPanel, &tiresPanel,           &enginePanel,       &staffPanel,    &partnersPanel,
        &wingsPanel,   &playerStandingsPanel, &teamStandingPanel, &displayPanel,  &driversPanel};
    std::vector<const Ref<GameObject>*> shown;
    switch (menuState) {
        case MenuState::Main:
            shown = {&mainPanel};
            break;
        case MenuState::CarSelection:
            // The player standings share the screen with the car from the start; the two standings
            // states below keep the car panel and decide which of the two tables stands beside it.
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
            // The loop then shows these two panels and hides playerStandingsPanel, which swaps the
            // tables while the car stays in view.
            shown = {&carSelection, &teamStandingPanel};
            break;
        case MenuState::Display:
            shown = {&displayPanel};
            break;
        case MenuState::Drivers:
            shown = {&driversPanel};
            break;
        default:
            // A state without a case changes neither the panels nor the focus.
            return;
    }
    const int state = static_cast<int>(menuState);
    // The numbers are positions in the MenuState enum, so adding or moving a state there can
    // change which screens keep the profile panel. Display and Drivers are taken out of the upper
    // range by name, so the profile panel is hidden on those two like the other panels.
    const bool keepsProfile = state == 5 || (state >= 7 && menuState != MenuState::Display &&
                                             menuState != MenuState::Drivers);
    for (const Ref<GameObject>* panel : panels) {
        // Skipped means neither shown nor hidden: the profile panel stays as the screen before
        // left it.
        if (panel == &profilePanel && keepsProfile) continue;
        // The addresses of the references are compared, not the objects they point at, so two
        // unassigned panels are never mistaken for each other.
        MenuWidgets::Show(*panel, std::find(shown.begin(), shown.end(), panel) != shown.end());
    }
    // The focus comes last, when the new screen's controls have been switched on and those of the
    // old one off.
    FocusScreen();
}

void MenuScript::SetState(MenuState state) {
    // The state is set first because UpdateUIPanels and FocusScreen both read it. Code that
    // assigns menuState directly, as Start and Back do, has to call UpdateUIPanels itself
    // afterwards.
    menuState = state;
    UpdateUIPanels();
}

void MenuScript::FocusScreen() {
    // Turns a reference to a widget component into the object that carries it, or null when the
    // scene leaves the widget out. The buttons below are references to objects already and need
    // only get().
    auto go = [](const auto& ref) -> GameObject* {
        auto* c = ref.get();
        return c ? c->gameObject() : nullptr;
    };
    // The controls that may take the focus, the preferred one first. Entries can be null, since
    // any of the references may be unassigned.
    std::vector<GameObject*> main;
    switch (menuState) {
        case MenuState::CarSelection:
        case MenuState::PlayerStandingsPanel:
        case MenuState::TeamStandingsPanel:
            // The three states show the same car panel and so share its two buttons, with
            // selecting preferred to buying.
            main = {selectButton.get(), buyButton.get()};
            break;
        case MenuState::TrackSelection:
            main = {raceButton.get()};
            break;
        case MenuState::Settings:
            main = {go(soundVolumeSlider)};
            break;
        case MenuState::ProfilePanel:
            main = {go(playerNameField)};
            break;
        case MenuState::SponsorPanel:
            // Signed, only the next button is left; before, the first sponsor's card.
            main = {SponsorNextButton.get(), Sponsor1AcceptButton.get(), Sponsor2AcceptButton.get(),
                    Sponsor3AcceptButton.get(), Sponsor4AcceptButton.get()};
            break;
        case MenuState::TiresPanel:
            // Listed from the first set to the third, so the lowest one that can still be bought
            // comes first; the engines and wings below follow the same order.
            main = {TireSet1BuyButton.get(), TireSet2BuyButton.get(), TireSet3BuyButton.get()};
            break;
        case MenuState::EnginePanel:
            main = {EngineSet1BuyButton.get(), EngineSet2BuyButton.get(),
                    EngineSet3BuyButton.get()};
            break;
        case MenuState::WingsPanel:
            main = {WingSet1BuyButton.get(), WingSet2BuyButton.get(), WingSet3BuyButton.get()};
            break;
        default:  // the main menu and the staff and partner lists: their first control
            break;
    }
    // In these two lists Left and Right browse through Prev and Next, called from Update. If they
    // moved the focus as well, one key press would both change the car or track and leave the
    // button.
    UINavigation::SetHorizontalMovesFocus(menuState != MenuState::CarSelection &&
                                          menuState != MenuState::TrackSelection);
    // The list is empty for the states that took the default above, which include the display and
    // drivers screens besides those named there.
    UINavigation::OpenScreen(main);
}

void MenuScript::EscapePressed() {
    // Dialogs lie over the current screen, so they are answered before the screen is left, and
    // each return makes one press close one thing. activeInHierarchy is asked rather than the
    // dialog's own flag, so a dialog under a hidden parent does not swallow the key.
    if (GameObject* d = DialogPanel.get(); d && d->activeInHierarchy()) {
        DialogNoButton();
        return;
    }
    if (GameObject* d = notEnoughMoneyDialogPanel.get(); d && d->activeInHierarchy()) {
        // Goes through the button's own handler, so the key and a click close the dialog in the
        // same way.
        NotEnoughMoneyDialogOkButton();
        return;
    }
    const int state = static_cast<int>(menuState);
    // Stays null outside the part, staff and partner screens, which sends the key on to Back at
    // the end.
    const GameObject* panel = nullptr;
    if (state >= static_cast<int>(MenuState::TiresPanel) &&
        state <= static_cast<int>(MenuState::WingsPanel)) {
        // The order has to match the enum from TiresPanel to WingsPanel, because the distance from
        // TiresPanel is the index: a distance of 2 picks staffPanel. A state added between them
        // needs an entry here too, or the index runs past the five.
        const Ref<GameObject>* panels[] = {&tiresPanel, &enginePanel, &staffPanel, &partnersPanel,
                                           &wingsPanel};
        panel = panels[state - static_cast<int>(MenuState::TiresPanel)]->get();
    }
    // The button is found by its object name, directly under the panel. If it is renamed in the
    // scene the key falls through to Back, which has no case for these states and leaves the
    // player on the same screen.
    Transform* back = panel ? panel->transform()->Find("Back") : nullptr;
    Button* button = back ? back->gameObject()->GetComponent<Button>() : nullptr;
    // A disabled button is not pressed on the player's behalf.
    if (button && button->IsInteractable()) {
        button->OnSubmit();  // these screens have no Back of their own: their button leads out
    } else {
        Back();
    }
}

void MenuScript::ResetGame() {
    // The dialog has to be open before the focus can move to its No button. menuState does not
    // change, so the screen underneath is still known when the dialog closes.
    reset_.Open();
    // The safe answer first.
    Transform* no = DialogPanel ? DialogPanel->transform()->Find("Box/No") : nullptr;
    // The button is looked up by its path in the scene. Without a dialog, or with "Box" or "No"
    // renamed, the list holds a single null and no answer is preferred.
    UINavigation::OpenScreen({no ? no->gameObject() : nullptr});
}

void MenuScript::DialogNoButton() {
    // Opening the dialog moved the focus to its No button, so after cancelling it has to be handed
    // back to the screen beneath. The panels need no update, since the state stayed the same.
    reset_.Cancel();
    FocusScreen();
}

void MenuScript::ToCarSelection() {
    const int signed_ = PlayerPrefs::GetInt(ProfileKeys::IsSponsorChosen);
    // Only 0 and 1 are understood. With any other stored value the button does nothing, and the
    // click is not heard either.
    if (signed_ != 0 && signed_ != 1) return;
    PlayButtonSFX();
    // A sponsor has to be signed before the garage opens: 0 leads to the sponsor screen, whose
    // next button goes on to the cars, and 1 leads straight to them. The underscore in the name is
    // there because signed is a C++ keyword.
    SetState(signed_ == 0 ? MenuState::SponsorPanel : MenuState::CarSelection);
}

void MenuScript::ToTrackSelection() {
    // The plain navigation handlers all work like this one: a click sound, then SetState, which
    // switches the panels and the focus. They do not look at the screen they are called from.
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

void MenuScript::ToControls() {
    PlayButtonSFX();
    // The controls screen is not a state of its own but lies over the settings while menuState
    // stays at Settings. It opens only from there, because Back closes it and counts on the
    // settings being underneath.
    if (menuState == MenuState::Settings) controls_.Open();
}

void MenuScript::ToDisplay() {
    PlayButtonSFX();
    // Refreshed before it is shown, so the panel never appears with old values. The component is
    // optional; without it the panel still opens.
    if (auto* screen = GetComponent<DisplayScreen>()) screen->Refresh();
    SetState(MenuState::Display);
}

void MenuScript::ToDrivers() {
    PlayButtonSFX();
    // Reads the drivers and export files again on each visit, so files added to or removed from
    // the folder since the last one are taken into account.
    if (auto* screen = GetComponent<DriversScreen>()) screen->Refresh();
    SetState(MenuState::Drivers);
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
    // Shows the same panels as the car selection but is a separate state: the arrows do not browse
    // the cars here, and Back leads to the car selection instead of the main menu.
    SetState(MenuState::PlayerStandingsPanel);
}

void MenuScript::ToTeamStandingsPanel() {
    PlayButtonSFX();
    SetState(MenuState::TeamStandingsPanel);
}

void MenuScript::Back() {
    PlayButtonSFX();
    // Has to come before the switch, since menuState is still Settings while the controls screen
    // is open. Otherwise one press would store the volume and go to the main menu instead of
    // closing the controls.
    if (controls_.open()) {  // the controls screen leads back to the settings
        controls_.Close();
        return;
    }
    switch (menuState) {
        case MenuState::Main:
            Application::Quit();
            break;
        case MenuState::CarSelection:
            // This way out ends the browsing without a choice. SelectVehicle, which takes the car,
            // goes on to the track list and does not pass through here.
            cars_.DropBrowse();
            menuState = MenuState::Main;
            break;
        case MenuState::TrackSelection:
        case MenuState::PlayerStandingsPanel:
        case MenuState::TeamStandingsPanel:
            // Set directly and not through ToCarSelection, so the stored sponsor flag is not
            // looked at again and no second click is played. From the track list it takes two
            // steps back to reach the main menu.
            menuState = MenuState::CarSelection;
            break;
        case MenuState::Settings:
            // The slider has been applied frame by frame until now; leaving the screen is the
            // point where its value is kept for the next start.
            settings_.StoreVolume();
            menuState = MenuState::Main;
            break;
        case MenuState::ProfilePanel:
        case MenuState::SponsorPanel:
            menuState = MenuState::Main;
            break;
        case MenuState::Display:
            // The display screen leads back to the settings, not to the main menu, so a further
            // Back is needed to leave them and store the volume.
            menuState = MenuState::Settings;
            break;
        // The return skips the panel update below: closing the question uses up the press, and the
        // drivers screen stays open. Only a press with no question open goes on to the profile.
        case MenuState::Drivers:
            // An open question is answered no first.
            if (auto* screen = GetComponent<DriversScreen>(); screen && screen->CloseQuestion())
                return;
            menuState = MenuState::ProfilePanel;
            break;
        default:  // the part, staff and partner screens are left through their own buttons
            break;
    }
    // Runs for every case that breaks out, also when the state did not change; then the same
    // panels are shown again and the focus is set anew.
    UpdateUIPanels();
}

void MenuScript::Prev() {
    PlayButtonSFX();
    // At most one of the two lists moves, and on other screens neither does. Each helper keeps its
    // own index, which Update clamps on every frame, so browsing the tracks does not disturb the
    // chosen car.
    if (menuState == MenuState::CarSelection) cars_.Prev();
    if (menuState == MenuState::TrackSelection) tracks_.Prev();
}

void MenuScript::Next() {
    PlayButtonSFX();
    if (menuState == MenuState::CarSelection) cars_.Next();
    if (menuState == MenuState::TrackSelection) tracks_.Next();
}

// ---------------------------------------------------------------------------------------------
// Screens that lead on to the next one, and what spans two screens

void MenuScript::Profilenextbutton() {
    // Saves first, so names typed but not yet saved are not lost by going on. The main menu opens
    // whatever the save did, as no result is looked at.
    Savebutton();
    SetState(MenuState::Main);
}

void MenuScript::Sponsor_Next_Button() {
    PlayButtonSFX();
    // Needs no check of the sponsor flag, because this button is the one left on the sponsor
    // screen once a contract is signed.
    SetState(MenuState::CarSelection);
}

void MenuScript::SelectVehicle() {
    // The track list opens only when the car was really taken; on false the player stays in the
    // car selection.
    if (cars_.SelectVehicle()) SetState(MenuState::TrackSelection);
}

void MenuScript::BuyVehicle() {
    // Start works out the unlock state once and Update does not call it again, so a completed
    // purchase has to ask for it here. A refused one changes nothing and skips it.
    if (cars_.BuyVehicle()) CheckUnlockState();
}

void MenuScript::LoadTrack() {
    // The race type component may be absent, in which case PrepareRace is given null. It returns
    // the track to drive, or null when no race is to start, and then the menu simply stays open.
    // For a time trial the RACE button calls GhostReplayChoice::UseChoice before this, so the
    // ghost is settled by the time the scene loads.
    const RaceTracks* track = tracks_.PrepareRace(cars_, GetComponent<Menu_RaceTypeSelection>());
    // The load is followed by a coroutine over many frames, so this handler returns at once and
    // the menu keeps running, with its progress bar moving, until the track scene is ready.
    if (track) StartCoroutine(DisplayLoadingScreen(track->sceneName));
}

void MenuScript::Quickrace() {
    // Goes straight to a fixed scene: unlike LoadTrack it neither calls PrepareRace nor shows the
    // loading screen, so the chosen track plays no part.
    SceneManager::LoadScene("speedway");
}

}  // namespace paddock
