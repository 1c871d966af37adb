#pragma once
// One display car of the garage (MenuScript::MenuCar in the menu scene).
#include <string>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"

namespace paddock {

struct MenuCar {
    std::string name;          ///< shown; also the key stored once it is bought
    Ref<GameObject> car;       ///< the display model
    std::string resourceName;  ///< player car template the track scene loads
    int price = 0;             ///< ($)
    float topSpeed = 0;        ///< 0..100 bar scale, recomputed every frame when selected
    float acceleration = 0;
    float handling = 0;
    float braking = 0;
    bool unlocked = false;  ///< authored; nothing evaluates it

    static void Reflect(TypeBuilder<MenuCar>& t) {
        t.Field("name", &MenuCar::name)
            .Field("car", &MenuCar::car)
            .Field("resourceName", &MenuCar::resourceName)
            .Field("price", &MenuCar::price)
            .Field("topSpeed", &MenuCar::topSpeed)
            .Field("acceleration", &MenuCar::acceleration)
            .Field("handling", &MenuCar::handling)
            .Field("braking", &MenuCar::braking)
            .Field("unlocked", &MenuCar::unlocked);
    }
};

}  // namespace paddock
