/*
 * Keeps two lists, drivers and export files, with a pick in each, and passes the player's actions
 * on to the installed IDriverSession, which may be absent. Refresh reads both lists again and
 * resets the picks, while Show only redraws them, so a handler that wants a particular driver
 * picked sets it after Refresh. Deleting a driver, and importing over a profile that is not empty,
 * first go through Ask, which holds the question until ConfirmYes or ConfirmNo. A switch of driver
 * or a finished import reloads the Menu scene instead of refreshing.
 */
#include "career/DriversScreen.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "career/MenuWidgets.h"
#include "platform/SceneManager.h"
#include "platform/Transform.h"
#include "platform/ui/UIEvents.h"
#include "platform/ui/UINavigation.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(DriversScreen)
PADDOCK_UI_HANDLER(DriversScreen, PrevDriver)
PADDOCK_UI_HANDLER(DriversScreen, NextDriver)
PADDOCK_UI_HANDLER(DriversScreen, CreateDriver)
PADDOCK_UI_HANDLER(DriversScreen, ChooseDriver)
PADDOCK_UI_HANDLER(DriversScreen, RenameDriver)
PADDOCK_UI_HANDLER(DriversScreen, DeleteDriver)
PADDOCK_UI_HANDLER(DriversScreen, PrevExport)
PADDOCK_UI_HANDLER(DriversScreen, NextExport)
PADDOCK_UI_HANDLER(DriversScreen, ExportProfile)
PADDOCK_UI_HANDLER(DriversScreen, ImportProfile)
PADDOCK_UI_HANDLER(DriversScreen, ConfirmYes)
PADDOCK_UI_HANDLER(DriversScreen, ConfirmNo)

namespace fs = std::filesystem;
using W = MenuWidgets;

void DriversScreen::Reflect(TypeBuilder<DriversScreen>& t) {
    t.Field("driverList", &DriversScreen::driverList)
        .Field("exportList", &DriversScreen::exportList)
        .Field("exportFolderText", &DriversScreen::exportFolderText)
        .Field("nameField", &DriversScreen::nameField)
        .Field("messageText", &DriversScreen::messageText)
        .Field("confirmPanel", &DriversScreen::confirmPanel)
        .Field("confirmText", &DriversScreen::confirmText);
}

namespace {

const char* kNoSession = "Drivers cannot be changed in this run.";

// The local day with the year first, so export names that differ only in the day sort by age. A
// four-digit year gives ten characters and a terminator, which fit the buffer.
std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", &local);
    return day;
}

// Changes only the letters a to z. Other bytes, such as those of an accented letter in UTF-8, pass
// through, so such a letter keeps its case in the questions.
std::string Upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

}  // namespace

// Only builds the path. The folder may not exist until ExportProfile creates it.
std::string DriversScreen::ExportFolder(const IDriverSession& session) {
    return (fs::path(session.DataFolder()) / "exports").string();
}

IDriverSession* DriversScreen::Session() {
    return IDriverSession::installed();
}

std::string DriversScreen::message() const {
    return messageText ? messageText->text : std::string();
}

// The lists are cleared before the session is looked up, so without one both stay empty and Show
// puts the refusal in place of the drivers.
void DriversScreen::Refresh() {
    drivers_.clear();
    exports_.clear();
    IDriverSession* session = Session();
    if (session) {
        drivers_ = session->List();
        const std::string current = session->Current();
        // The driver being played is picked first.
        const auto it = std::find(drivers_.begin(), drivers_.end(), current);
        driver_ = it == drivers_.end() ? 0 : static_cast<int>(it - drivers_.begin());
        // With an error code, opening a folder that does not exist yet gives an empty range
        // instead of an exception, and the screen simply shows no exports.
        std::error_code ec;
        std::vector<std::pair<fs::file_time_type, std::string>> found;
        for (const auto& e : fs::directory_iterator(ExportFolder(*session), ec)) {
            if (e.path().extension() != kExportExtension || !e.is_regular_file(ec)) continue;
            found.emplace_back(e.last_write_time(ec), e.path().string());
        }
        // Newest first, so the pick of 0 set below is the latest export. Files with equal times go
        // by path, because the order in which a directory is read is unspecified.
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        for (auto& f : found) exports_.push_back(std::move(f.second));
    }
    export_ = 0;
    Show();
}

void DriversScreen::Show() {
    IDriverSession* session = Session();
    std::string list;
    if (!session) list = kNoSession;
    const std::string current = session ? session->Current() : "";
    for (size_t i = 0; i < drivers_.size(); ++i) {
        if (i) list += "\n";
        list += (static_cast<int>(i) == driver_ ? "> " : "   ") + drivers_[i];
        if (drivers_[i] == current) list += "   (PLAYING)";
    }
    W::SetText(driverList, list);
    std::string files = exports_.empty() ? "No exports yet." : "";
    for (size_t i = 0; i < exports_.size(); ++i) {
        if (i) files += "\n";
        files += (static_cast<int>(i) == export_ ? "> " : "   ") +
                 fs::path(exports_[i]).filename().string();
    }
    W::SetText(exportList, files);
    W::SetText(exportFolderText, session ? "Exports are kept in " + ExportFolder(*session) : "");
}

