#pragma once
// The signed sponsor's colours on the menu's models: driver figures, helmet, crew, garage,
// stock cars and the garage's display cars. Any model may be left out of a scene. The display
// cars can also show any team's livery, taken from that team's car model.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "career/MenuCar.h"
#include "platform/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"

namespace paddock {

class TeamLivery {
  public:
    using Picture = std::shared_ptr<Texture2D>;
    using Model = const Ref<MeshRenderer>*;

    /// The menu's authored models, grouped by the texture list they take, and the four-entry
    /// texture lists indexed by sponsor; the menu owns them.
    struct Models {
        std::array<Model, 4> pilots;  ///< the three driver figures and the pilot's car
        Model helmet;
        std::array<Model, 5> crew;
        Model garage;
        std::array<Model, 20> stockCars;  ///< the ten stock cars, then the ten player ones
        const std::vector<Picture>& Pilot_Textures;
        const std::vector<Picture>& Crew_Textures;
        const std::vector<Picture>& Garage_Textures;
        const std::vector<Picture>& Helmet_Textures;
        const std::vector<Picture>& Stockcar1Textures;
        /// The display cars: every part of a car drawn with its model's livery material
        /// ("Body") takes the sponsor's livery, laid out for the same models.
        const std::vector<MenuCar>& displayCars;
        const std::vector<Picture>& DisplayCar_Textures;
        /// One car model per team in standings order; its "Body" material carries the
        /// team's livery, laid out like the display cars' own.
        const std::vector<std::string>& TeamCar_Models;
    };

    explicit TeamLivery(const Models& models) : m_(models) {}

    /// Paints sponsor `k` (0..3) on every model. A missing texture leaves the helmet, the
    /// garage and the display cars as they are.
    void Paint(int k);
    /// Paints team `team`'s (0-based) livery and colours on the display cars, and keeps them
    /// over the sponsor's; false, changing nothing, when there is no such team or its model
    /// carries no livery.
    bool PaintTeam(int team);

  private:
    Models m_;
    Picture team_;  ///< the team livery the display cars show, or null: the sponsor's
};

}  // namespace paddock
