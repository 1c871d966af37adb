#pragma once
// Every key of the player's profile, in one place. The names are the stored format, misspellings
// included ("TECHNICALDIRECTIR", "ENGIENECOVER", "FRONRWING", "CHOOSEN", "BUYED",
// "BREAKINGMENU"): renaming one loses what players have saved under it. A menu car's bought flag
// is named by the car itself and stays out of this table.
#include <span>

#include "platform/ComposedProfileKey.h"
#include "platform/ProfileKey.h"

namespace paddock {

class ProfileKeys {
  public:
    using T = ProfileType;

    // Driver profile.
    static constexpr ProfileKey PlayerName{"PlayerName", T::String, true};
    static constexpr ProfileKey TeamName{"TeamName", T::String};
    static constexpr ProfileKey Gender{"Gender", T::String};
    static constexpr ProfileKey Age{"Age", T::String};
    static constexpr ProfileKey Nation{"Nation", T::Int};
    static constexpr ProfileKey GenderValue{"GenderValue", T::Int};
    static constexpr ProfileKey ProfileCreated{"PROFILECREATED", T::Flag};

    // Settings.
    static constexpr ProfileKey Sound{"Sound", T::Float, true, 0, 1.0f};
    static constexpr ProfileKey MobileControlType{
        "MobileControlType", T::String, true, 0, 0.0f, "Touch"};
    static constexpr ProfileKey MusicVolume{"MusicVolume", T::Float, true, 0, 1.0f};
    static constexpr ProfileKey EffectsVolume{"EffectsVolume", T::Float, true, 0, 1.0f};
    /// "mph" or "km/h": the unit of every speed written as text; anything else reads as mph.
    static constexpr ProfileKey SpeedUnit{"SpeedUnit", T::String, false, 0, 0.0f, "mph"};
    /// The HUD's readout shows the car's speed in that unit instead of its doubled figure.
    static constexpr ProfileKey TrueSpeed{"TrueSpeed", T::Flag};
    /// The computer drivers' pace: 0 easy, 1 medium, 2 hard; anything else reads as medium.
    static constexpr ProfileKey Difficulty{"Difficulty", T::Int, false, 1};

    // Controls: per race action its two keys and two game controller controls, by name, comma
    // separated, an unbound one empty (platform/input/InputBindings.h reads and writes them).
    static constexpr ProfileKey BindSteerLeft{
        "BINDSTEERLEFT", T::String, true, 0, 0.0f, "LeftArrow,A,PadLeftStickLeft,"};
    static constexpr ProfileKey BindSteerRight{
        "BINDSTEERRIGHT", T::String, true, 0, 0.0f, "RightArrow,D,PadLeftStickRight,"};
    static constexpr ProfileKey BindThrottle{
        "BINDTHROTTLE", T::String, true, 0, 0.0f, "UpArrow,W,PadRightTrigger,PadLeftStickUp"};
    static constexpr ProfileKey BindBrake{
        "BINDBRAKE", T::String, true, 0, 0.0f, "DownArrow,S,PadLeftTrigger,PadLeftStickDown"};
    static constexpr ProfileKey BindNitro{"BINDNITRO", T::String, true,
                                          0,           0.0f,      "LeftShift,,PadX,"};
    static constexpr ProfileKey BindRespawn{"BINDRESPAWN", T::String,         true, 0,
                                            0.0f,          "Return,,PadBack,"};
    static constexpr ProfileKey BindCamera{"BINDCAMERA", T::String, true, 0, 0.0f, "V,,PadY,"};
    static constexpr ProfileKey BindLookBack{"BINDLOOKBACK",       T::String, true, 0, 0.0f,
                                             "C,,PadLeftShoulder,"};
    static constexpr ProfileKey BindPause{"BINDPAUSE", T::String, true,
                                          0,           0.0f,      "Escape,,PadStart,"};
    // Display: the window, the frame pacing and the drawing quality (DisplaySettings reads
    // them and falls back to these defaults on anything it cannot use).
    static constexpr ProfileKey DisplayMode{"DisplayMode", T::String, true, 0, 0.0f, "Windowed"};
    static constexpr ProfileKey WindowSize{"WindowSize", T::String, true, 0, 0.0f, "1280x720"};
    static constexpr ProfileKey VSync{"VSync", T::Int, true, 1};
    static constexpr ProfileKey FrameCap{"FrameCap", T::Int, true, 0};
    static constexpr ProfileKey RenderScale{"RenderScale", T::Int, true, 100};
    static constexpr ProfileKey GraphicsQuality{"GraphicsQuality", T::String, true, 0, 0.0f,
                                                "Medium"};
    // The race HUD's minimap: 1 turns it with the car, 0 keeps north up.
    static constexpr ProfileKey MinimapRotates{"MinimapRotates", T::Int, true, 0};
    // The race's computer-driver view of the car in sight: 1 draws it, 0 not.
    static constexpr ProfileKey DriverView{"DriverView", T::Int, true, 0};

