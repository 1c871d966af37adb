// Every car template does what its figures say: 0–100 mph, top speed and braking from 100 mph
// measured on a flat straight, and under full throttle the driven tyres grip near the peak of
// their forward curve instead of spinning up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "VehicleFixture.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/physics/WheelCollider.h"

namespace paddock::test {
namespace {

struct Measured {
    float zeroToHundred = -1;    // (s), -1 when 100 mph was never reached
    float topSpeed = 0;          // (mph), the highest on a 3 km straight
    float maxSlip = 0;           // highest forward slip of a driven wheel after the first second
    float peakSlip = 0;          // the driven wheel's forward curve peak
    float slipAt[4] = {};        // forward slip at 20, 50, 80, 110 mph
    float brakingDistance = -1;  // from 100 mph to a stop (m)
};

float DrivenSlip(Car_Controller& car) {
    return std::max(car.RL_WheelCollider->groundHit().forwardSlip,
                    car.RR_WheelCollider->groundHit().forwardSlip);
}

Measured Measure(const std::string& resource) {
    Measured m;
    {
        DriveWorld world(60, 3600);
        Car_Controller* car = world.SpawnCar(resource, {0, 0.4f, 0});
        world.Seconds(0.5f);
        m.peakSlip = car->RL_WheelCollider->forwardFriction.extremumSlip;
        car->motorInput = 1;
        const float marks[4] = {20, 50, 80, 110};
        int mark = 0;
        float t = 0;
        while (t < 90 && car->transform()->position().z < 3400) {
            world.Steps(1);
            t += 0.02f;
            float mph = SpeedOf(*car) * kMphPerMps;
            float slip = DrivenSlip(*car);
            if (t > 1) m.maxSlip = std::max(m.maxSlip, slip);
            while (mark < 4 && mph >= marks[mark]) m.slipAt[mark++] = slip;
            if (m.zeroToHundred < 0 && mph >= 100) m.zeroToHundred = t;
            m.topSpeed = std::max(m.topSpeed, mph);
        }
    }
    {
        DriveWorld world(60, 1000);
        Car_Controller* car = world.SpawnCar(resource, {0, 0.4f, 0});
        world.Seconds(0.5f);
        // Up to 100 mph under its own power, so the wheels turn with the road, then brake.
        car->motorInput = 1;
        world.StepUntil([&] { return SpeedOf(*car) * kMphPerMps >= 100; }, 30);
        car->motorInput = 0;
        car->brakeInput = 1;
        float start = car->transform()->position().z;
        if (world.StepUntil([&] { return LocalVelocity(*car).z < 0.2f; }, 20) >= 0) {
            m.brakingDistance = car->transform()->position().z - start;
        }
    }
    return m;
}

// The figures make_cars.py writes beside the templates, by template name.
nlohmann::json Figures() {
    std::ifstream in(std::string(PADDOCK_CONTENT_DIR) + "/resources/Cars/Figures.json");
    return nlohmann::json::parse(in, nullptr, false);
}

class Performance : public ::testing::TestWithParam<std::string> {};

TEST_P(Performance, MatchesItsFiguresAndPullsAwayNearThePeakSlip) {
    const std::string name = GetParam().substr(GetParam().find('/') + 1);
    const nlohmann::json all = Figures();
    ASSERT_TRUE(all.is_object() && all.contains(name)) << "no figures for " << name;
    const nlohmann::json& f = all[name];
    const Measured m = Measure(GetParam());
    std::printf(
        "%-22s 0-100 %5.2f s  top %6.1f mph  100-0 %5.1f m  slip at 20/50/80/110 mph "
        "%.2f %.2f %.2f %.2f (peak %.2f)\n",
        GetParam().c_str(), m.zeroToHundred, m.topSpeed, m.brakingDistance, m.slipAt[0],
        m.slipAt[1], m.slipAt[2], m.slipAt[3], m.peakSlip);

    EXPECT_NEAR(m.zeroToHundred, f["zeroToHundred"].get<float>(), 0.3f) << "0-100 mph (s)";
    EXPECT_GE(m.topSpeed, f["topSpeed"].get<float>() - 1) << "top speed (mph)";
    EXPECT_LE(m.topSpeed, f["topSpeed"].get<float>() + 1.5f) << "top speed (mph)";
    EXPECT_NEAR(m.brakingDistance, f["braking"].get<float>(), 4.0f) << "100-0 mph (m)";

    // Traction-limited: off the line the driven tyres work close to their peak, and from then
    // on they never slip past it into wheelspin.
    EXPECT_GT(m.slipAt[0], 0.5f * m.peakSlip) << "at 20 mph the tyres use their grip";
    EXPECT_LT(m.maxSlip, 1.2f * m.peakSlip) << "the driven wheels spin up";
}

std::vector<std::string> Cars() {
    std::vector<std::string> cars = {"PlayerCars/Sprint", "PlayerCars/Falcon", "PlayerCars/Apex"};
    for (int i = 1; i <= 17; ++i) cars.push_back("Opponents/Opponent" + std::to_string(i));
    return cars;
}

INSTANTIATE_TEST_SUITE_P(Templates, Performance, ::testing::ValuesIn(Cars()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param.substr(info.param.find('/') + 1);
                         });

}  // namespace
}  // namespace paddock::test
