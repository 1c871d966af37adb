#pragma once
// The reset-game confirmation: yes deletes the whole profile and loads the menu afresh, which
// brings the first start back.
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace paddock {

class TrackSelectionScreen;

class ResetDialog {
  public:
    /// The menu's authored dialog panel; the menu owns it.
    explicit ResetDialog(const Ref<GameObject>& DialogPanel) : DialogPanel(DialogPanel) {}

    void Open();
    void Cancel();
    /// Deletes every stored key and the money, refreshes the track list, reloads the menu and
    /// clears every racer's points.
    void Confirm(TrackSelectionScreen& tracks);

  private:
    const Ref<GameObject>& DialogPanel;
};

}  // namespace paddock
