#pragma once
// A camera's own sky: with clear mode Skybox, a camera whose object carries an enabled Skybox
// with a material draws that material's colour as its sky instead of the scene's gradient.
#include <memory>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Material.h"

namespace paddock {

class Skybox : public Component {
  public:
    std::shared_ptr<Material> material;

    static void Reflect(TypeBuilder<Skybox>& t) { t.Field("material", &Skybox::material); }
};

}  // namespace paddock
