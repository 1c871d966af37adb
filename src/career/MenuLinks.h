#pragma once
// The menu's three outbound links ("facebook", "twitter", "moregames"), whose addresses are
// read from a JSON resource when the menu starts.
#include <string>
#include <utility>
#include <vector>

namespace paddock {

class MenuLinks {
  public:
    /// `linksResource` is the menu's authored resource name; the menu owns it.
    explicit MenuLinks(const std::string& linksResource) : linksResource(linksResource) {}

    void ReadLinks();
    /// The address a link button opens, from the links resource; empty when it is not set.
    std::string LinkAddress(const std::string& key) const;
    void OpenLink(const std::string& key);

  private:
    const std::string& linksResource;
    std::vector<std::pair<std::string, std::string>> links_;
};

}  // namespace paddock
