/*
 * Keeps the player's own settings in chosen_ and shows them with this run's command line overrides
 * laid over them. Refresh loads the settings and the size list, and has to run before the setters,
 * because sizes_ is empty until then. Each setter changes one field of chosen_ and ends in
 * ApplyAndStore, which stores, applies and shows the result. Values are put into the widgets
 * without notifying, so showing one does not come back as a change by the player.
 */
#include "career/DisplayScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "career/MenuWidgets.h"
#include "platform/render/Display.h"
#include "platform/ui/UIEvents.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(DisplayScreen)
PADDOCK_UI_HANDLER(DisplayScreen, SetWindowMode)
PADDOCK_UI_HANDLER(DisplayScreen, SetWindowSize)
PADDOCK_UI_HANDLER(DisplayScreen, SetVSync)
PADDOCK_UI_HANDLER(DisplayScreen, SetFrameCap)
PADDOCK_UI_HANDLER(DisplayScreen, SetRenderScale)
PADDOCK_UI_HANDLER(DisplayScreen, SetQuality)

void DisplayScreen::Reflect(TypeBuilder<DisplayScreen>& t) {
    t.Field("windowModeDropdown", &DisplayScreen::windowModeDropdown)
        .Field("windowSizeDropdown", &DisplayScreen::windowSizeDropdown)
        .Field("vsyncToggle", &DisplayScreen::vsyncToggle)
        .Field("frameCapDropdown", &DisplayScreen::frameCapDropdown)
        .Field("renderScaleSlider", &DisplayScreen::renderScaleSlider)
        .Field("renderScaleText", &DisplayScreen::renderScaleText)
        .Field("qualityDropdown", &DisplayScreen::qualityDropdown)
        .Field("overrideText", &DisplayScreen::overrideText);
}

namespace {
using Size = DisplaySettings::Size;

std::string SizeLabel(Size s) {
    return std::to_string(s.width) + " x " + std::to_string(s.height);
}
}  // namespace

void DisplayScreen::Refresh() {
    chosen_ = DisplaySettings::Load();
    // What is in force already is kept; only the player's own choice is read back.
    sizes_ = Display::WindowSizes();
    // The options are rebuilt in the order of sizes_, because SetWindowSize uses the option's
    // index to find the size.
    if (Dropdown* d = windowSizeDropdown.get()) {
        d->ClearOptions();
        std::vector<std::string> labels;
        for (Size s : sizes_) labels.push_back(SizeLabel(s));
        d->AddOptions(labels);
    }
    ShowValues();
}

void DisplayScreen::ShowValues() {
    const DisplaySettings shown = Display::WithOverrides(chosen_);
    if (Dropdown* d = windowModeDropdown.get())
        d->SetValueWithoutNotify(static_cast<int>(shown.mode));
    if (Dropdown* d = windowSizeDropdown.get()) {
        auto it = std::find(sizes_.begin(), sizes_.end(), shown.size);
        if (it == sizes_.end()) {
            // A stored size the display does not list (another monitor, an edited profile).
            sizes_.push_back(shown.size);
            d->AddOptions({SizeLabel(shown.size)});
            // push_back may move the vector's storage, so the iterator is taken again. With 5
            // listed sizes the added one has index 5 both in the dropdown and in sizes_.
            it = sizes_.end() - 1;
        }
        d->SetValueWithoutNotify(static_cast<int>(it - sizes_.begin()));
    }
    if (Toggle* t = vsyncToggle.get()) t->SetIsOnWithoutNotify(shown.vsync);
    if (Dropdown* d = frameCapDropdown.get()) {
        const auto& caps = DisplaySettings::FrameCaps();
        auto it = std::find(caps.begin(), caps.end(), shown.frameCap);
        // A cap that is not in the list shows as the first option, while chosen_ keeps the stored
        // figure.
        d->SetValueWithoutNotify(it == caps.end() ? 0 : static_cast<int>(it - caps.begin()));
    }
    if (Slider* s = renderScaleSlider.get())
        s->SetValueWithoutNotify(static_cast<float>(shown.renderScale));
    MenuWidgets::SetText(renderScaleText, std::to_string(shown.renderScale) + " %");
    if (Dropdown* d = qualityDropdown.get())
        d->SetValueWithoutNotify(static_cast<int>(shown.quality));
    const Display::Overrides& o = Display::overrides();
    std::string note;
    if (o.size || o.fullscreen) note = "THE COMMAND LINE SET THE WINDOW FOR THIS RUN";
    MenuWidgets::SetText(overrideText, note);
}

// Has to run before the caller writes its new field, or the overrides would be laid over the
// player's choice. The copy comes before the drop, while the overrides still exist: with 1920 x
// 1080 stored and 1280 x 720 from the command line, picking another mode keeps 1280 x 720.
void DisplayScreen::TakeOverWindow() {
    chosen_ = Display::WithOverrides(chosen_);
    Display::DropWindowOverrides();
}

// The values are shown last, so that the note about the command line goes once a window change has
// dropped the overrides.
void DisplayScreen::ApplyAndStore() {
    chosen_.Store();
    Display::Apply(chosen_);
    ShowValues();
}

void DisplayScreen::SetWindowMode(int index) {
    // Relies on Borderless being the last mode; one added after it would be refused here until
    // this bound moves.
    if (index < 0 || index > static_cast<int>(DisplaySettings::WindowMode::Borderless)) return;
    MenuWidgets::Click();
    TakeOverWindow();
    chosen_.mode = static_cast<DisplaySettings::WindowMode>(index);
    ApplyAndStore();
}

void DisplayScreen::SetWindowSize(int index) {
    if (index < 0 || index >= static_cast<int>(sizes_.size())) return;
    MenuWidgets::Click();
    TakeOverWindow();
    chosen_.size = sizes_[index];
    ApplyAndStore();
}

// Leaves the window overrides in force, as the frame cap, render scale and quality setters do.
void DisplayScreen::SetVSync(bool on) {
    MenuWidgets::Click();
    chosen_.vsync = on;
    ApplyAndStore();
}

void DisplayScreen::SetFrameCap(int index) {
    const auto& caps = DisplaySettings::FrameCaps();
    if (index < 0 || index >= static_cast<int>(caps.size())) return;
    MenuWidgets::Click();
    chosen_.frameCap = caps[index];
    ApplyAndStore();
}

void DisplayScreen::SetRenderScale(float percent) {
    const int p = std::clamp(static_cast<int>(std::lround(percent)),
                             DisplaySettings::kMinRenderScale, DisplaySettings::kMaxRenderScale);
    // A slider reports many positions within one whole percent: 72.6 and 73.2 both round to 73,
    // and the second stops here without another store and apply.
    if (p == chosen_.renderScale) return;
    chosen_.renderScale = p;
    ApplyAndStore();
}

void DisplayScreen::SetQuality(int index) {
    if (index < 0 || index > static_cast<int>(DisplaySettings::Quality::High)) return;
    MenuWidgets::Click();
    chosen_.quality = static_cast<DisplaySettings::Quality>(index);
    ApplyAndStore();
}

}  // namespace paddock
