/*
 * Gathers the key constants of ProfileKeys into two constant tables, one of fixed keys and one of
 * composed families, so that callers can walk the profile without naming each key. Nothing ties
 * the tables to the declarations: a key added to the header is missing from these lists until it
 * is entered here too.
 */
#include "platform/ProfileKeys.h"

namespace paddock {

namespace {
using K = ProfileKeys;
constexpr ProfileKey kAll[] = {
    K::PlayerName,
    K::TeamName,
    K::Gender,
    K::Age,
    K::Nation,
    K::GenderValue,
    K::ProfileCreated,
    K::Sound,
    K::MobileControlType,
    K::MusicVolume,
    K::EffectsVolume,
    K::BindSteerLeft,
    K::BindSteerRight,
    K::BindThrottle,
    K::BindBrake,
    K::BindNitro,
    K::BindRespawn,
    K::BindCamera,
    K::BindLookBack,
    K::BindPause,
    K::DisplayMode,
    K::WindowSize,
    K::VSync,
    K::FrameCap,
    K::RenderScale,
    K::GraphicsQuality,
    K::MinimapRotates,
    K::DriverView,
    K::SpeedUnit,
    K::TrueSpeed,
    K::Difficulty,
    K::PlayerCar,
    K::Laps,
    K::Opponents,
    K::RaceType,
    K::PlayerVehicleIndex,
    K::Currency,
    K::IsSponsorChosen,
    K::MainSponsor,
    K::TechnicalDirector,
    K::CommercialManager,
    K::ChiefDesigner,
    K::Doctor,
    K::EngineCover,
    K::SidePods,
    K::FrontWing,
    K::RearWing,
    K::TopSpeedMenu,
    K::AccelerationMenu,
    K::HandlingMenu,
    K::BreakingMenu,
    K::TopSpeed,
    K::TireSet1Buyed,
    K::TireSet2Buyed,
    K::TireSet3Buyed,
    K::EngineSet1Buyed,
    K::EngineSet2Buyed,
    K::EngineSet3Buyed,
    K::WingSet1Buyed,
    K::WingSet2Buyed,
    K::WingSet3Buyed,
    K::ContinueChampionship,
    K::OffRoad,
};
// One entry stands for many stored names: RacerPoints joins "opponent", a number from 1 to 18 and
// "points", as in "opponent7points".
constexpr ComposedProfileKey kComposed[] = {
    K::SponsorChosen, K::TrackPlayed,   K::RacerPoints, K::TeamPoints,
    K::BestTime,      K::BestTimeFloat, K::LapRecords,  K::GhostLap,
};
}  // namespace

// The span views static storage, so it stays valid for the whole run, and its length follows the
// array.
std::span<const ProfileKey> ProfileKeys::All() {
    return kAll;
}

std::span<const ComposedProfileKey> ProfileKeys::AllComposed() {
    return kComposed;
}

}  // namespace paddock
