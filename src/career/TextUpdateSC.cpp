/*
 * Polls the stored profile and copies it to the car's text meshes and bumper materials, so a
 * changed name or nation shows at the next update without any notification. References left empty
 * are skipped one by one.
 */
#include "career/TextUpdateSC.h"

#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(TextUpdateSC)

void TextUpdateSC::Reflect(TypeBuilder<TextUpdateSC>& t) {
    t.Field("RightDoorPlayerName", &TextUpdateSC::RightDoorPlayerName)
        .Field("LeftDoorPlayerName", &TextUpdateSC::LeftDoorPlayerName)
        .Field("BackWindowTeamName", &TextUpdateSC::BackWindowTeamName)
        .Field("RightBumperFlag", &TextUpdateSC::RightBumperFlag)
        .Field("LeftBumperFlag", &TextUpdateSC::LeftBumperFlag)
        .Field("NationImages", &TextUpdateSC::NationImages);
}

void TextUpdateSC::Update() {
    if (TextMesh* t = BackWindowTeamName.get())
        t->text = PlayerPrefs::GetString(ProfileKeys::TeamName);
    const std::string name = PlayerPrefs::GetString(ProfileKeys::PlayerName);
    if (TextMesh* t = RightDoorPlayerName.get()) t->text = name;
    if (TextMesh* t = LeftDoorPlayerName.get()) t->text = name;
    const int nation = PlayerPrefs::GetInt(ProfileKeys::Nation);
    // The stored nation indexes the image list directly: with 5 images, only 0 to 4 are used. Any
    // other value keeps the bumpers' current textures, while the names above are already written
    // by then.
    if (nation < 0 || nation >= static_cast<int>(NationImages.size())) return;
    for (const Ref<MeshRenderer>* bumper : {&RightBumperFlag, &LeftBumperFlag}) {
        MeshRenderer* r = bumper->get();
        if (!r) continue;
        // Its own material copy, so the flag does not spread to other cars sharing the material.
        if (std::shared_ptr<Material> m = r->material()) m->mainTexture = NationImages[nation];
    }
}

}  // namespace paddock
