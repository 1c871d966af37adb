#pragma once
// How a force or torque given to a rigid body is applied.
namespace paddock {

enum class ForceMode {
    Force = 0,           ///< continuous, N (or N·m), scaled by the step and the mass
    Acceleration = 1,    ///< continuous, m/s² regardless of mass
    Impulse = 2,         ///< instant, N·s
    VelocityChange = 3,  ///< instant, m/s regardless of mass
};

}  // namespace paddock