    // Race preferences, handed from the menu to the track scene.
    static constexpr ProfileKey PlayerCar{"PlayerCar", T::String, true};
    static constexpr ProfileKey Laps{"Laps", T::Int, true};
    static constexpr ProfileKey Opponents{"Opponents", T::Int};
    static constexpr ProfileKey RaceType{"RaceType", T::Int, true};
    static constexpr ProfileKey PlayerVehicleIndex{"PlayerVehicleIndex", T::Int};

    // Money, sponsor, staff and partners.
    static constexpr ProfileKey Currency{"Currency", T::Int, true};
    static constexpr ProfileKey IsSponsorChosen{"ISSPONSORCHOOSEN", T::Flag};
    static constexpr ProfileKey MainSponsor{"MAINSPONSOR", T::Int};
    static constexpr ProfileKey TechnicalDirector{"TECHNICALDIRECTIR", T::Int};
    static constexpr ProfileKey CommercialManager{"COMMERCIALMANAGER", T::Int};
    static constexpr ProfileKey ChiefDesigner{"CHIEFDESIGNER", T::Int};
    static constexpr ProfileKey Doctor{"DOCTOR", T::Int};
    static constexpr ProfileKey EngineCover{"ENGIENECOVER", T::Int};
    static constexpr ProfileKey SidePods{"SIDEPODS", T::Int};
    static constexpr ProfileKey FrontWing{"FRONRWING", T::Int};
    static constexpr ProfileKey RearWing{"REARWING", T::Int};

    // Garage.
    static constexpr ProfileKey TopSpeedMenu{"TOPSPEEDMENU", T::Int};
    static constexpr ProfileKey AccelerationMenu{"ACCELERATIONMENU", T::Int};
    static constexpr ProfileKey HandlingMenu{"HANDLINGMENU", T::Int};
    static constexpr ProfileKey BreakingMenu{"BREAKINGMENU", T::Int};
    static constexpr ProfileKey TopSpeed{"TOPSPEED", T::Float};
    static constexpr ProfileKey TireSet1Buyed{"TIRESET1BUYED", T::Flag};
    static constexpr ProfileKey TireSet2Buyed{"TIRESET2BUYED", T::Flag};
    static constexpr ProfileKey TireSet3Buyed{"TIRESET3BUYED", T::Flag};
    static constexpr ProfileKey EngineSet1Buyed{"ENGINESET1BUYED", T::Flag};
    static constexpr ProfileKey EngineSet2Buyed{"ENGINESET2BUYED", T::Flag};
    static constexpr ProfileKey EngineSet3Buyed{"ENGINESET3BUYED", T::Flag};
    static constexpr ProfileKey WingSet1Buyed{"WINGSET1BUYED", T::Flag};
    static constexpr ProfileKey WingSet2Buyed{"WINGSET2BUYED", T::Flag};
    static constexpr ProfileKey WingSet3Buyed{"WINGSET3BUYED", T::Flag};

    // Championship and records.
    static constexpr ProfileKey ContinueChampionship{"CONTINUECHAMPIONSHIP", T::Flag};
    static constexpr ProfileKey OffRoad{"OFFROAD", T::Flag};

    // Keys composed of a prefix, a number or scene name, and a suffix.
    static constexpr ComposedProfileKey SponsorChosen{"SPONSOR", "CHOOSEN", T::Flag, 1, 4};
    static constexpr ComposedProfileKey TrackPlayed{"TRACK", "PLAYED", T::Flag, 1, 10};
    static constexpr ComposedProfileKey RacerPoints{"opponent", "points", T::Int, 1, 18};
    static constexpr ComposedProfileKey TeamPoints{"team", "points", T::Int, 1, 9};
    static constexpr ComposedProfileKey BestTime{"BestTime", "", T::String};
    static constexpr ComposedProfileKey BestTimeFloat{"BestTimeFloat", "", T::Float};
    /// The ten best laps of a track (race/LapRecords): "BestTime" stays the best of them.
    static constexpr ComposedProfileKey LapRecords{"LapRecords", "", T::String};
    /// The time-trial ghost of a track's best lap (race/GhostRecording), raced after a restart.
    static constexpr ComposedProfileKey GhostLap{"GhostLap", "", T::String};

    /// Every fixed key above, once.
    static std::span<const ProfileKey> All();
    /// Every composed family above, once.
    static std::span<const ComposedProfileKey> AllComposed();
};

}  // namespace paddock
