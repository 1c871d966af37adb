/*
 * Reads the link addresses from a JSON resource into links_, hides the button of a link that has
 * none, and opens an address on request. ReadLinks does the first two in that order. A file that
 * cannot be used costs only a warning and leaves links_ empty, so the link buttons are all hidden.
 */
#include "career/MenuLinks.h"

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/ContentFile.h"
#include "platform/Debug.h"
#include "platform/Resources.h"

namespace paddock {

void MenuLinks::ReadLinks() {
    links_.clear();
    ReadAddresses();
    ShowButtons();
}

void MenuLinks::ShowButtons() {
    const std::pair<const Ref<GameObject>*, const char*> buttons[] = {
        {&buttons_.facebook, "facebook"},
        {&buttons_.twitter, "twitter"},
        {&buttons_.moregames, "moregames"}};
    for (const auto& [button, key] : buttons) {
        if (GameObject* go = button->get()) go->SetActive(!LinkAddress(key).empty());
    }
}

void MenuLinks::ReadAddresses() {
    const std::string file = Resources::FileFor(linksResource, ".json");
    std::string error;
    nlohmann::json doc;
    if (!ContentFile::ReadJson(file, doc, error)) {
        // A missing file is told from a broken one by ReadJson's exact wording; if that text
        // changes, the raw error is logged instead.
        const bool absent = file.empty() || error == file + ": cannot be read";
        Debug::LogWarning(
            "Menu links: " +
            (absent ? "no settings at " + (file.empty() ? linksResource : file) : error) +
            "; the link buttons are hidden.");
        return;
    }
    if (!doc.is_object()) {
        Debug::LogWarning("Menu links: " + file +
                          " is not a JSON object; the link buttons are hidden.");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // Values that are not strings are dropped, so such a link counts as not set and its button
        // is hidden.
        if (it.value().is_string()) links_.emplace_back(it.key(), it.value().get<std::string>());
    }
}

std::string MenuLinks::LinkAddress(const std::string& key) const {
    for (const auto& [k, address] : links_) {
        if (k == key) return address;
    }
    return {};
}

void MenuLinks::OpenLink(const std::string& key) {
    const std::string address = LinkAddress(key);
    if (address.empty()) {
        Debug::LogWarning("Menu links: no address for '" + key + "'.");
        return;
    }
    // OpenURL refuses anything but http(s), so a bad setting can not start a program.
    if (!Application::OpenURL(address)) Debug::LogWarning("Menu links: could not open " + address);
}

}  // namespace paddock
