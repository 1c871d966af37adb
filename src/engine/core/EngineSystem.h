#pragma once
// A backend service plugged into the frame loop (physics, audio, input, drawing). Each hook
// runs at its place in the frame; see Engine::RunFrame for the order.
namespace paddock {

class Scene;

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    /// After the scene's objects are created, before any of them wakes: the last moment to set
    /// what their Awake reads (the clock, the random numbers).
    virtual void OnSceneAwaking(Scene& /*scene*/) {}
    /// After the scene's objects are created and awake.
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
    /// Before the scene's objects are destroyed.
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
    /// Once per fixed step, after FixedUpdate and the fixed-step routines: simulate and deliver
    /// trigger and collision callbacks.
    virtual void FixedStep(Scene& /*scene*/, float /*dt*/) {}
    /// After the fixed steps, before Start and Update: gather input events.
    virtual void BeginFrame(Scene& /*scene*/) {}
    /// After LateUpdate: draw the frame.
    virtual void Render(Scene& /*scene*/) {}
    /// After drawing, before destroys: mix audio, present.
    virtual void EndFrame(Scene& /*scene*/) {}
};

}  // namespace paddock
