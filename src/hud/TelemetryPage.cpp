#include "hud/TelemetryPage.h"

#include <cstring>

#include "hud/RacePanelFlow.h"
#include "hud/RaceUI.h"
#include "hud/TelemetryChart.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/UINavigation.h"

namespace paddock {

namespace {

// The chart's size on the page, in canvas units and pixels alike.
constexpr int kWidth = 1100, kHeight = 520;

}  // namespace

void TelemetryPage::Open() {
    RacePanelFlow::PlayButtonSFX();
    const PixelCanvas picture = TelemetryChart::Draw(ui_.telemetry(), kWidth, kHeight);
    // A new texture each time: the renderer uploads a picture it has not seen.
    chart_ = std::make_shared<Texture2D>(picture.width(), picture.height());
    chart_->name = "Telemetry";
    std::vector<uint8_t>& px = chart_->pixels();
    const size_t row = static_cast<size_t>(picture.width()) * 4;
    // The texture's rows run from the bottom up.
    for (int y = 0; y < picture.height(); ++y) {
        std::memcpy(&px[static_cast<size_t>(picture.height() - 1 - y) * row],
                    &picture.rgba()[static_cast<size_t>(y) * row], row);
    }
    if (ui_.telemetryChart) ui_.telemetryChart->sprite = chart_;
    if (GameObject* results = ui_.resultsPanel.get()) results->SetActive(false);
    if (GameObject* page = ui_.telemetryPanel.get()) page->SetActive(true);
    UINavigation::OpenScreen({});
}

void TelemetryPage::Close() {
    RacePanelFlow::PlayButtonSFX();
    // Showing the state's panel hides the page as well.
    ui_.UpdateUIPanels();
}

}  // namespace paddock