// The pointer leads into drivers_, which Refresh clears and fills again, so a caller that needs
// the name after a Refresh has to copy it.
const std::string* DriversScreen::Selected() const {
    return W::At(drivers_, driver_);
}

std::string DriversScreen::Typed() const {
    return nameField ? nameField->text() : std::string();
}

void DriversScreen::Say(const std::string& text) {
    W::SetText(messageText, text);
}

void DriversScreen::PrevDriver() {
    W::Click();
    // The size is added before 1 is taken away because % keeps a negative sign: with 3 drivers,
    // the pick 0 becomes (0 + 3 - 1) % 3 = 2, the last. The test for an empty list prevents a
    // modulo by zero.
    if (!drivers_.empty())
        driver_ =
            (driver_ + static_cast<int>(drivers_.size()) - 1) % static_cast<int>(drivers_.size());
    Show();
}

void DriversScreen::NextDriver() {
    W::Click();
    if (!drivers_.empty()) driver_ = (driver_ + 1) % static_cast<int>(drivers_.size());
    Show();
}

void DriversScreen::PrevExport() {
    W::Click();
    // Wraps in the same way as PrevDriver: with 4 exports, stepping back from 0 gives 3.
    if (!exports_.empty())
        export_ =
            (export_ + static_cast<int>(exports_.size()) - 1) % static_cast<int>(exports_.size());
    Show();
}

void DriversScreen::NextExport() {
    W::Click();
    if (!exports_.empty()) export_ = (export_ + 1) % static_cast<int>(exports_.size());
    Show();
}

void DriversScreen::CreateDriver() {
    W::Click();
    IDriverSession* session = Session();
    if (!session) return Say(kNoSession);
    const std::string name = Typed();
    std::string error;
    // A refusal returns before the field is cleared, so the typed name stays there to be
    // corrected.
    if (!session->Create(name, error)) return Say("Cannot make the driver: " + error + ".");
    if (nameField) nameField->SetText("");
    Refresh();
    // Refresh has just picked the driver being played, so the new one is found by name and picked
    // instead. If the list does not hold that name, the pick stays where Refresh put it.
    const auto it = std::find(drivers_.begin(), drivers_.end(), name);
    if (it != drivers_.end()) driver_ = static_cast<int>(it - drivers_.begin());
    Show();
    Say("Made the driver " + name + ". CHOOSE plays as them.");
}

void DriversScreen::ChooseDriver() {
    W::Click();
    IDriverSession* session = Session();
    if (!session) return Say(kNoSession);
    const std::string* name = Selected();
    if (!name) return;
    if (*name == session->Current()) return Say("You are playing as " + *name + " already.");
    std::string error;
    // A failed switch returns before the scene is loaded, so the menu stays open with the reason
    // shown.
    if (!session->Switch(*name, error)) return Say("Cannot play as " + *name + ": " + error + ".");
    // Money, career and settings are the new driver's: the menu starts again from them.
    SceneManager::LoadScene("Menu");
}

void DriversScreen::RenameDriver() {
    W::Click();
    IDriverSession* session = Session();
    if (!session) return Say(kNoSession);
    const std::string* from = Selected();
    if (!from) return;
    // Both names are copied first: from points into drivers_, which Refresh rebuilds, and the
    // field is cleared, while the closing message still needs the old name and the new.
    const std::string old = *from, to = Typed();
    std::string error;
    if (!session->Rename(old, to, error)) return Say("Cannot rename " + old + ": " + error + ".");
    if (nameField) nameField->SetText("");
    Refresh();
    const auto it = std::find(drivers_.begin(), drivers_.end(), to);
    if (it != drivers_.end()) driver_ = static_cast<int>(it - drivers_.begin());
    Show();
    Say("Renamed " + old + " to " + to + ".");
}

void DriversScreen::DeleteDriver() {
    W::Click();
    IDriverSession* session = Session();
    if (!session) return Say(kNoSession);
    const std::string* name = Selected();
    if (!name) return;
    // Tested before asking, so the question does not open for the driver being played.
    if (*name == session->Current()) {
        return Say("You are playing as " + *name +
                   ": choose another driver first to delete this one.");
    }
    // Nothing is deleted yet. Ask copies the name, and ConfirmYes works from that copy, so moving
    // the pick in the meantime does not change who is deleted.
    Ask(Question::Delete, *name,
        "DELETE THE DRIVER " + Upper(*name) +
            "?\nTheir career, money, records and ghosts go for good.");
}

