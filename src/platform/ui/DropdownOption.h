#pragma once
// One entry of a drop-down: its text and an optional picture.
#include <memory>
#include <string>

#include "platform/TypeRegistry.h"
#include "platform/render/Texture2D.h"

namespace paddock {

struct DropdownOption {
    std::string text;
    std::shared_ptr<Texture2D> image;

    static void Reflect(TypeBuilder<DropdownOption>& t) {
        t.Field("text", &DropdownOption::text).Field("image", &DropdownOption::image);
    }
};

}  // namespace paddock
