#pragma once
// Animation parameters of a model, set by the game and read by whatever animates the model
// (the driver's arms follow "Steer"). Unknown names read 0 / false.
#include <map>
#include <string>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class Animator : public Component {
  public:
    float speed = 1;  ///< playback rate multiplier

    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value) { ints_[name] = value; }
    int GetInteger(const std::string& name) const;

    static void Reflect(TypeBuilder<Animator>& t) { t.Field("speed", &Animator::speed); }

  private:
    std::map<std::string, float> floats_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
};

}  // namespace paddock
