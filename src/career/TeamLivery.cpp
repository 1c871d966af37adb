#include "career/TeamLivery.h"

#include "career/MenuWidgets.h"

namespace paddock {

namespace {

void PaintMain(const Ref<MeshRenderer>& renderer, const TeamLivery::Picture& texture) {
    MeshRenderer* r = renderer.get();
    if (!r || !texture) return;
    if (std::shared_ptr<Material> m = r->material()) m->mainTexture = texture;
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
}

}  // namespace paddock
