#pragma once
// The menu's three outbound links ("facebook", "twitter", "moregames"), whose addresses are
// read from a JSON resource when the menu starts. A link without an address has its button
// hidden: a button that opens nothing is not offered.
#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace paddock {

class MenuLinks {
  public:
    /// The menu's authored buttons of the three links (each optional).
    struct Buttons {
        const Ref<GameObject>& facebook;
        const Ref<GameObject>& twitter;
        const Ref<GameObject>& moregames;
    };

    /// `linksResource` is the menu's authored resource name; the menu owns it and the buttons.
    MenuLinks(const std::string& linksResource, Buttons buttons)
        : linksResource(linksResource), buttons_(buttons) {}

    /// Reads the addresses and shows the buttons of the links that have one.
    void ReadLinks();
    /// The address a link button opens, from the links resource; empty when it is not set.
    std::string LinkAddress(const std::string& key) const;
    void OpenLink(const std::string& key);

  private:
    void ReadAddresses();
    void ShowButtons();

    const std::string& linksResource;
    Buttons buttons_;
    std::vector<std::pair<std::string, std::string>> links_;
};

}  // namespace paddock
