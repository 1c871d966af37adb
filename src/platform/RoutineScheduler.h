#pragma once
// Holds the suspended routines of one scene and resumes them in their frame phase.
#include <vector>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace paddock {

class Component;

class RoutineScheduler {
public:
    ~RoutineScheduler();

    void Start(Component* owner, Routine routine);
    void StopAll(const Component* owner);
    void StopEverything();

    /// Resumes routines waiting a fixed step.
    void RunFixedStep();
    /// Resumes routines waiting a frame, game seconds or real seconds.
    void RunFrame();
    size_t count() const;

private:
    struct Entry {
        const Component* owner;
        RoutineHandle handle;
        bool alive;
    };
    void Resume(size_t index);
    void Drive(RoutineHandle h, const Component* owner);
    void Sweep();

    std::vector<Entry> entries_;
    int running_ = 0;  // nesting depth of resumes; entries are only erased at depth 0
};

}  // namespace paddock
