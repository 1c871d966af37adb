#pragma once
// A text picture of a scene: one object per line, in hierarchy order, with its path, flags,
// pose and every component with its registered field values.
#include <ostream>
#include <string>

namespace paddock {

class Scene;
class GameObject;

class SceneDump {
public:
    static void Write(const Scene& scene, std::ostream& out);
    static std::string Line(const GameObject& go);
};

}  // namespace paddock
