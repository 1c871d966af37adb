#pragma once
// What a car does on a flat straight, as the driving tests measure it: the figures the car
// builder writes for every car template into "Cars/Figures.json" ({"<template>": {
// "zeroToHundred": s, "topSpeed": mph, "braking": m}}). The garage shows them for the car on
// the stand.
#include <map>
#include <string>

namespace paddock {

struct CarFigures {
    float zeroToHundred = 0;  ///< (s) from rest to 100 mph
    float topSpeed = 0;       ///< (mph)
    float braking = 0;        ///< (m) from 100 mph to a stop, the brake fully on

    /// Every template's figures, by template name. Empty when the file is missing; a broken
    /// file, or a car in it without all three positive numbers, is left out with the reason in
    /// the log.
    static std::map<std::string, CarFigures> ReadAll();
    /// The three figures on three lines, the speeds in the player's unit:
    /// "0-100 mph  4.8 s", "Top speed  180 mph", "100-0 mph  64 m".
    std::string Text() const;
};

}  // namespace paddock
