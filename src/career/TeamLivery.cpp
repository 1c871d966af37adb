/*
 * Repaints menu models by changing textures and materials on their renderers. Sponsor painting
 * picks one entry from each texture list; team painting takes its colours from a loaded car model.
 * Both reach the display cars through the same body painting, and the kept team livery decides
 * between them: once it is set, sponsor painting still colours the other models but leaves the
 * display cars alone.
 */
#include "career/TeamLivery.h"

#include <string>

#include "career/MenuWidgets.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/render/Model.h"
#include "platform/render/Renderer.h"

namespace paddock {

namespace {

// An empty reference or a null texture makes this a no-op, which is how Paint leaves a figure or
// stock car unchanged when its list has no entry for the sponsor.
void PaintMain(const Ref<MeshRenderer>& renderer, const TeamLivery::Picture& texture) {
    MeshRenderer* r = renderer.get();
    if (!r || !texture) return;
    if (std::shared_ptr<Material> m = r->material()) m->mainTexture = texture;
}

// The display car's livery parts share one copy of the model's livery material, so the
// model's other users (a race's player car) keep their own.
const std::string kLivery = "Body";

void PaintBody(GameObject* car, const TeamLivery::Picture& texture) {
    static const std::string kPainted = "Body (Sponsor)";
    std::shared_ptr<Material> painted;
    for (Renderer* r : car->GetComponentsInChildren<Renderer>(true)) {
        // Taken by reference, so that assigning m below replaces the renderer's slot itself.
        for (std::shared_ptr<Material>& m : r->materials) {
            if (!m || (m->name != kLivery && m->name != kPainted)) continue;
            // A car painted before already holds the renamed copy, so only its texture changes and
            // repeated painting makes no further copies.
            if (m->name == kPainted) {
                m->mainTexture = texture;
                continue;
            }
            if (!painted) {
                painted = std::make_shared<Material>(*m);
                painted->path.clear();
                painted->name = kPainted;
                painted->mainTexture = texture;
            }
            m = painted;
        }
    }
}

// A team's other colours (the wings' accent, the helmet, the suit) are its model's own
// materials; nothing changes them, so the display cars share them.
void UseTeamMaterials(GameObject* car, const paddock::Model& model) {
    // Matching by name keeps working from team to team: a replaced slot holds a material of the
    // same name, so the next team's call finds it again.
    static const std::string kTeamParts[] = {"Accent", "Helmet", "Suit"};
    for (Renderer* r : car->GetComponentsInChildren<Renderer>(true)) {
        for (std::shared_ptr<Material>& m : r->materials) {
            if (!m) continue;
            for (const std::string& part : kTeamParts) {
                if (m->name != part) continue;
                for (const std::shared_ptr<Material>& t : model.materials) {
                    if (t && t->name == part) m = t;
                }
            }
        }
    }
}

}  // namespace

void TeamLivery::Paint(int k) {
    using W = MenuWidgets;
    const Picture* pilot = W::At(m_.Pilot_Textures, k);
    for (Model r : m_.pilots) PaintMain(*r, pilot ? *pilot : nullptr);
    const Picture* crewTexture = W::At(m_.Crew_Textures, k);
    for (Model r : m_.crew) PaintMain(*r, crewTexture ? *crewTexture : nullptr);
    if (const Picture* g = W::At(m_.Garage_Textures, k)) PaintMain(*m_.garage, *g);
    if (const Picture* h = W::At(m_.Helmet_Textures, k)) PaintMain(*m_.helmet, *h);

    const Picture* livery = W::At(m_.Stockcar1Textures, k);
    for (Model r : m_.stockCars) PaintMain(*r, livery ? *livery : nullptr);

    if (team_) return;
    if (const Picture* body = W::At(m_.DisplayCar_Textures, k); body && *body) {
        for (const MenuCar& car : m_.displayCars) {
            if (GameObject* go = car.car.get()) PaintBody(go, *body);
        }
    }
}

bool TeamLivery::PaintTeam(int team) {
    // With ten models, teams 0 to 9 pass; -1 and 10 are refused before the list is indexed.
    if (team < 0 || team >= static_cast<int>(m_.TeamCar_Models.size())) return false;
    auto model = Resources::Load<paddock::Model>(m_.TeamCar_Models[team]);
    if (!model) return false;
    Picture livery;
    for (const std::shared_ptr<Material>& m : model->materials) {
        if (m && m->name == kLivery && m->mainTexture) livery = m->mainTexture;
    }
    if (!livery) return false;
    // Set only after the checks have passed, so a failed call leaves the earlier choice in force
    // for Paint.
    team_ = livery;
    for (const MenuCar& car : m_.displayCars) {
        if (GameObject* go = car.car.get()) {
            PaintBody(go, team_);
            UseTeamMaterials(go, *model);
        }
    }
    return true;
}

}  // namespace paddock