void DriversScreen::ExportProfile() {
    W::Click();
    IDriverSession* session = Session();
    if (!session) return Say(kNoSession);
    const std::string folder = ExportFolder(*session);
    const std::string typed = Typed();
    fs::path path;
    // A slash makes the text a path that is used as it stands, with no folder created and no
    // extension added. Other text names a file in the export folder and gets the extension; with
    // no text the name is made from the driver and the day.
    if (typed.find('/') != std::string::npos) {
        path = typed;
    } else {
        std::error_code ec;
        fs::create_directories(folder, ec);
        const std::string stem = typed.empty() ? session->Current() + "-" + Today() : typed;
        path = fs::path(folder) / (stem + kExportExtension);
        // An earlier export of the same day stays.
        for (int n = 2; typed.empty() && fs::exists(path, ec); ++n) {
            // The first export of a day has no number, the next end in -2, -3 and so on. A typed
            // name skips this loop, since its condition requires the field to be empty.
            path = fs::path(folder) / (stem + "-" + std::to_string(n) + kExportExtension);
        }
    }
    std::string error;
    if (!session->Export(path.string(), error)) return Say("Cannot export: " + error + ".");
    // Lists the new file, and also puts the driver pick back on the driver being played.
    Refresh();
    Say("Exported " + session->Current() + " to " + path.string());
}

// Tries the sources in order. Text with a slash is returned without a look at the disk. Other text
// is tried in the export folder as typed and then with the extension: for "ana", first ana, then
// ana plus kExportExtension. If neither is a regular file, or nothing is typed, the picked export
// is used. An empty result means that there was no pick either.
std::string DriversScreen::ImportPath() const {
    const std::string typed = Typed();
    if (!typed.empty()) {
        std::error_code ec;
        if (typed.find('/') != std::string::npos) return typed;
        if (IDriverSession* session = IDriverSession::installed()) {
            const fs::path folder = ExportFolder(*session);
            for (const fs::path& p : {folder / typed, folder / (typed + kExportExtension)}) {
                if (fs::is_regular_file(p, ec)) return p.string();
            }
        }
    }
    const std::string* picked = W::At(exports_, export_);
    return picked ? *picked : std::string();
}

void DriversScreen::ImportProfile() {
    W::Click();
    if (!Session()) return Say(kNoSession);
    const std::string path = ImportPath();
    if (path.empty()) return Say("No export to import: export a driver, or type a file's path.");
    Import(path, false);
}

// ImportProfile calls this with replace false. If the session answers NotEmpty, the path becomes
// the subject of a question, and ConfirmYes calls again with replace true. The session is used
// without a null test, so callers have to check it first, as both do.
void DriversScreen::Import(const std::string& path, bool replace) {
    IDriverSession* session = Session();
    std::string message;
    switch (session->Import(path, replace, message)) {
        case IDriverSession::Imported::Done:
            // The menu starts again from the imported profile.
            SceneManager::LoadScene("Menu");
            return;
        case IDriverSession::Imported::NotEmpty:
            return Ask(Question::Import, path,
                       "REPLACE THE PROFILE OF " + Upper(session->Current()) +
                           "?\nEverything in it is replaced by " +
                           fs::path(path).filename().string() + ".");
        case IDriverSession::Imported::Refused:
        case IDriverSession::Imported::NotSaved:
            return Say("Cannot import: " + message);
    }
}

// Only one question is held at a time; asking again replaces the question, its subject and its
// text.
void DriversScreen::Ask(Question q, const std::string& subject, const std::string& text) {
    question_ = q;
    subject_ = subject;
    W::SetText(confirmText, text);
    W::Show(confirmPanel, true);
    // The safe answer first.
    Transform* no = confirmPanel ? confirmPanel->transform()->Find("Box/No") : nullptr;
    if (no) UINavigation::OpenScreen({no->gameObject()});
}

// Returns whether a question was open, which lets ConfirmNo say nothing when there was none.
// subject_ is left as it was, so question_ alone tells whether an answer is awaited.
bool DriversScreen::CloseQuestion() {
    if (question_ == Question::None) return false;
    question_ = Question::None;
    W::Show(confirmPanel, false);
    return true;
}

void DriversScreen::ConfirmNo() {
    W::Click();
    if (CloseQuestion()) Say("Nothing was changed.");
}

void DriversScreen::ConfirmYes() {
    W::Click();
    // Both are copied before CloseQuestion resets question_, and because Import may ask again,
    // which overwrites subject_.
    const Question q = question_;
    const std::string subject = subject_;
    CloseQuestion();
    IDriverSession* session = Session();
    // A yes without an open question, or with no session left to carry it out, does nothing beyond
    // the click.
    if (!session || q == Question::None) return;
    if (q == Question::Import) return Import(subject, true);
    std::string error;
    if (!session->Delete(subject, error))
        return Say("Cannot delete " + subject + ": " + error + ".");
    // Takes the deleted name off the list and puts the pick back on the driver being played. The
    // message comes after it.
    Refresh();
    Say("Deleted the driver " + subject + ".");
}

}  // namespace paddock
